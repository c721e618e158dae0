#pragma once
// The VAT subaccounts with their rate and class.

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/Vinculo.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

class Form48 : public QWidget {
    Q_OBJECT
public:
    explicit Form48(QWidget* parent = nullptr);

    elastic::Elastic C1Elastic1;
    elastic::Elastic C1;  // title band
    DataGrid FG1;
    QLabel Label1;
    inputs::TextBox Text1;  // rate
    QLabel Label2;
    QComboBox Combo1;  // subaccounts by name; each item carries its number
    QComboBox Combo2;  // class
    QLabel Label3;     // number of the chosen subaccount (hidden)
    QPushButton Command1, Command4, Command2, Command3;
    QMenu mnuTipos;
    QAction* mnuModificar = nullptr;
    QAction* mnuEliminar = nullptr;
    int FilaRaton = -1;

    void Cargar();
    void Combo1_Click();
    void Modificar();
    void Command1_Click();
    void Eliminar();
    void Command4_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void anchos();
    // The list and the subaccounts read anew from the year open; the rate
    // and the class typed stay, the subaccount where that year has it.
    void Rehacer();
    vinculo::Recuento releer();
    // Before a command on the rows: still the year's they were read from.
    bool alDia();
    // The rates name subaccounts by number: a conversion renumbers them.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
};
