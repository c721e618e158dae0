/*
 * Creates, reads, rewrites and deletes companies, each of them a folder under the data root plus a
 * record in a shared company list. Creation checks its input, makes the folder, fills the year
 * database and then the company database, and adds the list record at the end, so an earlier
 * failure is undone by removing the folder. Tables taken from another company come through
 * copiaDe, which attaches that company's file to the new one. Deletion checks the list first, then
 * removes the folder and rewrites the list. The two functions for the company row work on a year
 * connection that the caller has already opened.
 */
#include "companies/Empresas.h"

#include "companies/Listas.h"
#include "platform/records.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace companies {

namespace {

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// Accepts the ASCII digits only, where QChar::isDigit would also let digits of other scripts
// through. An empty text passes, so RechazoCodigo rejects that case beforehand.
bool soloCifras(const QString& s) {
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

// An entry of the folder of that name, case ignored (a file blocks the folder as well).
bool nombreUsado(const QString& rutaDatos, const QString& nombre) {
    // Hidden and system entries are listed too, because mkdir would fail on a name held by one of
    // them.
    for (const QString& n : QDir(rutaDatos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Makes the name a quoted SQL identifier, so that a keyword or an unusual character in it still
// parses.
QString comillas(const QString& n) { return u'"' + n + u'"'; }

// table_info gives one row per column and no row for a table that does not exist, so an empty list
// means the table is missing; copiaTabla relies on this for the source.
QStringList columnas(db::Connection& c, const QString& esquema, const QString& tabla) {
    QStringList out;
    auto st = c.prepare(QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema, comillas(tabla)));
    while (st.step()) out << st.text(QStringLiteral("name"));
    return out;
}

// Copies every row of a table of the attached file "origen" into the same
// table of the main file, by the columns both have.
void copiaTabla(db::Connection& c, const QString& tabla) {
    const QStringList suyas = columnas(c, QStringLiteral("origen"), tabla);
    if (suyas.isEmpty()) throw db::Error(QStringLiteral("Falta la tabla %1 en la empresa de origen.").arg(tabla));
    QStringList cols;
    // Columns are matched by name, not by position. With A, B, C in the new table and C, A in the
    // source, the list is "A","C": B gets its default, and a column found only in the source is
    // dropped.
    for (const QString& n : columnas(c, QStringLiteral("main"), tabla))
        if (suyas.contains(n)) cols << comillas(n);
    const QString lista = cols.join(u',');
    // The same list serves both the INSERT and the SELECT, which keeps each value in the column it
    // came from whatever the order in the two files.
    c.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM origen.%1").arg(comillas(tabla), lista));
}

// Copies the tables from another file of the same kind, in one transaction.
void copiaDe(db::Connection& c, const QString& ruta, dbfiles::Kind kind, const QStringList& tablas) {
    const QString clave = Module1::ClaveBD();
    {
        // This connection lives only within the block, so the file is closed again before it is
        // attached to c below.
        db::Connection origen(ruta, clave);
        dbfiles::ensureSchema(origen, kind);
    }
    c.attach(ruta, clave, QStringLiteral("origen"));
    try {
        // The transaction sits inside the try so that it has ended, by commit or by unwinding,
        // before either detach runs: SQLite does not detach a database that an open transaction is
        // using.
        db::Transaction t(c);
        for (const QString& tabla : tablas) copiaTabla(c, tabla);
        t.commit();
    } catch (...) {
        c.detach(QStringLiteral("origen"));
        throw;
    }
    c.detach(QStringLiteral("origen"));
}

struct Origen {
    QString anio;   // the latest year database of the company copied from
    QString bavar;  // its company database
};

// Resolves both source files before anything is created. The demo number is treated like a company
// that does not exist, and the last entry of BasesEjercicio is taken as the latest year.
Origen buscaOrigen(const QString& rutaDatos, const Copia& copia) {
    const QString n = copia.NEmpresa.trimmed();
    const QString carpeta = n == QLatin1String(kEmpresaPruebas) ? QString() : BuscaCarpeta(rutaDatos, QStringLiteral("Emp") + n);
    if (carpeta.isEmpty()) throw db::Error(QStringLiteral("No se encuentra la empresa de la que se copian las cuentas."));
    const QString ruta = QDir(rutaDatos).filePath(carpeta);
    const auto bases = BasesEjercicio(ruta);
    if (bases.empty())
        throw db::Error(QStringLiteral("La empresa de la que se copian las cuentas no tiene ningún ejercicio."));
    return {QDir(ruta).filePath(bases.back().Archivo), QDir(ruta).filePath(QStringLiteral("Bavar.mdb"))};
}

}  // namespace

// Goes one year on and one day back: 2023-07-01 becomes 2024-07-01 and then 2024-06-30.
QDate FinPeriodo(const QDate& inicio) { return inicio.addYears(1).addDays(-1); }

QString AvisoReservado() {
    return QStringLiteral("Por favor utilice otro código. Ese está reservado a la empresa 'De Pruebas'.");
}

// Writes numero as soon as the code is well formed, so it is also set when the number is then
// refused as reserved or taken; for an empty or malformed code it is left untouched. For example "
// 7 " gives "007" and looks for Emp007, while "0100" is refused for its four characters.
QString RechazoCodigo(const QString& rutaDatos, const QString& codigo, QString* numero) {
    const QString c = codigo.trimmed();
    if (c.isEmpty()) return QStringLiteral("Escriba el código de la empresa.");
    if (c.size() > 3 || !soloCifras(c)) return QStringLiteral("El código de la empresa son tres cifras, de 000 a 999.");
    const QString n = c.rightJustified(3, u'0');
    if (numero) *numero = n;
    if (n == QLatin1String(kEmpresaPruebas)) return AvisoReservado();
    if (nombreUsado(rutaDatos, QStringLiteral("Emp") + n))
        return QStringLiteral("Ya hay una empresa con el código ") + n + QStringLiteral(". Por favor utilice otro código.");
    return QString();
}

QString CrearEmpresa(const QString& rutaDatos, const QString& rutaNemp, const DatosEmpresa& datos,
                     const std::optional<Copia>& copia) {
    if (rutaDatos.isEmpty() || !QFileInfo(rutaDatos).isDir())
        throw db::Error(QStringLiteral("No se encuentra la carpeta de datos."));
    QString numero;
    if (const QString r = RechazoCodigo(rutaDatos, datos.Codigo, &numero); !r.isEmpty()) throw db::Error(r);
    const QString nombre = datos.Nombre.trimmed();
    if (nombre.isEmpty()) throw db::Error(QStringLiteral("Escriba el nombre de la empresa."));
    if (!datos.FechaIni.isValid()) throw db::Error(QStringLiteral("La fecha inicial no es válida."));
    const int anio = datos.FechaIni.year();
    // Looked up before the folder is made, so a source company that is missing or has no year
    // leaves nothing to undo.
    const std::optional<Origen> origen = copia ? std::optional<Origen>(buscaOrigen(rutaDatos, *copia)) : std::nullopt;

    const QString carpeta = QStringLiteral("Emp") + numero;
    const QString ruta = QDir(rutaDatos).filePath(carpeta);
    // mkdir also fails when the folder already exists. The cleanup in the catch below therefore
    // only ever removes a folder made by this call.
    if (!QDir(rutaDatos).mkdir(carpeta)) throw db::Error(QStringLiteral("No se pudo crear la carpeta ") + nativa(ruta) + u'.');
    try {
        const QString clave = Module1::ClaveBD();
        const QString rutaAnio = QDir(ruta).filePath(QStringLiteral("Norval%1.mdb").arg(anio));
        dbfiles::create(rutaAnio, dbfiles::Kind::Year, clave);
        {
            // The block closes the year database when it ends, also on an exception, so the file
            // is no longer held open when the catch removes the folder.
            db::Connection c(rutaAnio, clave);
            if (origen) {
                QStringList tablas{QStringLiteral("Grupos"), QStringLiteral("Cuentas"), QStringLiteral("TiposIVA")};
                if (copia->Sectores) tablas << QStringLiteral("Sectores");
                copiaDe(c, origen->anio, dbfiles::Kind::Year, tablas);
            }
            // Begun only after copiaDe, which runs and commits its own transaction on this same
            // connection.
            db::Transaction t(c);
            if (!origen) dbfiles::loadGenericChart(c, datos.FechaIni);
            dbfiles::loadLookups(c);
            // Stores the three-digit number rather than the typed code, and the date as ISO text
            // such as 2024-01-01, the form LeerDatosEmpresa parses.
            c.execute(QStringLiteral("INSERT INTO Empresa (Codigo, Nombre, NIF, Domicilio, \"Nº\", Ciudad, CPostal, "
                                     "Provincia, FechaIni, EjCerrado, NAsReg, NAsFin) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                      {numero, nombre, datos.NIF.trimmed(), datos.Domicilio.trimmed(), datos.Numero.trimmed(),
                       datos.Ciudad.trimmed(), datos.CPostal.trimmed(), datos.Provincia.trimmed(),
                       datos.FechaIni.toString(Qt::ISODate)});
            t.commit();
        }

        const QString rutaBavar = QDir(ruta).filePath(QStringLiteral("Bavar.mdb"));
        dbfiles::create(rutaBavar, dbfiles::Kind::Company, clave);
        if (origen) {
            // These tables live in the company database; Sectores was handled above because it
            // belongs to the year. With no box chosen the list stays empty and the source file is
            // not opened.
            QStringList tablas;
            if (copia->Conceptos) tablas << QStringLiteral("Conceptos");
            if (copia->Periodicos) tablas << QStringLiteral("Periodicos");
            if (copia->AsPredi) tablas << QStringLiteral("AsPredi");
            if (copia->Inventario) tablas << QStringLiteral("Centros") << QStringLiteral("Inventario");
            if (copia->Vencimientos) tablas << QStringLiteral("Vencimientos");
            if (!tablas.isEmpty()) {
                db::Connection c(rutaBavar, clave);
                copiaDe(c, origen->bavar, dbfiles::Kind::Company, tablas);
            }
        }

        fichas::EscribeEjercicios(RutaSelan(rutaDatos, carpeta), {{QString::number(anio), numero, nombre}});
        // Last: the company list names only companies whose files are complete.
        fichas::AnadeEmpresa(rutaNemp, {numero, nombre});
    } catch (...) {
        QDir(ruta).removeRecursively();
        throw;
    }
    return carpeta;
}

std::optional<DatosEmpresa> LeerDatosEmpresa(db::Connection& year) {
    auto st = year.prepare(QStringLiteral("SELECT Codigo, Nombre, NIF, Domicilio, \"Nº\", Ciudad, CPostal, Provincia, "
                                          "FechaIni FROM Empresa ORDER BY rowid LIMIT 1"));
    if (!st.step()) return std::nullopt;
    DatosEmpresa d;
    d.Codigo = st.text(0);
    d.Nombre = st.text(1);
    d.NIF = st.text(2);
    d.Domicilio = st.text(3);
    d.Numero = st.text(4);
    d.Ciudad = st.text(5);
    d.CPostal = st.text(6);
    d.Provincia = st.text(7);
    // Only the first ten characters count, so "2024-01-01 00:00:00" reads as 2024-01-01. Text that
    // is no date gives an invalid QDate, which GuardarDatosEmpresa passes on as a null value.
    d.FechaIni = QDate::fromString(st.text(8).left(10), Qt::ISODate);
    return d;
}

void GuardarDatosEmpresa(db::Connection& year, const DatosEmpresa& d) {
    db::Transaction t(year);
    // An empty table gets a blank row first, since the UPDATE below would otherwise match nothing
    // and the data would be lost without an error.
    if (year.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")).toLongLong() == 0)
        year.exec(QStringLiteral("INSERT INTO Empresa DEFAULT VALUES"));
    QString sql = QStringLiteral("UPDATE Empresa SET Codigo = ?, Nombre = ?, NIF = ?, Domicilio = ?, Ciudad = ?, "
                                 "CPostal = ?, Provincia = ?, FechaIni = ?");
    QVariantList v{d.Codigo.trimmed(),  d.Nombre.trimmed(),    d.NIF.trimmed(),
                   d.Domicilio.trimmed(), d.Ciudad.trimmed(), d.CPostal.trimmed(),
                   d.Provincia.trimmed(), d.FechaIni.isValid() ? QVariant(d.FechaIni.toString(Qt::ISODate)) : QVariant()};
    // An empty number leaves its column out of the statement, so the stored value survives. The
    // placeholder and its value are both appended last, which keeps the two in step.
    if (!d.Numero.isEmpty()) {
        sql += QStringLiteral(", \"Nº\" = ?");
        v << d.Numero;
    }
    year.execute(sql + QStringLiteral(" WHERE rowid = (SELECT MIN(rowid) FROM Empresa)"), v);
    t.commit();
}

void EliminarEmpresa(const QString& rutaDatos, const QString& rutaNemp, const QString& numero) {
    const QString n = numero.trimmed();
    const QString buscada = QStringLiteral("Emp") + n;
    // The number becomes part of a path that is removed with all its contents, so the resulting
    // folder name is checked before it is used.
    if (!Module1::CarpetaEmpresaValida(buscada))
        throw db::Error(QStringLiteral("El número de empresa '%1' no es válido.").arg(n));
    if (rutaDatos.isEmpty() || !QFileInfo(rutaDatos).isDir())
        throw db::Error(QStringLiteral("No se encuentra la carpeta de datos."));
    // The list is read and checked before the folder goes: a list that
    // cannot be rewritten would go on naming a company that is gone.
    std::vector<fichas::FichaEmpresa> quedan;
    for (const auto& e : fichas::LeeEmpresas(rutaNemp))
        if (e.NEmpresa.trimmed() != n) quedan.push_back(e);
    records::checkWritable(rutaNemp);

    // A folder that is already gone is no error: the company is still taken off the list.
    if (const QString carpeta = BuscaCarpeta(rutaDatos, buscada); !carpeta.isEmpty()) {
        const QFileInfo fi(QDir(rutaDatos).filePath(carpeta));
        // The root is resolved first, so it may itself be reached through a link. With a root that
        // resolves to /mnt/d, Emp003 must resolve to /mnt/d/Emp003; one that leads to /otro is
        // refused.
        const QString esperada = QDir(QDir(rutaDatos).canonicalPath()).filePath(carpeta);
        if (fi.isSymLink() || !fi.isDir() || fi.canonicalFilePath() != esperada)
            throw db::Error(QStringLiteral("La carpeta ") + nativa(fi.filePath()) +
                            QStringLiteral(" no es una carpeta de empresa de la carpeta de datos."));
        // A partial removal throws before the list is rewritten, so the company stays listed and
        // the deletion can be repeated.
        if (!QDir(fi.filePath()).removeRecursively())
            throw db::Error(QStringLiteral("No se pudo borrar del todo la carpeta ") + nativa(fi.filePath()) + u'.');
    }

    fichas::EscribeEmpresas(rutaNemp, quedan);
}

}  // namespace companies
