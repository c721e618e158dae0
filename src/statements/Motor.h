#pragma once
// The statement engine shared by the annual accounts of both charts: a
// statement is a table of rows (captions, account codes, signs, sums), and
// one line engine turns a table and the balances of years N and N-1 into the
// rows of a statement grid. Statements differ only in their tables.
//
// A code of k digits (1 to 4) takes the subaccounts whose number, after the
// area digit, begins with it: "57" takes 570-579, "200" account 200, "2403"
// the subaccounts of 240 whose serial begins with 3. A code ending in "+"
// takes only subaccounts in debit, one ending in "-" only those in credit,
// one ending in "!" only those not at 0,00, each tested subaccount by
// subaccount.
//
// Sums are whole cents: each subaccount enters its line at the cents it
// shows, and a line is the sum of its detail rows as shown. A balance of
// 0,00 given to the engine still puts its line's caption and its detail row
// in the statement (the profit and loss account's year N-1 passes them);
// the balance sheet's readers leave them out.

#include <QString>
#include <QStringList>
#include <vector>

namespace statements {

// The grids of the statements: the two sides of a balance sheet, the profit
// and loss account (one grid, or its expenses and its income apart).
enum class Lado { Activo, Pasivo, PyG, Debe, Haber };

enum class Tipo {
    Linea,  // a statement line: shown when one of its accounts has a balance in
            // either year, its amounts when one of its totals is not 0
    Grupo,  // a line without accounts of its own, adding up its members: shown
            // with the first member shown, its amounts when a member shows them
    Suma,   // a section or a total: always shown with its amounts
    Vacia,  // an empty row
    // A result of the two sides of a table: the sum of the totals its codes
    // name (ids of any side, each after "+" or "-"). A positive year shows
    // on a side of sign +1, a negative one, without its sign, on a side of
    // sign -1; the other year shows 0,00; nothing when neither year is on
    // the side. traer 1: an empty row follows it when shown.
    Resultado,
};

// One row of a statement table, in the order the rows appear.
struct Fila {
    Lado lado;
    Tipo tipo;
    int columna;          // grid column of the caption, 0 to 2
    const char* titulo;   // the caption, exactly (UTF-8)
    const char* id;       // name that members of a Grupo or Suma give, or ""
    const char* suma;     // id of the Grupo or Suma the row's totals add into, or ""
    const char* cuentas;  // codes by "," in passes by ";" (Linea only)
    int signo;            // +1: debit minus credit; -1: credit minus debit
    int traer;            // grid column before the detail rows' names (the caption's depth)
    int bordes;           // borders drawn under or over the row (DataGrid::BorderSides)
    // A line whose accounts make one figure (the result of the year): shown
    // only when a total is not 0, its detail one row of this name. "" for none.
    const char* resumen = "";
    // A Suma whose caption is tituloSi once the line of id si has an amount in
    // either year. "" for none.
    const char* si = "";
    const char* tituloSi = "";
    // A line's caption when only year N-1 has its subaccounts. "" for none.
    const char* tituloAnterior = "";
    // The caption its Grupo shows when this line is the first shown beneath
    // it. "" for none.
    const char* tituloGrupo = "";
};

// How the detail rows under a line are ordered.
enum class Orden {
    Ultimos8,  // by the last 8 characters of the name, then by the whole name
    Nombre,    // by the whole name
};

// What a grid of a statement shows beside its rows.
struct LadoTabla {
    Lado lado;
    const char* titulo;          // heading of column 3 in the grid
    const char* tituloImpreso;   // the same on paper
    Orden orden;
};

// A side that, once its table has rows, answers for the balances that no
// line of the statement takes: those of chart groups (second digit of the
// number) in grupos with that sign (+1 debit, -1 credit, 0 either).
struct Responsable {
    Lado lado;
    const char* grupos;
    int signo;
};

struct Tabla {
    std::vector<Fila> filas;
    std::vector<LadoTabla> lados;
    std::vector<Responsable> responsables;
    // Cells of a grid row: 7 with a notes column before the amounts (the 2007
    // model), 6 without (the 1990 model). The amounts are the last two.
    int columnas = 7;
    const LadoTabla* ladoTabla(Lado l) const;
    bool tieneFilas(Lado l) const;
};

// A subaccount's balance in one year: debit minus credit in cents.
struct Saldo {
    QString NCuenta;
    QString Cuenta;
    qint64 centimos = 0;
};
using Saldos = std::vector<Saldo>;

// A scratch row of a line: one subaccount in one year, under its name of
// that year, its amount in the line's sign (the other year's 0).
struct Detalle {
    QString NCuenta;
    QString Cuenta;
    qint64 n = 0;
    qint64 n1 = 0;
};

// The detail rows of one line in grid form (columnas tab-separated cells:
// the name in column Pos + 1, the amounts in the last two; the last empty
// without year N-1), ordered by the asset side's rule (Traer) or by name
// (TraerP). Two neighbouring scratch rows of exactly one name make one
// detail row, by pairs: a subaccount's two years, or two subaccounts of
// that name; a subaccount renamed between the years gives two. Nothing for
// Pos outside 0 to 2.
QStringList Traer(std::vector<Detalle> filas, int Pos, bool anterior = true, int columnas = 7);
QStringList TraerP(std::vector<Detalle> filas, int Pos, bool anterior = true, int columnas = 7);

// One grid row: the table's cells by tabs, bold in all of them or none, its borders.
struct FilaGrid {
    QString texto;
    bool negrita = false;
    int bordes = 0;
    int fila = -1;  // the table row it comes from (detail rows: their line's)
};

struct Totales {
    qint64 n = 0;
    qint64 n1 = 0;
};

struct Resultado {
    std::vector<FilaGrid> filas;  // the rows below the heading row
    // Totals of every row that has an id (sections, groups, totals).
    std::vector<std::pair<QString, Totales>> sumas;
    Totales suma(const QString& id) const;
};

// The rows of one grid of the statement. anterior is null when there is no
// year N-1: column 6 stays empty. Detail rows only with desglose.
Resultado Llenar(const Tabla& t, Lado lado, const Saldos& n, const Saldos* anterior, bool desglose);

// The heading row of the grid of that side for year N (with the notes
// column's heading when the table has one).
QString Encabezado(const Tabla& t, Lado lado, int ejercicio, bool anterior);

// A subaccount with a balance that no line of those sides takes, in a group
// that one of those sides answers for once it has rows; amounts as debit
// minus credit.
struct FueraDeLinea {
    QString NCuenta;
    QString Cuenta;
    qint64 n = 0;
    qint64 n1 = 0;
};
std::vector<FueraDeLinea> FueraDeLineas(const Tabla& t, const std::vector<Lado>& lados, const Saldos& n,
                                        const Saldos* anterior);
// The message that names them; "" when there are none. At most 20 are
// listed by name.
QString AvisoFueraDeLineas(const std::vector<FueraDeLinea>& f, bool anterior);

}  // namespace statements
