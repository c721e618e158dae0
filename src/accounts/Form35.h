#pragma once
// The predefined concepts of the company: listed, added, modified, deleted,
// printed and copied; the open posting windows hear of every change.

#include "platform/db.h"
#include "platform/grid.h"
#include "shell/Vinculo.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>

namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form35 : public QDialog {
    Q_OBJECT
public:
    explicit Form35(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // band "Añadir/Modificar"
    DataGrid* MSFlexGrid1 = nullptr;         // code, text
    inputs::TextBox* Text1 = nullptr;        // code
    inputs::TextBox* Text2 = nullptr;        // text
    QPushButton* Command1 = nullptr;         // "&Aceptar"
    QPushButton* Command4 = nullptr;         // "&Imprimir"
    QPushButton* Command3 = nullptr;         // "Ay&uda"
    QPushButton* Command2 = nullptr;         // "&Salir"
    QMenu* mnuConceptos = nullptr;           // pop-up menu of the grid
    QAction* mnuCopiar = nullptr;
    QAction* mnuModificar = nullptr;
    QAction* mnuEliminar = nullptr;
    QAction* mnuImprimir = nullptr;

    int FilaMenu = 0;  // grid row under the pointer at the last click

    void Command1_Click();
    void Command4_Click();
    void MSFlexGrid1_DblClick();
    void mnuModificar_Click();
    void mnuEliminar_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Llenar(db::Connection& bavar);
    void AnchosColumnas();
    // The list read anew from the company open, what was typed kept.
    vinculo::Recuento Releer();
    // Before a command on the rows: still the company's they were read from.
    bool alDia();
    // The concepts are the company's: a year switch leaves them standing.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::Nada};
};
