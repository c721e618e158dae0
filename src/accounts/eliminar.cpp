/*
 * Refuses or carries out the removal of chart accounts and subaccounts. The Uso functions answer
 * with a message, empty when their tables do not hold the number, and the first table that holds
 * it decides the wording. BorrarSubcuenta repeats none of those checks and does not consult the
 * protected numbers, so a caller must ask first and stop at any non-empty answer. EliminarCuenta
 * looks for subaccounts itself before deleting, but leaves the protected accounts to its caller
 * too.
 */
#include "accounts/eliminar.h"

#include "shell/Fichas.h"
#include "shell/Module1.h"

namespace accounts {

namespace {

// A missing row comes back as a null value, so the query must select something that is never NULL,
// such as the literal 1.
bool hay(db::Connection& c, const QString& sql, const QVariantList& p) { return !c.scalar(sql, p).isNull(); }

QString prohibe(const QString& nombre, const QString& donde) {
    return QStringLiteral("No se puede eliminar la Subcuenta ") + nombre + donde;
}

}  // namespace

bool CuentaProtegida(const QString& NGrupo) {
    // The list is searched as text, so NGrupo has to be a whole four-digit number; a part such as
    // "012" would match too. The empty test is needed because every string contains the empty one.
    return !NGrupo.isEmpty() && QStringLiteral("0100,0120,0121,0129,2400,4430,5219").contains(NGrupo);
}

bool SubcuentaProtegida(const QString& NCuenta) {
    return NCuenta == QLatin1String("012900002") || NCuenta == QLatin1String("012000103") ||
           NCuenta == QLatin1String("012100104");
}

// The prefix compared is as long as NGrupo itself: "0129" equals the first four characters of
// "012900002", so that subaccount blocks the deletion.
Eliminacion EliminarCuenta(db::Connection& c, const QString& NGrupo, const QString& codigo) {
    // substr, not LIKE: a code is digits, but LIKE would read "_" and "%" as patterns.
    if (hay(c, QStringLiteral("SELECT 1 FROM Cuentas WHERE substr(NCuenta, 1, length(?1)) = ?1 LIMIT 1"), {NGrupo}))
        return {false, QStringLiteral("No se puede eliminar la Cuenta '") + codigo +
                           QStringLiteral("' porque hay Cuentas que lo utilizan.")};
    if (c.execute(QStringLiteral("DELETE FROM Grupos WHERE NGrupo = ?"), {NGrupo}) == 0)
        return {false, QStringLiteral("No se eliminó la Cuenta.")};
    return {true, {}};
}

QString UsoEnDiario(db::Connection& c, const QString& NCuenta, const QString& nombre) {
    if (!hay(c, QStringLiteral("SELECT 1 FROM Diario WHERE NCuenta = ? LIMIT 1"), {NCuenta})) return {};
    return QStringLiteral("No se puede eliminar la Subcuenta '") + nombre +
           QStringLiteral("' porque existen asientos en los que se utiliza.");
}

QString UsoEnEjercicios(const QString& rutaSelan, const QString& carpeta, const QString& NCuenta,
                        const QString& nombre) {
    for (const fichas::FichaEjercicio& f : fichas::LeeEjercicios(rutaSelan)) {
        const QString anio = f.Ejercicio;
        // Tested before the number is converted and a path built, so a damaged entry stops the
        // check instead of passing for a year without use.
        bool ok = anio.size() == 4;
        for (QChar ch : anio) ok = ok && ch >= u'0' && ch <= u'9';
        if (!ok) throw db::Error(QStringLiteral("El ejercicio '%1' de la lista de ejercicios no es válido.").arg(anio.trimmed()));
        const QString ruta = Module1::RutaEjercicio(anio.toInt(), carpeta);
        // Only the journal is read: no schema to complete, so the plain key opens it.
        db::Connection c(ruta, Module1::ClaveBD());
        const QString uso = UsoEnDiario(c, NCuenta, nombre);
        if (!uso.isEmpty()) return uso;
    }
    return {};
}

QString UsoEnEjercicioAbierto(db::Connection& c, const QString& NCuenta, const QString& nombre) {
    if (hay(c, QStringLiteral("SELECT 1 FROM DelDia WHERE NCuenta1 = ?1 OR NCuenta2 = ?1 LIMIT 1"), {NCuenta}))
        return prohibe(nombre, QStringLiteral(" porque se está utilizando en la Caja del Día."));
    if (hay(c, QStringLiteral("SELECT 1 FROM TiposIVA WHERE NCuenta = ? LIMIT 1"), {NCuenta}))
        return prohibe(nombre, QStringLiteral(" porque se utiliza en la tabla de cuentas de IVA."));
    if (hay(c, QStringLiteral("SELECT 1 FROM DatosIVA WHERE NCuenta = ? LIMIT 1"), {NCuenta}))
        return prohibe(nombre, QStringLiteral(" porque se utiliza en la tabla de IVA."));
    return {};
}

QString UsoEnEmpresa(db::Connection& c, const QString& NCuenta, const QString& nombre) {
    if (hay(c, QStringLiteral("SELECT 1 FROM Vencimientos WHERE NCuenta1 = ?1 OR NCuenta2 = ?1 LIMIT 1"), {NCuenta}))
        return prohibe(nombre, QStringLiteral(" porque se utiliza en la tabla de Vencimientos."));
    if (hay(c, QStringLiteral("SELECT 1 FROM Inventario WHERE SubctaAmort = ?1 OR SubctaDota = ?1 LIMIT 1"), {NCuenta}))
        return prohibe(nombre, QStringLiteral(" porque se utiliza en la tabla de Inventario."));
    // COALESCE keeps a template without a name apart from no template at all: the first gives ''
    // and still refuses, the second gives null.
    const QVariant plantilla = c.scalar(
        QStringLiteral("SELECT COALESCE(Nombre, '') FROM AsPredi WHERE NCuenta = ?1 OR NCliPro = ?1 LIMIT 1"), {NCuenta});
    if (!plantilla.isNull())
        return prohibe(nombre, QStringLiteral(" porque se utiliza en el Asiento Prediseñado '") +
                                   plantilla.toString().trimmed() + QStringLiteral("'."));
    return {};
}

bool BorrarSubcuenta(db::Connection& c, const QString& NCuenta, bool conCliPro) {
    db::Transaction t(c);
    // The CliPro row goes before it is known whether Cuentas has the subaccount; leaving without
    // commit is what keeps this deletion from staying.
    if (conCliPro) c.execute(QStringLiteral("DELETE FROM CliPro WHERE NCuenta = ?"), {NCuenta});
    if (c.execute(QStringLiteral("DELETE FROM Cuentas WHERE NCuenta = ?"), {NCuenta}) == 0) return false;
    t.commit();
    return true;
}

}  // namespace accounts
