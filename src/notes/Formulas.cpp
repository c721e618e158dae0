/*
 * Keeps a company's formula lists on disk as fixed-length records and converts between those
 * records and Formula values. Readers take the whole list into memory and search it there, while
 * additions and changes write single records in place. Deletion has no in-place form: it builds a
 * second file and swaps it in. Callers first resolve a path, which depends on the family and the
 * year, and pass the same family again, since it also fixes the record layout.
 */
#include "notes/Formulas.h"

#include "platform/files.h"
#include "platform/records.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace notes {

namespace {

records::Record Registro(Familia f, const Formula& x) {
    records::Record r(Diseno(f));
    r.setText(QStringLiteral("Nombre"), x.Nombre);
    r.setText(QStringLiteral("Tipo"), x.Tipo);
    if (f == Familia::Plan2007) r.setText(QStringLiteral("Ejercicio"), x.Ejercicio);
    r.setText(QStringLiteral("Periodo"), x.Periodo);
    r.setText(QStringLiteral("Contenido"), x.Contenido);
    return r;
}

// Nombre keeps its blanks because lookups compare it as stored, in four characters; the other
// fields lose the padding of their fixed width.
Formula DeRegistro(Familia f, const records::Record& r) {
    Formula x;
    x.Nombre = r.text(QStringLiteral("Nombre"));
    x.Tipo = r.text(QStringLiteral("Tipo")).trimmed();
    if (f == Familia::Plan2007) x.Ejercicio = r.text(QStringLiteral("Ejercicio")).trimmed();
    x.Periodo = r.text(QStringLiteral("Periodo")).trimmed();
    x.Contenido = r.text(QStringLiteral("Contenido")).trimmed();
    return x;
}

// Shared by reading, adding, changing and deleting, so they agree on which record is the last: 300
// bytes of 126-byte records count as 2.
constexpr auto kRedondeo = records::Counting::Rounded;

}  // namespace

const records::Layout& Diseno(Familia f) {
    using records::Kind;
    static const records::Layout l1990{{QStringLiteral("Nombre"), Kind::Text, 4},
                                       {QStringLiteral("Tipo"), Kind::Text, 7},
                                       {QStringLiteral("Periodo"), Kind::Text, 15},
                                       {QStringLiteral("Contenido"), Kind::Text, 100}};
    static const records::Layout l2007{{QStringLiteral("Nombre"), Kind::Text, 4},
                                       {QStringLiteral("Tipo"), Kind::Text, 7},
                                       {QStringLiteral("Ejercicio"), Kind::Text, 15},
                                       {QStringLiteral("Periodo"), Kind::Text, 15},
                                       {QStringLiteral("Contenido"), Kind::Text, 100}};
    return f == Familia::Plan1990 ? l1990 : l2007;
}

// The 2007 chart has one file for every year, so its callers may pass 0 as the year.
QString NombreArchivo(Familia f, int ejercicio) {
    if (f == Familia::Plan2007) return QStringLiteral("Fmemor8np.dat");
    return ejercicio >= 2008 ? QStringLiteral("Fmemor8.dat") : QStringLiteral("Fmemor.dat");
}

QString EnCarpeta(const QString& carpeta, const QString& nombre) {
    const QDir d(carpeta);
    // The exact spelling wins; the folder is listed only when that fails, and sorting by name
    // keeps the choice stable if several spellings exist.
    if (QFileInfo::exists(d.filePath(nombre))) return d.filePath(nombre);
    const QStringList iguales = d.entryList({nombre}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& e : iguales)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0) return d.filePath(e);
    return d.filePath(nombre);
}

QString RutaFormulas(Familia f, int ejercicio) { return EnCarpeta(Module1::RutaEmpresa(), NombreArchivo(f, ejercicio)); }

std::vector<Formula> LeerFormulas(const QString& ruta, Familia f) {
    if (!QFileInfo::exists(ruta)) {
        records::File crear(ruta, Diseno(f));  // a missing file is made empty
    }
    // A file far larger than any list of formulas is refused before it is read.
    const std::vector<records::Record> registros = records::readAll(ruta, Diseno(f), kRedondeo, 100000);
    std::vector<Formula> r;
    r.reserve(registros.size());
    for (const records::Record& x : registros) r.push_back(DeRegistro(f, x));
    return r;
}

std::optional<Formula> BuscarFormula(const std::vector<Formula>& lista, const QString& nombre) {
    for (const Formula& x : lista)
        if (x.Nombre == nombre) return x;
    return std::nullopt;
}

void AnadirFormula(const QString& ruta, Familia f, const Formula& x) {
    records::File file(ruta, Diseno(f));
    // Records are numbered from 1, so count + 1 is the first place after the last one; no check is
    // made here for a name already present.
    file.write(file.count(kRedondeo) + 1, Registro(f, x));
}

bool ModificarFormula(const QString& ruta, Familia f, const Formula& x, bool todas) {
    records::File file(ruta, Diseno(f));
    const int n = file.count(kRedondeo);
    bool hecho = false;
    for (int i = 1; i <= n; ++i) {
        records::Record r = file.read(i);
        if (r.text(QStringLiteral("Nombre")) != x.Nombre) continue;
        Formula nueva = x;
        nueva.Nombre = r.text(QStringLiteral("Nombre"));
        // The whole record is replaced, so the caller must supply every field, not just the
        // changed ones.
        file.write(i, Registro(f, nueva));
        hecho = true;
        if (!todas) break;
    }
    return hecho;
}

void EliminarFormula(const QString& ruta, Familia f, const QString& nombre) {
    const QFileInfo info(ruta);
    const QString temporal = info.dir().filePath(QLatin1Char('2') + info.fileName());
    // A leftover from an interrupted deletion must go first, or its old records could remain
    // behind the new ones.
    if (QFileInfo::exists(temporal) && !QFile::remove(temporal))
        throw records::Error(QStringLiteral("No se puede eliminar el archivo ") + temporal);
    {
        // This block closes both files before the replacement below; a file still open could block
        // the rename or hold unwritten data.
        records::File origen(ruta, Diseno(f));
        records::File destino(temporal, Diseno(f));
        const int n = origen.count(kRedondeo);
        int escritos = 0;
        for (int i = 1; i <= n; ++i) {
            const records::Record r = origen.read(i);
            // Survivors are renumbered without gaps: removing the second of three records writes
            // the third as number 2.
            if (r.text(QStringLiteral("Nombre")) != nombre) destino.write(++escritos, r);
        }
    }
    files::replace(temporal, ruta);
}

bool AseguraFormulas2007() {
    const QString destino = RutaFormulas(Familia::Plan2007, 0);
    // A company's own file is left untouched, so its edited formulas survive repeated calls.
    if (QFileInfo::exists(destino)) return true;
    const QString origen = EnCarpeta(Module1::RutaDatos, NombreArchivo(Familia::Plan2007, 0));
    if (!QFileInfo::exists(origen)) return false;
    files::copyOver(origen, destino);
    return true;
}

bool CorchetesValidos(const QString& contenido) {
    const int n = int(contenido.size());
    // In "<S430>" the brackets stand at 0 and 5 and pass; "a<b" fails because nothing lies five
    // places on. Text without brackets, even empty, passes, and what lies between them is not
    // examined.
    for (int i = 0; i < n; ++i) {
        if (contenido[i] == u'<' && (i + 5 >= n || contenido[i + 5] != u'>')) return false;
        if (contenido[i] == u'>' && (i < 5 || contenido[i - 5] != u'<')) return false;
    }
    return true;
}

}  // namespace notes
