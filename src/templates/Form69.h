#pragma once
// "Asientos prediseñados": the quick-pick list of the templates (F12 in the
// main window or the entry editor); Enter or a double click posts one.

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

class Form69 : public QWidget {
    Q_OBJECT
public:
    explicit Form69(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Salir"
    QPushButton* Command2 = nullptr;  // "&Ayuda"
    QMenu* mnuVer = nullptr;
    QAction* mnuCodigos = nullptr;
    QAction* mnuNombres = nullptr;

    int Fila = 0;

    // Posts the template of that row and closes this list and the template list.
    void Contabilizar(int fila);
    void Ordenar(bool nombres);
    // Type-ahead on the names.
    void Buscar(QChar ch);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void anchos();
    // The open company's templates, in the saved order; the row chosen stays
    // where its code is still listed.
    void Llenar();
    vinculo::Recuento recontar();
    // Codes and names, no entry number: no rewrite of the journal touches them.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::Nada};
};
