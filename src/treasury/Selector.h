#pragma once
// The two-step choice of a subaccount: an area (or chart group) from a list
// of digits, then a name from that area's subaccounts, with a hidden list
// of their numbers beside the names. One for each picker of the due-dates
// window and of the daily cash book.

#include "platform/db.h"

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QWidget;

namespace treasury {

struct CuentaElegible {
    QString nombre;  // trimmed
    QString numero;
};
// The subaccounts whose number has the digit as its first character (as its
// second in the "Plan" mode), parked ones left out, by number then name or
// by name alone.
std::vector<CuentaElegible> CuentasDeArea(db::Connection& ejercicio, const QString& digito, bool modoPlan, int anio,
                                          bool porNumero);
// The accounts of area 1 (cash and banks), parked ones left out, by number.
std::vector<CuentaElegible> CuentasCaja(db::Connection& ejercicio, int anio);
// Whether the open year's chart has the subaccount (parked or not): one it
// lacks is not looked for in its area, whose list would say it is empty.
bool EnElPlan(const QString& NCuenta);

class SelectorArea {
public:
    // The window's hourglass doubles as its busy flag.
    SelectorArea(QWidget* ventana, QComboBox* area, QComboBox* nombres, QComboBox* numeros, bool porNumero);

    // "0".."6", or "1".."7" in the "Plan" mode; none chosen.
    void LlenarAreas(bool modoPlan);
    // A value written by the program runs the same reaction as the user's
    // choice; false when the list lacks it.
    bool ElegirArea(const QString& digito);
    bool ElegirNombre(const QString& nombre);
    // The subaccount of that number (its area first), by number.
    bool ElegirCuenta(const QString& NCuenta);
    // Clears the three choices; no reaction runs.
    void Limpiar();
    QString Numero() const;
    QString Nombre() const;
    // The area digit of a number in the mode in force.
    static QString Digito(const QString& NCuenta);

    // After a name (and with it its number) was chosen.
    std::function<void()> AlElegir;

private:
    void area(int i);
    void nombre(int i);

    QWidget* ventana_;
    QComboBox *area_, *nombres_, *numeros_;
    bool porNumero_;
};

}  // namespace treasury
