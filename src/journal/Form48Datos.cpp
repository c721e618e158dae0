/*
 * Reads, stores, deletes and prints the VAT rates for the window that edits them. Reading goes
 * through ConTiposIVA, which also gives the subaccount's name, while writing goes to TiposIVA by
 * number. Failures are thrown and left for the caller to show.
 */
#include "journal/Form48Datos.h"

#include "journal/Limites.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "shell/Module1.h"

namespace journal {

std::vector<TipoIVA> LeerTiposIVA(db::Connection& c) {
    std::vector<TipoIVA> out;
    // The column order matches the fields of TipoIVA, which is filled by position; changing one
    // means changing the other.
    db::Statement s = c.prepare(
        QStringLiteral("SELECT NCuenta, Cuenta, Porcentaje, Clase FROM ConTiposIVA ORDER BY Cuenta, NCuenta"));
    while (s.step()) out.push_back({s.text(0), s.text(1).trimmed(), s.real(2), s.text(3)});
    return out;
}

// Gives name and number, in that order, of the subaccounts whose first four characters are one of
// the two prefixes. Ordering by number after name keeps repeated names in a fixed order.
std::vector<std::pair<QString, QString>> SubcuentasIVA(db::Connection& c) {
    std::vector<std::pair<QString, QString>> out;
    db::Statement s = c.prepare(QStringLiteral("SELECT Cuenta, NCuenta FROM Cuentas WHERE substr(NCuenta, 1, 4) IN "
                                               "('4472', '2477') ORDER BY Cuenta, NCuenta"));
    while (s.step()) out.emplace_back(s.text(0).trimmed(), s.text(1));
    return out;
}

// Refuses text that is not a number and then a number outside the accepted range, with a different
// message for each.
double LeerPorcentaje(const QString& texto) {
    bool ok = false;
    const double v = fmt::parseNumber(texto.trimmed(), &ok);
    if (!ok) throw db::Error(QStringLiteral("El tipo '%1' no es un número.").arg(texto));
    if (!PorcentajeValido(v)) throw db::Error(PorcentajeNoValido(texto));
    return v;
}

// Updates first and inserts only if no row had that number; returns true for a new row and false
// for a changed one.
bool GuardarTipoIVA(db::Connection& c, const QString& NCuenta, double porcentaje, const QString& clase) {
    if (c.execute(QStringLiteral("UPDATE TiposIVA SET Porcentaje = ?, Clase = ? WHERE NCuenta = ?"),
                  {porcentaje, clase, NCuenta}) > 0)
        return false;
    c.execute(QStringLiteral("INSERT INTO TiposIVA (NCuenta, Porcentaje, Clase) VALUES (?, ?, ?)"),
              {NCuenta, porcentaje, clase});
    return true;
}

bool EliminarTipoIVA(db::Connection& c, const QString& NCuenta) {
    return c.execute(QStringLiteral("DELETE FROM TiposIVA WHERE NCuenta = ?"), {NCuenta}) > 0;
}

void ImprimirTiposIVA(printer::PageSurface& p, const std::vector<TipoIVA>& filas, const QString& empresa,
                      const QString& fuente, double tamano) {
    p.setFontName(fuente);
    p.setFontSize(tamano + 6);
    p.setFontBold(true);
    p.setCurrentX(1000);
    p.setCurrentY(500);
    p.Print(QStringLiteral("Subcuentas de IVA"));
    p.setFontSize(tamano + 2);
    p.setFontBold(false);
    p.setCurrentX(1000);
    p.Print(empresa);
    p.Line(1000, p.CurrentY(), 8200, p.CurrentY());
    p.setCurrentY(p.CurrentY() + 200);

    p.setFontSize(tamano);
    p.setFontBold(true);
    const double y = p.CurrentY();
    // Prints at a fixed height without ending the line, so the headings share one line; the empty
    // Print afterwards moves down.
    auto en = [&](double x, const QString& t) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.Print(t, false);
    };
    en(1000, QStringLiteral("Tipo"));
    en(2200, QStringLiteral("Concepto"));
    en(7000, QStringLiteral("Clase"));
    p.Print();
    const double r = p.CurrentY();
    p.Line(1000, r, 2050, r);
    p.Line(2200, r, 6850, r);
    p.Line(7000, r, 8200, r);
    p.setFontBold(false);
    p.setCurrentY(r + 200);

    for (const TipoIVA& f : filas) {
        // Fixed once per row so that its three cells line up; the first row starts at r + 200 +
        // 50.
        const double fy = p.CurrentY() + 50;
        auto celda = [&](double x, const QString& t) {
            p.setCurrentX(x);
            p.setCurrentY(fy);
            p.Print(t, false);
        };
        celda(1200, fmt::formatNumber(f.Porcentaje, QStringLiteral("General Number")));
        // 4650 is the width of the column's rule, 6850 - 2200, which keeps a long name clear of
        // the class at 7000.
        celda(2200, Module1::AjustaTexto(f.Cuenta, 4650, p));
        celda(7000, f.Clase);
        p.Print();
    }
    p.EndDoc();
}

}  // namespace journal
