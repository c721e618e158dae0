#pragma once
// The common module: program-wide state shared by the windows, the openers of
// the three kinds of database file and the small helpers every window uses.
// Each value is set only by its owner (see the comment beside it); everyone
// else reads it.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QWidget;
namespace printer {
class PageSurface;
}

namespace Module1 {

// ------------------------------------------------------------ program state

inline QString RutaDatos;              // data root; start-up and the data-location dialog
inline QString CarpetaEmpresa;         // "Emp" + 3 characters; the company chooser
inline int EjercicioActual = 0;        // open fiscal year; year switch, chooser, fiscal-years window
inline QDate InicioEjercicio;          // Empresa.FechaIni; main-window load, year switch
inline QDate FinEjercicio;             // InicioEjercicio + 1 year - 1 day; with InicioEjercicio
inline bool EjercicioCerrado = false;  // Empresa.EjCerrado; load, year switch, closing
inline int AsientoRegularizacion = 0;  // Empresa.NAsReg, 0 = none
inline int AsientoCierre = 0;          // Empresa.NAsFin, 0 = none
inline int UltimoAsiento = 0;          // highest entry number; MaxAsiento and every posting
inline QString UsuarioActual;          // user accepted at start-up
inline QString ClaveUsuario;           // that user's typed password, memory only
inline QString ModoArea;               // "Imagenes" or "Plan" (Valores/CArea)
inline QString NFuenteVentanas;        // Valores/NLetra
inline int TFuenteVentanas = 0;        // Valores/TLetra
inline QString NFuenteImpresion;       // Valores/NFImprimir
inline int TFuenteImpresion = 0;       // Valores/TFImprimir
inline bool PuntoDecimal = false;      // true when the decimal separator in force is not a comma
inline double CambioEuro = 166.386;    // pesetas per euro
inline double FactorFila = 1.0;        // row-growth factor of the board lists
inline int MaxSerieSubcuenta = 0;      // highest 5-digit serial of Cuentas; board filling, accounts window
inline int AsientoSeleccionado = 0;    // entry chosen in a grid
inline int AsientoHasta = 0;           // last entry of a range to delete, 0 = only AsientoSeleccionado
inline int FilaSeleccionada = 0;       // grid row under the last double or right click
inline QDate UltimaFecha;              // date of the last entry posted in the posting window

// Window-open flags: raised by the window's load, lowered by its unload.
inline bool CargadoForm4 = false;
inline bool CargadoForm5 = false;
inline bool CargadoForm7 = false;
inline bool CargadoForm10 = false;  // also raised by the general ledger
inline bool CargadoForm31 = false;
inline bool CargadoForm47 = false;
inline bool CargadoForm54 = false;
inline bool CargadoForm67 = false;
inline bool CargadoForm70 = false;
inline bool HabilitarBuscar = false;

// ------------------------------------------------------------- work arrays

// VAT data of one line of the entry being posted; IdIVA 0 = nothing recorded.
struct LineaIVAPend {
    double IdIVA = 0;
    QString NCuenta;
    QString CP;
    QString NFactura;
    double Base = 0;
    double Porcentaje = 0;
    double Cuota = 0;
    QString ClaseIVA;
    bool LIVA = false;
    bool L347 = false;
    QString TipOp;
    double Retencion = 0;
};

// Pending VAT data indexed by entry line from 1; index 0 is never used.
struct TablaIVAPend {
    std::vector<LineaIVAPend> lineas = std::vector<LineaIVAPend>(1);
    void Vaciar() { lineas.assign(1, LineaIVAPend{}); }
    int Ultima() const { return int(lineas.size()) - 1; }
    // Grows (keeping what is there) so that line exists, and returns it.
    LineaIVAPend& Linea(int linea) {
        if (linea >= int(lineas.size())) lineas.resize(linea + 1);
        return lineas.at(linea);
    }
    const LineaIVAPend& operator[](int linea) const { return lineas.at(linea); }
};
inline TablaIVAPend DatosIVAPend;

// The template being posted: 18 text columns by template line.
struct TablaPredi {
    static constexpr int kColumnas = 18;
    std::vector<std::array<QString, kColumnas>> lineas = std::vector<std::array<QString, kColumnas>>(1);
    // Redimensions to n lines, all empty (n = 0 leaves one empty line).
    void Redim(int n) { lineas.assign(n > 0 ? n : 1, {}); }
    int Lineas() const { return int(lineas.size()); }
    QString& operator()(int columna, int linea) { return lineas.at(linea).at(columna); }
    const QString& operator()(int columna, int linea) const { return lineas.at(linea).at(columna); }
};
inline TablaPredi LineasPredi;

inline std::array<double, 2> ValorCalc{};      // calculator display value, pending operand
inline std::array<double, 7> RegistrosCalc{};  // n, i, PMT, PV, FV, unused, base of the last percentage

// ---------------------------------------------------------- database files

// The database password and the street-database password: settings
// NorvaltaPro/Datos/ClaveBD and NorvaltaPro/Datos/ClaveVias.
QString ClaveBD();
QString ClaveVias();

// A company folder name: "Emp" followed by three letters or digits.
bool CarpetaEmpresaValida(const QString& carpeta);

// Paths of the database files. They check the company folder and the year
// first and throw db::Error when either is not valid.
QString RutaEmpresa(const QString& carpeta = CarpetaEmpresa);
QString RutaEjercicio(int ejercicio = EjercicioActual, const QString& carpeta = CarpetaEmpresa);
QString RutaBavar(const QString& carpeta = CarpetaEmpresa);
QString RutaBavis();  // always in the program folder

// Open connections with the schema completed, or throw db::Error. For code
// that handles its own failures.
db::Connection ConexionEjercicio(int ejercicio = EjercicioActual);
db::Connection ConexionBavar();
db::Connection ConexionBavis();

// The openers: 1 with c open, 0 after "Error: " + description (c closed).
int AbrirEjercicio(db::Connection& c, int ejercicio = EjercicioActual);
int AbrirBavar(db::Connection& c);
int AbrirBavis(db::Connection& c);

// Name of an account, trimmed; "" for an empty number (silently) or for a
// number that Cuentas lacks ("Error en la cuenta."). The first form opens
// the open year itself.
QString NombreCuenta(const QString& NCuenta);
QString NombreCuenta(db::Connection& c, const QString& NCuenta);

// Highest entry number of the year, always read from Diario (a cached number
// hands out numbers another computer has used meanwhile); also stored in
// UltimoAsiento. On failure "Error en número de asiento: " and UltimoAsiento
// as it stands. A posting passes the connection it writes with.
int MaxAsiento();
int MaxAsiento(db::Connection& c);

// ---------------------------------------------------------------- helpers

// "General number" text (1234,56). An empty variable becomes "0".
QString FormatoNumero(QString& texto);
QString FormatoNumero(const QString& texto);
// "Standard" amount text (1.234,56); an empty text counts as 0. A text that
// is not a number comes back as it is.
QString FormatoImporte(const QString& texto);

// Decimal commas become points, blanks go, "+-" and "-+" become "-".
QString NormalizaFormula(const QString& formula);

// The longest left part of the text whose width (as the printer measures it)
// does not exceed ancho; "" when not even one character fits.
QString AjustaTexto(const QString& texto, int ancho, const std::function<double(const QString&)>& anchoTexto);
// The same, measured in the surface's current font.
QString AjustaTexto(const QString& texto, int ancho, const printer::PageSurface& impresora);

// Reads a typed date (ddmmaa, dmaa, ddmaa, dmmaa or with separators) into
// d/m/yy text, showing its notices; callers convert the result again with
// FechaDeTexto before they use it.
QString LeeFecha(const QString& texto);
// d/m/y text (separator "/" or "-", two- or four-digit year) as a date;
// invalid when it is not one. Two-digit years 00-29 are 2000-2029.
QDate FechaDeTexto(const QString& texto);

// Whether a shared file can be had for exclusive use. Tries again every
// 300 ms, eleven attempts in all; espera does the waiting (tests pass one
// that does not sleep).
enum class EstadoArchivo { Libre, EnUso, Indeterminado };  // Indeterminado: missing or unreadable; callers treat it as free
EstadoArchivo ArchivoEnUso(const QString& ruta, const std::function<void(int ms)>& espera = {});

// The folder chooser; "" when cancelled.
QString BuscarCarpeta(QWidget* owner, const QString& titulo = QString());

// Opens a web address (http or https; a bare address gets http://) in the
// default browser.
void AbrirWeb(const QString& direccion);

// Path of a special folder by its classic number (5 = the user's documents);
// "" when unknown.
QString CarpetaEspecial(int csidl);

// Area 0 to 6 of a three-digit chart code in the chart of that fiscal year
// (the 2007 chart after 2007, the 1990 chart otherwise), 10 when the code is
// not a chart account.
int NumGrupo(const QString& NC, int ejercicio);

}  // namespace Module1
