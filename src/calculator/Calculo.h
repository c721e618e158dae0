#pragma once
// The financial calculator without its window: the time-value-of-money
// functions, the display formats and the keypad as a state machine over the
// program-wide ValorCalc and RegistrosCalc.

#include <QString>
#include <optional>
#include <vector>

namespace calculadora {

// The most periods a loan table shows and an accumulating key adds up.
inline constexpr int kMaxPeriodos = 100000;

// pv (1+r)^n + pmt (1+r t) ((1+r)^n - 1) / r + fv = 0; t = 1 pays at the
// start of each period. Money received is positive, money paid negative.
double FV(double r, double n, double pmt, double pv, int t);
double PV(double r, double n, double pmt, double fv, int t);
double Pmt(double r, double n, double pv, double fv, int t);
// Empty when no number of periods solves it (the logarithm's argument is
// not positive).
std::optional<double> NPer(double r, double pmt, double pv, double fv, int t);
// Newton's method from the start value g; empty when it does not converge.
std::optional<double> Rate(double n, double pmt, double pv, double fv, int t, double g = 0.1);
double IPmt(double r, double k, double n, double pv, double fv, int t);
double PPmt(double r, double k, double n, double pv, double fv, int t);

// "0,00E+00"-style text: one digit before the separator, `decimales` after
// it, a signed exponent of at least two digits; thousands never occur.
QString Cientifico(double v, int decimales);

// The display text of v: `decimales` 1 to 9 a fixed number of decimals,
// otherwise euros ("Standard") or pesetas (whole units).
QString FormCal(double v, int decimales, bool euros);

// Rounds half to even, as the classic integer conversion does.
double RedondeoPar(double v);

// The keypad's state. The display value and the pending operand are
// Module1::ValorCalc[0] and [1]; the registers Module1::RegistrosCalc.
struct Teclado {
    QString display = QStringLiteral("0");
    bool PrepDec = false;
    bool Euros = false;
    bool Final = true;
    int Oper = 0;
    int Decimales = 0;
    int Aritm = 0;
    bool Principio = false;  // payments at the start of each period ("Pri")
    bool puntoDecimal = false;  // the decimal separator is "." (PuntoDecimal)
    // How the display text was written, and so how it reads back: typed,
    // with the separator in force and no thousands; or by one of the house
    // formats ("." thousands, "," decimals), whatever the separator in force.
    enum class Forma { Tecleada, Casa };
    Forma forma = Forma::Casa;

    QString Formato(double v) const { return FormCal(v, Decimales, Euros); }
    void Mostrar(double v) { MostrarTexto(Formato(v)); }
    void MostrarTexto(const QString& texto) {
        display = texto;
        forma = Forma::Casa;
    }
    // The opener's text and the field's value: the text stays as it came
    // (empty too) and reads back in the form that gives that value.
    void Abrir(const QString& texto, double valor);
    // The display text as shown, for a field that reads it by the separator
    // in force (thousands alone left out under the point).
    QString ParaCampo() const;

    // Keypad (each returns nothing; a failure shows "Error").
    void Digito(int d);
    // After "Dec": the digit chose the number of decimals. True when it did.
    bool ElegirDecimales(int d);
    void Punto();
    void Retroceso();
    void Operador(int k);
    void Intro();
    void Porcentaje();
    void CambioSigno();
    void CE();
    void C();
    void CF();
    void EurosPesetas();
    void PesetasAEuros();
    void EurosAPesetas();

    // Financial keys.
    void N(bool shift = false);
    void I(bool shift = false);
    void PagoK();
    void VA();
    void VFK();
    void Int(bool shift = false);
    void TAE(bool shift = false);
    enum class Periodo { IV, AV, IAc, AAc };
    // The accumulating keys refuse a period beyond kMaxPeriodos: the
    // returned notice is for the user, and nothing changes.
    QString Periodos(Periodo p);
    void PF() { Principio = !Principio; }

    // The display text read as a number by the form it was written in; an
    // empty display is 0; empty when it does not read.
    std::optional<double> Leer() const;

private:
    // Before typing into a text written by a format: the same number in the
    // typed form, its shown decimals kept.
    void editable();
    QChar separador() const { return puntoDecimal ? u'.' : u','; }
    void guardar(int registro);
    void error() { display = QStringLiteral("Error"); }
    bool aplicar();  // the pending operation; false on a failure
    int t() const { return Principio ? 1 : 0; }
};

// One row of the loan table: period, payment, interest and principal as shown.
struct FilaCuadro {
    QString k, pago, interes, amortizacion;
};

// The loan table of the registers: empty with ok false when they are
// unusable (n and i not positive, or neither PV nor FV positive). At most
// kMaxPeriodos rows.
std::vector<FilaCuadro> Cuadro(const double registros[7], bool euros, bool fin, bool* ok);

}  // namespace calculadora
