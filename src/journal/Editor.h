#pragma once
// What the entry editor computes, reads and writes, without its window: the
// lines as the grid holds them (17 text columns), the imbalance and the
// amounts it proposes, the account and concept lists, the stored entry as
// it is loaded, the VAT presets of a 472/477 line, and the save (delete the
// stored entry and write it again, or write a new one) in one transaction.

#include "platform/db.h"
#include "shell/Module1.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace journal::editor {

// Columns of the editor's grid (row 0 is the heading row).
enum Columna {
    cCuenta = 0,
    cConcepto = 1,
    cDebe = 2,    // "standard" text
    cHaber = 3,
    cNCuenta = 4,
    cIdIVA = 5,   // VAT key as loaded, "" for new lines
    cDocumento = 6,
    cContrapartida = 7,  // template presets 7..11
    cFactura = 8,
    cBase = 9,
    cLIVA = 10,
    cL347 = 11,
    cCasacionN = 12,  // matching state, "" = none
    cCasacionH = 13,  // matching key
    cVencimiento = 14,
    cCasacion = 15,
    cSector = 16,
    kColumnas = 17,
};

using Fila = std::array<QString, kColumnas>;
using Filas = std::vector<Fila>;  // grid row r is filas[r - 1]

// An amount cell as a number, to the cent; "" counts 0. Throws db::Error
// when the text is no number.
double ValorCelda(const QString& celda);
QString Estandar(double v);  // "standard" text: 1.234,56

// The first amount of the entry (a line's debit when not 0, else its
// credit) within 0.039 of NN, else NN: a computed VAT base snaps to it.
double Aproxima(const Filas& filas, double NN);

// Sum of credits minus sum of debits, to the cent (what TDBN1 shows).
double Descuadre(const Filas& filas);

// What the debit and credit fields offer on getting the focus: nothing
// with no line, right after the calculator wrote, or when the entry
// balances; the debit field only for a positive imbalance.
std::optional<double> PropuestaDebe(int lineas, bool calcula, double descuadre);
std::optional<double> PropuestaHaber(int lineas, bool calcula, double descuadre);

// The checks of a line about to be added or changed; "" when it may go.
QString ComprobarLinea(const QString& cuenta, double debe, double haber);

// A new line from the line fields (the other columns empty).
Fila NuevaFila(const QString& cuenta, const QString& numero, const QString& concepto, double debe, double haber,
               const QString& documento, const QString& sector);
// Overwrites the line fields of f and keeps its VAT key, presets and matching.
void CambiarFila(Fila& f, const QString& cuenta, const QString& numero, const QString& concepto, double debe,
                 double haber, const QString& documento, const QString& sector);

// ------------------------------------------------------------------ reading

// The stored entry as the editor shows it.
struct Asiento {
    int NAs = 0;
    QDate fecha;
    Filas filas;
    QString sector;  // the last line's sector that is not empty
};
// std::nullopt when the entry has no lines.
std::optional<Asiento> LeerAsiento(db::Connection& c, int nas);

// Subaccounts of an area (first digit) or, in "Plan" mode, of a chart group
// (second digit), in name order, parked ones left out.
struct CuentaLista {
    QString nombre;
    QString numero;
};
std::vector<CuentaLista> CuentasDeArea(db::Connection& c, const QString& area, bool modoPlan, int ejercicio);

// SaldoD - SaldoH of the account's Mayor row (0 without one); with
// signoArea, SaldoH - SaldoD for accounts of areas 0, 2 and 3.
std::optional<double> Saldo(db::Connection& c, const QString& NCuenta, bool signoArea);

QStringList Sectores(db::Connection& ejercicio);
// Whether the year's chart holds the subaccount under this number and this
// name (one of another company may share the number, not the name).
bool MismaSubcuenta(db::Connection& ejercicio, const QString& numero, const QString& nombre);
QStringList Conceptos(db::Connection& bavar);
// The concept of a numeric code, std::nullopt when there is none.
std::optional<QString> ConceptoPorCodigo(db::Connection& bavar, const QString& codigo);

// Leading whole number of a text ("12abc" -> 12, "abc" -> 0).
int NumeroInicial(const QString& texto);
// An entry number as shown ("1.234", "1234") as a whole number; -1 when
// the text holds no number.
int NumeroAsiento(const QString& texto);

// ---------------------------------------------------------------- VAT lines

// "472" or "477" when the line's chart account is one of them, else "".
QString CuentaIVA(const Fila& f);

// What the VAT dialog of one line is given before it shows.
struct PresetIVA {
    int NApunte = 0;
    QString CP;       // "P" (472) or "C" (477)
    QString Label4;   // " " + the amount text (the quota)
    QString NumCta;   // the line's account
    QString Text2;    // invoice number
    std::optional<bool> Check1, Check2;  // unset: the dialog's own
    bool Check2Enabled = true;
    QString Label8;   // " " + rate, "standard"
    QString Label6;   // " " + class
    QString Text1;    // " " + the base
    QStringList nombres, numeros;  // counterparts, item for item
    QString Combo3;   // counterpart's area
    QString Combo2;   // counterpart's number, "" none
    QString TipOp;    // "N", "S", "A" or "" (the dialog's own)
    std::optional<double> Retencion;
    double porcentaje = 0;  // the rate as a number
};
// Fills p for line fila (from 1). The stored record of a loaded line gives
// invoice, kind of operation, counterpart, book marks and withholding; its
// base and rate too while the line's amount is still the stored quota.
// Returns the message that stops the save, or "" to show the dialog.
QString PrepararIVA(db::Connection& c, const Filas& filas, int fila, bool modoPlan, PresetIVA& p);
// The pending data of a dialog accepted as preset (the key from ahora).
Module1::LineaIVAPend PendienteDe(const PresetIVA& p, const QDateTime& ahora);
// The VAT key of a moment: whole millionths of a day since 30 December 1899.
double ClaveDe(const QDateTime& t);

// ------------------------------------------------------------------- saving

struct Guardado {
    bool nuevo = true;
    int numero = 0;  // the stored entry's number (Label2) when not new
    QDate fecha;
    Filas filas;
    Module1::TablaIVAPend iva;  // pending VAT data by line
    int Dimens = 0;
};
// One transaction: the stored entry removed, the VAT records of lines
// 1..Dimens, the journal rows (debit lines, then credit lines, NAp from 1)
// and their Mayor amounts. A new entry takes MAX(NAs) + 1 now. Returns the
// entry number; throws db::Error and leaves the file as it was.
int GuardarAsiento(db::Connection& c, const Guardado& g);

// A new date of an unchanged entry, in place, in one transaction. With
// sector every line takes it ("" = none); without, each keeps its own.
struct CambioFecha {
    int filas = 0;           // journal rows updated; 0: the entry is not stored
    bool faltaIVA = false;   // a line's VAT record was missing
};
CambioFecha CambiarFecha(db::Connection& c, int nas, const QDate& fecha, const std::optional<QString>& sector);

}  // namespace journal::editor
