#pragma once
// The printouts of the four books, without windows: each draws one copy on
// the page surface it is given, from the options of its dialog and either
// the open year's file (the two journals, read as they are drawn) or the
// rows its window's grid shows.

#include "books/Libros.h"

#include <QDate>
#include <QString>
#include <functional>

namespace printer {
class PageSurface;
}

namespace books {

// What every book's print options give.
struct OpcionesImpreso {
    QString NFuente = QStringLiteral("Arial Narrow");
    int TFuente = 9;
    double MargenIz = 0;  // twips; 0 stands for 600
    QDate FTrabajo;
    QString Empresa;  // the open company's name, in every heading
};

struct OpcionesDiario : OpcionesImpreso {
    bool VerDoc = false;  // the document column
    qint64 PagIni = 0;    // number of the first page when above 0
    double AcumD = 0, AcumH = 0;  // sums carried in from earlier pages
};

struct OpcionesMayor : OpcionesImpreso {
    bool SaltoC = false;   // a new page for every 3-digit account
    bool SaltoSC = false;  // and for every subaccount
};

// The statement both journals read: their columns, in entry and line order
// along the journal's entry index, by entry numbers or by dates.
QString SqlDiario(bool borrador, bool porAsiento);

// The official journal ("LIBRO DIARIO") of the selection, in entry and line order, drawn row by row as the statement steps. False,
// with nothing drawn, when the selection has no line.
bool ImprimirDiario(db::Connection& c, const SeleccionDiario& s, const OpcionesDiario& o, printer::PageSurface& p);
// The draft journal, entry by entry with its heading, totals and VAT lines,
// with each line's VAT record.
bool ImprimirBorrador(db::Connection& c, const SeleccionDiario& s, const OpcionesDiario& o, printer::PageSurface& p);

// The data rows of a book's grid, as it shows them (row 0 of the grid, its
// heading, left out: fila 0 is the first data row).
struct FilasRejilla {
    qsizetype filas = 0;
    std::function<QString(qsizetype fila, int col)> texto;
    std::function<bool(qsizetype fila)> negrita;
    // Called before a row prints, so that the grid's cursor follows.
    std::function<void(qsizetype fila)> alImprimir;
};
// Rows given as tab-joined texts; the bold ones by index.
FilasRejilla FilasDeLista(const QStringList& filas, const std::vector<int>& negritas = {});

// What the movements window shows around its grid.
struct DatosMovimientos {
    QString Subcuenta;      // the name in its list
    QString Desde, Hasta;   // the period labels
    QString Label13, Label14, Label12;  // period debit, credit, balance
    bool Acumulado = false;             // the accumulated totals show
    QString Label8, Label9, Label10;
};
void ImprimirMovimientos(const FilasRejilla& f, const DatosMovimientos& d, const OpcionesImpreso& o,
                         printer::PageSurface& p);

// The trial balance: account rows (bold) and subaccount rows; only the
// subaccount rows are added up.
void ImprimirSumasYSaldos(const FilasRejilla& f, const QString& desde, const QString& hasta, const OpcionesImpreso& o,
                          printer::PageSurface& p);

// The general ledger: a bold row is an account heading, the row after it
// the subaccount heading.
void ImprimirMayor(const FilasRejilla& f, const QString& desde, const QString& hasta, const OpcionesMayor& o,
                   printer::PageSurface& p);

}  // namespace books
