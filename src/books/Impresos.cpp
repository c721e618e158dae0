/*
 * Lays out accounting books on a page surface by absolute coordinates: the journals row by row
 * from a statement, the other listings from grid rows fetched through callbacks. A print function
 * derives its column edges from the page width and left margin, then loops over the rows; a flag
 * tells it that a heading is due, and a page closes once the pen passes a limit height. The
 * journals share Hoja, which holds the running sums and draws the feet. Pen position, font and
 * boldness belong to the surface and carry over between calls, so call order matters.
 */
#include "books/Impresos.h"

#include "platform/format.h"
#include "platform/printer.h"
#include "shell/Trazos.h"
#include "shell/Module1.h"

#include <cmath>

namespace books {

namespace {

using printer::PageSurface;

// Sums run in whole cents, so that a long book adds up as its lines show.
qint64 Centimos(double v) { return std::llround(v * 100.0); }
QString EstandarC(qint64 centimos) { return Estandar(double(centimos) / 100.0); }

using trazos::TextoPagina;

QString FechaIso(const QDate& d) { return d.toString(Qt::ISODate); }

using trazos::Derecha;
using trazos::En;
using trazos::FinLinea;
using trazos::Fuente;
using trazos::Regla;
using trazos::Ajustado;

// Where a margin puts the text: 0 stands for 600; beyond 600 the columns
// move by parts of the excess.
using trazos::Izquierda;
// How far the margin lies beyond 600: 900 gives 300, while 600 or less gives 0 and leaves the
// columns at their base places.
double Exceso(double margen) { return margen > 600 ? margen - 600 : 0; }

// The closing block of a book stands at fixed heights near the foot; when
// the last line reaches below its first rule, it goes on a page of its own.
// Title, company, period and date between rules, as the trial balance and the ledger open each page.
void CabeceraPeriodo(PageSurface& p, const QString& titulo, int puntosTexto, double L, double fin,
                     const OpcionesImpreso& o, const QString& desde, const QString& hasta, const QString& fecha) {
    p.setCurrentY(500);
    p.setCurrentX(L);
    Fuente(p, o.TFuente + 6, true);
    p.Print(titulo);
    Regla(p, L, fin);
    p.setCurrentY(p.CurrentY() + 100);
    Fuente(p, o.TFuente + puntosTexto, false);
    for (const QString& t : {o.Empresa, QStringLiteral("Desde ") + desde + QStringLiteral(" hasta ") + hasta,
                             QStringLiteral("Fecha: ") + fecha}) {
        p.setCurrentX(L);
        p.Print(t);
    }
    Regla(p, L, fin);
    p.setCurrentY(p.CurrentY() + 50);
    Regla(p, L, fin);
    p.setCurrentY(p.CurrentY() + 250);
}

// The closing totals stand at a fixed height, so the pen must not already be below it. The test is
// strict: a pen exactly at the first rule stays on the page. Call it before setCurrentY() moves
// the pen to the closing block, or the last row's position is lost.
void SitioParaCierre(PageSurface& p, double primeraRegla) {
    if (p.CurrentY() > primeraRegla) p.NewPage();
}

// ------------------------------------------------------------- journals

// The columns of the two journals.
struct ColumnasDiario {
    double W = 0, H = 0, X0 = 0, E = 0;
    double XN = 0, XF = 0, XD = 0, XA = 0, XC = 0;  // official: number, date, document, account, concept
    double XS = 0;                                   // draft: subaccount
    double RD = 0, RH = 0, A = 0;                    // amount edges and width
    double reglaIz = 0, reglaDe = 0;                 // short rules of the foot
    double limite = 0;
};

// Column places of the official journal. The left columns move by the margin's full excess, the
// concept by half of it, and the amounts stay tied to the right edge, so the account and concept
// columns absorb the shift. With VerDoc and a margin of 1000, E is 400: XA goes from 3700 to 4100
// and XC from 6090 to 6290, which narrows the account column by 200.
ColumnasDiario Oficial(const PageSurface& p, const OpcionesDiario& o) {
    ColumnasDiario k;
    k.W = p.ScaleWidth();
    k.H = p.ScaleHeight();
    k.X0 = Izquierda(o.MargenIz);
    k.E = Exceso(o.MargenIz);
    if (o.VerDoc) {
        k.XN = 1200 + k.E;
        k.XF = 1450 + k.E;
        k.XD = 2500 + k.E;
        k.XA = 3700 + k.E;
        k.XC = 6090 + k.E / 2;
        k.RD = k.W - 2200;
        k.RH = k.W - 800;
        k.A = 1200;
    } else {
        k.XN = 1400 + k.E;
        k.XF = 1650 + k.E;
        k.XA = 2700 + k.E;
        k.XC = 5390 + k.E / 2;
        k.RD = k.W - 2600;
        k.RH = k.W - 1000;
        k.A = 1400;
    }
    // Lies 165 above the first rule of the closing block at H - 1985, so a last row that stays
    // short of it leaves room for the totals on the same page.
    k.limite = k.H - 2150;
    return k;
}

// Column places of the draft. The date takes the left edge when there is no document column,
// because the entry number is printed in a heading line of its own and needs no column here.
ColumnasDiario Borrador(const PageSurface& p, const OpcionesDiario& o) {
    ColumnasDiario k;
    k.W = p.ScaleWidth();
    k.H = p.ScaleHeight();
    k.X0 = Izquierda(o.MargenIz);
    k.E = Exceso(o.MargenIz);
    if (o.VerDoc) {
        k.XF = 1800 + k.E;
        k.XS = 2550 + k.E;
        k.XC = 5300 + k.E / 2;
    } else {
        k.XF = k.X0;
        k.XS = 1500 + k.E;
        k.XC = 4600 + k.E / 2;
    }
    k.RD = k.W - 2500;
    k.RH = k.W - 1000;
    k.limite = k.H - 2150;
    return k;
}

// What both journals share: the heading down to the column titles, the
// carried sums, the page foot and the closing block.
class Hoja {
public:
    // Keeps references to the options and the columns, so both must outlive the sheet. The sums
    // start from AcumD and AcumH, which is how amounts carried in from earlier pages reach the
    // first "Sumas anteriores" line and the final totals.
    Hoja(PageSurface& p, const OpcionesDiario& o, const ColumnasDiario& k, bool borrador)
        : p_(p), o_(o), k_(k), borrador_(borrador), debe_(Centimos(o.AcumD)), haber_(Centimos(o.AcumH)),
          fecha_(FechaCorta(o.FTrabajo)) {
        p_.setFontName(o.NFuente);
        Fuente(p_, o.TFuente, false);
    }

    // Each amount is rounded to cents before it is added, so the totals match the printed lines.
    // Call it before Pie(), whose carried sum must include the row just drawn.
    void Suma(double debe, double haber) {
        debe_ += Centimos(debe);
        haber_ += Centimos(haber);
    }
    // True when the next row needs a page heading first. It starts true for the first page, Pie()
    // sets it again and Sumas() clears it.
    bool pendiente = true;

    // Title, company and date, the double rule; the column titles are the
    // caller's; then Sumas().
    void Cabecera() {
        const double fin = k_.RH;
        p_.setCurrentY(500);
        p_.setCurrentX(k_.X0);
        Fuente(p_, o_.TFuente + 6, true);
        p_.Print(QStringLiteral("LIBRO DIARIO"));
        Regla(p_, k_.X0, fin);
        p_.setCurrentY(p_.CurrentY() + 100);
        Fuente(p_, o_.TFuente + 3, false);
        p_.setCurrentX(k_.X0);
        p_.Print(o_.Empresa);
        p_.setCurrentX(k_.X0);
        p_.Print(QStringLiteral("Fecha: ") + fecha_);
        Regla(p_, k_.X0, fin);
        p_.setCurrentY(p_.CurrentY() + 50);
        Regla(p_, k_.X0, fin);
        p_.setCurrentY(p_.CurrentY() + 150);
        Fuente(p_, o_.TFuente, true);
    }
    void Sumas() {
        Fuente(p_, o_.TFuente, false);
        if (debe_ > 0 || haber_ > 0) {
            p_.setCurrentY(p_.CurrentY() + 200);
            En(p_, 4000, QStringLiteral("Sumas anteriores . . ."));
            Importes(debe_, haber_);
            FinLinea(p_);
        }
        p_.setCurrentY(p_.CurrentY() + 200);
        pendiente = false;
    }
    // A full page: the carried sums and the page number, then a new page.
    void Pie() {
        p_.setCurrentY(p_.CurrentY() + 150);
        // The draft leaves A at 0, and rules measured with it would have no length, so fixed
        // offsets stand in.
        ReglasImportes(borrador_ ? k_.W - 4000 : k_.RD - k_.A, borrador_ ? k_.W - 2400 : k_.RH - k_.A,
                       borrador_ ? k_.W - 2600 : k_.RD);
        p_.setCurrentY(p_.CurrentY() + 150);
        En(p_, 4000, QStringLiteral("Suma y sigue . . ."));
        Importes(debe_, haber_);
        FinLinea(p_);
        FinLinea(p_);
        NumeroPagina();
        // The foot must be complete before the page changes. The new heading is not drawn here but
        // left to the next row, as there may be none.
        p_.NewPage();
        pendiente = true;
    }
    void Cierre() {
        // The height of the first rule goes in twice, for the test and for the pen. When the last
        // row of the official journal filled its page, Pie() has already opened another, and the
        // totals stand there without a heading.
        SitioParaCierre(p_, k_.H - 1985);
        p_.setCurrentY(k_.H - 1985);
        if (borrador_)
            ReglasImportes(k_.W - 3800, k_.W - 2300, k_.RD);
        else
            ReglasImportes(k_.RD - k_.A, k_.RH - k_.A, k_.RD);
        p_.setCurrentY(k_.H - 1835);
        Fuente(p_, o_.TFuente, true);
        En(p_, 4000, QStringLiteral("Totales . . . . . . . . . . . ."));
        Importes(debe_, haber_);
        FinLinea(p_);
        Fuente(p_, o_.TFuente, false);
        FinLinea(p_);
        NumeroPagina();
    }
    void Importes(qint64 debe, qint64 haber) {
        Derecha(p_, k_.RD, EstandarC(debe));
        Derecha(p_, k_.RH, EstandarC(haber));
    }
    // The amounts of a line: only those above 0.
    void ImportesLinea(double debe, double haber) {
        if (debe > 0) Derecha(p_, k_.RD, Estandar(debe));
        if (haber > 0) Derecha(p_, k_.RH, Estandar(haber));
        FinLinea(p_);
    }

private:
    void ReglasImportes(double desdeDebe, double desdeHaber, double hastaDebe) {
        const double y = p_.CurrentY();
        p_.Line(desdeDebe, y, hastaDebe, y);
        p_.Line(desdeHaber, y, k_.RH, y);
    }
    void NumeroPagina() {
        // PagIni is the number the first page bears: with 15, pages 1, 2 and 3 are printed as 15,
        // 16 and 17. At 0 or below, the surface's own page number is used.
        const int n = o_.PagIni > 0 ? int(p_.Page() + o_.PagIni - 1) : p_.Page();
        En(p_, 600, TextoPagina(n));
        FinLinea(p_);
    }

    PageSurface& p_;
    const OpcionesDiario& o_;
    const ColumnasDiario& k_;
    bool borrador_;
    qint64 debe_, haber_;
    QString fecha_;
};

// Binds by the same flag that SqlDiario() uses to choose its WHERE, so ?1 and ?2 are entry numbers
// or ISO dates; the two must change together. Both ends are included.
db::Statement ConsultaDiario(db::Connection& c, bool borrador, const SeleccionDiario& s) {
    db::Statement q = c.prepare(SqlDiario(borrador, s.Asto));
    if (s.Asto)
        q.bind(1, s.NAsto1).bind(2, s.NAsto2);
    else
        q.bind(1, FechaIso(s.FOrden1)).bind(2, FechaIso(s.FOrden2));
    return q;
}

}  // namespace

// The callers read the columns by position, so neither column list can be rearranged without
// changing the numbers in ImprimirBorrador() or ImprimirDiario().
QString SqlDiario(bool borrador, bool porAsiento) {
    // Straight from Diario along its entry index: through the views, or by
    // the date index, the engine would first sort the whole selection in
    // memory, and a year's journal would cost its size in memory.
    QString sql = borrador ? QStringLiteral("SELECT d.NAs, d.Fecha, d.Documento, d.NCuenta, c.Cuenta, d.Concepto, "
                                            "d.Debe, d.Haber, d.Sector, v.Base, v.Cuota, i.Cuenta, v.NFactura")
                           : QStringLiteral("SELECT d.NAs, d.Fecha, d.Documento, c.Cuenta, d.Concepto, d.Debe, d.Haber");
    sql += QStringLiteral(" FROM Diario AS d LEFT JOIN Cuentas AS c ON c.NCuenta = d.NCuenta");
    // The test on IdIVA stands in the join and not in the WHERE, so lines without a VAT record
    // stay in the draft with a null Base, which ImprimirBorrador() checks.
    if (borrador)
        sql += QStringLiteral(" LEFT JOIN DatosIVA AS v ON d.IdIVA <> 0 AND v.IdIVA = d.IdIVA"
                              " LEFT JOIN Cuentas AS i ON i.NCuenta = v.NCuenta");
    // The unary plus is what keeps SQLite from choosing an index on Fecha for the range.
    sql += porAsiento ? QStringLiteral(" WHERE d.NAs BETWEEN ?1 AND ?2") : QStringLiteral(" WHERE +d.Fecha BETWEEN ?1 AND ?2");
    return sql + QStringLiteral(" ORDER BY d.NAs, d.NAp");
}

bool ImprimirDiario(db::Connection& c, const SeleccionDiario& s, const OpcionesDiario& o, PageSurface& p) {
    db::Statement q = ConsultaDiario(c, false, s);
    // Hoja's constructor already sets fonts on the surface, so the first step comes before it. The
    // row it fetched is still to be printed, hence the do loop.
    if (!q.step()) return false;
    const ColumnasDiario k = Oficial(p, o);
    Hoja d(p, o, k, false);
    // The widths stop 200 short of the next column to keep a gap. With VerDoc and the base margin,
    // the account gets 6090 - 3700 - 200 = 2190.
    const double anchoCuenta = k.XC - k.XA - 200, anchoConcepto = k.RD - k.A - 200 - k.XC;
    const QString numero = QStringLiteral("#,##0");
    do {
        if (d.pendiente) {
            d.Cabecera();
            Derecha(p, k.XN, QStringLiteral("Nº As."));
            En(p, k.XF, QStringLiteral("FECHA"));
            if (o.VerDoc) En(p, k.XD, QStringLiteral("DOCUM."));
            En(p, k.XA, QStringLiteral("CUENTA"));
            En(p, k.XC, QStringLiteral("CONCEPTO"));
            Derecha(p, k.RD, QStringLiteral("DEBE"));
            Derecha(p, k.RH, QStringLiteral("HABER"));
            FinLinea(p);
            p.setFontBold(false);
            const double y = p.CurrentY();
            p.Line(k.XN - p.TextWidth(QStringLiteral("Nº As.")), y, k.XN, y);
            p.Line(k.XF, y, (o.VerDoc ? k.XD : k.XA) - 200, y);
            if (o.VerDoc) p.Line(k.XD, y, k.XA - 200, y);
            p.Line(k.XA, y, k.XC - 200, y);
            p.Line(k.XC, y, k.RD - k.A - 200, y);
            p.Line(k.RD - k.A, y, k.RD, y);
            p.Line(k.RH - k.A, y, k.RH, y);
            d.Sumas();
        }
        Derecha(p, k.XN, fmt::formatNumber(double(q.integer(0)), numero));
        En(p, k.XF, FechaCorta(q.text(1).left(10)));
        if (o.VerDoc) En(p, k.XD, q.text(2).trimmed());
        En(p, k.XA, Ajustado(p, q.text(3).trimmed(), anchoCuenta));
        En(p, k.XC, Ajustado(p, q.text(4).trimmed(), anchoConcepto));
        const double debe = q.real(5), haber = q.real(6);
        d.ImportesLinea(debe, haber);
        d.Suma(debe, haber);
        if (p.CurrentY() >= k.limite) d.Pie();
        p.setCurrentY(p.CurrentY() + 10);
    } while (q.step());
    d.Cierre();
    return true;
}

bool ImprimirBorrador(db::Connection& c, const SeleccionDiario& s, const OpcionesDiario& o, PageSurface& p) {
    db::Statement q = ConsultaDiario(c, true, s);
    if (!q.step()) return false;
    const ColumnasDiario k = Borrador(p, o);
    Hoja d(p, o, k, true);
    const double anchoCuenta = k.XC - k.XS - 200, anchoConcepto = k.RD - k.XC - 1500;
    const QString numero = QStringLiteral("#,##0");
    const QString separador = QStringLiteral("--  --  --  --  x  --  --  --  --");
    // actual is the entry being printed, 0 when none is open. debeAs and haberAs are its sums in
    // cents, kept apart from the running sums in Hoja and carried across a page break inside the
    // entry.
    qint64 actual = 0, debeAs = 0, haberAs = 0;

    // Puts the draft's column titles between Cabecera(), which leaves the font bold for them, and
    // Sumas(), which clears pendiente; the order of the three is fixed.
    auto cabecera = [&] {
        d.Cabecera();
        if (o.VerDoc) En(p, k.X0, QStringLiteral("DOCUM."));
        En(p, k.XF, QStringLiteral("FECHA"));
        En(p, k.XS, QStringLiteral("SUBCUENTA"));
        En(p, k.XC, QStringLiteral("CONCEPTO"));
        Derecha(p, k.RD, QStringLiteral("DEBE"));
        Derecha(p, k.RH, QStringLiteral("HABER"));
        FinLinea(p);
        p.setFontBold(false);
        const double y = p.CurrentY();
        if (o.VerDoc) p.Line(k.X0, y, k.XF - 200, y);
        p.Line(k.XF, y, k.XS - 200, y);
        p.Line(k.XS, y, k.XC - 200, y);
        p.Line(k.XC, y, k.W - 4000, y);
        p.Line(k.W - 3800, y, k.RD, y);
        p.Line(k.W - 2300, y, k.RH, y);
        d.Sumas();
    };
    auto totalAsiento = [&] {
        p.setFontBold(true);
        En(p, k.XC, QStringLiteral("Total Asiento .  .  .  .  ."));
        Derecha(p, k.RD, EstandarC(debeAs));
        Derecha(p, k.RH, EstandarC(haberAs));
        FinLinea(p);
        p.setFontBold(false);
        En(p, k.XC - p.TextWidth(separador) / 4, separador);
        FinLinea(p);
    };

    do {
        const qint64 nas = q.integer(0);
        // Comes before the change of entry is looked at, because the total of the previous entry
        // may have to go on the new page.
        if (d.pendiente) cabecera();
        // An entry that runs on to a new page keeps its number, so no heading is repeated and its
        // sums go on.
        if (nas != actual) {
            if (actual != 0) {
                totalAsiento();
                if (p.CurrentY() >= k.limite) {
                    d.Pie();
                    // The total filled the page. The entry is closed, so actual goes back to 0: on
                    // the repeated pass the page heading is drawn first and no second total is
                    // printed.
                    actual = 0;
                    continue;  // the same row again, on the new page
                }
            }
            actual = nas;
            debeAs = haberAs = 0;
            p.setFontBold(true);
            p.setCurrentX(k.X0);
            p.Print(QStringLiteral("Asiento nº ") + fmt::formatNumber(double(nas), numero) +
                    QStringLiteral("   Sector: ") + q.text(8));
            p.setFontBold(false);
        }
        if (o.VerDoc) En(p, k.X0, q.text(2).trimmed());
        En(p, k.XF, FechaCorta(q.text(1).left(10)));
        En(p, k.XS, Ajustado(p, q.text(4).trimmed(), anchoCuenta));
        En(p, k.XC, Ajustado(p, q.text(5).trimmed(), anchoConcepto));
        const double debe = q.real(6), haber = q.real(7);
        d.ImportesLinea(debe, haber);
        d.Suma(debe, haber);
        debeAs += Centimos(debe);
        haberAs += Centimos(haber);
        const QString cuenta = q.text(3);
        // Characters two to four of the account decide: "4472001" gives 472 and gets the VAT line
        // in brackets. A null Base means the join found no VAT record, and the line is left out.
        if ((cuenta.mid(1, 3) == u"472" || cuenta.mid(1, 3) == u"477") && !q.isNull(9)) {
            p.setFontSize(o.TFuente - 1);
            En(p, k.XF, QStringLiteral("[Base Iva: ") + Estandar(q.real(9)) + QStringLiteral(";  Cuota: ") +
                            Estandar(q.real(10)) + QStringLiteral(";  Cli/Pro.: ") + q.text(11).trimmed() +
                            QStringLiteral(";  Fra.: ") + q.text(12).trimmed() + QStringLiteral("]"));
            FinLinea(p);
            p.setFontSize(o.TFuente);
        }
        if (p.CurrentY() >= k.limite) d.Pie();
        p.setCurrentY(p.CurrentY() + 10);
        // The step stands here and not in the loop's condition, so that the continue above keeps
        // the current row.
        if (!q.step()) break;
    } while (true);
    // The last entry's total: after its last line closed a page, under that
    // new page's heading.
    if (d.pendiente) cabecera();
    totalAsiento();
    d.Cierre();
    return true;
}

// ------------------------------------------------------------- grids

FilasRejilla FilasDeLista(const QStringList& filas, const std::vector<int>& negritas) {
    FilasRejilla f;
    f.filas = filas.size();
    // Both lambdas hold their own copies, so the result may outlive the arguments; a column beyond
    // the last cell gives an empty text. Indexes in negritas outside the list are dropped, while
    // callers must keep fila below f.filas.
    f.texto = [filas](qsizetype fila, int col) { return filas[fila].section(QLatin1Char('\t'), col, col); };
    std::vector<bool> n(size_t(filas.size()), false);
    for (int i : negritas)
        if (i >= 0 && i < filas.size()) n[size_t(i)] = true;
    f.negrita = [n](qsizetype fila) { return n[size_t(fila)]; };
    return f;
}

void ImprimirMovimientos(const FilasRejilla& f, const DatosMovimientos& d, const OpcionesImpreso& o, PageSurface& p) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double L = Izquierda(o.MargenIz), E = Exceso(o.MargenIz);
    // The left edges move by falling parts of the excess and the right ones hardly at all. For a
    // margin of 1500, E is 900: N is 2200, F is 2400, C is 3500, D is W - 4050 and B is W - 2525.
    const double N = 1400 + E * 8 / 9, F = N + 200, C = 2800 + E * 7 / 9, D = W - 4200 + E / 6, B = W - 2600 + E / 12,
                 S = W - 1000;
    // B - D is the width of one amount column, so the debit column begins at D - (B - D) = 2 * D -
    // B, and the concept runs from C up to there: W - 8600 at the base margin.
    const double anchoConcepto = std::round(2 * D - B - C);
    const double limite = H - 2200;
    const QString fecha = FechaCorta(o.FTrabajo);
    qint64 debe = 0, haber = 0;
    bool cabecera = true;
    p.setFontName(o.NFuente);
    Fuente(p, o.TFuente, false);

    auto segmentos = [&] {
        const double y = p.CurrentY();
        p.Line(2 * D - B + 200, y, D, y);
        p.Line(D + 200, y, B, y);
        p.Line(S - (B - D) + 200, y, S, y);
    };
    auto imprimeCabecera = [&] {
        p.setCurrentY(500);
        p.setCurrentX(L);
        Fuente(p, o.TFuente + 6, true);
        p.Print(QStringLiteral("MAYOR"));
        Regla(p, L, S);
        p.setCurrentY(p.CurrentY() + 100);
        Fuente(p, o.TFuente + 3, false);
        for (const QString& t : {o.Empresa, QStringLiteral("SubCuenta: ") + d.Subcuenta,
                                 QStringLiteral("Desde ") + d.Desde + QStringLiteral(" hasta ") + d.Hasta,
                                 QStringLiteral("Fecha: ") + fecha}) {
            p.setCurrentX(L);
            p.Print(t);
        }
        Regla(p, L, S);
        p.setCurrentY(p.CurrentY() + 50);
        Regla(p, L, S);
        p.setCurrentY(p.CurrentY() + 250);
        Fuente(p, o.TFuente, true);
        Derecha(p, N, QStringLiteral("Nº As."));
        En(p, F, QStringLiteral("FECHA"));
        En(p, C, QStringLiteral("CONCEPTO"));
        Derecha(p, D, QStringLiteral("DEBE"));
        Derecha(p, B, QStringLiteral("HABER"));
        Derecha(p, S, QStringLiteral("SALDO"));
        FinLinea(p);
        p.setFontBold(false);
        const double y = p.CurrentY();
        p.Line(L, y, N, y);
        p.Line(F, y, C - 200, y);
        p.Line(C, y, 2 * D - B, y);
        segmentos();
        if (debe > 0 || haber > 0) {
            p.setCurrentY(p.CurrentY() + 200);
            En(p, C, QStringLiteral("Sumas anteriores . . ."));
            Derecha(p, D, EstandarC(debe));
            Derecha(p, B, EstandarC(haber));
            FinLinea(p);
            Derecha(p, S, EstandarC(debe - haber));
            FinLinea(p);
        }
        p.setCurrentY(p.CurrentY() + 200);
    };
    auto numeroPagina = [&] {
        En(p, 600, TextoPagina(p.Page()));
        FinLinea(p);
    };

    for (qsizetype r = 0; r < f.filas; ++r) {
        if (f.alImprimir) f.alImprimir(r);
        if (cabecera) {
            imprimeCabecera();
            cabecera = false;
        }
        Derecha(p, N, f.texto(r, 0));
        En(p, F, f.texto(r, 1));
        En(p, C, Ajustado(p, f.texto(r, 2), anchoConcepto));
        // The amounts are printed as the grid shows them and read back with Importe() for the
        // sums, where an empty cell counts as 0.
        const QString td = f.texto(r, 3), th = f.texto(r, 4);
        Derecha(p, D, td);
        debe += Centimos(Importe(td));
        Derecha(p, B, th);
        haber += Centimos(Importe(th));
        Derecha(p, S, f.texto(r, 5));
        FinLinea(p);
        if (p.CurrentY() >= limite) {
            p.setCurrentY(p.CurrentY() + 150);
            segmentos();
            p.setCurrentY(p.CurrentY() + 150);
            En(p, C, QStringLiteral("Suma y sigue . . ."));
            Derecha(p, D, EstandarC(debe));
            Derecha(p, B, EstandarC(haber));
            Derecha(p, S, EstandarC(debe - haber));
            FinLinea(p);
            FinLinea(p);
            numeroPagina();
            p.NewPage();
            cabecera = true;
        }
        p.setCurrentY(p.CurrentY() + 20);
    }

    SitioParaCierre(p, H - 2085);
    p.setCurrentY(H - 2085);
    segmentos();
    p.setCurrentY(H - 1985);
    p.setFontBold(true);
    // The totals are the window's own labels and not the sums kept here, which serve the carries
    // from page to page.
    En(p, C, QStringLiteral("Periodo . . . . . . . . . . . . . ."));
    Derecha(p, D, d.Label13);
    Derecha(p, B, d.Label14);
    Derecha(p, S, d.Label12);
    FinLinea(p);
    if (d.Acumulado) {
        En(p, C, QStringLiteral("Acumulado . . . . . . . . . . ."));
        Derecha(p, D, d.Label8);
        Derecha(p, B, d.Label9);
        Derecha(p, S, d.Label10);
        FinLinea(p);
    }
    p.setFontBold(false);
    FinLinea(p);
    numeroPagina();
}

void ImprimirSumasYSaldos(const FilasRejilla& f, const QString& desde, const QString& hasta, const OpcionesImpreso& o,
                          PageSurface& p) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double L = Izquierda(o.MargenIz), E = Exceso(o.MargenIz);
    // The name column takes five sixths of the excess, debit a third and credit a sixth. At a
    // margin of 1200, E is 600: xN is 2000, xD is W - 4200, xH is W - 2600, and the amount width c
    // is 1600 instead of 1700.
    const double xN = 1500 + E * 5 / 6, xD = W - 4400 + E / 3, xH = W - 2700 + E / 6, xS = W - 1000, c = xH - xD;
    const double anchoNombre = std::round(xD - c - xN);
    const double limite = H - 2150;
    const QString fecha = FechaCorta(o.FTrabajo);
    qint64 debe = 0, haber = 0;
    bool cabecera = true;
    p.setFontName(o.NFuente);
    Fuente(p, o.TFuente, false);

    auto reglasCortas = [&] {
        const double y = p.CurrentY();
        p.Line(xD - c + 200, y, xD, y);
        p.Line(xD + 200, y, xH, y);
        p.Line(xS - c + 200, y, xS, y);
    };
    auto tresImportes = [&](qint64 d, qint64 h) {
        Derecha(p, xD, EstandarC(d));
        Derecha(p, xH, EstandarC(h));
        Derecha(p, xS, EstandarC(d - h));
    };
    auto numeroPagina = [&] {
        FinLinea(p);
        En(p, 600, TextoPagina(p.Page()));
        FinLinea(p);
    };

    for (qsizetype r = 0; r < f.filas; ++r) {
        if (f.alImprimir) f.alImprimir(r);
        if (cabecera) {
            CabeceraPeriodo(p, QStringLiteral("BALANCE DE SUMAS Y SALDOS"), 3, L, xS, o, desde, hasta, fecha);
            Fuente(p, o.TFuente, true);
            En(p, L, QStringLiteral("CODIGO"));
            En(p, xN, QStringLiteral("CUENTA"));
            Derecha(p, xD, QStringLiteral("DEBE"));
            Derecha(p, xH, QStringLiteral("HABER"));
            Derecha(p, xS, QStringLiteral("SALDO"));
            FinLinea(p);
            p.setFontBold(false);
            const double y = p.CurrentY();
            p.Line(L, y, xN - 200, y);
            p.Line(xN, y, xD - c, y);
            reglasCortas();
            if (debe > 0 || haber > 0) {
                p.setCurrentY(p.CurrentY() + 200);
                En(p, xN, QStringLiteral("Sumas anteriores . . ."));
                Derecha(p, xD, EstandarC(debe));
                Derecha(p, xH, EstandarC(haber));
                FinLinea(p);
                Derecha(p, xS, EstandarC(debe - haber));
                FinLinea(p);
            }
            p.setCurrentY(p.CurrentY() + 200);
            cabecera = false;
        }
        const bool cuenta = f.negrita && f.negrita(r);
        p.setFontBold(cuenta);
        if (cuenta) En(p, L, f.texto(r, 0));
        En(p, xN, Ajustado(p, f.texto(r, 1), anchoNombre));
        const QString td = f.texto(r, 2), th = f.texto(r, 3);
        Derecha(p, xD, td);
        Derecha(p, xH, th);
        Derecha(p, xS, f.texto(r, 4));
        FinLinea(p);
        // A bold account row already holds the sum of the subaccounts under it, as LlenarSyS()
        // builds it; adding it too would double the totals.
        if (!cuenta) {
            debe += Centimos(Importe(td));
            haber += Centimos(Importe(th));
        }
        if (p.CurrentY() >= limite) {
            p.setCurrentY(p.CurrentY() + 150);
            reglasCortas();
            p.setCurrentY(p.CurrentY() + 150);
            En(p, 4000, QStringLiteral("Suma y sigue . . ."));
            tresImportes(debe, haber);
            FinLinea(p);
            numeroPagina();
            p.NewPage();
            cabecera = true;
        }
        p.setCurrentY(p.CurrentY() + 20);
    }

    SitioParaCierre(p, H - 2035);
    p.setCurrentY(H - 2035);
    reglasCortas();
    p.setCurrentY(H - 1835);
    p.setFontBold(true);
    En(p, xN, QStringLiteral("Totales . . . . . . . . . . . ."));
    tresImportes(debe, haber);
    FinLinea(p);
    p.setFontBold(false);
    numeroPagina();
}

void ImprimirMayor(const FilasRejilla& f, const QString& desde, const QString& hasta, const OpcionesMayor& o,
                   PageSurface& p) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double L = Izquierda(o.MargenIz);
    // The shifts in single precision, as the columns have always moved.
    const float P = float(Exceso(o.MargenIz));
    // Single precision rounds the shifts before they widen to double, so these edges can differ in
    // the last digits from the same formulas in ImprimirMovimientos().
    const double A = double(1400.0f + P * 8.0f / 9.0f), F = A + 200, C = double(2800.0f + P * 7.0f / 9.0f),
                 D = double(float(W) - 4200.0f + P / 6.0f), Hb = double(float(W) - 2600.0f + P / 12.0f),
                 S = W - 1000;
    const double anchoConcepto = std::round(D - (Hb - D) - C);
    // No totals close this book, so the limit can lie lower than in the others, as long as it
    // stays above the page number at H - 1200.
    const double limite = H - 1600;
    const QString fecha = FechaCorta(o.FTrabajo);
    // primera is true until the current page has had an account heading. The first such heading on
    // a page asks for no new page, which stops the row repeated after nuevaPagina() from breaking
    // again without end.
    bool cabecera = true, primera = true;
    QString ultimaCuenta;
    p.setFontName(o.NFuente);
    Fuente(p, o.TFuente, false);

    auto pie = [&] {
        p.setCurrentY(H - 1200);
        En(p, 600, TextoPagina(p.Page()));
        FinLinea(p);
    };
    auto nuevaPagina = [&] {
        pie();
        p.NewPage();
        cabecera = primera = true;
    };

    for (qsizetype r = 0; r < f.filas; ++r) {
        if (f.alImprimir) f.alImprimir(r);
        if (cabecera) {
            CabeceraPeriodo(p, QStringLiteral("MAYOR"), 1, L, S, o, desde, hasta, fecha);
            Fuente(p, o.TFuente, true);
            Derecha(p, A, QStringLiteral("Nº As."));
            En(p, F, QStringLiteral("FECHA"));
            En(p, C, QStringLiteral("CONCEPTO"));
            Derecha(p, D, QStringLiteral("DEBE"));
            Derecha(p, Hb, QStringLiteral("HABER"));
            Derecha(p, S, QStringLiteral("SALDO"));
            FinLinea(p);
            const double y = p.CurrentY();
            p.Line(L, y, A, y);
            p.Line(F, y, C - 200, y);
            p.Line(C, y, D - (Hb - D), y);
            p.Line(D - (Hb - D) + 200, y, D, y);
            p.Line(D + 200, y, Hb, y);
            p.Line(S - (Hb - D) + 200, y, S, y);
            p.setCurrentY(p.CurrentY() + 200);
            cabecera = false;
        }
        if (f.negrita && f.negrita(r)) {
            const QString cuenta = f.texto(r, 0);
            if (primera) {
                primera = false;
            } else if (o.SaltoSC || (o.SaltoC && cuenta != ultimaCuenta)) {
                // SaltoSC breaks whatever the account; SaltoC only when the account text differs
                // from the last one printed, so two subaccounts under the same account stay
                // together.
                nuevaPagina();
                // r is at least 1 here, since row 0 finds primera true, and the loop's ++r brings
                // it back. alImprimir runs a second time for this row.
                --r;  // the same heading again, on the new page
                continue;
            }
            p.setFontBold(true);
            p.setCurrentX(L);
            p.Print(cuenta);
            ultimaCuenta = cuenta;
            // The row after an account heading is its subaccount heading, also bold in
            // LlenarMayorGeneral(). Taking it here keeps both on one page and keeps it from being
            // read as a new account. The test covers a list that ends on the heading.
            if (r + 1 < f.filas) {
                ++r;
                if (f.alImprimir) f.alImprimir(r);
                p.setCurrentX(L);
                p.Print(f.texto(r, 0));
            }
        } else {
            // Six empty cells are a spacer row, as LlenarMayorGeneral() puts after each
            // subaccount: it moves the pen down one line.
            bool vacia = true;
            for (int col = 0; col < 6 && vacia; ++col) vacia = f.texto(r, col).isEmpty();
            if (vacia) {
                FinLinea(p);
            } else {
                p.setFontBold(false);
                Derecha(p, A, f.texto(r, 0));
                En(p, F, f.texto(r, 1));
                En(p, C, Ajustado(p, f.texto(r, 2), anchoConcepto));
                Derecha(p, D, f.texto(r, 3));
                Derecha(p, Hb, f.texto(r, 4));
                Derecha(p, S, f.texto(r, 5));
                FinLinea(p);
            }
        }
        if (p.CurrentY() >= limite) nuevaPagina();
        p.setCurrentY(p.CurrentY() + 20);
    }
    p.setFontBold(false);
    pie();
}

}  // namespace books
