#pragma once
// The asset register of the company file (Inventario, Centros): the rows the
// register grid shows under a filter, the elements' writes, the locations and
// the subaccount lists of the edit panel. No window here.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace assets {

// Columns of the register grid.
enum ColInv {
    iNumero = 0, iNombre, iNaturaleza, iFechaAdq, iImporte, iProveedor, iLocalizacion, iFechaBaja, iCausa,
    iAmortizable, iPorcentaje, iFinAmort, iUltimaAmort, iAmortizado, iNomAmort, iNomDota, iNCuenta1, iNCuenta2,
    kColsInv
};

// The filters of the register, in the order of its option buttons.
enum class Filtro {
    Todos, DadosBaja, NoDadosBaja, Amortizables, NoAmortizables, Amortizados, NoAmortizados, Localizacion,
    ConAmortizacion, SinAmortizacion, AdquiridosEntre
};
struct FiltroInv {
    Filtro filtro = Filtro::Todos;
    std::optional<qint64> centro;  // Localizacion: none lists nothing
    QDate desde, hasta;            // AdquiridosEntre, both included
    QDate inicioEjercicio, finEjercicio;
};

// Number -> trimmed name of the year's subaccounts, read once per fill.
using NombresCuentas = QHash<QString, QString>;
NombresCuentas LeerNombres(db::Connection& ejercicio);

// One element as stored.
struct Elemento99 {
    QString Nombre, Naturaleza, Proveedor, CausaBaja;
    QDate FechaAdq, FechaBaja, FinAmort, UltimaAmort;
    double Importe = 0, Porcentaje = 0, Amortizado = 0;
    bool Amortizable = false;
    std::optional<qint64> NCentro;
    QString SubctaAmort, SubctaDota;  // "" when none
};

// The 18 cells of a grid row, as the register shows them.
QStringList CeldasElemento(qint64 NElemento, const Elemento99& e, const QString& localizacion,
                           const QString& nombreAmort, const QString& nombreDota);
QString NumeroElemento(qint64 n);  // "0000000#"
QString FechaCelda(const QDate& d); // short date, "" when none
QString ImporteCelda(double v);     // "standard"

// The grid rows under the filter, by element number, tab-separated; the
// subaccounts the year's chart lacks are named in faltan, once for each
// element and side that names one, in the order read (their name cells stay
// empty). AdquiridosEntre without both dates throws.
struct Registro {
    QStringList lineas;
    QStringList faltan;
};
Registro LeerInventario(db::Connection& bavar, const FiltroInv& f, const NombresCuentas& nombres);

// The writes of the edit panel. Add takes the highest number + 1 (1 for the
// first) in the same transaction as the row; modify and delete return false
// when the element is no longer there.
qint64 AnadirElemento(db::Connection& bavar, const Elemento99& e);
bool ModificarElemento(db::Connection& bavar, qint64 NElemento, const Elemento99& e);
bool EliminarElemento(db::Connection& bavar, qint64 NElemento);
// Every element with a disposal date; the count deleted.
int EliminarDadosBaja(db::Connection& bavar);

// Locations, in table order or by name.
struct Centro {
    qint64 NCentro = 0;
    QString Localizacion;
};
std::vector<Centro> LeerCentros(db::Connection& bavar, bool porNombre = false);
bool CentroExiste(db::Connection& bavar, qint64 NCentro);
qint64 AnadirCentro(db::Connection& bavar, const QString& nombre);
bool RenombrarCentro(db::Connection& bavar, qint64 NCentro, const QString& nombre);
enum class BajaCentro { Hecha, EnUso, NoEncontrado };
// Refused while any element, disposed of or not, stands there.
BajaCentro EliminarCentro(db::Connection& bavar, qint64 NCentro);

// The subaccounts beginning with prefijo ("028", "668") that are not parked
// for the year, by name; hay is false when the chart holds none at all.
struct Cuentas99 {
    bool hay = false;
    QStringList nombres, numeros;
};
Cuentas99 CuentasDe(db::Connection& ejercicio, const QString& prefijo, int ejercicio_);

// The checks of the edit panel before add and modify, in their order.
enum class Campo { Ninguno, Nombre, Naturaleza, FechaAdq, FinAmort, Importe, Localizacion, FechaBaja, Causa,
                   Amortizable, Porcentaje, SubctaAmort, SubctaDota };
struct Panel {
    bool cargado = false;  // an element is loaded (Label16)
    QString nombre;
    bool naturaleza = false, localizacion = false, causa = false;
    QString amortizable;  // "SI", "NO" or ""
    QDate fechaAdq, finAmort, fechaBaja;
    QString importe, porcentaje;
    bool subctaAmort = false, subctaDota = false;
};
struct Fallo {
    int prueba = 0;  // 0: passed
    QString mensaje;
    Campo campo = Campo::Ninguno;
};
// Tests desde..hasta (1 to 16; the questions of 14 are the window's).
Fallo Comprobar(const Panel& p, bool modificar, const QDate& finEjercicio, int desde = 1, int hasta = 16);

// An amount field's text as a number (either separator); "" is 0. Throws a
// text that is no number.
double LeerCampo(const QString& texto);

}  // namespace assets
