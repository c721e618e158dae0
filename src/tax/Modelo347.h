#pragma once
// Return 347 without its window: the declaration (the declared parties and
// the leased properties as parallel lists, element 0 unused), the gathering
// from the VAT records, the totals, the row arithmetic of the sheets and the
// key rules of the boxes. The window shows and edits one Declaracion that
// lives as long as the program, so that the properties typed survive it.

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace modelo347 {

inline constexpr int kFilasDeclarados = 5;  // parties to a sheet
inline constexpr int kFilasInmuebles = 4;   // properties to a sheet

class Declaracion {
public:
    int NDeclarados = 0;
    int NInmuebles = 0;

    // Declared parties, elements 0 to NDeclarados.
    std::vector<QString> NIFDeclarado, NIFRepresentante, NombreDeclarado, ProvinciaDeclarado, PaisDeclarado,
        ClaveOperacion, OperacionSeguro, ArrendamientoLocal;
    std::vector<double> ImporteOperaciones, ImporteMetalico, ImporteTransmisiones, EjercicioMetalico;

    // Leased properties, elements 0 to NInmuebles.
    std::vector<QString> NIFArrendatario, NIFRepresentanteIm, NombreArrendatario, ReferenciaCatastral, SituacionIm,
        TipoViaIm, NombreViaIm, TipoNumeracionIm, NumeroCasaIm, CalificadorIm, BloqueIm, PortalIm, EscaleraIm,
        PlantaIm, PuertaIm, ComplementoIm, LocalidadIm, MunicipioIm, CodMunicipioIm, ProvinciaIm, CodProvinciaIm,
        CodPostalIm;
    std::vector<double> ImporteIm;

    Declaracion();

    // Sets the count and sizes every list of that kind to elements 0 to n,
    // keeping what they hold; new elements are "" or 0.
    void RedimDeclarados(int n);
    void RedimInmuebles(int n);
    // No declared party; the properties stay.
    void VaciarDeclarados() { RedimDeclarados(0); }

    // The properties typed are kept for the program run, but for each
    // company (its folder) and year apart: a return never holds another's.
    // Puts those held away under the return they were typed for and takes
    // up the ones of this return (none the first time). True when that
    // changed the return the properties are of.
    bool TomarInmuebles(const QString& empresa, int ejercicio);

    // The lists of each kind, for code that treats them all alike.
    std::vector<std::vector<QString>*> TextosDeclarados();
    std::vector<std::vector<double>*> NumerosDeclarados();
    std::vector<std::vector<QString>*> TextosInmuebles();

private:
    struct Inmuebles {
        int n = 0;
        std::vector<std::vector<QString>> textos;
        std::vector<double> importes;
    };
    using Clave = std::pair<QString, int>;
    std::optional<Clave> deInmuebles_;  // the return the property lists are of
    std::map<Clave, Inmuebles> guardados_;
};

// The one declaration of the program run.
Declaracion& Actual();

// Declared when base plus quota of the period exceeds the limit by a cent.
bool SuperaLimite(double importe, double limite);

struct Recogida {
    double total = 0;    // ImporteOperaciones of the parties included
    QString nifEmpresa;  // Empresa.NIF, read only when some party was included
    bool conNifEmpresa = false;
};

// Replaces the declared parties by the counterparts whose VAT records
// marked for the 347, dated desde to hasta, add up (base plus quota) to more
// than the limit, one per subaccount; leaves the properties alone. A failure
// (thrown) keeps the parties included before it.
Recogida LlenarMod347(db::Connection& c, const QDate& desde, const QDate& hasta, double limite, Declaracion& d);

// The summary of the return: counts and totals, empty when there is none.
struct Resumen {
    QString TDBText11;  // number of parties
    std::optional<double> TDBN3_1;
    QString TDBText17;  // number of properties
    std::optional<double> TDBN3_2;
};
Resumen Calculo(const Declaracion& d);
// Sum of the amount boxes of a sheet, an empty box counting 0.
double TotalHoja(const std::vector<std::optional<double>>& cajas);
// Sheets needed for n parties (at least 1).
int Hojas(int n, int filas);

// List index of row fila (0 up) of sheet hoja (1 up).
inline int FilaDeclarado(int hoja, int fila) { return (hoja - 1) * kFilasDeclarados + fila + 1; }
inline int FilaInmueble(int hoja, int fila) { return (hoja - 1) * kFilasInmuebles + fila + 1; }

// Leaving a NIF box of row index fila with that text: a non-empty NIF on
// the first row after the last adds it; further on it is refused (EnBlanco)
// and nothing changes. Dentro: the row is in the lists (store into it).
enum class Alta { Dentro, Fuera, EnBlanco };
Alta AltaDeclarado(Declaracion& d, int fila, const QString& nif);
Alta AltaInmueble(Declaracion& d, int fila, const QString& nif);

// Key rules of the boxes: the code typed (Windows-1252), or 0 to drop it;
// a digit box beeps ten times at a key it drops.
enum class Filtro { General, Letras, Digitos, Clave, Marca, Situacion };
int Filtrar(Filtro f, int k);

// The amount field of the agency's file at width 13 (15 characters),
// leaving the amount rounded to cents in the caller's variable.
QString FNum(double& importe);

}  // namespace modelo347
