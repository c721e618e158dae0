/*
 * Builds the dialog that asks for the working date, font, size and left margin of a report, and
 * keeps the last three in the settings. The constructor places and fills the controls, Carga
 * selects the saved values, and Command1_Click writes the choices both to the options that Destino
 * points to and to the settings. Carga has to run first, because it sets the suffix that tells one
 * report's keys from another's. Closing goes through closeEvent, which reports through Cancelo
 * whether the choices were accepted.
 */
#include "shell/OpcionesImpresion.h"

#include "platform/elastic.h"
#include "platform/faces.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Ventana.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace impresion {

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kValores = QStringLiteral("Valores");

QComboBox* lista(elastic::Elastic* c, const char* nombre, int left, int top, int width, int height) {
    auto* b = new QComboBox(c);
    b->setObjectName(QString::fromLatin1(nombre));
    c->Place(b, left, top, width, height);
    return b;
}

// Chooses the item with that text; none when the list lacks it.
bool elige(QComboBox* c, const QString& texto) {
    // findText gives -1 when nothing matches, which clears the selection; the comparison ignores
    // case.
    c->setCurrentIndex(c->findText(texto, Qt::MatchFixedString));
    return c->currentIndex() >= 0;
}

QStringList ordenadas(QStringList f) {
    f.removeDuplicates();
    std::sort(f.begin(), f.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return f;
}

}  // namespace

QStringList fuentes() {
    QStringList f = QFontDatabase::families();
    // The three faces are offered even where the system lacks them, unlike in fuentesDePantalla,
    // which adds only installed ones.
    for (const char* n : {"Arial", "Arial Narrow", "Courier New"})
        if (!f.contains(QString::fromLatin1(n), Qt::CaseInsensitive)) f << QString::fromLatin1(n);
    return ordenadas(f);
}

// The classic faces count as the screen's where their metric twin is
// installed: the printer draws them in it, so a saved "Arial Narrow" stays
// chosen on a machine that has its twin only.
QStringList fuentesDePantalla() {
    QStringList f = QFontDatabase::families();
    for (const QString& n : printer::ClassicFacesInstalled())
        if (!f.contains(n, Qt::CaseInsensitive)) f << n;
    return ordenadas(f);
}

std::optional<int> MargenEnTwips(const QString& milimetros) {
    bool ok = false;
    const qint64 mm = milimetros.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    // 56.7 twips a millimetre, cut to whole twips: 567 / 10 in integers, so
    // that 10 mm is 567 and not 566.99...
    const qint64 p = mm * 567;
    // Plain division cuts toward zero, so the negative branch rounds down by itself: 3 mm is 1701
    // / 10 = 170, and -1 mm is -((567 + 9) / 10) = -57.
    return int(p >= 0 ? p / 10 : -((-p + 9) / 10));
}

// The code is sought as decimal text inside the list, so the key 0 is looked up as 48.
bool CodigoAdmitido(int KeyAscii, const QString& lista) { return lista.contains(QString::number(KeyAscii)); }

Dialogo::Dialogo(QWidget* parent, const QString& caption, int numero, const Disposicion& d, const QString& sinFuente)
    : QDialog(parent), numero_(numero), sinFuente_(sinFuente) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    C1Elastic1 = ventana::Contenedor(this, d.ancho, d.alto);
    C1Elastic1->ApplyWindowFontSize();
    auto* c = C1Elastic1;
    C1Elastic2 = ventana::Banda(c, QStringLiteral("Opciones de impresión"), d.banda.x(), d.banda.y(), d.banda.width(),
                                d.banda.height(), 13);
    Label7 = ventana::Etiqueta(c, QStringLiteral("Label7"), QStringLiteral("Fecha de trabajo"), 480, d.fecha + 45, 1935);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 2520, d.fecha, 1935, 300);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Fuente"), 480, d.fuente + 45, 1000);
    Combo2 = lista(c, "Combo2", 1560, d.fuente, 2892, 345);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Tamaño de la Fuente"), 480, d.tamano + 45,
                               2700);
    Combo1 = lista(c, "Combo1", 3240, d.tamano, 1212, 345);
    Label4 = ventana::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("Margen izquierdo (milímetros)"), 480,
                               d.margen, 2700);
    Text1 = ventana::Caja(c, QStringLiteral("Text1"), 3240, d.margen, 1212, 288);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), d.aceptar.x(), d.aceptar.y(),
                              d.aceptar.width(), d.aceptar.height());
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), d.cancelarX, d.aceptar.y(),
                              d.aceptar.width(), d.aceptar.height());

    Combo2->addItems(d.soloPantalla ? fuentesDePantalla() : fuentes());
    // Carga's message names this range, and the fallback size 9 lies in it; change them together.
    for (int i = 7; i <= 12; ++i) Combo1->addItem(QString::number(i));
    DTP1->SetValue(QDate::currentDate());
    // Setting k to 0 discards the key; Enter (13) moves on to Command1 instead.
    Text1->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command1->setFocus();
        } else if (!CodigoAdmitido(k)) {
            k = 0;
        }
    };
    connect(Command1, &QPushButton::clicked, this, &Dialogo::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    window::ApplyWindowSize(this, numero_, d.tamanoGuardado);
    // Centring comes after ApplyWindowSize because it uses the final size of the window.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

QString Dialogo::Carga(const QString& sufijo) {
    sufijo_ = sufijo;
    Text1->setText(settings::GetSetting(kApp, kValores, QStringLiteral("Izq") + sufijo, QStringLiteral("10")));
    const QString fuente =
        settings::GetSetting(kApp, kValores, QStringLiteral("NFuent") + sufijo, QStringLiteral("Arial Narrow"));
    const QString tamano = settings::GetSetting(kApp, kValores, QStringLiteral("TFuent") + sufijo, QStringLiteral("9"));
    // A saved value the lists lack leaves its box without a selection and is named in the returned
    // text; the result is empty when both were found.
    QStringList faltan;
    if (!elige(Combo2, fuente)) faltan << QStringLiteral("la fuente \"%1\" no está instalada").arg(fuente);
    if (!elige(Combo1, tamano)) faltan << QStringLiteral("el tamaño \"%1\" no está entre 7 y 12").arg(tamano);
    return faltan.join(QStringLiteral("; "));
}

void Dialogo::Command1_Click() {
    // A refusal leaves the dialog open, and nothing below is stored.
    if (!AceptaPropias()) return;
    Opciones nada;
    Opciones* d = Destino();
    // Without a Destino the values go to a throwaway object, so the settings are saved without a
    // null test at each step.
    Opciones& o = d ? *d : nada;
    auto guarda = [this](const char* clave, const QString& valor) {
        settings::SaveSetting(kApp, kValores, QString::fromLatin1(clave) + sufijo_, valor);
    };
    // Each step on its own: a margin that is no number leaves the report's
    // margin as it was, and the typed text is stored all the same.
    const QString margen = Text1->text();
    if (margen.isEmpty()) {
        o.MargenIz = 0;
        guarda("Izq", QStringLiteral("0"));
    } else {
        // 25 gives 14175 / 10 = 1417 twips; 12,5 is no whole number, so MargenIz keeps its value.
        if (const std::optional<int> t = MargenEnTwips(margen)) o.MargenIz = float(*t);
        guarda("Izq", margen);
    }
    if (Combo2->currentIndex() >= 0) {
        o.NFuente = Combo2->currentText();
        guarda("NFuent", o.NFuente);
    } else {
        // With no font chosen the report gets Courier New, while the settings receive the
        // constructor's sinFuente_, which may be another face.
        o.NFuente = QStringLiteral("Courier New");
        guarda("NFuent", sinFuente_);
    }
    if (Combo1->currentIndex() >= 0) {
        o.TFuente = Combo1->currentText().toInt();
        guarda("TFuent", Combo1->currentText());
    } else {
        o.TFuente = 9;
        guarda("TFuent", QStringLiteral("9"));
    }
    o.FTrabajo = DTP1->Value();
    // closeEvent copies SinAceptar into Cancelo, so it has to be cleared before close().
    SinAceptar = false;
    close();
}

void Dialogo::closeEvent(QCloseEvent* e) {
    // Cancelling touches no other option here, since the remaining fields are written in
    // Command1_Click.
    if (Opciones* d = Destino()) d->Cancelo = SinAceptar;
    window::SaveWindowSize(this, numero_);
    QDialog::closeEvent(e);
}

void Dialogo::keyPressEvent(QKeyEvent* e) {
    // With Ayuda at 0 there is no page to show, and F1 goes on to QDialog.
    if (e->key() == Qt::Key_F1 && Ayuda != 0) {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), Ayuda);
        return;
    }
    // QDialog would press its default button on Enter, so the key ends here even when no button
    // has the focus.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter presses only the button that has the focus.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace impresion
