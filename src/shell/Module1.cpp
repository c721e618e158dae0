/*
 * Checks and builds the paths of the year, company and installation databases, opens them with the
 * schema completed and reads account names and entry numbers from them; the rest formats typed
 * numbers, formulas and dates, cuts texts to a width and probes whether a file is locked. Year and
 * company paths rest on RutaDatos, CarpetaEmpresa and EjercicioActual, so these must be set before
 * an opening with default arguments. Failures travel as exceptions up to the function that shows
 * them in a message box. UltimoAsiento is the only shared value written here.
 */
#include "shell/Module1.h"

#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "shell/DatabaseFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace Module1 {

namespace {

const char* const kApp = "NorvaltaPro";

// The description of a failure, with the password scrubbed should an
// engine message ever carry it.
QString descripcion(const std::exception& e, const QString& clave) {
    QString d = QString::fromUtf8(e.what());
    // The empty test matters: replacing an empty string would put *** between all the characters
    // of the message.
    if (!clave.isEmpty()) d.replace(clave, QStringLiteral("***"));
    return d;
}

void informar(const QString& texto) { msgbox::MsgBox(texto, msgbox::vbInformation); }

}  // namespace

// ---------------------------------------------------------- database files

namespace {

// A key changed from its delivered value is a secret of this installation:
// the settings file that holds it is kept from other users.
QString clave(const char* nombre, const QString& defecto) {
    const QString v = settings::GetSetting(kApp, "Datos", nombre, defecto);
    if (v != defecto) settings::RestrictToOwner(kApp);
    return v;
}

}  // namespace

QString ClaveBD() { return clave("ClaveBD", QStringLiteral("MORK48N71")); }
QString ClaveVias() { return clave("ClaveVias", QStringLiteral("KIRUB6382")); }

bool CarpetaEmpresaValida(const QString& carpeta) {
    static const QRegularExpression re(QStringLiteral("^[Ee][Mm][Pp][A-Za-z0-9]{3}$"));
    return re.match(carpeta).hasMatch();
}

QString RutaEmpresa(const QString& carpeta) {
    // An empty RutaDatos would make QDir use the current directory, so it is refused before the
    // folder name is looked at.
    if (RutaDatos.isEmpty()) throw db::Error(QStringLiteral("No se conoce la carpeta de datos."));
    if (!CarpetaEmpresaValida(carpeta))
        throw db::Error(QStringLiteral("La carpeta de empresa '%1' no es válida.").arg(carpeta));
    return QDir(RutaDatos).filePath(carpeta);
}

QString RutaEjercicio(int ejercicio, const QString& carpeta) {
    // Four digits are required; EjercicioActual starts at 0, so a call before a year is open
    // throws here. 2024 in Emp001 gives Norval2024.mdb inside that folder.
    if (ejercicio < 1000 || ejercicio > 9999)
        throw db::Error(QStringLiteral("El ejercicio %1 no es válido.").arg(ejercicio));
    return QDir(RutaEmpresa(carpeta)).filePath(QStringLiteral("Norval%1.mdb").arg(ejercicio));
}

QString RutaBavar(const QString& carpeta) { return QDir(RutaEmpresa(carpeta)).filePath(QStringLiteral("Bavar.mdb")); }

QString RutaBavis() { return QDir(paths::programFolder()).filePath(QStringLiteral("Bavis.mdb")); }

namespace {

// No connection leaves here before ensureSchema has run; the kind has to match the file that ruta
// names.
db::Connection conectar(const QString& ruta, dbfiles::Kind kind) {
    db::Connection c(ruta, ClaveBD());
    dbfiles::ensureSchema(c, kind);
    return c;
}

int abrir(db::Connection& c, const std::function<db::Connection()>& conexion) {
    try {
        c = conexion();
        return 1;
    } catch (const std::exception& e) {
        // When conexion throws, the assignment never happened and c may still hold an earlier
        // database; closing it keeps the promise that 0 means closed, and does so before the
        // message waits for the user.
        c.close();
        msgbox::MsgBox(QStringLiteral("Error: ") + descripcion(e, ClaveBD()), msgbox::vbOKOnly);
        return 0;
    }
}

}  // namespace

db::Connection ConexionEjercicio(int ejercicio) { return conectar(RutaEjercicio(ejercicio), dbfiles::Kind::Year); }
db::Connection ConexionBavar() { return conectar(RutaBavar(), dbfiles::Kind::Company); }
db::Connection ConexionBavis() { return conectar(RutaBavis(), dbfiles::Kind::Installation); }

int AbrirEjercicio(db::Connection& c, int ejercicio) {
    return abrir(c, [ejercicio] { return ConexionEjercicio(ejercicio); });
}
int AbrirBavar(db::Connection& c) { return abrir(c, [] { return ConexionBavar(); }); }
int AbrirBavis(db::Connection& c) { return abrir(c, [] { return ConexionBavis(); }); }

QString NombreCuenta(db::Connection& c, const QString& NCuenta) {
    if (NCuenta.isEmpty()) return QString();
    try {
        auto st = c.prepare(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = ?"));
        st.bind(1, NCuenta);
        if (!st.step()) {
            informar(QStringLiteral("Error en la cuenta."));
            return QString();
        }
        return st.text(0).trimmed();
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error: ") + descripcion(e, ClaveBD()), msgbox::vbOKOnly);
        return QString();
    }
}

QString NombreCuenta(const QString& NCuenta) {
    if (NCuenta.isEmpty()) return QString();
    try {
        db::Connection c = ConexionEjercicio();
        // The inner call shows its own failures, so the catch below reports only a failed opening
        // and the user sees one message.
        return NombreCuenta(c, NCuenta);
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error: ") + descripcion(e, ClaveBD()), msgbox::vbOKOnly);
        return QString();
    }
}

namespace {

int leerMaxAsiento(db::Connection& c) {
    const QVariant nn = c.scalar(QStringLiteral("SELECT MAX(NAs) AS NN FROM Diario"));
    // MAX over an empty Diario is NULL and counts as 0.
    return nn.isNull() ? 0 : int(std::llround(nn.toDouble()));
}

void errorAsiento(const std::exception& e) {
    msgbox::MsgBox(QStringLiteral("Error en número de asiento: ") + descripcion(e, ClaveBD()), msgbox::vbOKOnly);
}

}  // namespace

int MaxAsiento(db::Connection& c) {
    try {
        // The read finishes before the assignment, so on an exception UltimoAsiento keeps its
        // earlier value, and that is what is returned.
        UltimoAsiento = leerMaxAsiento(c);
    } catch (const std::exception& e) {
        errorAsiento(e);
    }
    return UltimoAsiento;
}

int MaxAsiento() {
    try {
        db::Connection c = ConexionEjercicio();
        UltimoAsiento = leerMaxAsiento(c);
    } catch (const std::exception& e) {
        errorAsiento(e);
    }
    return UltimoAsiento;
}

// ---------------------------------------------------------------- helpers

QString FormatoNumero(const QString& texto) {
    if (texto.isEmpty()) return fmt::formatNumber(0, QStringLiteral("General Number"));
    bool ok = false;
    const double v = fmt::parseNumber(texto, &ok);
    return ok ? fmt::formatNumber(v, QStringLiteral("General Number")) : texto;
}

QString FormatoNumero(QString& texto) {
    if (texto.isEmpty()) texto = QStringLiteral("0");
    // The cast picks the const overload; without it this function would call itself without end.
    return FormatoNumero(static_cast<const QString&>(texto));
}

QString FormatoImporte(const QString& texto) {
    if (texto.isEmpty()) return fmt::formatNumber(0, QStringLiteral("Standard"));
    bool ok = false;
    const double v = fmt::parseNumber(texto, &ok);
    return ok ? fmt::formatNumber(v, QStringLiteral("Standard")) : texto;
}

QString NormalizaFormula(const QString& formula) {
    QString out;
    out.reserve(formula.size());
    for (qsizetype i = 0; i < formula.size(); ++i) {
        const QChar ch = formula.at(i);
        const QChar next = i + 1 < formula.size() ? formula.at(i + 1) : QChar();
        if (ch == u',') {
            out += u'.';
        } else if (ch == u' ') {
            continue;
        } else if ((ch == u'+' && next == u'-') || (ch == u'-' && next == u'+')) {
            // The pair is written as one minus and ++i passes over its second sign: 3+-2,5 becomes
            // 3-2.5. Two equal signs stay as they are.
            out += u'-';
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

QString AjustaTexto(const QString& texto, int ancho, const std::function<double(const QString&)>& anchoTexto) {
    if (texto.isEmpty()) return texto;
    const double total = anchoTexto(texto);
    if (total <= ancho) return texto;
    // A left part is never wider than a longer one, so the longest that fits
    // is found by halving (a year's book fits millions of texts), starting
    // where the text's mean width per character runs out and trying the
    // neighbour of that guess first: most guesses are one character off.
    qsizetype cabe = 0, sobra = texto.size();  // left(cabe) fits, left(sobra) does not
    auto prueba = [&](qsizetype n) {
        if (n <= cabe || n >= sobra) return;
        if (anchoTexto(texto.left(n)) <= ancho)
            cabe = n;
        else
            sobra = n;
    };
    // Ten equal characters 1000 wide in all, with ancho 450, give 4; 4 fits at 400, 5 fails at
    // 500, and the search ends after two trials. Here total exceeds a positive ancho, so the
    // division is never by zero.
    const qsizetype guess = ancho > 0 ? qsizetype(double(texto.size()) * ancho / total) : 0;
    prueba(guess);
    prueba(cabe == guess ? guess + 1 : guess - 1);
    while (sobra - cabe > 1) prueba(cabe + (sobra - cabe) / 2);
    return cabe > 0 ? texto.left(cabe) : QString();
}

QString AjustaTexto(const QString& texto, int ancho, const printer::PageSurface& impresora) {
    return AjustaTexto(texto, ancho, [&impresora](const QString& s) { return impresora.TextWidth(s); });
}

QDate FechaDeTexto(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch()) return QDate();
    int y = m.captured(3).toInt();
    // The length of the captured text decides, not its value: 29 becomes 2029 and 30 becomes 1930,
    // while 0029 stays the year 29.
    if (m.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QString LeeFecha(const QString& texto) {
    static const QString kNoValida = QStringLiteral("La fecha introducida no es una fecha válida.");
    if (texto.isEmpty()) return QString();

    auto comprobada = [](const QString& f) {
        if (!FechaDeTexto(f).isValid()) informar(kNoValida);
        return f;
    };
    if (texto.contains(u'-') || texto.contains(u'/')) return comprobada(texto);

    const qsizetype n = texto.size();
    if (n < 4) {
        informar(QStringLiteral("La fecha introducida no es correcta, debe ponerla en formato 'ddmmaa'."));
        informar(kNoValida);
        return QString();
    }
    if (n > 6) return comprobada(texto);

    auto c = [&](int pos, int len) { return texto.mid(pos - 1, len); };  // 1-based, as the rules read
    auto fecha = [](const QString& d, const QString& m, const QString& a) { return d + u'/' + m + u'/' + a; };
    if (n == 4) return comprobada(fecha(c(1, 1), c(2, 1), c(3, 2)));
    if (n == 6) return comprobada(fecha(c(1, 2), c(3, 2), c(5, 2)));

    // Five characters: the year is the last two; day and month share the first three.
    const QString anyo = c(4, 2);
    const QChar c1 = texto.at(0), c2 = texto.at(1), c3 = texto.at(2);
    const QString ddm = fecha(c(1, 2), c(3, 1), anyo);  // dd/m/yy
    const QString dmm = fecha(c(1, 1), c(2, 2), anyo);  // d/mm/yy
    QString r;
    if (c1 == u'0') {
        // A leading zero belongs to a two-digit day: 01325 is 01/3/25.
        r = ddm;
    } else if (c1 > u'3') {
        // No day of two digits begins with 4 or more, so the day has one digit: 41225 is 4/12/25.
        r = dmm;
    } else if (c3 > u'2') {
        // A third character above 2 cannot end month 10, 11 or 12, so 15325 is 15/3/25; with a
        // zero before it, 10325 may be 10/3 or 1/03 and stays undecided.
        if (c2 != u'0') r = ddm;
    } else {
        // Among digits, the third is now 0, 1 or 2. 30 and 31 February and month 0 rule out dd/m,
        // so 30225 is 3/02/25 and 11025 is 1/10/25; a month above 12 rules out d/mm, so 12125 is
        // 12/1/25. 11125 fits both readings and stays undecided.
        const QString tres = c(1, 3);
        if (tres == QLatin1String("302") || tres == QLatin1String("312") || c3 == u'0' || c(1, 2).toInt() > 31)
            r = dmm;
        else if (c(2, 2).toInt() > 12)
            r = ddm;
    }
    if (r.isEmpty()) {
        informar(QStringLiteral("El programa no puede determinar cual es la fecha introducida. Por favor, separe los "
                                "días, meses y años con barras (dd/mm/aa) o ponga los días y los meses con dos cifras "
                                "(ddmmaa)."));
        return texto;
    }
    return comprobada(r);
}

EstadoArchivo ArchivoEnUso(const QString& ruta, const std::function<void(int)>& espera) {
    const QByteArray nombre = QFile::encodeName(ruta);
    for (int intento = 0;; ++intento) {
        // The lock is tried without waiting and dropped at once: Libre describes the moment of the
        // test and reserves nothing.
        const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC);
        int fallo = 0;
        if (fd < 0) {
            fallo = errno;
        } else {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) fallo = errno;
            ::close(fd);  // releases the lock as well
        }
        if (fallo == 0) return EstadoArchivo::Libre;
        // Only a refusal that may pass is retried: a held lock, a busy file or missing rights. Any
        // other failure, such as a missing file, ends the wait at once.
        if (fallo != EWOULDBLOCK && fallo != EACCES && fallo != EPERM && fallo != EBUSY)
            return EstadoArchivo::Indeterminado;
        // Attempts run from 0 to 10, with ten waits between them, so a file that stays locked
        // costs about three seconds before EnUso.
        if (intento == 10) return EstadoArchivo::EnUso;
        if (espera)
            espera(300);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

QString BuscarCarpeta(QWidget* owner, const QString& titulo) { return dialogs::BrowseForFolder(owner, titulo); }

}  // namespace Module1
