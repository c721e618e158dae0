/*
 * Lets the user change the data location, the meaning of the subaccount areas, the window and
 * printing fonts and the printer. Form_Load fills the controls from Module1 and the stored
 * settings; after that a choice is saved as soon as it is made, so Command3 has nothing left to
 * store. What Command3_Click decides is whether a company must be chosen again, which depends on
 * CambioDatos and on a company being open. In that case the dialog hides, the chooser runs, and
 * Timer1 closes the dialog while the chooser is up.
 */
#include "shell/Form54.h"

#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Controles.h"
#include "shell/Form1.h"
#include "shell/Form102.h"
#include "shell/Module1.h"
#include "shell/OpcionesImpresion.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kValores = QStringLiteral("Valores");
const QString kPredeterminada = QStringLiteral("Predeterminada del sistema");

// Writes to the same application and section that Form_Load reads, at once and without waiting for
// Command3.
void guarda(const char* clave, const QString& valor) {
    settings::SaveSetting(kApp, kValores, QString::fromLatin1(clave), valor);
}

// Both ends are included: 6 to 14 gives nine entries. The item's text is the number itself, which
// is how muestra finds it and the handlers read it back.
void tamanos(QComboBox* c, int desde, int hasta) {
    for (int i = desde; i <= hasta; ++i) c->addItem(QString::number(i));
}

// Shows the text in a list of fixed items; false when it is not one.
bool muestra(QComboBox* c, const QString& texto) {
    // MatchFixedString compares whole texts without regard to case, so a stored "arial" selects
    // "Arial". When nothing matches, the box keeps the selection it had.
    const int i = c->findText(texto, Qt::MatchFixedString);
    if (i < 0) return false;
    c->setCurrentIndex(i);
    return true;
}

elastic::Elastic* pagina(QTabWidget* tab, const QString& titulo) {
    auto* p = new elastic::Elastic(tab);
    p->SetDesignSize(7320, 3990);
    tab->addTab(p, titulo);
    return p;
}

// Keeps a frame's container over the whole frame, its caption included, as
// the frame's own coordinates count from its top-left corner.
class CubreMarco : public QObject {
public:
    // The frame is the parent, so this filter is destroyed with it and marco need not keep a
    // pointer.
    CubreMarco(QWidget* frame, QWidget* cover) : QObject(frame), cover_(cover) { frame->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) cover_->setGeometry(static_cast<QWidget*>(o)->rect());
        return false;
    }

private:
    QWidget* cover_;
};

// Creates a titled frame on a page and returns the container inside it, where the caller places
// its controls; the frame itself comes back through the reference.
elastic::Elastic* marco(elastic::Elastic* pagina, QGroupBox*& frame, const char* nombre, const QString& titulo,
                        int left, int top, int width, int height) {
    frame = controles::Coloca<QGroupBox>(pagina, nombre, titulo, left, top, width, height);
    auto* c = new elastic::Elastic(frame);
    c->SetDesignSize(width, height);
    new CubreMarco(frame, c);
    // The filter acts only on later resizes, so the present size has to be given once by hand.
    c->setGeometry(frame->rect());
    return c;
}

}  // namespace

Form54::Form54(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Configuración]"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    C1Elastic1 = controles::Contenedor(this, 7680, 5160);
    using controles::Coloca;

    C1Tab1 = new QTabWidget(C1Elastic1);
    C1Tab1->setObjectName(QStringLiteral("C1Tab1"));
    C1Elastic1->Place(C1Tab1, 120, 120, 7440, 4380);

    // "&Contabilizar"
    elastic::Elastic* p1 = pagina(C1Tab1, QStringLiteral("&Contabilizar"));
    elastic::Elastic* f1 = marco(p1, Frame1, "Frame1", QStringLiteral("Base de Datos"), 120, 120, 7080, 1800);
    Coloca<QLabel>(f1, "Label11", QStringLiteral("Indica donde están situadas las bases de datos"), 180, 360, 6600, 285);
    Option1 = Coloca<QRadioButton>(f1, "Option1", QStringLiteral("En este ordenador"), 360, 720, 3000, 285);
    Option2 = Coloca<QRadioButton>(f1, "Option2", QStringLiteral("En otro ordenador de la red"), 3480, 720, 3500, 285);
    for (QRadioButton* o : {Option1, Option2}) {  // they show the state; the user does not click them
        o->setAttribute(Qt::WA_TransparentForMouseEvents);
        o->setFocusPolicy(Qt::NoFocus);
    }
    Label13 = Coloca<QLabel>(f1, "Label13", QString(), 360, 1080, 5160, 285);
    Command1 = Coloca<QPushButton>(f1, "Command1", QStringLiteral("Modificar"), 5640, 1260, 1215, 375);

    elastic::Elastic* f2 =
        marco(p1, Frame2, "Frame2", QStringLiteral("Area al utilizar las Subcuentas"), 120, 2040, 7080, 1830);
    Option3 = Coloca<QRadioButton>(f2, "Option3", QStringLiteral("Referidas a las imágenes (0 al 6)"), 360, 420, 6480, 285);
    Option4 = Coloca<QRadioButton>(f2, "Option4", QStringLiteral("Referidas a los Grupos del P.G.C. (1 al 7)"), 360, 720,
                                   6480, 285);
    auto* nota = Coloca<QLabel>(f2, "Label12",
                                QStringLiteral("En el programa, cada Subcuenta pertenece a una de las Areas (imágenes) "
                                               "de la pantalla principal. Sin embargo puede optar porque el Area esté "
                                               "referida a los Grupos del Plan General de Contabilidad"),
                                360, 1050, 6480, 720);
    nota->setWordWrap(true);

    // "&Ventanas"
    elastic::Elastic* p2 = pagina(C1Tab1, QStringLiteral("&Ventanas"));
    Coloca<QLabel>(p2, "Label5", QStringLiteral("Puede modificar el tipo de letra de las distintas pantallas del programa"),
                   240, 240, 6840, 285);
    Coloca<QLabel>(p2, "Label6", QStringLiteral("Fuente:"), 240, 690, 900, 285);
    Combo1 = Coloca<QComboBox>(p2, "Combo1", 1200, 630, 3360, 330);
    Command4 = Coloca<QPushButton>(p2, "Command4", QStringLiteral("Utilizar la Predeterminada"), 4740, 615, 2340, 375);
    auto* l7 = Coloca<QLabel>(p2, "Label7",
                              QStringLiteral("Y puede seleccionar el tamaño de la letra de las ventanas, si bien "
                                             "algunas de ellas disponen de selección propia"),
                              240, 1200, 6840, 480);
    l7->setWordWrap(true);
    Coloca<QLabel>(p2, "Label8", QStringLiteral("Tamaño:"), 240, 1830, 900, 285);
    Combo2 = Coloca<QComboBox>(p2, "Combo2", 1200, 1770, 1200, 330);
    Command5 = Coloca<QPushButton>(p2, "Command5", QStringLiteral("Utilizar el Predeterminado"), 4740, 1755, 2340, 375);
    Label10 = Coloca<QLabel>(p2, "Label10", QString(), 240, 2400, 6840, 700);
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setFrameShape(QFrame::StyledPanel);
    auto* l9 = Coloca<QLabel>(p2, "Label9",
                              QStringLiteral("Los cambios se aplicarán a las ventanas que se abran a partir de realizarlos"),
                              240, 3300, 6840, 480);
    l9->setWordWrap(true);

    // "Imprimir"
    elastic::Elastic* p3 = pagina(C1Tab1, QStringLiteral("Imprimir"));
    // marco needs a variable to fill, and nothing later uses this frame, so a local one is enough.
    QGroupBox* frame3 = nullptr;
    elastic::Elastic* f3 =
        marco(p3, frame3, "Frame3", QStringLiteral("Fuente predeterminada al imprimir"), 120, 120, 7080, 1500);
    Coloca<QLabel>(f3, "Label14", QStringLiteral("Fuente:"), 240, 480, 900, 285);
    Combo4 = Coloca<QComboBox>(f3, "Combo4", 1200, 420, 3000, 330);
    Coloca<QLabel>(f3, "Label15", QStringLiteral("Tamaño:"), 240, 960, 900, 285);
    Combo5 = Coloca<QComboBox>(f3, "Combo5", 1200, 900, 1200, 330);
    Command6 = Coloca<QPushButton>(f3, "Command6", QStringLiteral("Predeterminada normal"), 4380, 400, 2520, 375);
    Command7 = Coloca<QPushButton>(f3, "Command7", QStringLiteral("Predeterminada comprimida"), 4380, 880, 2520, 375);
    QGroupBox* frame4 = nullptr;
    elastic::Elastic* f4 =
        marco(p3, frame4, "Frame4", QStringLiteral("Impresora predeterminada para el programa"), 120, 1800, 7080, 960);
    Combo3 = Coloca<QComboBox>(f4, "Combo3", 240, 440, 6600, 330);

    Command3 = Coloca<QPushButton>(C1Elastic1, "Command3", QStringLiteral("&Aceptar"), 4800, 4620, 1215, 375);
    Command2 = Coloca<QPushButton>(C1Elastic1, "Command2", QStringLiteral("Ay&uda"), 6240, 4620, 1215, 375);

    Timer1.setSingleShot(true);
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &Form54::Timer1_Timer);
    // activated comes from a user's choice and not from setCurrentIndex, so filling the boxes in
    // Form_Load saves nothing. Code that wants the full effect calls the handler itself after
    // selecting, as Command4_Click does.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
    connect(Combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });
    connect(Combo5, &QComboBox::activated, this, [this] { Combo5_Click(); });
    connect(Option3, &QRadioButton::clicked, this, &Form54::Option3_Click);
    connect(Option4, &QRadioButton::clicked, this, &Form54::Option4_Click);
    connect(Command1, &QPushButton::clicked, this, &Form54::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1380); });
    connect(Command3, &QPushButton::clicked, this, &Form54::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form54::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form54::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form54::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form54::Command7_Click);
    Form_Load();
}

void Form54::Form_Load() {
    // The chooser gives way to this dialog.
    if (Module1::CargadoForm70) {
        for (QWidget* w : forms::loaded()) {
            if (forms::number(w) != 70) continue;
            // processEvents can run code that destroys the chooser; the guarded pointer then turns
            // null and the unload is skipped.
            QPointer<QWidget> elegir = w;
            elegir->hide();
            QCoreApplication::processEvents();
            if (elegir) forms::unload(elegir.data());
            QCoreApplication::processEvents();
            break;
        }
    }
    CambioDatos = 0;
    Module1::CargadoForm54 = true;
    MuestraUbicacion();

    // An unset option counts as Imagenes; a stored value other than that exact text selects
    // Option4.
    if (settings::GetSetting(kApp, kValores, QStringLiteral("CArea"), QStringLiteral("Imagenes")) ==
        QLatin1String("Imagenes")) {
        Option3->setChecked(true);
        // setChecked does not emit clicked, so the handler is called here to bring
        // Module1::ModoArea into line. It also writes the setting back.
        Option3_Click();
    } else {
        Option4->setChecked(true);
        Option4_Click();
    }

    // The screen's faces, a classic one only where it or its metric twin is
    // installed: a default button whose face is missing then finds nothing
    // to choose and does nothing.
    const QStringList f = impresion::fuentesDePantalla();
    Combo1->addItems(f);
    Combo4->addItems(f);
    tamanos(Combo2, 6, 14);
    tamanos(Combo5, 6, 12);
    for (QComboBox* c : {Combo1, Combo2, Combo4, Combo5}) c->setCurrentIndex(-1);  // nothing chosen yet
    // A stored font that is no longer installed cannot be selected: the
    // load stops there, keeping what it has filled.
    auto falta = [](const QString& fuente) {
        msgbox::MsgBox(QStringLiteral("Error: La fuente ") + fuente + QStringLiteral(" no está instalada."));
    };
    // An empty name falls back to Arial, and below a size of 0 falls back to 9. These are only
    // shown; Module1 and the settings stay as they are.
    const QString ventanas = Module1::NFuenteVentanas.isEmpty() ? QStringLiteral("Arial") : Module1::NFuenteVentanas;
    const QString impresion = Module1::NFuenteImpresion.isEmpty() ? QStringLiteral("Arial") : Module1::NFuenteImpresion;
    if (!muestra(Combo1, ventanas)) return falta(ventanas);
    muestra(Combo2, QString::number(Module1::TFuenteVentanas ? Module1::TFuenteVentanas : 9));
    Label10->setText(Combo1->currentText());
    QFont muestraFuente(Combo1->currentText());
    muestraFuente.setPointSize(Combo2->currentText().toInt());
    Label10->setFont(muestraFuente);
    if (!muestra(Combo4, impresion)) return falta(impresion);
    muestra(Combo5, QString::number(Module1::TFuenteImpresion ? Module1::TFuenteImpresion : 9));

    Combo3->addItems(QPrinterInfo::availablePrinterNames());
    Combo3->addItem(kPredeterminada);
    const QString impresora = settings::GetSetting(kApp, kValores, QStringLiteral("Impresora"));
    const int i = impresora == kPredeterminada ? -1 : Combo3->findText(impresora, Qt::MatchFixedString);
    Combo3->setCurrentIndex(i);
}

// Compares the data folder with the program's folder and shows the result in the two radio
// buttons, with the path only when they differ. Both go through cleanPath so that spelling does
// not count: "C:/Datos/" and "C:/Datos" are the same place.
void Form54::MuestraUbicacion() {
    const bool otro = QDir::cleanPath(Module1::RutaDatos) != QDir::cleanPath(paths::programFolder());
    (otro ? Option2 : Option1)->setChecked(true);
    Label13->setText(otro ? QDir::toNativeSeparators(Module1::RutaDatos) : QString());
}

// Stopping the timer keeps a pending Timer1_Timer from arriving after the close, and lets
// Command3_Click see that the closing is already done.
void Form54::closeEvent(QCloseEvent* e) {
    Timer1.stop();
    Module1::CargadoForm54 = false;
    QDialog::closeEvent(e);
}

// Passes a font change to the main window, if it is loaded. Combo1_Click gives a name with size 0
// and Combo2_Click a size with an empty name, so a call carries one change.
static void fuenteDelPrincipal(const QString& nombre, int tamano) {
    if (forms::isLoaded<Form1>()) forms::form<Form1>().AplicarFuente(nombre, tamano);
}

// A chosen face goes to Module1, the stored setting, the sample in Label10 and the main window.
void Form54::Combo1_Click() {
    const QString f = Combo1->currentText();
    if (f.isEmpty()) return;
    Module1::NFuenteVentanas = f;
    guarda("NLetra", f);
    Label10->setText(f);
    // Starting from the label's present font keeps the size already shown in the sample.
    QFont m = Label10->font();
    m.setFamily(f);
    Label10->setFont(m);
    fuenteDelPrincipal(f, 0);
}

void Form54::Combo2_Click() {
    const QString t = Combo2->currentText();
    if (t.isEmpty()) return;
    Module1::TFuenteVentanas = t.toInt();
    guarda("TLetra", t);
    QFont m = Label10->font();
    m.setPointSize(t.toInt());
    Label10->setFont(m);
    fuenteDelPrincipal(QString(), t.toInt());
}

void Form54::Combo3_Click() { guarda("Impresora", Combo3->currentText()); }

// The printing font has no sample and does not concern the main window: only Module1 and the
// setting change.
void Form54::Combo4_Click() {
    const QString f = Combo4->currentText();
    if (f.isEmpty()) return;
    Module1::NFuenteImpresion = f;
    guarda("NFImprimir", f);
}

void Form54::Combo5_Click() {
    const QString t = Combo5->currentText();
    if (t.isEmpty()) return;
    Module1::TFuenteImpresion = t.toInt();
    guarda("TFImprimir", t);
}

void Form54::Option3_Click() {
    Module1::ModoArea = QStringLiteral("Imagenes");
    guarda("CArea", Module1::ModoArea);
}

void Form54::Option4_Click() {
    Module1::ModoArea = QStringLiteral("Plan");
    guarda("CArea", Module1::ModoArea);
}

// A default the list lacks (its face not installed) does nothing at all:
// the focus stays where it is too.
void Form54::Command4_Click() {
    if (!muestra(Combo1, QStringLiteral("Arial"))) return;
    Combo1_Click();
    Command3->setFocus();
}

// Selects 10 in the list of 6 to 14, then lets Combo2_Click store and apply it as if it had been
// chosen by hand.
void Form54::Command5_Click() {
    if (!muestra(Combo2, QStringLiteral("10"))) return;
    Combo2_Click();
    Command3->setFocus();
}

void Form54::Command6_Click() {
    if (!muestra(Combo4, QStringLiteral("Arial"))) return;
    Combo4_Click();
    Command3->setFocus();
}

// Uses the same box and setting as Command6_Click, with the narrow face; the size in Combo5 is
// left alone.
void Form54::Command7_Click() {
    if (!muestra(Combo4, QStringLiteral("Arial Narrow"))) return;
    Combo4_Click();
    Command3->setFocus();
}

void Form54::Command1_Click() {
    Form102& d = forms::form<Form102>();
    // The flags have to be given again: setParent with a parent alone clears the window flag and
    // would embed Form102 in this dialog as a plain child.
    d.setParent(this, d.windowFlags());
    window::ShowModal(&d);
    // As a child of this dialog, Form102 would otherwise live on until the dialog is destroyed and
    // go with it.
    forms::unload<Form102>();
    MuestraUbicacion();
    // Set whatever was done in Form102, so that Command3_Click goes on to the choice of a company.
    CambioDatos = -1;
}

// With a company open and Form102 not visited, accepting only closes. Otherwise this function must
// outlast its own dialog: it hides it, runs the chooser and acts on the answer without touching
// members that may be gone.
void Form54::Command3_Click() {
    if (!Module1::CarpetaEmpresa.isEmpty() && CambioDatos == 0) {
        close();
        return;
    }
    // Choose a company under the data root now in force: the chooser takes
    // this dialog's place, and Timer1 unloads it once the chooser shows.
    hide();
    QCoreApplication::processEvents();
    // Started before the call below, because that returns only when the chooser is done; the 500
    // ms run out while the chooser's event loop is working.
    Timer1.start();
    if (!Form1::ElegirEmpresa) {
        Timer1_Timer();
        return;
    }
    // The dialog may be destroyed during the call; yo then turns null, so it is tested before
    // Timer1 is read.
    QPointer<Form54> yo = this;
    const int r = Form1::ElegirEmpresa();
    if (yo && yo->Timer1.isActive()) yo->Timer1_Timer();  // the chooser closed before the timer ran
    // Nothing of this dialog is touched from here on: it may be gone.
    if (r == 0) {
        // On a result of 0 the main window is closed if it is loaded; without one, Terminar is
        // called, provided it has been set.
        if (forms::isLoaded<Form1>()) forms::form<Form1>().close();
        else if (Form1::Terminar) Form1::Terminar();
    }
}

// Command3_Click also calls this directly, with the timer still running, hence the stop. The close
// goes through closeEvent, which clears Module1::CargadoForm54.
void Form54::Timer1_Timer() {
    Timer1.stop();
    close();
}
