#pragma once
// Entry templates without their windows: the stored rows of AsPredi, the
// work array of a template being posted and the resolution of its fields,
// the lines of the template editor (checks and encoding) and the account
// lists of its pickers.

#include "journal/Editor.h"
#include "platform/db.h"
#include "shell/Module1.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace templates {

// Columns of the work array LineasPredi.
enum ColPredi {
    pCodigo = 0, pNombre, pDH, pFecha, pSubcuenta, pConcepto, pImporte, pSector, pDocumento, pBaseImp, pCliPro,
    pFactura, pLibroIVA, pMod347, pNCuenta, pNCliPro, pEtiqueta, pComent,
};

// Columns of the template editor's grid (row 0 is the heading row).
enum ColEditor {
    eEtiqueta = 0, eAp, eDH, eFecha, eSubcuenta, eConcepto, eImporte, eSector, eDocumento, eBaseImp, eCliPro,
    eFactura, eIVA, e347, eNCuenta, eNCliPro, eComent, kColsEditor,
};
using LineaEditor = std::array<QString, kColsEditor>;
using LineasEditor = std::vector<LineaEditor>;

// A template code typed or listed ("007", "07", "7") as its number; nullopt
// when it is no whole number from 0 to 999.
std::optional<int> CodigoPlantilla(const QString& texto);
QString CodigoTexto(int codigo);  // "00#": 7 -> "007"
// A yes/no cell: "1", any other non-zero number, or the word for true.
bool Verdadero(const QString& texto);

// ------------------------------------------------------------- the table

struct Resumen {
    int codigo = 0;
    QString nombre;
};
// One entry per template, in code order.
std::vector<Resumen> ListaPlantillas(db::Connection& bavar);
bool ExistePlantilla(db::Connection& bavar, int codigo);
// The rows of a template in the order they were written, as the editor's
// grid holds them (column 1 left empty); the name of the first row in
// *nombre.
LineasEditor LeerPlantilla(db::Connection& bavar, int codigo, QString* nombre = nullptr);
// Replaces every row of the code by the lines, in one transaction: on a
// failure the stored template stays as it was. Throws db::Error.
void GuardarPlantilla(db::Connection& bavar, const QString& codigo, const QString& nombre, const LineasEditor& lineas);
// Deletes the rows of the code in one transaction; returns how many.
int EliminarPlantilla(db::Connection& bavar, int codigo);

// ------------------------------------------------------- posting a template

// Loads the template's rows into lp in the order written; false (lp as it
// was) when the code has no rows.
bool CargarLineasPredi(db::Connection& bavar, int codigo, Module1::TablaPredi& lp);
// Whether line k has a field to ask: one of columns 2 to 13 is "VARIABLE"
// or begins with "V=".
bool TienePreguntas(const Module1::TablaPredi& lp, int k);
// The resolution steps, in the order the posting runs them. Each throws
// std::exception on what it cannot resolve (an "ANTERIOR" on the first
// line, a cell of no line, an expression that cannot be computed).
void ResolverDelDia(Module1::TablaPredi& lp, const QDate& hoy);
void ResolverAnteriores(Module1::TablaPredi& lp);
void ResolverFormulas(Module1::TablaPredi& lp);
void ResolverCuadre(Module1::TablaPredi& lp);
// The value of an arithmetic formula ("C13*0,21", without "F=") over the
// lines as they stand.
double EvaluarExpresion(const Module1::TablaPredi& lp, const QString& expresion);

// The resolved lines as rows of the entry editor; nombreCuenta gives the
// name of an account number. Throws when an amount is no number.
journal::editor::Filas FilasDelAsiento(const Module1::TablaPredi& lp,
                                       const std::function<QString(const QString&)>& nombreCuenta);
// The entry's date: the last line's; invalid when it is no date.
QDate FechaDelAsiento(const Module1::TablaPredi& lp);

// Asks the lines that have fields to ask, in order, with preguntar(k)
// (false: the user cancelled, lp becomes one empty element and the result
// is false), then resolves dates, copies, formulas and balancing amounts.
bool ResolverPlantilla(Module1::TablaPredi& lp, const std::function<bool(int k)>& preguntar, const QDate& hoy);

enum class Composicion { Compuesto, SinPlantilla, Cancelado };
// Loads template codPer and resolves it. Throws on a code that is no number
// and on what the steps throw.
Composicion Componer(db::Connection& bavar, const QString& codPer, const std::function<bool(int k)>& preguntar,
                     const QDate& hoy, Module1::TablaPredi& lp);

// ----------------------------------------------- a line of the template editor

// What the editor's line panel holds when a line is added or modified.
// A mode is "" when its list shows none.
struct Panel {
    QString etiqueta;  // "C" + line digit: the first two characters of Label5
    bool debe = false, haber = false;
    QString modoFecha, modoSubcuenta, modoConcepto, modoImporte, modoSector, modoDocumento, modoBase, modoCliPro,
        modoFactura;
    QString Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text11;
    QString Combo4, Combo15;  // account name shown and its number
    QString Combo8;           // sector
    QString Combo11, Combo16; // customer or supplier name and number
    bool Check1 = false, Check2 = false;  // also whether the tax modes are enabled
};

// A refused line: the message and the control that takes the focus ("" none).
struct Rechazo {
    QString mensaje;
    QString foco;
};
// The single-reference check of a formula (exactly three characters, its
// last one of the digits allowed, its line in the grid).
bool ReferenciaValida(const QString& formula, const QString& digitos, const QStringList& etiquetas);
// The expression check of an amount or base formula.
bool ExpresionValida(const QString& formula, const QStringList& etiquetas);
// The checks of "&Añadir Ap." (anadiendo) or "&Modificar Ap", in order:
// the line search, then the fields. etiquetas are column 0 of the grid's
// lines; *fila gets the row (from 1) of the line modified.
std::optional<Rechazo> ComprobarLinea(const Panel& p, const QStringList& etiquetas, bool anadiendo, int* fila = nullptr);
// The grid row of the panel: column 0 the label, column 1 empty.
LineaEditor CodificarLinea(const Panel& p);

// ----------------------------------------------------------- account lists

// Subaccounts whose area (first digit; chart group, the second, in "Plan"
// mode) is clase, every one when clase is empty, by name; parked ones
// left out. *hay: whether there is any such subaccount, parked or not.
std::vector<journal::editor::CuentaLista> CuentasDeClase(db::Connection& ejercicio, const QString& clase,
                                                        bool modoPlan, int anio, bool* hay = nullptr);
// Customers (kind "C") or suppliers (any other kind): in the editor every
// subaccount of area 4 or 2; in the posting dialog only those of the chart
// accounts 43x, 44x or 40x, 41x, 164, 165, 173. *hay as above.
std::vector<journal::editor::CuentaLista> ClientesProveedores(db::Connection& ejercicio, const QString& clase,
                                                             bool dialogo, int anio, bool* hay = nullptr);

}  // namespace templates
