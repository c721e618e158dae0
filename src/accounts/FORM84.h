#pragma once
// The sectors of the open year: add, rename (carried into the company's due
// dates, templates and periodic entries) and delete one nothing uses.

#include "platform/grid.h"
#include "shell/Vinculo.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class FORM84 : public QDialog {
    Q_OBJECT
public:
    explicit FORM84(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    DataGrid* FG1 = nullptr;  // name, IdSector (width 0)
    QLabel* Label1 = nullptr;
    inputs::TextBox* Text1 = nullptr;
    QLabel* Label3 = nullptr;  // hidden: the key of the chosen sector
    QPushButton* Command1 = nullptr;  // "Añadir/ ModifIcar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Salir"
    QMenu* mnuSectores = nullptr;
    QAction* mnuSModificar = nullptr;
    QAction* mnuSEliminar = nullptr;
    int FilaRaton = -1;  // the grid row under the mouse at the last press; -1 none

    void Command1_Click();
    void Modificar();  // double-click or "Modificar"
    void Eliminar();   // "Eliminar"
    // A press on the grid at that row (as the mouse gives it), with that button.
    void Pulsar(int fila, int boton);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Cargar();
    // Before a write: the rows still of the year open.
    bool alDia();
    // The list read anew from the year open: the name typed stays, the
    // sector chosen to modify where that year has it under its number.
    void Rehacer();
    vinculo::Recuento releer();
    QString elegido() const;  // number and name of the sector chosen, "" none
    // Sectors: no rewrite of the journal touches them.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
