/*
 * Builds the parking list, writes the parked mark and prints the list. ListaAparcar reads the
 * subaccounts in whatever order the database gives them and passes them to OrdenarAparcar, which
 * sorts them and puts a title row before each area. Parking and unparking are single updates by
 * subaccount number. Printing uses rows already prepared by the caller and no database; its
 * helpers share the surface's current position and font, so the order of their calls decides the
 * layout.
 */
#include "accounts/aparcar.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "shell/Module1.h"

#include <algorithm>

namespace accounts {

QString TituloArea(QChar d) {
    static const char* titulos[7] = {"CAPITAL", "CUENTAS Y EFECTIVO", "SE DEBE", "INGRESOS",
                                     "NOS DEBEN", "BIENES", "GASTOS"};
    // The digit is the index: '2' gives 2, "SE DEBE". The null character of an empty number gives
    // -48 and so an empty title, as does a digit above 6.
    const int i = d.unicode() - u'0';
    return i >= 0 && i < 7 ? QString::fromLatin1(titulos[i]) : QString();
}

std::vector<FilaAparcar> OrdenarAparcar(std::vector<FilaAparcar> filas) {
    // Only the first digit of the number is compared, then the name: 241000001 "Alfa" comes before
    // 240000003 "Zeta". Rows equal in both keep the order they came in.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaAparcar& a, const FilaAparcar& b) {
        const QChar x = a.NCuenta.isEmpty() ? QChar() : a.NCuenta.at(0);
        const QChar y = b.NCuenta.isEmpty() ? QChar() : b.NCuenta.at(0);
        if (x != y) return x < y;
        return db::compareSpanish(a.Cuenta, b.Cuenta) < 0;
    });
    std::vector<FilaAparcar> out;
    out.reserve(filas.size() + 7);
    QChar area;
    for (FilaAparcar& f : filas) {
        const QChar d = f.NCuenta.isEmpty() ? QChar() : f.NCuenta.at(0);
        // The empty test matters when the first row has no number: its null digit equals the
        // initial area, and no title would be placed.
        if (out.empty() || d != area) {
            area = d;
            out.push_back({TituloArea(d), false, 0, {}});
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<FilaAparcar> ListaAparcar(db::Connection& c) {
    std::vector<FilaAparcar> filas;
    db::Statement s = c.prepare(QStringLiteral("SELECT Cuenta, Aparcada, Desde, NCuenta FROM Cuentas"));
    while (s.step()) {
        const bool aparcada = s.integer(1) != 0;
        // The stored year is dropped for a subaccount that is not parked, so Desde is 0 there
        // whatever the table holds.
        filas.push_back({s.text(0), aparcada, aparcada ? int(s.integer(2)) : 0, s.text(3)});
    }
    return OrdenarAparcar(std::move(filas));
}

bool Aparcar(db::Connection& c, const QString& NCuenta, int anio) {
    if (NCuenta.isEmpty()) return false;
    return c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = ? WHERE NCuenta = ?"), {anio, NCuenta}) > 0;
}

bool Desaparcar(db::Connection& c, const QString& NCuenta) {
    if (NCuenta.isEmpty()) return false;
    return c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 0, Desde = 0 WHERE NCuenta = ?"), {NCuenta}) > 0;
}

namespace {

constexpr double kIzquierda = 1400;

// Moves only the horizontal position, so calls with finLinea false fill the columns of one line
// and the last call, with true, ends it.
void en(printer::PageSurface& p, double x, const QString& texto, bool finLinea) {
    p.setCurrentX(x);
    p.Print(texto, finLinea);
}

// Runs at the start and after each page break. It leaves the normal size, bold and underline off
// and the position below the column rules, which is the state the row loop starts from.
void cabecera(printer::PageSurface& p, const QString& empresa, const FuenteListado& f) {
    p.setCurrentX(kIzquierda);
    p.setCurrentY(500);
    p.setFontName(f.nombre);
    p.setFontSize(f.tamano + 6);
    p.setFontBold(true);
    p.setFontUnderline(false);
    en(p, kIzquierda, QStringLiteral("LISTADO DE CUENTAS"), true);
    const double fin = p.ScaleWidth() - 1000;
    p.Line(kIzquierda, p.CurrentY(), fin, p.CurrentY());
    p.setCurrentY(p.CurrentY() + 100);
    p.setFontSize(f.tamano + 2);
    p.setFontBold(false);
    en(p, kIzquierda, empresa, true);
    p.Line(kIzquierda, p.CurrentY(), fin, p.CurrentY());
    p.setCurrentY(p.CurrentY() + 200);

    p.setFontSize(f.tamano);
    p.setFontBold(true);
    en(p, 2330, QStringLiteral("CUENTA"), false);
    en(p, 6600, QStringLiteral("APARCADA"), false);
    en(p, 8200, QStringLiteral("DESDE"), true);
    p.setFontBold(false);
    const double y = p.CurrentY();
    p.Line(2330, y, p.ScaleWidth() - 5800, y);
    p.Line(6400, y, 7800, y);
    p.Line(7950, y, 9000, y);
    p.setCurrentY(y + 200);
}

void numeroPagina(printer::PageSurface& p) {
    en(p, kIzquierda, trazos::TextoPagina(p.Page()), true);
}

}  // namespace

void ImprimirAparcadas(printer::PageSurface& p, const QString& empresa, const std::vector<FilaImpresa>& filas,
                       const FuenteListado& f) {
    cabecera(p, empresa, f);
    const double limite = p.ScaleHeight() - 2150;
    for (const FilaImpresa& r : filas) {
        p.setCurrentY(p.CurrentY() + 50);
        if (r.Titulo) p.setCurrentY(p.CurrentY() + 100);
        p.setFontBold(r.Titulo);
        p.setFontUnderline(r.Titulo);
        // Measured after the bold is set, so titles are judged at their printed width. A name
        // starting at 2330 and held to 3779 ends by 6109, short of the parked column.
        const QString nombre = p.TextWidth(r.Cuenta.trimmed()) > 3779 ? Module1::AjustaTexto(r.Cuenta, 3779, p) : r.Cuenta;
        en(p, 2330, nombre, false);
        en(p, 7000, r.Marcada ? QStringLiteral("SI") : QString(), false);
        en(p, 8250, r.Desde, true);
        p.setFontBold(false);
        p.setFontUnderline(false);
        // Tested after the row is printed, so the row that reaches the limit stays on this page
        // and the number goes below it.
        if (p.CurrentY() >= limite) {
            p.setCurrentY(p.CurrentY() + 300);
            numeroPagina(p);
            p.NewPage();
            cabecera(p, empresa, f);
        }
    }
    // The last page has not reached the limit, so its number is placed from the bottom edge
    // instead. A list of one page gets no number.
    if (p.CurrentY() < limite) {
        p.setCurrentY(p.ScaleHeight() - 1835);
        if (p.Page() > 1) {
            p.Print(QString(), true);
            numeroPagina(p);
        }
    }
    p.EndDoc();
}

}  // namespace accounts
