#pragma once
// The posting engine of the posting window: the lines of the entry being put
// together, what each press of "&Aceptar" does to them, the merge of the
// lines of one account, the VAT presets of a 472/477 line and the writer of
// DatosIVA, Diario and Mayor. No window here: Form4 wires its controls to
// these functions, and the entry editor can use the same ones.

#include "platform/db.h"
#include "shell/Module1.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace journal {

// Columns of a posting line (the posting window's grid).
enum Columna {
    kFecha = 0,
    kSubcuenta = 1,
    kConcepto = 2,
    kDebe = 3,  // "standard" amount text, "" when none
    kHaber = 4,
    kNCuenta = 5,
    kNCliPro = 6,  // counterpart proposed to the VAT dialog
    kDocum = 7,
    kFactura = 8,
    kBaseImp = 9,
    kLIVA = 10,
    kL347 = 11,
    kVencimiento = 12,
    kCasacion = 13,
    kNCasacion = 14,  // "0" = start of an open matching
    kColumnas = 15,
};

using Linea = std::array<QString, kColumnas>;

// The lines of an entry, numbered from 1 as the grid rows are.
class Lineas {
public:
    Lineas() = default;
    explicit Lineas(int n) : v_(n) {}
    int n() const { return int(v_.size()); }
    QString& operator()(int fila, int col) { return v_.at(fila - 1).at(col); }
    const QString& operator()(int fila, int col) const { return v_.at(fila - 1).at(col); }
    Linea& linea(int fila) { return v_.at(fila - 1); }
    const Linea& linea(int fila) const { return v_.at(fila - 1); }
    void anadir(const Linea& l) { v_.push_back(l); }
    void quitar(int fila) { v_.erase(v_.begin() + (fila - 1)); }
    void cortar(int n) { v_.resize(n); }

private:
    std::vector<Linea> v_;
};

// An amount cell as a number: "" counts 0.
double Importe(const QString& celda);
// "Standard" text of an amount (1.234,56).
QString Estandar(double v);
// Characters 2 to 4 of the account number: "472", "477" ...
QString CuentaPlan(const QString& NCuenta);

// The header fields of the posting window.
struct Campos {
    QString fechaTexto;  // as typed
    QDate fecha;         // invalid when the text is no date
    QString concepto;
    double importe = 0;
    QString documento;
    QString sector;
};

// Checks made on every press; empty when they pass. *alFecha is set when
// the focus belongs on the date field.
QString ComprobarCampos(const Campos& c, const QDate& inicio, const QDate& fin, bool* alFecha = nullptr);

// One press that only brings the lines up to date: the completion by DH
// when the last line has no amount, else a changed date, concept, amount
// or document. Returns false when nothing changed (the press posts).
bool Actualizar(Lineas& l, const QString& DH, const Campos& c, double& ImporteAnterior);

// Debit and credit sums agree to the cent.
bool Cuadra(const Lineas& l);

// Merges the lines of one account.
void CRepetidas(Lineas& l);
// The first amount of the entry within 0.039 of NN, else NN.
double Aproxima(const Lineas& l, double NN);

// The last line on an area-1 account (cash and banks): its number and name.
// With none, the number is empty and the name stays the previous one.
struct Dinero {
    QString CSigue;
    QString NCSigue;
};
Dinero ContraDinero(const Lineas& l, const QString& NCSigueAnterior);

// The remembered cash or bank account of the last posting, read by the
// picture board's repeat posting.
inline QString CSigue;
inline QString NCSigue;

// "472" or "477" for a VAT line, else "".
QString LineaIVA(const Lineas& l, int fila);

// What the posting hands to the VAT dialog for one VAT line.
struct PresetIVA {
    QString CP;      // "P" for 472, "C" for 477
    QString Label5;  // "Proveedor" / "Cliente"
    QString Label4;  // " " + the line's amount text (the quota)
    QString NumCta;  // the line's account
    QString Text2;   // invoice number
    std::optional<bool> Check1, Check2;  // unset: the dialog's own presets
    bool Check2Enabled = true;
    QString Label8;  // " " + rate, "standard"
    QString Label6;  // " " + class
    QString Text1;   // the base
    QStringList nombres, numeros;  // counterparts, item for item
    QString Combo2;  // counterpart number to select, "" none
};
// Fills p for line fila; returns the message that stops the posting, or ""
// to show the dialog. Throws db::Error on a database failure (a rate of 0
// with no base to hand is one).
QString PrepararIVA(db::Connection& c, const Lineas& l, int fila, PresetIVA& p);

// Form3's check on acceptance; "" when the record may be taken.
QString ComprobarIVA(bool check1, bool check2, const QString& contrapartida, const QString& baseTexto, double porcentaje,
                     double cuota);
// The quota of a base at a rate, rounded to cents.
double CuotaDe(double base, double porcentaje);
// The VAT key of a moment: whole millionths of a day since 30 December 1899.
double IdIVADe(const QDateTime& t);
// A moment as a day number with the time of day as the fraction.
double FechaNumero(const QDateTime& t);

// Writes the entry in one transaction: the VAT records of lines 1..Dimens
// that have them, the journal rows (debit lines first, then credit lines,
// numbered by NAp) and, after each row, its amount on the account's Mayor
// row. The entry number is MAX(NAs) + 1 read inside the transaction; VAT
// and matching keys are moved on until unused. Returns the entry number;
// on failure throws and leaves the file as it was.
int EscribirAsiento(db::Connection& c, const Lineas& l, const Campos& campos, const Module1::TablaIVAPend& iva, int Dimens,
                    const QDateTime& ahora = QDateTime::currentDateTime());

}  // namespace journal
