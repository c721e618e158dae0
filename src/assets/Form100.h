#pragma once
// "Norvalta [Centros]": the locations where the assets stand. Add, rename
// and delete one no asset uses; the register's location lists follow.

#include "shell/Vinculo.h"

#include <QWidget>

class DataGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace inputs {
class TextBox;
}

class Form100 : public QWidget {
    Q_OBJECT
public:
    explicit Form100(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    DataGrid* VSF1 = nullptr;  // name, NCentro (hidden)
    QLabel* Label2 = nullptr;
    inputs::TextBox* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Añadir"
    QPushButton* Command2 = nullptr;  // "&Modificar"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command4 = nullptr;  // "&Salir"
    QMenu* mnuCentros = nullptr;
    QAction* mnuEliminar = nullptr;  // "Eliminar Centro"

    int Seleccion = 0;  // data row of the last press; 0 none

    void LlenarCentros();
    void Command1_Click();
    void Command2_Click();
    void Eliminar();
    void Pulsar(int fila, bool derecho);

private:
    // The list read anew from the company open: the name typed stays, the
    // row chosen where that company has the same location.
    void Rehacer();
    vinculo::Recuento Recontar();
    bool alDia();
    // The locations are the company's: a year switch leaves them standing.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::Nada};
};
