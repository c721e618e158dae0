#pragma once
// The area and subaccount chooser of the chart dialogs and of the
// comparison between years: an area list, a sorted subaccount list whose
// items carry their account numbers, and a hidden list whose text is the
// number chosen.

#include "platform/db.h"

#include <QObject>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QWidget;

namespace analysis {

// The subaccounts of an area digit (by chart group in "Plan" mode: the
// second character of NCuenta), parked ones left out (parked from a year
// not later than ejercicio), as name and number sorted by name. hay is
// false when the area has no subaccount at all.
struct CuentaLista {
    QString nombre, numero;
};
struct CuentasArea {
    bool hay = false;
    std::vector<CuentaLista> cuentas;
};
CuentasArea CuentasDe(db::Connection& c, QChar digito, bool plan, int ejercicio);

class Selector : public QObject {
public:
    // areas, cuentas, numeros: the three lists; etiqueta, when given, is
    // captioned "Area" or "Grupo".
    Selector(QWidget* ventana, QComboBox* areas, QComboBox* cuentas, QComboBox* numeros, QLabel* etiqueta = nullptr);

    // The area items by the area mode; nothing chosen.
    void LlenarAreas();
    // Area clicked: the subaccounts of the area, nothing chosen; "No hay
    // Cuentas creadas." when it has none, but in a refill (avisar false),
    // which says nothing of its own filling.
    void AreaElegida(bool avisar = true);
    // Subaccount clicked: its number into the hidden list.
    void CuentaElegida();
    // Empties the subaccount and number lists.
    void Vacia();

    QString Nombre() const;  // the subaccount chosen, trimmed
    QString Numero() const;  // its number, trimmed

private:
    QWidget* ventana_;
    QComboBox *areas_, *cuentas_, *numeros_;
    QLabel* etiqueta_;
};

}  // namespace analysis
