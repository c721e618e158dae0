#pragma once
// The chart of accounts of the open year, without a window: listing by area,
// numbering, adding, renaming and searching accounts (Grupos) and
// subaccounts (Cuentas), and the customer and supplier data (CliPro).
//
// Names compare with the Spanish folding collation (case and accents), after
// trimming, over the whole chart. Every add and every rename is one
// transaction: all of it or nothing.

#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace accounts {

// The seven areas, by digit: "Capital", "Cuentas y Bancos", ...
const QStringList& NombresArea();
// The two areas whose subaccounts carry customer or supplier data.
inline bool AreaCliPro(int area) { return area == 2 || area == 4; }

// ------------------------------------------------------------ listing

struct FilaGrupo {
    QString NGrupo;  // area digit + 3-digit code
    QString Grupo;
    QString Codigo() const { return NGrupo.right(3); }
};
struct FilaSubcuenta {
    QString Grupo;  // name of its account
    QString Cuenta;
    QString NCuenta;
};

// The accounts of an area, in ascending code.
std::vector<FilaGrupo> GruposDeArea(db::Connection& c, int area);
// The subaccounts of an area (parked ones too), by account name, then name.
std::vector<FilaSubcuenta> SubcuentasDeArea(db::Connection& c, int area);
// The lookup lists of the contact panel, in the tables' order.
QStringList Provincias(db::Connection& c);
QStringList Paises(db::Connection& c);

// Subaccounts whose number begins with the prefix, parked ones left out,
// in the table's order, names trimmed; the two lists keep the same positions.
struct ListaSubcuentas {
    QStringList Nombres, Numeros;
};
ListaSubcuentas SubcuentasVisibles(db::Connection& c, const QString& prefijo, int ejercicio);

// ----------------------------------------------------------- numbering

inline constexpr int kMaxSerie = 99999;

// The serial of a new subaccount: the lowest from 1 to the highest in use
// (or maxSerie, when higher) that no Cuentas row uses, else one more than
// that. Read from the table itself, so a stale maxSerie cannot hand out a
// number in use. Throws db::Error when every 5-digit serial is taken.
int SerieLibre(db::Connection& c, int maxSerie);
// "0129" with serial 2 -> "012900002".
QString NumeroSubcuenta(const QString& NGrupo, int serie);

// ------------------------------------------------------- adds and renames

// Which box a message sends the user back to.
enum class Campo { Ninguno, Codigo, NombreCuenta, Cuenta, Subcuenta };

struct Resultado {
    bool ok = false;
    QString mensaje;  // "" when there is nothing to tell
    Campo foco = Campo::Ninguno;
    int recortar = 0;  // > 0: the box is cut to this many characters
    QString clave;     // the NGrupo or NCuenta written
    bool escrito = false;  // a rename that changed the stored name

    static Resultado Hecho(const QString& clave = {}, bool escrito = false) { return {true, {}, Campo::Ninguno, 0, clave, escrito}; }
    static Resultado Fallo(const QString& m, Campo f, int recortar = 0) { return {false, m, f, recortar, {}, false}; }
};

// A new account: checks (length, empty, three characters, the chart's area
// of the code for that year) and, when they pass, the Grupos row.
Resultado AltaCuenta(db::Connection& c, int area, const QString& codigo, const QString& nombre, int ejercicio);

// Customer or supplier data of a subaccount; every field is text.
struct FichaCliPro {
    QString NIF, Domicilio, Municipio, CPostal, Provincia, Pais, Tfn1, Tfn2, Contacto, Observaciones;
    bool Vacia() const;
    bool operator==(const FichaCliPro&) const = default;
};

// The checks of a subaccount name that need no database (empty text:
// the message as the add words it, or as the rename does).
Resultado ComprobarNombreSubcuenta(const QString& nombre, bool renombrar);

// The checks of a new subaccount that need no database: its name, and an
// account chosen (NGrupo empty when none is).
Resultado ComprobarSubcuentaNueva(const QString& NGrupo, const QString& nombre);

// A new subaccount of account NGrupo (the one chosen in the account box;
// empty when none is chosen). In areas 2 and 4 a non-empty ficha becomes
// its CliPro row in the same transaction. maxSerie is raised to the serial
// used. The result's clave is the new NCuenta.
Resultado AltaSubcuenta(db::Connection& c, const QString& NGrupo, const QString& nombre, const FichaCliPro& ficha,
                        int& maxSerie);

// Renames account NGrupo; a name any account holds (itself too) is refused.
Resultado RenombrarCuenta(db::Connection& c, const QString& NGrupo, const QString& nombre);

// Renames subaccount NCuenta. A subaccount of chart group 4 (second digit
// "4") also keeps its CliPro row from the ficha: written when it holds
// text, deleted when it is empty; that is done before the name is tested
// and stays done when the rename is refused or fails. A name of another
// subaccount, or a change of capitals only, is refused.
Resultado RenombrarSubcuenta(db::Connection& c, const QString& NCuenta, const QString& nombre,
                             const FichaCliPro& ficha);

// -------------------------------------------------------------- CliPro

// The row of a subaccount, with the subaccount's name; nullopt when none.
struct FichaConNombre {
    FichaCliPro ficha;
    QString Cuenta;
};
std::optional<FichaConNombre> LeerCliPro(db::Connection& c, const QString& NCuenta);
// Adds or overwrites the row; an empty ficha writes nothing.
void GuardarCliPro(db::Connection& c, const QString& NCuenta, const FichaCliPro& ficha);
void BorrarCliPro(db::Connection& c, const QString& NCuenta);
// The subaccount whose row holds that NIF (the first one), "" when none.
QString CuentaConNIF(db::Connection& c, const QString& nif);

// -------------------------------------------------------------- search

// Index of the first name that contains the text, case and accents folded,
// blanks around the text ignored; -1 when none.
int Buscar(const QStringList& nombres, const QString& texto);
// Index of the first name after index 'despues' (-1: from the first) that
// contains the text as typed, capitals significant; -1 when none.
int BuscarSiguiente(const QStringList& nombres, const QString& texto, int despues);

}  // namespace accounts
