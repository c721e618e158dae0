/*
 * Lets the user change the picture of a board area and the background colour, as two independent
 * halves of one dialog. Each half works on a preview first: the picture in Picture1 with its
 * source path in archivo_, the colour in Picture2 with its value in color_. The accept button of
 * each half then applies the preview to the board, if the main form is loaded, and saves it in the
 * settings. A picture of the user's own passes through GuardarEnImagenes, so that the saved path
 * points into the Imagenes folder.
 */
#include "board/Form8.h"

#include "board/Tablero.h"
#include "platform/dialogs.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Colores.h"
#include "shell/Form1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using msgbox::MsgBox;

namespace board {

namespace {

// Digest of a file's contents, used to tell whether two files hold the same picture whatever their
// names. It is empty when the file can't be opened.
QByteArray huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

}  // namespace

// Tries the plain name first and then numbered ones until it finds the same picture or a free
// name. If foto.jpg and foto (2).jpg both hold other pictures, the copy becomes foto (3).jpg; if
// foto (2).jpg holds this very picture, its path is returned and nothing is copied.
QString GuardarEnImagenes(const QString& elegido, const QString& carpeta) {
    const QFileInfo origen(elegido);
    const QDir d(carpeta);
    // Canonical paths resolve symbolic links and relative parts, so one folder written in two ways
    // still compares equal.
    if (QFileInfo(origen.absolutePath()).canonicalFilePath() == QFileInfo(carpeta).canonicalFilePath())
        return d.filePath(origen.fileName());
    const QString nombre = origen.fileName();  // a plain name: no folder of the chosen path goes with it
    QString destino = d.filePath(nombre);
    // That very picture may be there already, under its name or a numbered one.
    const QByteArray propia = huella(elegido);
    // Another picture of that name gets a numbered one: keeping the old file's path would show it at the next start.
    for (int n = 2; QFileInfo::exists(destino); ++n) {
        // Compared before moving on to the next name, so choosing the same picture again reuses
        // its earlier copy and doesn't add another.
        if (huella(destino) == propia) return destino;
        // The number goes before the last extension: a.b.jpg becomes a.b (2).jpg. A name without
        // an extension gets no trailing dot.
        destino = d.filePath(QStringLiteral("%1 (%2)%3")
                                 .arg(origen.completeBaseName())
                                 .arg(n)
                                 .arg(origen.suffix().isEmpty() ? QString() : QStringLiteral(".") + origen.suffix()));
    }
    // QFile::copy refuses to replace an existing file, so even one that appears after the loop is
    // kept and the copy fails with this error.
    if (!QFile::copy(elegido, destino))
        throw std::runtime_error(QStringLiteral("No se pudo copiar %1 en %2.").arg(elegido, carpeta).toStdString());
    return destino;
}

}  // namespace board

namespace {

// Both accept buttons write to this application and section: the pictures under the area numbers
// "0" to "6", the colour under "Color".
const QString kApp = QStringLiteral("NorvaltaPro");
const QString kSeccion = QStringLiteral("Imagen");

QString carpetaImagenes() { return QDir(paths::programFolder()).filePath(QStringLiteral("Imagenes")); }

// Finds the board inside the main form. Null when that form is not loaded or holds no board, so
// callers test the result and otherwise carry on with the dialog alone.
board::Board* tablero() {
    if (!forms::isLoaded<Form1>()) return nullptr;
    Form1& f = forms::form<Form1>();
    return f.Tablero ? f.Tablero->findChild<board::Board*>() : nullptr;
}

void fallo(const std::exception& e) { ventana::MuestraError(e, msgbox::vbOKOnly); }

}  // namespace

Form8::Form8(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Imágenes]"));
    setObjectName(QStringLiteral("Form8"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 7125, 6465);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Cambiar imágenes de la pantalla principal"), 600, 120, 6375, 615);
    C1Elastic1->Place(C1Elastic2, 600, 120, 6375, 615, 13);
    Label2 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral("Area:"), 960, 1224, 852, 252);
    Combo1 = new QComboBox(C1Elastic1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The position in this list is the area number: it indexes the board's Picture1, selects the
    // default file and is the settings key. Reordering the entries would attach saved pictures to
    // other areas.
    Combo1->addItems({QStringLiteral("Capital"), QStringLiteral("Cuentas y efectivo"), QStringLiteral("SE DEBE"),
                      QStringLiteral("Ingresos/Ganancias"), QStringLiteral("NOS DEBEN"),
                      QStringLiteral("Bienes e Inversiones"), QStringLiteral("Gastos/Pérdidas")});
    // A filled combo box selects its first entry by itself. Clearing that makes the user choose an
    // area, and the picture buttons test for -1.
    Combo1->setCurrentIndex(-1);
    C1Elastic1->Place(Combo1, 1920, 1200, 3492, 300);
    using ventana::Boton;
    Command3 = Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Buscar imagen"), 1920, 1920, 1692, 350);
    Picture1 = new QLabel(C1Elastic1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The label stretches the picture just for display. Its pixmap keeps the original size, and
    // that is what Command1_Click hands to the board.
    Picture1->setScaledContents(true);
    Picture1->setFrameShape(QFrame::Box);
    C1Elastic1->Place(Picture1, 3960, 1920, 1452, 1212);
    Command4 = Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("&Predeterminada"), 1920, 2330, 1692, 350);
    Command1 = Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1920, 2740, 1692, 350);
    Label3 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QStringLiteral("Color del fondo:"), 1440, 3495, 2295, 255);
    Command6 = Boton(C1Elastic1, QStringLiteral("Command6"), QStringLiteral("Sele&ccionar"), 1920, 3855, 1692, 350);
    Picture2 = new QWidget(C1Elastic1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    C1Elastic1->Place(Picture2, 3960, 3855, 1452, 1180);
    Command7 = Boton(C1Elastic1, QStringLiteral("Command7"), QStringLiteral("Pre&determinado"), 1920, 4260, 1692, 350);
    Command8 = Boton(C1Elastic1, QStringLiteral("Command8"), QStringLiteral("Ac&eptar"), 1920, 4680, 1692, 350);
    Command5 = Boton(C1Elastic1, QStringLiteral("Command5"), QStringLiteral("Ay&uda"), 2160, 5775, 1332, 350);
    Command2 = Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Salir"), 3600, 5775, 1332, 350);

    connect(Command3, &QPushButton::clicked, this, &Form8::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form8::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &Form8::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &Form8::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form8::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form8::Command8_Click);
    connect(Command5, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1530); });
    connect(Command2, &QPushButton::clicked, this, &Form8::close);

    // Needs Picture2, so it comes after the controls are created. It also gives color_ its first
    // real value.
    PonerColor(colores::kFondoVentana);
    // The 8 is the key under which closeEvent saves the size, so both calls must use the same
    // number.
    window::ApplyWindowSize(this, 8);
}

// Every layout, at load and on each resize, ends on "&Salir".
void Form8::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Command2->setFocus();
}

void Form8::resizeEvent(QResizeEvent* e) {
    // Command2 is used without a test here and in showEvent, so it must exist before anything can
    // resize or show the dialog.
    QDialog::resizeEvent(e);
    Command2->setFocus();
}

void Form8::closeEvent(QCloseEvent* e) {
    // Saved before the base class handles the closing, while the window still has the size the
    // user left.
    window::SaveWindowSize(this, 8);
    QDialog::closeEvent(e);
}

// Keeps the preview and color_ in step, so colour changes should go through here. A value that has
// no colour is shown as white, but color_ still holds the number as given.
void Form8::PonerColor(qint64 valor) {
    color_ = valor;
    QPalette p = Picture2->palette();
    p.setColor(QPalette::Window, colores::ColorWindows(valor).value_or(QColor(Qt::white)));
    Picture2->setPalette(p);
}

void Form8::Command3_Click() {
    // The folder must exist before the file dialog is asked to start in it.
    QDir().mkpath(carpetaImagenes());
    const QString ruta = dialogs::GetOpenFileName(
        this, QString(),
        QStringLiteral("Formato JPG (*.jpg)|*.jpg|Formato GIF (*.gif)|*.gif|Mapa de bits (*.bmp)|*.bmp|Metarchivo de "
                       "Windows (*.wmf)|*.wmf|"),
        carpetaImagenes());
    // An empty path means the dialog was cancelled; the preview and archivo_ stay as they were.
    if (ruta.isEmpty()) return;
    QPixmap p;
    if (!p.load(ruta)) return;  // not a picture: silently nothing
    Picture1->setPixmap(p);
    // Set only once the picture has loaded, so archivo_ always names the file on show and not one
    // that failed.
    archivo_ = ruta;
}

void Form8::Command4_Click() {
    const int area = Combo1->currentIndex();
    if (area < 0) {
        MsgBox(QStringLiteral("Tiene primero que seleccionar el Area"), msgbox::vbInformation);
        return;
    }
    try {
        const QString ruta = QDir(paths::programFolder()).filePath(board::ArchivoPredeterminado(area));
        QPixmap p;
        // Thrown before anything is changed and caught below, so a missing default file gives a
        // message and leaves the preview alone.
        if (!p.load(ruta)) throw std::runtime_error(("No se encuentra el archivo " + ruta).toStdString());
        Picture1->setPixmap(p);
        if (board::Board* b = tablero()) Picture1->resize(b->Picture1[area]->size());
        // With no path, Command1_Click copies nothing and saves an empty value for the area.
        archivo_.clear();
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        fallo(e);
    }
}

// Applies the preview to the selected area. An empty preview is ignored silently, while a missing
// area is reported through the catch below.
void Form8::Command1_Click() {
    if (Picture1->pixmap().isNull()) return;
    try {
        const int area = Combo1->currentIndex();
        if (area < 0) throw std::runtime_error("No hay ningún área seleccionada.");
        if (board::Board* b = tablero()) b->Picture1[area]->setPixmap(Picture1->pixmap());
        QString guardado;
        if (!archivo_.isEmpty()) {
            QDir().mkpath(carpetaImagenes());
            // The copy comes before the setting is written: if it throws, the area's saved value
            // stays as it was.
            guardado = board::GuardarEnImagenes(archivo_, carpetaImagenes());
        }
        settings::SaveSetting(kApp, kSeccion, QString::number(area), guardado);
    } catch (const std::exception& e) {
        fallo(e);
    }
}

void Form8::Command6_Click() {
    const QColor c = dialogs::GetColor(this, colores::ColorWindows(color_).value_or(QColor(Qt::white)));
    // An invalid colour means the user cancelled, so the current one stays.
    if (c.isValid()) PonerColor(colores::ValorRGB(c));
}

// Changes just the preview; the board and the settings wait for Command8_Click.
void Form8::Command7_Click() { PonerColor(colores::kPredeterminado); }

// The raw number is saved and not the converted colour, so it is stored even when it has no colour
// to apply or the main form is not loaded.
void Form8::Command8_Click() {
    const auto c = colores::ColorWindows(color_);
    if (c && forms::isLoaded<Form1>()) board::AplicarColor(forms::form<Form1>(), *c);
    settings::SaveSetting(kApp, kSeccion, QStringLiteral("Color"), QString::number(color_));
}
