#pragma once
// "Norvalta [Asientos Prediseñados]": the list of the company's templates,
// from which the editor opens, a template is deleted, the list printed or
// copied. The same window hosts the posting of a template by its code
// (AsTipo), which loads it hidden when it is not open.

#include "shell/Vinculo.h"

#include <QWidget>

class DataGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form67 : public QWidget {
    Q_OBJECT
public:
    explicit Form67(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    QLabel* Label2 = nullptr;                // the hint
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command5 = nullptr;  // "&Nuevo"
    QPushButton* Command4 = nullptr;  // "&Ver"
    QPushButton* Command2 = nullptr;  // "&Imprimir"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command1 = nullptr;  // "&Salir"
    QMenu* mnuPer = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuVerMod = nullptr;
    QAction* mnuEliminarAs = nullptr;

    // The posting's cancel flag, lowered by the dialog's acceptance.
    bool Salir = false;
    int FilaElegida = 0;

    void LlenarFlex();
    // Posts template CodPer into the entry editor, asking its variable fields.
    void AsTipo(const QString& CodPer);
    // Asks the variable fields of line k of LineasPredi in the modal dialog.
    void CargarAp(int k);

    void Command5_Click();  // new template
    void Command4_Click();  // opens FilaElegida
    void Command2_Click();  // prints the list
    void MSFlexGrid1_DblClick();
    void mnuEliminarAs_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abrir();
    void anchos();
    // The list is the company's: filled again after a switch before a
    // template is opened or deleted by its code.
    bool alDia();
    // Codes and names, no entry number: no rewrite of the journal touches them.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::Nada};
};
