/*
 * Turns an RTF model into the notes document of the open year, starts a word processor on it, and
 * produces a second copy with the formula values filled in. MemNueva puts the document in place,
 * MemElaborar opens it for editing, and MemVer reads it, passes the bytes through Rellenar with
 * the formula engine as the source of values, and writes the result to a separate file, so the
 * edited document keeps its placeholders. These three commands hold a Turno while they run and
 * show what they catch as a message. BuscarWorpad and InstalaEntregados prepare the setting,
 * models and formula files the commands rely on.
 */
#include "notes/Documento.h"

#include "notes/Formulas.h"
#include "notes/Valor.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Module3.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>
#include <stdexcept>

using msgbox::MsgBox;

namespace notes {

namespace {

const QString kPro = QString::fromLatin1(help::kHelpPro);
const QString kEmp = QString::fromLatin1(help::kHelpEmp);
const QString kEnUso = QStringLiteral("El archivo está en uso.");

// Null while the main window is not loaded: the file dialogs then get no parent and MemVer runs
// without its busy guard.
QWidget* Principal() { return forms::isLoaded<Form1>() ? &forms::form<Form1>() : nullptr; }

bool EnUso(const QString& ruta) { return Module1::ArchivoEnUso(ruta) == Module1::EstadoArchivo::EnUso; }

// What a cancelled open-file dialog reports.
[[noreturn]] void Cancelado() { throw std::runtime_error("Se ha seleccionado Cancelar."); }

// The word processor of this command: the setting, or the file the user
// picks when it is empty (for this command only).
QString EligeProcesador(bool conAyuda) {
    // A stored path is returned as it stands, without checking that the program still exists;
    // BuscarWorpad makes that check.
    const QString editor = settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("Editor"));
    if (!editor.isEmpty()) return editor;
    MsgBox(QStringLiteral("El programa utiliza el editor Wordpad de Windows para generar la memoria, el cual no ha sido "
                          "encontrado por Norvalta. Por favor busque y seleccione manualmente el programa Wordpad "
                          "(archivo wordpad.exe)."),
           msgbox::vbInformation | (conAyuda ? msgbox::vbMsgBoxHelpButton : 0), conAyuda ? 1670 : 0,
           conAyuda ? kPro : QString());
    // Programs here carry no ".exe": the filter lists every file under the same caption.
    const QString elegido = dialogs::GetOpenFileName(Principal(), QString(), QStringLiteral("Archivos de programa (*.exe)|*.exe;*|"),
                                                     QDir::rootPath());
    // The exception leaves the calling command through its catch, so a cancelled dialog ends it
    // before any document is touched.
    if (elegido.isEmpty()) Cancelado();
    return elegido;
}

void Abre(const QString& editor, const QString& documento) { shell::startProgram(editor, {QDir::toNativeSeparators(documento)}); }

// A file that is already gone counts as success; one that exists and cannot be removed throws,
// which stops the command before it goes on.
void Elimina(const QString& ruta) {
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        throw std::runtime_error(("No se puede eliminar el archivo " + ruta).toStdString());
}

QByteArray Lee(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No se puede leer el archivo " + ruta + ": " + f.errorString()).toStdString());
    return f.readAll();
}

// QSaveFile writes to a temporary file and replaces the target at commit, so a failed open, short
// write or failed commit throws and leaves the previous file intact.
void Escribe(const QString& ruta, const QByteArray& bytes) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(("No se puede escribir el archivo " + ruta + ": " + f.errorString()).toStdString());
}

// Resources of the delivered files.
void InstalaDesde(const QString& recurso, const QString& destino) {
    // A file already in place wins, so a model edited by the user survives. Lee runs before
    // Escribe, so a resource that cannot be read throws before the destination is created.
    if (QFileInfo::exists(destino)) return;
    Escribe(destino, Lee(recurso));
}

// The notes commands do not start again while one runs (they pump events).
bool enCurso = false;
// Claims the flag for one scope. A nested instance finds the flag set, gets ok false, and its
// destructor leaves the flag alone, so the outer command keeps its claim until it returns or
// throws. Callers must test ok and return when it is false.
struct Turno {
    bool ok;
    Turno() : ok(!enCurso) { enCurso = true; }
    ~Turno() {
        if (ok) enCurso = false;
    }
};

}  // namespace

QByteArray EscapaRtf(const QString& valor) {
    QByteArray r;
    r.reserve(valor.size());
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            r += '\\';
            r += char(u);
        } else if (u < 128) {
            r += char(u);
        } else if (cp1252::canEncode(QString(c))) {
            r += "\\'" + cp1252::encode(QString(c)).toHex();
        } else {
            // RTF takes the number as signed 16 bits, so units above 32767 must come out negative:
            // U+FFFD is written as -3.
            r += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return r;
}

// One pass over the bytes that tracks just enough RTF state to know what a "<" would end. With
// F001 worth 12, "\b<F001>" becomes "\b 12"; without the added space it would read as the control
// word b with parameter 12.
QByteArray Rellenar(const QByteArray& rtf, const std::function<QString(const QString&)>& valor) {
    const qsizetype L = rtf.size();
    QByteArray r;
    r.reserve(L + L / 8);
    // What the "<" ends. After an odd run of backslashes it is the second
    // half of a control symbol: it stays, and the value starts clear of that
    // backslash (which would otherwise take the value's first escape as its
    // own and leave a brace bare). After a control word it was the word's
    // delimiter: a space takes its place, so the value is not read as more
    // of the word.
    qsizetype barras = 0;
    bool palabra = false;
    for (qsizetype i = 0; i < L; ++i) {
        const char c = rtf[i];
        if (c != '<') {
            r += c;
            const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            // Uses barras as it was before this character, so it must precede the next line. A
            // word starts at a letter after an odd run of backslashes, and goes on through
            // letters, digits and "-"; after "\\b" the run is two, so b is plain text.
            palabra = palabra ? letra || (c >= '0' && c <= '9') || c == '-' : barras % 2 == 1 && letra;
            barras = c == '\\' ? barras + 1 : 0;
            continue;
        }
        // Both cases are decided before the placeholder is recognised, so they also apply to a "<"
        // that opens none.
        if (barras % 2 == 1) r += c;
        else if (palabra) r += ' ';
        barras = 0;
        palabra = false;
        // The ">" must stand exactly five bytes after the "<"; the bound lets a placeholder end on
        // the last byte (i = 0, L = 6). The four bytes between are not checked here: whatever they
        // are, valor receives them.
        if (i + 5 < L && rtf[i + 5] == '>') {
            r += EscapaRtf(valor(cp1252::decode(rtf.mid(i + 1, 4))));
            // Together with the loop's own step this moves past the six bytes. The inserted value
            // is not scanned again, so a "<" inside it stays as text.
            i += 5;
        }
        // Any other "<" is left out.
    }
    return r;
}

QString RutaMemabrev(int ejercicio) {
    return QDir(Module1::RutaEmpresa()).filePath(QStringLiteral("Memabrev%1.rtf").arg(ejercicio));
}

QString RutaMemoria(int ejercicio) {
    return QDir(Module1::RutaEmpresa()).filePath(QStringLiteral("Memoria%1.rtf").arg(ejercicio));
}

QString RutaModelo(int ejercicio) {
    const QString nombre = ejercicio >= 2008 ? QStringLiteral("MemabrevNP.rtf") : QStringLiteral("Memabrev.rtf");
    const QString ruta = EnCarpeta(paths::programFolder(), nombre);
    InstalaDesde(QStringLiteral(":/notes/") + nombre, ruta);
    return ruta;
}

void InstalaEntregados() {
    // Called for their side effect: the two years stand on either side of the 2008 split, so each
    // call installs one of the models.
    RutaModelo(2007);
    RutaModelo(2008);
    const QString f8 = EnCarpeta(paths::programFolder(), QStringLiteral("FMemor8.dat"));
    if (!QFileInfo::exists(f8)) EscribeFormulasEntregadas(f8, false);
    // The data root may be unset or unreachable at start-up; its formulas are then skipped rather
    // than raising an error.
    if (!Module1::RutaDatos.isEmpty() && QFileInfo(Module1::RutaDatos).isDir()) {
        const QString np = EnCarpeta(Module1::RutaDatos, QStringLiteral("Fmemor8np.dat"));
        if (!QFileInfo::exists(np)) EscribeFormulasEntregadas(np, true);
    }
}

// Builds the records in memory from one of two fixed tables and writes them in one call. In the
// 2007 table odd numbers are year N and even ones year N-1, and totals keep to their own side:
// F007 adds F001, F003 and F005, F008 adds F002, F004 and F006.
void EscribeFormulasEntregadas(const QString& ruta, bool np) {
    struct F {
        const char* nombre;
        const char* ejercicio;
        const char* periodo;
        const char* contenido;
    };
    // Amounts over common groups, year N and year N-1 side by side.
    static const F k2007[] = {
        {"F001", "Año N", "Fecha Final", "<S100>"},
        {"F002", "Año N-1", "Fecha Final", "<S100>"},
        {"F003", "Año N", "Fecha Final", "<S112>+<S113>"},
        {"F004", "Año N-1", "Fecha Final", "<S112>+<S113>"},
        {"F005", "Año N", "Fecha Final", "<S129>"},
        {"F006", "Año N-1", "Fecha Final", "<S129>"},
        {"F007", "Año N", "Fecha Final", "<F001>+<F003>+<F005>"},
        {"F008", "Año N-1", "Fecha Final", "<F002>+<F004>+<F006>"},
        {"F009", "Año N", "Fecha Final", "<S570>+<S572>"},
        {"F010", "Año N-1", "Fecha Final", "<S570>+<S572>"},
        {"F011", "Año N", "Año", "<S700>+<S705>"},
        {"F012", "Año N-1", "Año", "<S700>+<S705>"},
        {"F013", "Año N", "Año", "<S640>+<S642>"},
        {"F014", "Año N-1", "Año", "<S640>+<S642>"},
        {"F015", "Año N", "Año", "<S681>"},
        {"F016", "Año N-1", "Año", "<S681>"},
    };
    // Here the year is part of the period and the exercise column stays blank. F005 adds F001,
    // F003 and F004, leaving out F002 because that one is the amount at the opening date.
    static const F k1990[] = {
        {"F001", "", "Año N", "<S100>"},
        {"F002", "", "Fecha inicial", "<S100>"},
        {"F003", "", "Año N", "<S112>+<S113>"},
        {"F004", "", "Año N", "<S129>"},
        {"F005", "", "Año N", "<F001>+<F003>+<F004>"},
        {"F006", "", "Año N", "<S570>+<S572>"},
        {"F007", "", "Año N", "<S700>"},
        {"F008", "", "Año N", "<S640>+<S642>"},
    };
    // The same family must lay out both the records and the file, since the Ejercicio field is set
    // for the 2007 layout alone.
    const Familia familia = np ? Familia::Plan2007 : Familia::Plan1990;
    std::vector<records::Record> lista;
    auto anade = [&](const F& x) {
        records::Record r(Diseno(familia));
        r.setText(QStringLiteral("Nombre"), QString::fromUtf8(x.nombre));
        r.setText(QStringLiteral("Tipo"), QStringLiteral("Importe"));
        if (np) r.setText(QStringLiteral("Ejercicio"), QString::fromUtf8(x.ejercicio));
        r.setText(QStringLiteral("Periodo"), QString::fromUtf8(x.periodo));
        r.setText(QStringLiteral("Contenido"), QString::fromUtf8(x.contenido));
        lista.push_back(std::move(r));
    };
    if (np)
        for (const F& x : k2007) anade(x);
    else
        for (const F& x : k1990) anade(x);
    records::writeAll(ruta, Diseno(familia), lista);
}

// The order is a preference: BuscarWorpad stops at the first name with a match, so "libreoffice"
// wins over "ted" when both are installed.
const QStringList& Procesadores() {
    static const QStringList l{QStringLiteral("libreoffice"), QStringLiteral("soffice"), QStringLiteral("lowriter"),
                               QStringLiteral("abiword"),     QStringLiteral("wordpad"), QStringLiteral("ted")};
    return l;
}

void BuscarWorpad() {
    try {
        const QString actual = settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("Editor"));
        // A stored path that no longer leads to an executable file falls through to the search
        // instead of being kept.
        if (!actual.isEmpty() && QFileInfo(actual).isFile() && QFileInfo(actual).isExecutable()) return;
        QString carpeta = shell::specialFolder(shell::Folder::ProgramFiles);
        if (carpeta.isEmpty()) return;
        if (!carpeta.endsWith(u'/')) carpeta += u'/';
        for (const QString& p : Procesadores()) {
            Module3::ArchivosEncontrados r;
            Module3::BuscarArchivo(carpeta, p, r);
            // The count is tested first because front() on an empty list is undefined.
            if (r.Num == 0 || r.Carpetas.front().trimmed().isEmpty()) continue;
            settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("Editor"),
                                  r.Carpetas.front().trimmed() + r.Datos.front().cFileName);
            return;
        }
    } catch (const std::exception& e) {
        // Caught here so that a failing search does not stop the start-up; the setting stays as it
        // was and EligeProcesador asks when it is empty.
        MsgBox(QStringLiteral("Eror Worpad: ") + QString::fromUtf8(e.what()));
    }
}

// With a document present the choice is to open it or, after two confirmations that both default
// to No, to delete it. Without one it is copied from the delivered model or from a file the user
// picks, then opened.
void MemNueva() {
    Turno turno;
    if (!turno.ok) return;
    try {
        const QString editor = EligeProcesador(true);
        const int n = Module1::EjercicioActual;
        const QString doc = RutaMemabrev(n);
        if (QFileInfo::exists(doc)) {
            const int preg = msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2 | msgbox::vbMsgBoxHelpButton;
            if (MsgBox(QStringLiteral("Ya existe la Memoria del ejercicio. Desea eliminarla?"), preg, 1680, kPro) != msgbox::vbYes) {
                Abre(editor, doc);
                return;
            }
            if (MsgBox(QStringLiteral("Se va a eliminar la Memoria del ejercicio. Es correcto?"), preg, 1680, kPro) != msgbox::vbYes)
                return;
            if (EnUso(doc)) {
                MsgBox(kEnUso, msgbox::vbInformation);
                return;
            }
            Elimina(doc);
            // Deleting ends the command. Running it again finds no document and reaches the
            // question about the model.
            return;
        }
        const int r = MsgBox(QStringLiteral("Desea utilizar el modelo predeterminado de Memoria para PYMES de Norvalta?"),
                             msgbox::vbYesNoCancel | msgbox::vbQuestion | msgbox::vbMsgBoxHelpButton, 1590, kEmp);
        if (r == msgbox::vbCancel) return;
        if (r == msgbox::vbYes) {
            files::copyOver(RutaModelo(n), doc);
        } else {
            QString aviso = QStringLiteral("Seleccione la Memoria que desea utilizar como modelo, en formato rtf.");
            if (n == 2008)
                aviso += QStringLiteral(" Tenga en cuenta que debe ser una memora adaptada al nuevo Plan General de Contabilidad.");
            MsgBox(aviso, msgbox::vbInformation | msgbox::vbMsgBoxHelpButton, 1590, kEmp);
            const QString modelo = dialogs::GetOpenFileName(
                Principal(), QString(), QStringLiteral("Archivos de programa (*.rtf)|*.rtf| Todos los archivos (*.*)|*.*|"),
                Module1::RutaDatos);
            if (modelo.isEmpty()) Cancelado();
            files::copyOver(modelo, doc);
        }
        // Pending events run while Turno still holds, so another command that takes one returns at
        // once if it is chosen now.
        QCoreApplication::processEvents();
        Abre(editor, doc);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void MemElaborar() {
    Turno turno;
    if (!turno.ok) return;
    try {
        const QString editor = EligeProcesador(false);
        const QString doc = RutaMemabrev(Module1::EjercicioActual);
        if (QFileInfo::exists(doc))
            Abre(editor, doc);
        else
            MsgBox(QStringLiteral("No está creada la Memoria del ejercicio."), msgbox::vbInformation | msgbox::vbMsgBoxHelpButton,
                   1670, kPro);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Everything that can refuse comes before the formulas are worked out, and the filled text is
// complete in memory before it is written. An error in a formula therefore leaves no half-filled
// copy.
void MemVer() {
    Turno turno;
    if (!turno.ok) return;
    // Declared outside the try so that the catch can release it before the error message appears.
    std::optional<window::BusyGuard> reloj;
    if (QWidget* p = Principal()) reloj.emplace(p);
    try {
        const QString editor = EligeProcesador(false);
        const int n = Module1::EjercicioActual;
        if (n >= 2008 && !AseguraFormulas2007())
            MsgBox(QStringLiteral("No se ha encontrado el archivo de fórmulas para la Memoria"), msgbox::vbInformation);
        const QString memoria = RutaMemoria(n);
        // The copy the word processor was given last time.
        if (QFileInfo::exists(memoria)) {
            if (EnUso(memoria)) {
                MsgBox(kEnUso, msgbox::vbInformation);
                return;
            }
            Elimina(memoria);
        }
        if (MsgBox(QStringLiteral("Este proceso puede ser largo, desea continuar?"), msgbox::vbYesNo | msgbox::vbQuestion) !=
            msgbox::vbYes)
            return;
        const QString doc = RutaMemabrev(n);
        if (!QFileInfo::exists(doc)) {
            MsgBox(QStringLiteral("No está creada la memoria del ejercicio actual."),
                   msgbox::vbInformation | msgbox::vbMsgBoxHelpButton, 1590, kEmp);
            return;
        }
        if (EnUso(doc)) {
            MsgBox(kEnUso, msgbox::vbInformation);
            return;
        }
        const QByteArray texto = Lee(doc);
        // Both globals must be set before the engine is built, as it works from them. A previous
        // year counts from 2009 on and when its path exists: 2009 looks for 2008, while 2008 has
        // none, since 2007 belongs to the other model.
        HayAnterior = n >= 2009 && QFileInfo::exists(Module1::RutaEjercicio(n - 1));
        EjercicioAnterior = HayAnterior ? QString::number(n - 1) : QString();
        QByteArray lleno;
        {
            Motor motor(n, EjercicioAnterior);
            // Runs once for each placeholder, in document order, with the name stripped of its
            // brackets ("F001").
            lleno = Rellenar(texto, [&](const QString& nombre) { return n >= 2008 ? motor.ValorFNP(nombre) : motor.ValorF(nombre); });
        }
        // Asked again because working out the values can take long enough for another program to
        // open a file at this path.
        if (EnUso(memoria)) {
            MsgBox(kEnUso, msgbox::vbInformation);
            return;
        }
        Escribe(memoria, lleno + "\r\n");
        QCoreApplication::processEvents();
        Abre(editor, memoria);
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        reloj.reset();
        ventana::MuestraError(e);
    }
}

}  // namespace notes
