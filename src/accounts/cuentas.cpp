/*
 * Lists, numbers, adds, renames and searches the accounts (Grupos) and subaccounts (Cuentas) of a
 * year, and keeps the contact records (CliPro) of customers and suppliers. Adds and renames check
 * the text first, then look for duplicates and write inside a transaction; a refusal returns a
 * Resultado with its message and field before the commit. A new subaccount gets its number from
 * SerieLibre and NumeroSubcuenta, and its contact record in the same transaction. The caller owns
 * the connection and carries the highest series from one add to the next.
 */
#include "accounts/cuentas.h"

#include "shell/Aparcada.h"
#include "shell/Module1.h"

namespace accounts {

namespace {

const QString kMasDe60 = QStringLiteral("El nombre de la Cuenta no debe tener más de 60 caracteres.");
const QString kMasDe30 = QStringLiteral("El nombre de la Subcuenta no debe tener más de 30 caracteres.");

// Whether some row of the table has that name (trimmed, Spanish folding);
// the key of the first such row, "" when none.
QString claveConNombre(db::Connection& c, const QString& tabla, const QString& clave, const QString& columna,
                       const QString& nombre) {
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // stay literals of this file; the name typed by the user is bound.
    auto st = c.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE TRIM(\"%3\") = TRIM(?1) COLLATE ES LIMIT 1")
                            .arg(clave, tabla, columna));
    st.bind(1, nombre);
    return st.step() ? st.text(0) : QString();
}

// The queries passed here select a constant 1, so an invalid value can only mean that no row
// matched.
bool existe(db::Connection& c, const QString& sql, const QString& valor) {
    return c.scalar(sql, {valor}).isValid();
}

QStringList columna(db::Connection& c, const QString& sql) {
    QStringList out;
    auto st = c.prepare(sql);
    while (st.step()) out << st.text(0);
    return out;
}

}  // namespace

// The position is the area digit, 0 to 6, so the order is fixed: AltaCuenta looks up the area of a
// code here to name it in its message.
const QStringList& NombresArea() {
    static const QStringList n = {
        QStringLiteral("Capital"),          QStringLiteral("Cuentas y Bancos"),     QStringLiteral("SE DEBE"),
        QStringLiteral("Ingresos/Ganancias"), QStringLiteral("NOS DEBEN"),          QStringLiteral("Bienes e Inversiones"),
        QStringLiteral("Gastos/Pérdidas"),
    };
    return n;
}

// ------------------------------------------------------------ listing

std::vector<FilaGrupo> GruposDeArea(db::Connection& c, int area) {
    std::vector<FilaGrupo> out;
    auto st = c.prepare(QStringLiteral("SELECT NGrupo, Grupo FROM Grupos WHERE substr(NGrupo, 1, 1) = ? ORDER BY NGrupo"));
    // Bound as text because substr yields text: area 4 is compared as "4".
    st.bind(1, QString::number(area));
    while (st.step()) out.push_back({st.text(0), st.text(1)});
    return out;
}

std::vector<FilaSubcuenta> SubcuentasDeArea(db::Connection& c, int area) {
    std::vector<FilaSubcuenta> out;
    // ConCtaGrp gives the account name beside each subaccount; sorting by it keeps the subaccounts
    // of one account together, by name within it.
    auto st = c.prepare(QStringLiteral(
        "SELECT Grupo, Cuenta, NCuenta FROM ConCtaGrp WHERE substr(NCuenta, 1, 1) = ? ORDER BY Grupo, Cuenta"));
    st.bind(1, QString::number(area));
    while (st.step()) out.push_back({st.text(0), st.text(1), st.text(2)});
    return out;
}

QStringList Provincias(db::Connection& c) { return columna(c, QStringLiteral("SELECT Provincia FROM Provincias")); }
QStringList Paises(db::Connection& c) { return columna(c, QStringLiteral("SELECT Pais FROM Paises")); }

ListaSubcuentas SubcuentasVisibles(db::Connection& c, const QString& prefijo, int ejercicio) {
    ListaSubcuentas out;
    auto st = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, Aparcada, Desde FROM Cuentas WHERE substr(NCuenta, 1, ?1) = ?2"));
    // The prefix sets how much of the number is compared: "4" takes a whole area, "4430" a single
    // account.
    st.bind(1, int(prefijo.size())).bind(2, prefijo);
    while (st.step()) {
        // Parked subaccounts are left out by the shared rule, which also weighs the year of
        // parking against ejercicio. Numeros and Nombres are filled together after it, so the same
        // index is the same subaccount in both.
        if (Module1::SubcuentaAparcada(st.integer(2) != 0, st.integer(3), ejercicio)) continue;
        out.Numeros << st.text(0);
        out.Nombres << st.text(1).trimmed();
    }
    return out;
}

// ----------------------------------------------------------- numbering

int SerieLibre(db::Connection& c, int maxSerie) {
    // The series is the last five digits of a number and is shared by all accounts, not counted
    // per account. The lowest unused one is taken: with 1, 2 and 4 in use the result is 3, and
    // with 1, 2 and 3 in use and maxSerie 3 it is 4.
    std::vector<bool> usada(kMaxSerie + 2, false);
    int mayor = qBound(0, maxSerie, kMaxSerie);
    auto st = c.prepare(QStringLiteral("SELECT NCuenta FROM Cuentas"));
    while (st.step()) {
        bool ok = false;
        const int s = st.text(0).right(5).toInt(&ok);
        // Skips tails that are not a number or are 0, and keeps s inside the vector it indexes
        // next.
        if (!ok || s < 1 || s > kMaxSerie) continue;
        usada[s] = true;
        mayor = std::max(mayor, s);
    }
    for (int v = 1; v <= mayor; ++v)
        if (!usada[v]) return v;
    // Reached only when every series from 1 to mayor is in use, so at the maximum there is nothing
    // left to give. The exception leaves AltaSubcuenta before its commit.
    if (mayor >= kMaxSerie) throw db::Error(QStringLiteral("No quedan números libres para nuevas Subcuentas."));
    return mayor + 1;
}

// Joins the four digits of the account and the five of the series: "2400" and 12 give 240000012.
// The padding keeps the leading zero of area 0: "0100" and 7 give 10000007, written "010000007".
QString NumeroSubcuenta(const QString& NGrupo, int serie) {
    const qint64 n = NGrupo.toLongLong() * 100000 + serie;
    return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
}

// ------------------------------------------------------- adds and renames

Resultado AltaCuenta(db::Connection& c, int area, const QString& codigo, const QString& nombre, int ejercicio) {
    // The length is taken before trimming, so 58 letters followed by 3 spaces are refused; the
    // stored name is the trimmed one.
    if (nombre.size() > 60) return Resultado::Fallo(kMasDe60, Campo::NombreCuenta, 60);
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty())
        return Resultado::Fallo(QStringLiteral("Por favor, introduzca el nombre de la nueva Cuenta"), Campo::NombreCuenta);
    if (codigo.size() != 3)
        return Resultado::Fallo(QStringLiteral("Por favor, introduzca el Código de la nueva Cuenta con tres cifras"),
                                Campo::Codigo);
    // The area a code belongs to follows from the chart of that year, and 10 stands for a code
    // outside it. That case must be handled first, since 10 has no entry in NombresArea.
    const int suArea = Module1::NumGrupo(codigo, ejercicio);
    if (suArea == 10)
        return Resultado::Fallo(
            QStringLiteral("Por favor utilice un número de Cuenta del Plan General de Contabilidad."), Campo::Codigo);
    if (suArea != area)
        return Resultado::Fallo(QStringLiteral("El código de cuenta %1 debe crearlo en el área %2.")
                                    .arg(codigo, NombresArea().value(suArea)),
                                Campo::Codigo);

    // The key is the area digit followed by the code: area 2 and "400" give "2400".
    const QString NGrupo = QString::number(area) + codigo;
    // The duplicate tests and the insert share one transaction, and each refusal below leaves it
    // without a commit.
    db::Transaction t(c);
    if (existe(c, QStringLiteral("SELECT 1 FROM Grupos WHERE NGrupo = ?"), NGrupo))
        return Resultado::Fallo(QStringLiteral("Ya existe una Cuenta con el código '%1'.").arg(codigo), Campo::Codigo);
    if (!claveConNombre(c, QStringLiteral("Grupos"), QStringLiteral("NGrupo"), QStringLiteral("Grupo"), limpio).isEmpty())
        return Resultado::Fallo(QStringLiteral("Ya existe una Cuenta con el nombre '%1'.").arg(limpio.toUpper()),
                                Campo::NombreCuenta);
    c.execute(QStringLiteral("INSERT INTO Grupos (NGrupo, Grupo) VALUES (?, ?)"), {NGrupo, limpio});
    t.commit();
    return Resultado::Hecho(NGrupo, true);
}

// Fields are tested as they are, without trimming, so a single space counts as data.
bool FichaCliPro::Vacia() const {
    for (const QString* s : {&NIF, &Domicilio, &Municipio, &CPostal, &Provincia, &Pais, &Tfn1, &Tfn2, &Contacto,
                             &Observaciones})
        if (!s->isEmpty()) return false;
    return true;
}

// A rename measures the trimmed name, a new subaccount the raw text: 29 letters and 2 spaces pass
// as a rename and fail as an add.
Resultado ComprobarNombreSubcuenta(const QString& nombre, bool renombrar) {
    if (renombrar) {
        const QString limpio = nombre.trimmed();
        if (limpio.size() > 30) return Resultado::Fallo(kMasDe30, Campo::Subcuenta);
        if (limpio.isEmpty())
            return Resultado::Fallo(QStringLiteral("Debe introducir el nombre de la Subcuenta"), Campo::Subcuenta);
    } else {
        if (nombre.size() > 30) return Resultado::Fallo(kMasDe30, Campo::Subcuenta, 30);
        if (nombre.trimmed().isEmpty())
            return Resultado::Fallo(QStringLiteral("Debe introducir el nombre de la Subcuenta."), Campo::Subcuenta);
    }
    return Resultado::Hecho();
}

Resultado ComprobarSubcuentaNueva(const QString& NGrupo, const QString& nombre) {
    if (Resultado r = ComprobarNombreSubcuenta(nombre, false); !r.ok) return r;
    if (NGrupo.isEmpty())
        return Resultado::Fallo(QStringLiteral("Debe seleccionar la Cuenta a la que va a pertenecer la Subcuenta. Si no "
                                               "existe ninguna Cuenta debe crearlas primero."),
                                Campo::Cuenta);
    return Resultado::Hecho();
}

Resultado AltaSubcuenta(db::Connection& c, const QString& NGrupo, const QString& nombre, const FichaCliPro& ficha,
                        int& maxSerie) {
    // Checked here even if the caller has already done so, so no path reaches the insert with an
    // empty name or without an account.
    if (Resultado r = ComprobarSubcuentaNueva(NGrupo, nombre); !r.ok) return r;
    const QString limpio = nombre.trimmed();
    db::Transaction t(c);
    if (!claveConNombre(c, QStringLiteral("Cuentas"), QStringLiteral("NCuenta"), QStringLiteral("Cuenta"), limpio).isEmpty())
        return Resultado::Fallo(QStringLiteral("Ya existe una Subcuenta con el nombre '%1'.").arg(limpio.toUpper()),
                                Campo::Subcuenta);
    // The account comes from a list filled earlier and may have been deleted since; without this
    // test the subaccount would belong to no account.
    if (!existe(c, QStringLiteral("SELECT 1 FROM Grupos WHERE NGrupo = ?"), NGrupo))
        return Resultado::Fallo(QStringLiteral("Error en la Cuenta."), Campo::Ninguno);
    const int serie = SerieLibre(c, maxSerie);
    const QString NCuenta = NumeroSubcuenta(NGrupo, serie);
    c.execute(QStringLiteral("INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?, ?, ?)"), {NCuenta, NGrupo, limpio});
    // Still inside the transaction, so the subaccount and its contact record are committed
    // together.
    if (AreaCliPro(NGrupo.left(1).toInt())) GuardarCliPro(c, NCuenta, ficha);
    t.commit();
    // Raised only after the commit, so a refused or failed add leaves the caller's value alone.
    // The maximum is kept because a filled gap can be lower: with maxSerie 9 and series 3
    // assigned, it stays 9.
    maxSerie = std::max(maxSerie, serie);
    return Resultado::Hecho(NCuenta, true);
}

Resultado RenombrarCuenta(db::Connection& c, const QString& NGrupo, const QString& nombre) {
    const QString limpio = nombre.trimmed();
    if (limpio.size() > 60) return Resultado::Fallo(kMasDe60, Campo::NombreCuenta);
    // Refused without a message: the caller gets only the field, the code box.
    if (limpio.isEmpty()) return Resultado::Fallo(QString(), Campo::Codigo);
    db::Transaction t(c);
    // The search does not leave out the account being renamed, so giving it the name it already
    // has is refused too.
    if (!claveConNombre(c, QStringLiteral("Grupos"), QStringLiteral("NGrupo"), QStringLiteral("Grupo"), limpio).isEmpty())
        return Resultado::Fallo(QStringLiteral("Ya existe un Grupo con el nombre '%1'.").arg(limpio.toUpper()),
                                Campo::NombreCuenta);
    if (c.execute(QStringLiteral("UPDATE Grupos SET Grupo = ? WHERE NGrupo = ?"), {limpio, NGrupo}) == 0)
        return Resultado::Fallo(QStringLiteral("No se encontró el registro."), Campo::Ninguno);
    t.commit();
    return Resultado::Hecho(NGrupo, true);
}

Resultado RenombrarSubcuenta(db::Connection& c, const QString& NCuenta, const QString& nombre,
                             const FichaCliPro& ficha) {
    if (Resultado r = ComprobarNombreSubcuenta(nombre, true); !r.ok) return r;
    const QString limpio = nombre.trimmed();
    // The contact record is saved on its own, before the name is tested: it
    // stays whether the rename then goes through, is refused or fails.
    if (NCuenta.mid(1, 1) == u"4") {
        // Emptying every field removes the record; GuardarCliPro alone would ignore an empty one
        // and leave the old data in place.
        if (ficha.Vacia())
            BorrarCliPro(c, NCuenta);
        else
            GuardarCliPro(c, NCuenta, ficha);
    }
    db::Transaction t(c);
    auto st = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas WHERE TRIM(Cuenta) = ?1 COLLATE ES"));
    st.bind(1, limpio);
    bool hay = false, escrito = false;
    while (st.step()) {
        hay = true;
        // A match is accepted only if it is this same subaccount with exactly the same text. Then
        // nothing is updated and the result reports no write, which is the case when only the
        // contact data was edited.
        if (st.text(0) != NCuenta || st.text(1).trimmed() != limpio)
            return Resultado::Fallo(QStringLiteral("Ya existe una Subcuenta de nombre '%1'.").arg(limpio), Campo::Subcuenta);
    }
    if (!hay) {
        // No row has the name, so it is free; zero rows updated then means the number itself is
        // not in Cuentas.
        if (c.execute(QStringLiteral("UPDATE Cuentas SET Cuenta = ? WHERE NCuenta = ?"), {limpio, NCuenta}) == 0)
            return Resultado::Fallo(QStringLiteral("No se pudo hacer la modificación."), Campo::Ninguno);
        escrito = true;
    }
    t.commit();
    return Resultado::Hecho(NCuenta, escrito);
}

// -------------------------------------------------------------- CliPro

std::optional<FichaConNombre> LeerCliPro(db::Connection& c, const QString& NCuenta) {
    // The first ten columns follow the field order of FichaCliPro, which is filled by position
    // below; moving one here would put data in the wrong field.
    auto st = c.prepare(QStringLiteral(
        "SELECT NIF, Domicilio, Municipio, CPostal, Provincia, Pais, Tfn1, Tfn2, Contacto, Observaciones, Cuenta "
        "FROM ConCliPro WHERE NCuenta = ?"));
    st.bind(1, NCuenta);
    if (!st.step()) return std::nullopt;
    FichaConNombre f;
    f.ficha = {st.text(0), st.text(1), st.text(2), st.text(3), st.text(4),
               st.text(5), st.text(6), st.text(7), st.text(8), st.text(9)};
    f.Cuenta = st.text(10);
    return f;
}

void GuardarCliPro(db::Connection& c, const QString& NCuenta, const FichaCliPro& f) {
    // An empty record is neither added nor written over an existing one, so a new customer without
    // data gets no row.
    if (f.Vacia()) return;
    // The engine has no upsert: overwrite, else add.
    const QVariantList campos = {f.NIF, f.Domicilio, f.Municipio, f.CPostal, f.Provincia, f.Pais,
                                 f.Tfn1,  f.Tfn2,     f.Contacto,  f.Observaciones, NCuenta};
    // NCuenta is last in both statements, so the same list of values serves the update and the
    // insert.
    if (c.execute(QStringLiteral("UPDATE CliPro SET NIF = ?, Domicilio = ?, Municipio = ?, CPostal = ?, Provincia = ?, "
                                 "Pais = ?, Tfn1 = ?, Tfn2 = ?, Contacto = ?, Observaciones = ? WHERE NCuenta = ?"),
                  campos) > 0)
        return;
    c.execute(QStringLiteral("INSERT INTO CliPro (NIF, Domicilio, Municipio, CPostal, Provincia, Pais, Tfn1, Tfn2, "
                             "Contacto, Observaciones, NCuenta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              campos);
}

void BorrarCliPro(db::Connection& c, const QString& NCuenta) {
    c.execute(QStringLiteral("DELETE FROM CliPro WHERE NCuenta = ?"), {NCuenta});
}

QString CuentaConNIF(db::Connection& c, const QString& nif) {
    // Without this, a blank NIF could match a record stored with none and report a duplicate.
    if (nif.isEmpty()) return QString();
    return c.scalar(QStringLiteral("SELECT NCuenta FROM CliPro WHERE NIF = ? LIMIT 1"), {nif}).toString();
}

// -------------------------------------------------------------- search

int Buscar(const QStringList& nombres, const QString& texto) {
    // Both sides are folded, so the comparison follows the Spanish folding rather than the exact
    // letters. A blank text is contained in every name and finds the first row, if there is one.
    const QString t = db::foldSpanish(texto.trimmed());
    for (int i = 0; i < nombres.size(); ++i)
        if (db::foldSpanish(nombres[i]).contains(t)) return i;
    return -1;
}

// Starts at the row after despues (4 starts at 5, -1 at 0) and stops at the end without going
// round. It compares the exact letters, unlike Buscar, so the two can disagree on which names
// match.
int BuscarSiguiente(const QStringList& nombres, const QString& texto, int despues) {
    const QString t = texto.trimmed();
    for (int i = std::max(despues + 1, 0); i < nombres.size(); ++i)
        if (nombres[i].contains(t, Qt::CaseSensitive)) return i;
    return -1;
}

}  // namespace accounts
