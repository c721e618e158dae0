#pragma once
// The notes formula editors: Form14 keeps the formulas of the 1990 chart
// (Fmemor.dat, Fmemor8.dat), Form107 those of the 2007 chart
// (Fmemor8np.dat, with the year each formula reads). Both list, add, change
// and delete formulas; a formula's name cannot change.

#include "notes/Formulas.h"
#include "shell/Vinculo.h"

#include <QDialog>

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

namespace notes {

class EditorFormulas : public QDialog {
    Q_OBJECT
public:
    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    DataGrid* VSF1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;                // Form107: "Ejercicio"
    inputs::TextBox* Text1 = nullptr;        // the three digits of the name
    QComboBox* Combo1 = nullptr;             // Tipo
    QComboBox* Combo2 = nullptr;             // Periodo
    QComboBox* Combo3 = nullptr;             // Form107: Ejercicio
    inputs::TextBox* Text2 = nullptr;        // Contenido
    QPushButton* Command1 = nullptr;         // "&Añadir"
    QPushButton* Command2 = nullptr;         // "&Modificar"
    QPushButton* Command3 = nullptr;         // "&Eliminar"
    QPushButton* Command4 = nullptr;         // "Ay&uda"
    QPushButton* Command5 = nullptr;         // "&Cancelar"
    QMenu* mnuFormulas = nullptr;
    QAction* mnuModForm = nullptr;
    QAction* mnuElimForm = nullptr;

    int FilaElegida = 0;  // grid row under the pointer at the last press

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void VSF1_DblClick();
    void AnchosColumnas();

protected:
    explicit EditorFormulas(Familia f, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool np() const { return familia_ == Familia::Plan2007; }
    // relleno: a refill, which writes nothing.
    void Cargar(bool relleno = false);
    bool Comprobar();
    Formula Entrada() const;
    // The file of an addition, change or deletion, made from the data
    // root's where the company has none.
    QString Archivo() const;
    void PonFila(int fila, const Formula& x);
    void Vaciar();
    // The list read anew from the company open; the formula typed stays.
    void Rehacer();
    // The refill counted from the window's own fields.
    vinculo::Recuento rellenar();
    // Before a command on the file: still the company's the list was read from.
    bool alDia();

    Familia familia_;
    // The formulas are the company's: a year switch leaves the list standing.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::Nada};
};

}  // namespace notes

class Form14 : public notes::EditorFormulas {
    Q_OBJECT
public:
    explicit Form14(QWidget* parent = nullptr);
};

class Form107 : public notes::EditorFormulas {
    Q_OBJECT
public:
    explicit Form107(QWidget* parent = nullptr);
};
