/*
 * Keeps reminders in the Avisos table, works out which days of a month they fall on, and prints
 * them as a list. The database functions take an open connection and store dates as ISO text, so
 * that comparing or sorting the text follows the calendar. The calendar functions touch no
 * database: they work on the list that was read, and share one month-distance test for the
 * repeating reminders. Periodo counts repeats per year, and zero or less means the reminder does
 * not repeat.
 */
#include "treasury/Recordatorios.h"

namespace treasury {

namespace {
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }
// Reminders that don't repeat are stored with NULL, one of the forms EliminarPasados accepts for
// deletion.
QVariant periodo(int p) { return p > 0 ? QVariant(p) : QVariant(); }
// Whole calendar months, days ignored, negative when `hasta` is earlier. The sign does no harm in
// enPeriodo, which only looks for a zero remainder: with Periodo 4, a distance of -3 gives -12 and
// matches, -2 gives -8 and doesn't.
int meses(const QDate& desde, const QDate& hasta) {
    return (hasta.year() - desde.year()) * 12 + hasta.month() - desde.month();
}
// A whole number of periods of 12 / periodo months.
bool enPeriodo(int distancia, int periodo) { return periodo > 0 && (distancia * periodo) % 12 == 0; }
}  // namespace

std::vector<Recordatorio> LeerRecordatorios(db::Connection& bavis) {
    std::vector<Recordatorio> out;
    auto st = bavis.prepare(QStringLiteral("SELECT NAviso, Fecha, Texto, Periodo FROM Avisos ORDER BY Fecha, NAviso"));
    while (st.step())
        out.push_back({st.integer(0), QDate::fromString(st.text(1).left(10), Qt::ISODate), st.text(2),
                       int(st.integer(3))});
    return out;
}

qint64 AnadirRecordatorio(db::Connection& bavis, const QDate& fecha, const QString& texto, int p) {
    bavis.execute(QStringLiteral("INSERT INTO Avisos (Fecha, Texto, Periodo) VALUES (?, ?, ?)"),
                  {iso(fecha), texto, periodo(p)});
    return bavis.lastInsertRowId();
}

// False when no row has that number.
bool ModificarRecordatorio(db::Connection& bavis, qint64 nAviso, const QDate& fecha, const QString& texto, int p) {
    return bavis.execute(QStringLiteral("UPDATE Avisos SET Fecha = ?, Texto = ?, Periodo = ? WHERE NAviso = ?"),
                         {iso(fecha), texto, periodo(p), nAviso}) > 0;
}

// Deletes strictly before `hoy`, so today's reminders stay, and repeating ones stay however old
// their date.
int EliminarPasados(db::Connection& bavis, const QDate& hoy) {
    return bavis.execute(
        QStringLiteral("DELETE FROM Avisos WHERE Fecha < ? AND (Periodo IS NULL OR Periodo <= 0)"), {iso(hoy)});
}

// Six weeks of seven cells starting on Monday, 0 where there is no day. May 2024 begins on a
// Wednesday, so day 1 goes to index 2 and day 31 to index 32; the latest possible index is 36. An
// invalid month has no days and leaves all cells at 0.
std::array<int, 42> CeldasMes(int anio, int mes) {
    std::array<int, 42> c{};
    const QDate uno(anio, mes, 1);
    const int col = uno.dayOfWeek() - 1;
    for (int d = 1; d <= uno.daysInMonth(); ++d) c[size_t(col + d - 1)] = d;
    return c;
}

std::set<int> DiasMarcados(const std::vector<Recordatorio>& avisos, int anio, int mes, const QDate& hoy) {
    std::set<int> out;
    const QDate ref(anio, mes, 1);
    for (const Recordatorio& r : avisos) {
        if (!r.Fecha.isValid() || r.Fecha < hoy) continue;
        // A date within the month shown marks its own day; otherwise a repeating one from an
        // earlier month can. The day must exist in this month, so a reminder of the 31st marks
        // nothing in April. The set keeps one entry for several reminders on the same day.
        if (r.Fecha.year() == anio && r.Fecha.month() == mes) out.insert(r.Fecha.day());
        else if (r.Periodo > 0 && r.Fecha < ref && enPeriodo(meses(ref, r.Fecha), r.Periodo) &&
                 r.Fecha.day() <= ref.daysInMonth())
            out.insert(r.Fecha.day());
    }
    return out;
}

// Matches the exact date, or the same day number at a whole number of periods; the result keeps
// the order of the list.
std::vector<Recordatorio> AvisosDelDia(const std::vector<Recordatorio>& avisos, const QDate& dia) {
    std::vector<Recordatorio> out;
    for (const Recordatorio& r : avisos)
        if (r.Fecha == dia || (r.Periodo > 0 && r.Fecha.isValid() && r.Fecha.day() == dia.day() &&
                               enPeriodo(meses(dia, r.Fecha), r.Periodo)))
            out.push_back(r);
    return out;
}

}  // namespace treasury

#include "platform/printer.h"

namespace treasury {

void ImprimirAvisos(printer::PageSurface& p, const QString& empresa, const std::vector<FilaAviso>& filas,
                    const QString& fuente, int tamano) {
    // Measures with the font in force, so size and bold must be set before the call. It leaves the
    // line open for the next column.
    auto derecha = [&](const QString& t, double fin) {
        p.setCurrentX(fin - p.TextWidth(t));
        p.Print(t, false);
    };
    p.setFontName(fuente);
    p.setCurrentX(1000);
    p.setCurrentY(500);
    p.setFontSize(tamano + 6);
    p.setFontBold(true);
    p.Print(QStringLiteral("Listados de Avisos"));
    double y = p.CurrentY();
    p.Line(1000, y, 7000, y);
    p.setCurrentY(y + 100);
    p.setCurrentX(1000);
    p.setFontSize(tamano + 2);
    p.setFontBold(false);
    p.Print(empresa);
    p.setCurrentY(p.CurrentY() + 200);
    p.setFontSize(tamano);
    p.setFontBold(true);
    y = p.CurrentY();
    derecha(QStringLiteral("Fecha"), 1850);
    p.setCurrentX(2000);
    p.Print(QStringLiteral("Texto"), false);
    derecha(QStringLiteral("Periodo"), 9500);
    p.Print();
    y = p.CurrentY();
    p.Line(1000, y, 1850, y);
    p.Line(2000, y, 7700, y);
    p.Line(7850, y, 9500, y);
    p.setFontBold(false);
    p.setCurrentY(y + 200);
    // The room for the gap and one line is checked before printing, so no row starts where it
    // would not fit. Later pages begin at 500 without repeating the heading.
    for (const FilaAviso& f : filas) {
        // A list longer than the page runs on to the next one.
        if (p.CurrentY() + 50 + p.TextHeight() > p.ScaleHeight()) {
            p.NewPage();
            p.setCurrentY(500);
        }
        p.setCurrentY(p.CurrentY() + 50);
        derecha(f.fecha, 1850);
        p.setCurrentX(2000);
        p.Print(f.texto.trimmed(), false);
        derecha(f.periodo, 9500);
        p.Print();
    }
    p.EndDoc();
}

}  // namespace treasury
