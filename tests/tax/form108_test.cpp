/*
 * Checks the street database and the window that edits the address of a leased property. Abrir
 * takes the origin, the NIF and the row, and loads the window with its lists of provinces and
 * municipalities. Command1 hands the edited row to the static callback Aceptar, while Command2
 * closes without calling it. The callback and the loaded windows outlive a test body, so the
 * fixture resets both after each test.
 */
#include "platform/db.h"
#include "platform/inputs.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/Form108.h"
#include "tax/Vias.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Sends one key press per character, with the character as the event's text and no real key code.
// sendEvent returns after the widget has handled the event, so the field can be read right after
// the call.
void Teclea(QWidget* w, const QString& texto) {
    for (QChar ch : texto) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &e);
    }
}

class Form108Test : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        // The tests' callbacks hold references to their local variables, which are gone by now.
        // The callback is emptied before the windows are unloaded so that nothing can call it on
        // the way out.
        Form108::Aceptar = {};
        forms::unloadAll();
        testsupport::NorvaltaTest::TearDown();
    }
};

TEST_F(Form108Test, ViasSeHaceCifradaYSeLee) {
    // The file must be absent first, or the check after Abrir would not show that opening creates
    // it.
    ASSERT_FALSE(QFile::exists(vias::Ruta()));
    db::Connection c = vias::Abrir();
    EXPECT_TRUE(QFile::exists(vias::Ruta()));
    // Keyed with the street-database password, not the accounting one.
    EXPECT_THROW(db::Connection(vias::Ruta(), Module1::ClaveBD()), db::Error);
    const auto provincias = vias::Provincias(c);
    ASSERT_EQ(provincias.size(), 52u);
    EXPECT_EQ(provincias.front().codigo, "01");
    EXPECT_EQ(provincias.back().codigo, "52");
    // Every province has its municipalities, each postal code under its province.
    for (const auto& p : provincias) {
        const auto m = vias::Municipios(c, p.codigo);
        EXPECT_FALSE(m.empty()) << p.descripcion.toStdString();
        for (const auto& e : m) EXPECT_TRUE(e.codigo.startsWith(p.codigo)) << e.descripcion.toStdString();
    }
    const auto siglas = vias::Siglas(c);
    ASSERT_FALSE(siglas.empty());
    for (const auto& s : siglas) EXPECT_LE(s.codigo.size(), 5);
    // A code with a wildcard widens nothing; no code gives them all.
    EXPECT_TRUE(vias::Municipios(c, QStringLiteral("%")).empty());
    EXPECT_GT(vias::Municipios(c, QString()).size(), 52u);
    const auto madrid = vias::Municipios(c, QStringLiteral("28"));
    // The order is that of QString's operator<, which compares character codes and not by the
    // rules of a language.
    EXPECT_TRUE(std::is_sorted(madrid.begin(), madrid.end(),
                               [](const auto& a, const auto& b) { return a.descripcion < b.descripcion; }));
}

TEST_F(Form108Test, SinNifNoSeAbre) {
    Form108::Abrir(0, QString(), {});
    EXPECT_EQ(boxTexts(), QStringList{"Debe introducir primero el NIF del declarado"});
    EXPECT_FALSE(forms::isLoaded<Form108>());
}

TEST_F(Form108Test, AbreConLaFilaYAceptaLosCodigos) {
    DireccionInmueble fila;
    fila.NombreVia = QStringLiteral("MAYOR");
    fila.NumeroCasa = QStringLiteral("12");
    fila.Situacion = QStringLiteral("2");
    fila.Provincia = QStringLiteral("BARCELONA");
    fila.Municipio = QStringLiteral("SABADELL");
    fila.CodPostal = QStringLiteral("08201");
    Form108::Abrir(2, QStringLiteral("B1234567"), fila);
    Form108& f = forms::form<Form108>();
    EXPECT_EQ(f.Origen, 2);
    EXPECT_EQ(f.TDBT20[0]->Text(), "MAYOR");
    // The list counts from 0 and the stored situation from 1, so "2" selects index 1.
    EXPECT_EQ(f.Combo9->currentIndex(), 1);
    EXPECT_EQ(f.Combo5->currentText(), "BARCELONA");
    EXPECT_EQ(f.TDBT34[0]->Text(), "08");
    EXPECT_EQ(f.Combo7->currentText(), "SABADELL");
    EXPECT_EQ(f.TDBT34[1]->Text(), "08187");
    // The other province's municipalities come only when the list takes the focus.
    f.Combo5->setCurrentIndex(f.Combo5->findText(QStringLiteral("MADRID")));
    EXPECT_EQ(f.TDBT34[0]->Text(), "28");
    EXPECT_EQ(f.Combo7->currentText(), "SABADELL");
    // Called directly in place of a real focus change. It refills the list for Madrid and leaves
    // nothing selected, so Sabadell can no longer be found.
    f.Combo7_GotFocus();
    EXPECT_EQ(f.Combo7->currentIndex(), -1);
    EXPECT_EQ(f.TDBT34[1]->Text(), "08187");  // kept until a municipality is chosen
    EXPECT_EQ(f.Combo7->findText(QStringLiteral("SABADELL")), -1);
    f.Combo7->setCurrentIndex(f.Combo7->findText(QStringLiteral("GETAFE")));
    f.Combo1->setCurrentIndex(f.Combo1->findText(QStringLiteral("AVENIDA")));
    f.Combo3->setCurrentIndex(0);

    // No opening here uses -1, so reading 2 afterwards proves that the callback ran with the
    // origin given to Abrir.
    int origen = -1;
    DireccionInmueble escrita;
    Form108::Aceptar = [&](int o, const DireccionInmueble& d) { origen = o; escrita = d; };
    f.Command1->click();
    EXPECT_EQ(origen, 2);
    EXPECT_EQ(escrita.Situacion, "2");
    // The list shows AVENIDA, but the row receives its abbreviation.
    EXPECT_EQ(escrita.TipoVia, "AVDA");
    EXPECT_EQ(escrita.TipoNumeracion, "NUM");
    EXPECT_EQ(escrita.Calificador, "");
    EXPECT_EQ(escrita.Municipio, "GETAFE");
    EXPECT_EQ(escrita.CodMunicipio, "28065");
    EXPECT_EQ(escrita.Provincia, "MADRID");
    EXPECT_EQ(escrita.CodProvincia, "28");
    EXPECT_EQ(escrita.NombreVia, "MAYOR");
    // The postal code is a field of its own: changing the municipality to Getafe leaves the 08201
    // the row came with.
    EXPECT_EQ(escrita.CodPostal, "08201");
    // The window goes away through the event queue, so it still counts as loaded until the events
    // have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Form108>());
}

TEST_F(Form108Test, CancelarNoEscribeYSinSituacionNoSeToca) {
    bool escrito = false;
    Form108::Aceptar = [&](int, const DireccionInmueble&) { escrito = true; };
    Form108::Abrir(0, QStringLiteral("X1"), {});
    forms::form<Form108>().Command2->click();
    EXPECT_FALSE(escrito);
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Form108>());

    DireccionInmueble escrita;
    // A mark that the window would not write, so an empty value afterwards can only come from the
    // callback.
    escrita.Situacion = QStringLiteral("?");
    Form108::Aceptar = [&](int, const DireccionInmueble& d) { escrita = d; };
    Form108::Abrir(1, QStringLiteral("X1"), {});
    forms::form<Form108>().Command1->click();
    EXPECT_EQ(escrita.Situacion, "");  // no situation chosen: the row keeps its own
}

TEST_F(Form108Test, TeclasDeLosCampos) {
    Form108::Abrir(0, QStringLiteral("X1"), {});
    Form108& f = forms::form<Form108>();
    f.show();
    inputs::TextBox* t = f.TDBT20[0];
    t->setFocus();
    // The slash is refused, letters come out in upper case, and of ñ and Ñ just one gets through.
    Teclea(t, QStringLiteral("añ/Ñb"));
    EXPECT_EQ(t->Text(), "AÑB");
    // A character is judged whole: those whose low byte is a blank, a comma
    // or a point are refused.
    Teclea(t, QStringLiteral("ĠĬĮ-"));
    EXPECT_EQ(t->Text(), "AÑB-");
    Teclea(f.TDBT21[3], QStringLiteral("12345"));
    EXPECT_EQ(f.TDBT21[3]->Text(), "123");
}

TEST_F(Form108Test, SinViasLoDiceYLasListasQuedan) {
    db::Connection(vias::Abrir());  // made
    // A missing file would simply be made again, so it is replaced by plain text, which exists but
    // does not open as a database.
    QFile::remove(vias::Ruta());
    QFile basura(vias::Ruta());
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("no es una base de datos");
    basura.close();
    Form108::Abrir(0, QStringLiteral("X1"), {});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: ")) << boxes[0].text.toStdString();
    EXPECT_EQ(forms::form<Form108>().Combo5->count(), 0);
}

TEST_F(Form108Test, LaListaDeMunicipiosSeRehaceAlEntrarYNoAlVolverDeSuDesplegable) {
    Form108::Abrir(0, QStringLiteral("X1"), {});
    Form108& f = forms::form<Form108>();
    f.Combo5->setCurrentIndex(f.Combo5->findText(QStringLiteral("MADRID")));
    QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(f.Combo7, &entra);
    ASSERT_EQ(f.Combo7->count(), 4);
    f.Combo7->setCurrentIndex(f.Combo7->findText(QStringLiteral("GETAFE")));
    // Closing the drop-down gives the focus back with the popup reason. Refilling the list then
    // would wipe the municipality just chosen, so this event must leave Getafe in place, while the
    // next mouse entry clears it and keeps its code.
    QFocusEvent vuelve(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(f.Combo7, &vuelve);
    EXPECT_EQ(f.Combo7->currentText(), "GETAFE");
    QApplication::sendEvent(f.Combo7, &entra);
    EXPECT_EQ(f.Combo7->currentIndex(), -1);
    EXPECT_EQ(f.TDBT34[1]->Text(), "28065");
}

}  // namespace
