#pragma once
// "Norvalta [Amortizaciones]": the depreciation run up to a chosen date, for
// every element or one location's, one entry per element or grouped by
// accumulated-depreciation subaccount. Modeless, opened from the register.

#include "shell/Vinculo.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DateBox;
}

class Form101 : public QWidget {
    Q_OBJECT
public:
    explicit Form101(QWidget* parent = nullptr);

    // The register's refill after a run; set by the register window.
    static inline std::function<void()> LlenarInventario;

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // "Realizar Amortizaciones"
    QLabel* Label1 = nullptr;
    inputs::DateBox* Date1 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Todos"
    QRadioButton* Option2 = nullptr;  // "Sólo los localizados en"
    QComboBox* Combo6 = nullptr;      // location names
    std::vector<qint64> Combo1;       // their numbers, item for item
    QLabel* Label3 = nullptr;
    QRadioButton* Option3 = nullptr;  // one entry per element
    QRadioButton* Option4 = nullptr;  // grouped
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Cancelar"

    void Form_Load();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Filled anew from what is open, keeping what the user chose where it
    // still stands.
    void Rehacer();
    // The company and year its date limits and locations were read from; no
    // rewrite of the journal touches them.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
