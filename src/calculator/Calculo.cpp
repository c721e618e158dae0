/*
 * Works out annuities, shows numbers, runs the calculator's keys and builds the loan table. A key
 * reads or edits the display text, leaves the number in V() and shows it again. A financial key
 * computes its own value when the registers in R() hold enough of the others, and otherwise stores
 * the number on display. V() and R() live in Module1, outside the Teclado object. The free
 * functions keep no state, and they return NaN or infinity for impossible input unless they return
 * an optional, so the callers test the result.
 */
#include "calculator/Calculo.h"

#include "platform/format.h"
#include "shell/Module1.h"

#include <cmath>

namespace calculadora {

namespace {

// Slot 0 is the number on display at full precision, slot 1 the left operand of the pending
// operation.
auto& V() { return Module1::ValorCalc; }
// Slots: 0 number of periods, 1 rate per period as a fraction, 2 payment, 3 present value, 4
// future value, 6 the amount a percentage was taken of. Cuadro reads its array in the same order.
auto& R() { return Module1::RegistrosCalc; }

bool finito(double v) { return std::isfinite(v); }

// Digits of the largest whole number not above v, the sign left out.
int digitosEnteros(double v) {
    const double f = std::floor(v);
    // More digits than any finite double has, so that every length limit is exceeded.
    if (!finito(f)) return 400;
    return int(QString::number(std::fabs(f), 'f', 0).size());
}

// Tolerates the noise of a computed result, such as 5.0000000001.
bool entero(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

}  // namespace

// This and the next four functions solve one equation for different unknowns: pv(1+r)^n +
// pmt(1+r·t)((1+r)^n − 1)/r + fv = 0. Money paid and received have opposite signs; t is 1 for
// payments at the start of the period and 0 at its end. FV(0.01, 12, -100, 0, 0) gives 1268.25. A
// zero rate needs its own branch because the formula divides by r.
double FV(double r, double n, double pmt, double pv, int t) {
    if (r == 0) return -(pv + pmt * n);
    const double a = std::pow(1 + r, n);
    return -(pv * a + pmt * (1 + r * t) * (a - 1) / r);
}

double PV(double r, double n, double pmt, double fv, int t) {
    if (r == 0) return -(fv + pmt * n);
    const double a = std::pow(1 + r, n);
    return -(fv + pmt * (1 + r * t) * (a - 1) / r) / a;
}

// Pmt(0.01, 12, -1000, 0, 0) gives 88.85. n must not be 0, in either branch.
double Pmt(double r, double n, double pv, double fv, int t) {
    if (r == 0) return -(pv + fv) / n;
    const double a = std::pow(1 + r, n);
    return -r * (pv * a + fv) / ((1 + r * t) * (a - 1));
}

std::optional<double> NPer(double r, double pmt, double pv, double fv, int t) {
    if (r == 0) {
        if (pmt == 0) return std::nullopt;
        return -(pv + fv) / pmt;
    }
    const double q = pmt * (1 + r * t);
    // The equation solved for (1+r)^n, whose logarithm then gives n. It is not positive when the
    // payment never covers the interest: 5 a period against 1000 at 1 % gives -5 / 5 = -1.
    const double arg = (q - fv * r) / (q + pv * r);
    // Written as a negation so that NaN is refused too.
    if (!(arg > 0) || !finito(arg)) return std::nullopt;
    const double n = std::log(arg) / std::log(1 + r);
    if (!finito(n)) return std::nullopt;
    return n;
}

// Newton's method from the guess g: f is the equation's left side, df its derivative by r, and g1
// and dg1 are the payment factor and its derivative. No result comes back if the slope is zero,
// the rate falls to -1 or below, or 200 steps do not settle.
std::optional<double> Rate(double n, double pmt, double pv, double fv, int t, double g) {
    double r = g;
    for (int iter = 0; iter < 200; ++iter) {
        // Both factors divide by r, so a zero rate is moved slightly off zero.
        if (std::fabs(r) < 1e-12) r = 1e-12;
        if (r <= -1) return std::nullopt;
        const double a = std::pow(1 + r, n);
        const double da = n * std::pow(1 + r, n - 1);
        const double g1 = (1 + r * t) * (a - 1) / r;
        const double dg1 = t * (a - 1) / r + (1 + r * t) * (da * r - (a - 1)) / (r * r);
        const double f = pv * a + pmt * g1 + fv;
        const double df = pv * da + pmt * dg1;
        if (!finito(f) || !finito(df) || df == 0) return std::nullopt;
        const double paso = f / df;
        r -= paso;
        if (std::fabs(paso) < 1e-13 * std::max(1.0, std::fabs(r))) return finito(r) && r > -1 ? std::optional(r) : std::nullopt;
    }
    return std::nullopt;
}

double IPmt(double r, double k, double n, double pv, double fv, int t) {
    const double p = Pmt(r, n, pv, fv, t);
    // The interest of period k is the rate on the balance left after k - 1 payments. For 1000 at 1
    // % over 12 periods, the first interest is 10.00 and PPmt gets the remaining 78.85 of the
    // payment.
    if (t == 0) return r * FV(r, k - 1, p, pv, 0);
    // A payment made at the start comes before any interest has run.
    if (k <= 1) return 0;
    // The first payment is already taken off the principal, which leaves k - 2 payments at period
    // ends before this interest.
    return r * FV(r, k - 2, p, pv + p, 0);
}

double PPmt(double r, double k, double n, double pv, double fv, int t) {
    return Pmt(r, n, pv, fv, t) - IPmt(r, k, n, pv, fv, t);
}

// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
double RedondeoPar(double v) { return std::nearbyint(v); }

QString Cientifico(double v, int decimales) {
    int e = 0;
    double m = 0;
    // Zero has no logarithm; it keeps mantissa and exponent at 0.
    if (v != 0) {
        e = int(std::floor(std::log10(std::fabs(v))));
        m = v / std::pow(10.0, e);
        // The mantissa's own rounding may carry it to ten.
        const double escala = std::pow(10.0, decimales);
        // 999600 with two decimals has the mantissa 9.996, which would print as 10.00E+05; it
        // becomes 0.9996 with exponent 6 and prints as 1.00E+06.
        if (std::fabs(std::round(std::fabs(m) * escala) / escala) >= 10) {
            m /= 10;
            ++e;
        }
    }
    const QString patron = decimales > 0 ? QStringLiteral("0.") + QString(decimales, u'0') : QStringLiteral("0");
    const QString exp = QString::number(std::abs(e)).rightJustified(2, u'0');
    return fmt::formatNumber(m, patron) + (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + exp;
}

QString FormCal(double v, int decimales, bool euros) {
    if (!finito(v)) return QStringLiteral("Error");
    const int digitos = digitosEnteros(v);
    // From 1 to 9 the number of decimals is fixed. Other values, such as the 10 set by
    // EurosPesetas, leave the format to the euros flag below.
    if (decimales >= 1 && decimales <= 9) {
        if (digitos >= 12) return Cientifico(v, 2);
        return fmt::formatNumber(v, QStringLiteral("##,##0.") + QString(decimales, u'0')).left(18);
    }
    if (euros) return digitos >= 12 ? Cientifico(v, 2) : fmt::formatNumber(v, QStringLiteral("Standard"));
    // Without euros, whole numbers are written out up to 13 digits. Those with a fraction are
    // shown rounded to units, while V() keeps the fraction.
    if (v == std::floor(v)) return digitos >= 14 ? Cientifico(v, 0) : fmt::formatNumber(v, QStringLiteral("#,##0"));
    if (digitos >= 13) return Cientifico(v, 2);
    return fmt::formatNumber(v, QStringLiteral("#,##0")).left(18);
}

// --------------------------------------------------------------- keypad

namespace {

std::optional<double> leerCasa(const QString& t) {
    bool ok = false;
    const double v = fmt::parseShown(t, &ok);
    if (!ok || !finito(v)) return std::nullopt;
    return v;
}

std::optional<double> leerTecleado(QString t, bool punto) {
    // A typed number has no thousands: the other separator is no part of it.
    if (t.contains(punto ? u',' : u'.')) return std::nullopt;
    if (punto) t.replace(u'.', u',');
    return leerCasa(t);
}

}  // namespace

std::optional<double> Teclado::Leer() const {
    const QString t = display.trimmed();
    // An empty display counts as 0, not as an error.
    if (t.isEmpty()) return 0.0;
    return forma == Forma::Tecleada ? leerTecleado(t, puntoDecimal) : leerCasa(t);
}

void Teclado::Abrir(const QString& texto, double valor) {
    display = texto.trimmed();
    const auto tecleado = leerTecleado(display, puntoDecimal);
    // The text counts as typed only if reading it that way gives valor to the cent. Under the
    // point, "1.500" opened with 1500 would read as 1.5, so it is kept as a house text.
    forma = display.isEmpty() || (tecleado && fmt::sameCents(*tecleado, valor)) ? Forma::Tecleada : Forma::Casa;
    V()[0] = valor;
}

QString Teclado::ParaCampo() const {
    // The field reads by the separator in force, as the display was typed.
    // Under the point a house text with thousands alone ("1.500") would read
    // as a decimal point: it goes without them.
    if (forma == Forma::Casa && puntoDecimal && !display.contains(u',')) return QString(display).remove(u'.');
    return display;
}

void Teclado::editable() {
    if (forma == Forma::Tecleada) return;
    if (leerCasa(display.trimmed())) {
        // The thousands points go first; after the comma has been replaced, this would delete a
        // decimal point as well. "1.234,50" becomes "1234.50" under the point.
        display.remove(u'.');
        display.replace(u',', separador());
    }
    forma = Forma::Tecleada;
}

bool Teclado::ElegirDecimales(int d) {
    // While PrepDec is set the next digit is a number of decimals, not part of the number;
    // returning true makes Digito stop there. The value is shown again from V(), so decimals
    // hidden before can reappear.
    if (!PrepDec) return false;
    Decimales = d;
    PrepDec = false;
    Euros = false;
    Mostrar(V()[0]);
    return true;
}

void Teclado::Digito(int d) {
    if (ElegirDecimales(d)) return;
    if (d == 0 && display == u"0") return;
    if (display.size() > 15 && Aritm == 0) return;
    // Kept so that a digit that makes the text unreadable can be undone before the error is shown.
    const QString antes = display;
    const Forma formaAntes = forma;
    const bool finalAntes = Final;
    // After a result or an operator the next digit starts a new number instead of extending the
    // shown one.
    if (Final) {
        display.clear();
        forma = Forma::Tecleada;
        Final = false;
    } else {
        editable();
    }
    display += QChar(u'0' + d);
    // "0" followed by 5 becomes "5", but "0" followed by the separator keeps its zero.
    if (display.size() > 1 && display[0] == u'0' && display[1] != separador()) display.remove(0, 1);
    if (const auto v = Leer()) {
        V()[0] = *v;
    } else {
        display = antes;
        forma = formaAntes;
        Final = finalAntes;
        error();
    }
}

void Teclado::Punto() {
    if (Final) {
        display = QStringLiteral("0");
        forma = Forma::Tecleada;
        Final = false;
    }
    const QString antes = display;
    const Forma formaAntes = forma;
    editable();
    // A second separator is ignored. The test comes after editable(), which has already turned a
    // house text's comma into the separator in force.
    if (display.contains(separador())) return;
    display += separador();
    if (const auto v = Leer()) {
        V()[0] = *v;
    } else {
        display = antes;
        forma = formaAntes;
        error();
    }
}

void Teclado::Retroceso() {
    if (display.isEmpty() || Aritm != 0) return;
    editable();
    display.chop(1);
    if (display.isEmpty()) display = QStringLiteral("0");
    if (const auto v = Leer()) V()[0] = *v;
    else error();
}

// With no operation pending it succeeds and changes nothing, which Intro relies on. A division by
// zero or a result that is not finite returns false before V() is touched.
bool Teclado::aplicar() {
    double r = 0;
    const double a = V()[1], b = V()[0];
    switch (Aritm) {
    case 1: r = a + b; break;
    case 2: r = a - b; break;
    case 3: r = a * b; break;
    case 4:
        if (b == 0) return false;
        r = a / b;
        break;
    default: return true;
    }
    if (!finito(r)) return false;
    // The result goes to both slots so that a chain of operators can go on from it.
    V()[1] = r;
    V()[0] = r;
    Mostrar(r);
    return true;
}

void Teclado::Operador(int k) {
    // Finishes a percentage: Porcentaje left the base in R()[6] and the multiplication pending.
    // 200 × 10 % and then + gives 220, and - gives 180.
    if ((k == 1 || k == 2) && Oper == 4 && Aritm == 3) {
        V()[1] = k == 1 ? R()[6] + V()[0] : R()[6] - V()[0];
        V()[0] = V()[1];
        Mostrar(V()[0]);
        Aritm = 0;
        Oper = 0;
        return;
    }
    // Pending work is done first, with no precedence: 2 + 3 × 4 gives 20.
    if (Aritm >= 1 && Aritm <= 4 && !aplicar()) {
        error();
        Final = true;
        return;
    }
    V()[1] = V()[0];
    Aritm = k;
    Final = true;
}

void Teclado::Intro() {
    const bool bien = aplicar();
    // Cleared only after aplicar, which needs it as the left operand; the same goes for Aritm
    // below.
    V()[1] = 0;
    if (bien) Mostrar(V()[0]);
    else error();
    Aritm = 0;
    Final = true;
}

// Works only with a multiplication pending: 200 × 10 % shows 20. Aritm stays at 3 and Oper becomes
// 4, the pair by which Operador recognises a following + or -.
void Teclado::Porcentaje() {
    if (Aritm != 3) return;
    R()[6] = V()[1];
    V()[1] = V()[1] * V()[0] / 100;
    V()[0] = V()[1];
    Mostrar(V()[0]);
    Oper = 4;
    Final = true;
}

void Teclado::CambioSigno() {
    const auto v = Leer();
    if (!v) {
        error();
        return;
    }
    V()[0] = -*v + 0.0;  // no "-0"
    // The general format keeps the decimals whatever Decimales says.
    MostrarTexto(fmt::formatNumber(V()[0], QStringLiteral("General Number")));
}

// Clears the entry alone; the left operand and the pending operator stay, so the operation can go
// on with a new number. C drops them too but leaves the registers, which CF empties.
void Teclado::CE() {
    MostrarTexto(QStringLiteral("0"));
    V()[0] = 0;
}

void Teclado::C() {
    MostrarTexto(QStringLiteral("0"));
    V()[0] = V()[1] = 0;
    Aritm = 0;
    Oper = 0;
    Final = true;
}

void Teclado::CF() { R().fill(0); }

void Teclado::EurosPesetas() {
    Decimales = 10;
    Euros = !Euros;
    Mostrar(V()[0]);
    Final = true;
}

// Changes the number itself, whereas EurosPesetas changes only how it is shown.
void Teclado::PesetasAEuros() {
    const double v = V()[0] / Module1::CambioEuro;
    if (!finito(v)) return error();
    V()[0] = v;
    MostrarTexto(fmt::formatNumber(v, QStringLiteral("#,##0.00")));
}

void Teclado::EurosAPesetas() {
    const double v = Module1::CambioEuro * V()[0];
    if (!finito(v)) return error();
    V()[0] = v;
    MostrarTexto(fmt::formatNumber(v, QStringLiteral("#,##0")));
}

// ------------------------------------------------------- financial keys

void Teclado::guardar(int registro) {
    R()[size_t(registro)] = V()[0];
    V()[0] = 0;
    MostrarTexto(QStringLiteral("0"));
}

void Teclado::N(bool shift) {
    Final = true;
    const double i = R()[1], pmt = R()[2], pv = R()[3], fv = R()[4];
    if (shift) {
        const auto v = Leer();
        if (!v) return error();
        // Years to months: 2 stores 24 periods.
        R()[0] = *v * 12;
        V()[0] = 0;
        MostrarTexto(QStringLiteral("0"));
        return;
    }
    // The number of periods is computed when the rate and two of the other amounts are known;
    // otherwise the display is stored as n.
    if (i > 0 && ((pmt != 0 && fv > 0) || (pmt > 0 && pv > 0) || (pv > 0 && fv > 0))) {
        // The registers hold positive amounts, so the payment, and with a loan the amount still
        // owed at the end, change sign for the equation. 1000 at 0.01 with payments of 88.85 gives
        // 12.
        const auto n = NPer(i, -pmt, pv, pv == 0 ? fv : -fv, t());
        if (!n) return error();
        V()[0] = *n;
        MostrarTexto(entero(fmt::roundCents(*n)) ? fmt::formatNumber(*n, QStringLiteral("#,##0"))
                                                 : fmt::formatNumber(*n, QStringLiteral("#,##0.00")));
        return;
    }
    guardar(0);
}

void Teclado::I(bool shift) {
    Final = true;
    const double n = R()[0], pmt = R()[2], pv = R()[3], fv = R()[4];
    if (shift) {
        const auto v = Leer();
        if (!v) return error();
        // A yearly percentage becomes a monthly fraction: 6 stores 0.005.
        R()[1] = *v / 1200;
        V()[0] = 0;
        MostrarTexto(QStringLiteral("0"));
        return;
    }
    if (n > 0 && ((pmt > 0 && fv > 0) || (pmt > 0 && pv > 0) || (pv > 0 && fv > 0))) {
        const auto r = Rate(n, -pmt, pv, pv == 0 ? fv : -fv, t(), 0.1);
        if (!r) return error();
        const double v = *r * 100;
        V()[0] = v;
        MostrarTexto((entero(v) ? fmt::formatNumber(v, QStringLiteral("#,##0"))
                                : fmt::formatNumber(v, QStringLiteral("#,##0.00"))) +
                     u'%');
        return;
    }
    // Without shift the percentage is already per period: 2 stores 0.02.
    V()[0] = V()[0] / 100;
    guardar(1);
}

void Teclado::PagoK() {
    Final = true;
    const double n = R()[0], i = R()[1], pv = R()[3], fv = R()[4];
    if (n > 0 && i > 0 && (pv > 0 || fv > 0)) {
        // With a principal, fv is what stays owed at the end and lowers the payment; without one,
        // it is the sum to be saved.
        const double v = Pmt(i, n, -pv, pv == 0 ? -fv : fv, t());
        if (!finito(v)) return error();
        V()[0] = v;
        Mostrar(v);
        return;
    }
    guardar(2);
}

void Teclado::VA() {
    Final = true;
    const double n = R()[0], i = R()[1], pmt = R()[2], fv = R()[4];
    if (n > 0 && i > 0 && (pmt > 0 || fv > 0)) {
        // Payment and future value go in negated so that the result comes out positive, as the
        // registers hold it.
        const double v = PV(i, n, -pmt, -fv, t());
        if (!finito(v)) return error();
        V()[0] = v;
        Mostrar(v);
        return;
    }
    guardar(3);
}

void Teclado::VFK() {
    Final = true;
    const double n = R()[0], i = R()[1], pmt = R()[2], pv = R()[3];
    if (n > 0 && i > 0 && (pmt > 0 || pv > 0)) {
        const double v = FV(i, n, -pmt, -pv, t());
        if (!finito(v)) return error();
        V()[0] = v;
        Mostrar(v);
        return;
    }
    guardar(4);
}

void Teclado::Int(bool shift) {
    Final = true;
    const double n = R()[0], i = R()[1], pv = R()[3];
    if (!(n > 0 && i > 0 && pv > 0)) return;
    // Simple interest, with n in days and i as a yearly fraction: 90 days at 0.05 on 10000 gives
    // 125.00 over 360 days and 123.29 over 365.
    const double v = n * i * pv / (shift ? 365 : 360);
    if (!finito(v)) return error();
    V()[0] = v;
    Mostrar(v);
}

void Teclado::TAE(bool shift) {
    Final = true;
    const double n = R()[0], i = R()[1];
    if (!(n > 0 && i > 0)) return;
    // Without shift, the effective rate of a nominal i compounded n times: 0.12 and 12 give 12.68
    // %. With shift it goes the other way, from 12.68 % back to 12 %.
    const double v = shift ? n * (std::pow(1 + i, 1 / n) - 1) * 100 : FV(i / n, n, 0, -100, 0) - 100;
    if (!finito(v)) return error();
    V()[0] = v;
    MostrarTexto(fmt::formatNumber(v, QStringLiteral("#,##0.00")) + u'%');
}

QString Teclado::Periodos(Periodo p) {
    Final = true;
    const double n = R()[0], i = R()[1], pv = R()[3], fv = R()[4];
    // The period asked for is the number on display; it must lie between 1 and n.
    const double k = V()[0];
    if (!(n > 0 && i > 0 && (pv > 0 || fv > 0) && k >= 1 && k <= n)) {
        error();
        return {};
    }
    // A sum over more periods than any table holds would hold the window
    // (and beyond 2^31 the count would not fit).
    if ((p == Periodo::IAc || p == Periodo::AAc) && RedondeoPar(k) > kMaxPeriodos)
        return QStringLiteral("El periodo no puede pasar de %1.")
            .arg(fmt::formatNumber(kMaxPeriodos, QStringLiteral("#,##0")));
    double v = 0;
    switch (p) {
    case Periodo::IV: v = IPmt(i, k, n, -pv, fv, t()); break;
    case Periodo::AV: v = PPmt(i, k, n, -pv, -fv, t()); break;
    case Periodo::IAc:
    case Periodo::AAc: {
        // A fractional period is rounded to even before summing. For 1000 at 1 % over 12 periods,
        // two periods of interest add 10.00 + 9.21 = 19.21.
        const int K = int(RedondeoPar(k));
        for (int j = 1; j <= K; ++j)
            v += p == Periodo::IAc ? IPmt(i, j, n, -pv, fv, t()) : PPmt(i, j, n, -pv, -fv, t());
        break;
    }
    }
    if (finito(v)) {
        V()[0] = v;
        Mostrar(v);
    } else {
        error();
    }
    return {};
}

// ------------------------------------------------------------ loan table

std::vector<FilaCuadro> Cuadro(const double registros[7], bool euros, bool fin, bool* ok) {
    const double n = registros[0], i = registros[1], pv = registros[3], fv = registros[4];
    std::vector<FilaCuadro> filas;
    *ok = n > 0 && i > 0 && (pv > 0 || fv > 0);
    if (!*ok) return filas;
    const int t = fin ? 0 : 1;
    const QString patron = euros ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
    auto texto = [&](double v) { return fmt::formatNumber(v, patron); };
    // Reads back the printed text, so that the sums follow the figures on the page and not their
    // hidden decimals.
    auto leer = [](const QString& s) { return fmt::parseShown(s); };
    const double P = Pmt(i, n, -pv, pv == 0 ? -fv : fv, t);
    // The table stops at kMaxPeriodos rows, however large n is.
    const int N = int(std::min(RedondeoPar(n), double(kMaxPeriodos)));
    double S = 0;
    for (int k = 1; k <= N; ++k) {
        FilaCuadro f;
        f.k = QString::number(k);
        f.pago = texto(P);
        f.interes = texto(IPmt(i, k, n, -pv, fv, t));
        // A savings plan grows by its deposit and its interest; a loan,
        // with or without an amount owed at the end, repays what the
        // payment leaves over the interest.
        if (pv == 0) f.amortizacion = texto(PPmt(i, k, n, 0, -fv, t));
        else f.amortizacion = texto(leer(f.pago) - leer(f.interes));
        S += leer(f.amortizacion);
        filas.push_back(f);
    }
    // The last row takes the rounding difference of the principal column:
    // a loan repays PV (less what stays owed), a savings plan reaches FV.
    if (!filas.empty() && (fv == 0 || fin)) {
        const double B = pv == 0 ? fv : pv - fv;
        FilaCuadro& u = filas.back();
        double interes = leer(u.interes), amort = leer(u.amortizacion);
        // In a loan the difference moves from one column to the other, so the row still adds up to
        // its payment. If S is 999.98 and B is 1000, the principal gains 0.02 and the interest
        // loses 0.02.
        if (S > B) {
            interes += S - B;
            amort -= S - B;
        } else if (S < B) {
            interes -= B - S;
            amort += B - S;
        }
        u.interes = texto(interes);
        u.amortizacion = texto(amort);
    }
    return filas;
}

}  // namespace calculadora
