// The board's pictures and colour: one reader of the stored colour for the
// main window, the board and the dialog; pictures kept in Imagenes without
// overwriting; the default pictures on a fresh installation; the tutorial.

#include "board/Form66.h"
#include "board/Form8.h"
#include "board/Tablero.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Colores.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// The "?" passed as the fallback tells a key that was never written from one stored as an empty
// string, a difference the default-picture test relies on.
QString ajuste(const QString& clave) {
    return settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Imagen"), clave, QStringLiteral("?"));
}

// A plain colour keeps red in its lowest byte: 16702936 is 254 * 65536 + 221 * 256 + 216, so it
// reads back as red 216, green 221, blue 254. 16777216 is one past the largest such value. The
// system codes set the top bit and keep an index below it: -2147483633 is index 15, while
// -2147483000 would be index 648, which names no colour.
TEST(Colores, StoredValuesAsWindowsColours) {
    const QColor fondo = QApplication::palette().color(QPalette::Active, QPalette::Base);
    const struct {
        const char* valor;
        std::optional<QColor> color;
    } casos[] = {
        {"16702936", QColor(216, 221, 254)},
        {" 255 ", QColor(255, 0, 0)},
        {"0", QColor(0, 0, 0)},
        {"-2147483643", fondo},  // &H80000005, the window background
        {"2147483653", fondo},   // the same code written unsigned
        {"-2147483633", QApplication::palette().color(QPalette::Active, QPalette::Button)},  // button face
        {"16777216", std::nullopt},
        {"-5", std::nullopt},
        {"-2147483000", std::nullopt},
        {"", std::nullopt},
        {"rojo", std::nullopt},
    };
    // Both sides are optionals, so a rejected text must give no colour at all; black would not do,
    // since "0" is a valid black.
    for (const auto& c : casos) EXPECT_EQ(colores::ColorWindows(QString::fromLatin1(c.valor)), c.color) << c.valor;
    EXPECT_EQ(colores::ValorRGB(QColor(216, 221, 254)), 16702936);
}

class Form8Test : public testsupport::NorvaltaTest {
protected:
    // The windows are kept by the forms registry, not by the test, so they are unloaded here
    // before the base fixture is torn down; otherwise the next test would start with them.
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // Reads the palette, not painted pixels, so the colour can be checked on windows that were
    // never shown.
    static QColor colorDe(const QWidget* w, QPalette::ColorRole r = QPalette::Window) { return w->palette().color(r); }
    // Every place the board colour reaches.
    void esperaColor(Form1& m, board::Board& b, const QColor& c) {
        EXPECT_EQ(colorDe(&m), c);
        EXPECT_EQ(colorDe(m.Tablero), c);
        EXPECT_EQ(colorDe(&b.C1Elastic1), c);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(colorDe(b.Picture2[i]), c);
            // A list paints the background of its rows with the Base role, so the default Window
            // role would not show what the user sees.
            EXPECT_EQ(colorDe(b.MSFlexGrid1[i], QPalette::Base), c);
        }
    }
    // Writes a small one-colour JPG, creating the folder if needed, and returns its path. Two
    // colours under one name give files that differ only in content. JPG is lossy, so a colour
    // read back is only close to c.
    QString imagen(const QString& carpeta, const QString& nombre, const QColor& c) {
        QDir().mkpath(carpeta);
        QImage im(8, 8, QImage::Format_RGB32);
        im.fill(c);
        const QString ruta = QDir(carpeta).filePath(nombre);
        EXPECT_TRUE(im.save(ruta, "JPG"));
        return ruta;
    }
};

TEST_F(Form8Test, ColourStoredByTheDialogReachesListsAndPanelsNowAndAtTheNextStart) {
    Form1& m = forms::form<Form1>();
    board::Board& b = *m.Tablero->findChild<board::Board*>();
    Form8& f = forms::show<Form8>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Imágenes]"));
    f.Command7->click();  // "Pre&determinado"
    f.Command8->click();  // "Ac&eptar"
    EXPECT_EQ(ajuste(QStringLiteral("Color")), QStringLiteral("16702936"));
    esperaColor(m, b, QColor(216, 221, 254));

    // Without choosing, the preview's starting colour: the window-background code.
    forms::unload<Form8>();
    forms::show<Form8>().Command8->click();
    EXPECT_EQ(ajuste(QStringLiteral("Color")), QStringLiteral("-2147483643"));
    const QColor fondo = QApplication::palette().color(QPalette::Active, QPalette::Base);
    esperaColor(m, b, fondo);

    // The next start reads the same value: a system code too.
    forms::unloadAll();
    // m and b went with the unloaded windows, so the main window and its board are fetched anew.
    // No dialog runs from here on: the colour can only come from the stored setting.
    Form1& otra = forms::form<Form1>();
    board::Board& nuevo = *otra.Tablero->findChild<board::Board*>();
    otra.Form_Load();
    esperaColor(otra, nuevo, fondo);
}

TEST_F(Form8Test, ChosenPicturesAreKeptWithoutOverwriting) {
    const QString imagenes = QDir(programFolder()).filePath(QStringLiteral("Imagenes"));
    const QString fuera = QDir(dataRoot()).filePath(QStringLiteral("fotos"));
    // A new name is copied in; a picture already there is kept where it is.
    const QString nueva = imagen(fuera, QStringLiteral("casa.jpg"), Qt::red);
    QDir().mkpath(imagenes);
    EXPECT_EQ(board::GuardarEnImagenes(nueva, imagenes), QDir(imagenes).filePath(QStringLiteral("casa.jpg")));
    EXPECT_TRUE(QFile::exists(QDir(imagenes).filePath(QStringLiteral("casa.jpg"))));
    const QString dentro = QDir(imagenes).filePath(QStringLiteral("casa.jpg"));
    EXPECT_EQ(board::GuardarEnImagenes(dentro, imagenes), dentro);
    EXPECT_EQ(board::GuardarEnImagenes(nueva, imagenes), dentro);  // the very same picture
    // One file left shows that neither repeated call made a copy.
    EXPECT_EQ(QDir(imagenes).entryList(QDir::Files).size(), 1);

    // A different picture of the same name goes under a free name.
    const QByteArray antes = [&] { QFile f(dentro); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The second casa.jpg needs a folder of its own, or it would overwrite the red one it has to
    // clash with.
    const QString otra = imagen(QDir(fuera).filePath(QStringLiteral("otra")), QStringLiteral("casa.jpg"), Qt::blue);
    const QString guardada = board::GuardarEnImagenes(otra, imagenes);
    EXPECT_EQ(guardada, QDir(imagenes).filePath(QStringLiteral("casa (2).jpg")));
    // The bytes are compared with those read before the clash, so the first picture must have
    // stayed untouched.
    QFile viejo(dentro);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), antes);

    // Through the dialog: the path stored is the kept file's.
    Form1& m = forms::form<Form1>();
    board::Board& b = *m.Tablero->findChild<board::Board*>();
    Form8& f = forms::show<Form8>();
    // The answer has to be queued before the click that asks for a file.
    dialogAnswers = {otra};
    f.Command3->click();
    f.Combo1->setCurrentIndex(5);
    f.Command1->click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    // The blue picture is already kept as "casa (2).jpg", so accepting it again must reuse that
    // file and not add a third one.
    EXPECT_EQ(ajuste(QStringLiteral("5")).toStdString(), guardada.toStdString());
    // A threshold instead of an exact blue, because JPG shifts colours slightly; the red picture
    // would stay far below it.
    EXPECT_EQ(b.Picture1[5]->pixmap().toImage().pixelColor(4, 4).blue() > 200, true);
}

TEST_F(Form8Test, DefaultPicturesWorkOnAFreshInstallation) {
    Form1& m = forms::form<Form1>();
    board::Board& b = *m.Tablero->findChild<board::Board*>();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(QFile::exists(QDir(programFolder()).filePath(board::ArchivoPredeterminado(i))));
    EXPECT_EQ(board::ArchivoPredeterminado(6), QStringLiteral("gasolinera2.jpg"));
    // A path stored beforehand makes the empty value expected later proof that accepting the
    // default rewrote the setting.
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Imagen"), QStringLiteral("3"), QStringLiteral("/x.jpg"));

    Form8& f = forms::show<Form8>();
    f.Command1->click();  // nothing in the preview: nothing happens
    f.Command4->click();
    // Exactly one message for two clicks: it comes from Command4, so Command1 stayed silent.
    EXPECT_EQ(boxTexts(), QStringList{"Tiene primero que seleccionar el Area"});
    boxes.clear();
    f.Combo1->setCurrentIndex(3);
    f.Command4->click();
    ASSERT_FALSE(f.Picture1->pixmap().isNull());
    EXPECT_EQ(f.Picture1->size(), b.Picture1[3]->size());
    f.Command1->click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    // The default picture is stored as an empty value, not as a path.
    EXPECT_EQ(ajuste(QStringLiteral("3")), QString());
    EXPECT_EQ(b.Picture1[3]->pixmap().size(), f.Picture1->pixmap().size());

    // With the file of area 2 gone, asking for its default must end in an error box.
    QFile::remove(QDir(programFolder()).filePath(board::ArchivoPredeterminado(2)));
    f.Combo1->setCurrentIndex(2);
    f.Command4->click();
    // Stops the test here if no box came, as the next line reads boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error: "))) << boxes[0].text.toStdString();
}

TEST_F(Form8Test, TutorialPagesAndTheAssistantFlag) {
    Form1& m = forms::form<Form1>();
    EXPECT_FALSE(m.Ayudante);
    m.menu(QStringLiteral("mnuAyudante"))->trigger();
    ASSERT_TRUE(forms::isLoaded<Form66>());
    Form66& t = forms::form<Form66>();
    EXPECT_TRUE(m.Ayudante);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Ayuda para empezar a contabilizar"));
    EXPECT_TRUE(t.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(t.Pagina(), 0);
    // The designed size on every page.
    const QSize diseno(window::ToPixels(4470), window::ToPixels(3690));
    t.show();
    QApplication::processEvents();
    EXPECT_EQ(t.size(), diseno);
    // Every page's buttons at their designed size.
    const QSize boton(window::ToPixels(1092), window::ToPixels(275));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(t.Command1[k]->size(), boton) << "Command1 " << k;
        // Command2[k] sits on page k + 1 and leads back to page k, so the first page has none and
        // there are five for six pages.
        if (k < 5) {
            EXPECT_EQ(t.Command2[k]->size(), boton) << "Command2 " << k;
        }
    }
    // Five clicks lead from page 0 to page 5. The loop leaves out Command1[5], which closes the
    // window instead of turning a page.
    for (int k = 0; k < 5; ++k) {
        t.Command1[k]->click();
        QApplication::processEvents();
        EXPECT_EQ(t.size(), diseno) << "page " << k + 1;
    }
    EXPECT_EQ(t.Pagina(), 5);
    EXPECT_EQ(t.Label1[5]->text(), QStringLiteral("Ayuda"));
    EXPECT_EQ(t.Label4[5], nullptr);
    EXPECT_EQ(t.Command1[5]->text(), QStringLiteral("&Finalizar"));
    EXPECT_EQ(t.Command2[4]->text(), QStringLiteral("&Anterior"));
    t.Command2[4]->click();
    EXPECT_EQ(t.Pagina(), 4);
    EXPECT_EQ(t.Label4[4]->text(), QStringLiteral("Ver: Asientos con más de dos apuntes"));
    EXPECT_EQ(t.Label4[2]->text(), QStringLiteral("Ver en la Ayuda: \"Asiento, hacer un\""));
    // Back on page 4 after the step backwards, so one click returns to the last page and the next
    // one finishes. t is gone after that; only the registry and m are asked.
    t.Command1[4]->click();
    t.Command1[5]->click();
    EXPECT_FALSE(forms::isLoaded<Form66>());
    EXPECT_FALSE(m.Ayudante);
}

}  // namespace
