#pragma once
// "Norvalta [Asientos periódicos]": the company's periodic entries with
// their first and next dates. An entry opens in the editor (Form63), which
// this list fills and then leaves to itself; an entry is deleted here, the
// list printed or copied.

#include "shell/Vinculo.h"

#include <QWidget>
#include <optional>

class DataGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace db {
class Connection;
}
namespace elastic {
class Elastic;
}

class Form62 : public QWidget {
    Q_OBJECT
public:
    explicit Form62(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    QLabel* Label2 = nullptr;                // the hint
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command2 = nullptr;  // "I&mprimir"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command1 = nullptr;  // "&Salir"
    QMenu* mnuPer = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuVerMod = nullptr;
    QAction* mnuEliminarAs = nullptr;

    int FilaElegida = 0;  // list row under the pointer at the last press
    static constexpr int kFila = 3;  // hidden column: the entry's first row (IdLinea)

    void LlenarFlex();
    void MSFlexGrid1_DblClick();  // opens FilaElegida in the editor
    void mnuVerMod_Click();
    void mnuEliminarAs_Click();
    void Command2_Click();        // prints the list

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void anchos();
    // The list is the company's: after a company switch (or a restore) it is
    // filled again before an entry is opened or deleted by its name.
    bool alDia();
    // The list read again from what is open.
    vinculo::Recuento releer();
    // The stored name of a list row's entry; nullopt when its row is gone.
    std::optional<QString> clave(db::Connection& c, int fila) const;
    // Names and dates, no entry number: no rewrite of the journal touches them.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::Nada};
};
