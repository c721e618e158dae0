#pragma once
// The budget editor: the income half and the expense half, each with its
// line editor, monthly distribution panel, line list and total; the
// budget's year, name and sector; saving, printing.

#include "shell/Vinculo.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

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

class Form47 : public QWidget {
    Q_OBJECT
public:
    explicit Form47(QWidget* parent = nullptr);

    QString Nom;     // the budget file's path; "" for a new budget
    int FilaP = 0;   // row of the last mouse-down in a list or panel
    int Indice = 0;  // the half of that mouse-down
    QString T1;      // the amount field's text when it got the focus

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label8[2] = {};  // "  Entradas", "  Salidas"
    QLabel* Label3[2] = {};  // "Subcuenta"
    QComboBox* Combo1[2] = {};  // names; each item carries its number
    QComboBox* Combo2[2] = {};  // hidden: the numbers, item for item
    QLabel* Label4[2] = {};  // "Importe anual"
    inputs::TextBox* Text1[2] = {};
    QPushButton* Command1[2] = {};  // add or change a line
    QLabel* Label9[2] = {};  // "Repartir Importe anual entre los meses"
    DataGrid* VSFlexGrid1[2] = {};  // months: name, mark, amount
    QPushButton* Command7[2] = {};  // "Marcar"
    QPushButton* Command5[2] = {};  // "Repartir por igual"
    QPushButton* Command6[2] = {};  // "Borrar"
    DataGrid* MSFlexGrid1[2] = {};  // the lines
    QLabel* Label2[2] = {};  // "Total Ingresos  ", "Total Gastos  "
    QLabel* Label7[2] = {};  // the total
    QLabel* Label5 = nullptr;  // "Año del Presupuesto"
    inputs::TextBox* Text2 = nullptr;
    QLabel* Label6 = nullptr;  // "Nombre del Presupuesto"
    inputs::TextBox* Text3 = nullptr;
    QLabel* Label1 = nullptr;  // " Sector:"
    QComboBox* Combo3 = nullptr;
    QPushButton* Command2 = nullptr;  // "&Guardar"
    QPushButton* Command3 = nullptr;  // "&Cancelar"
    QPushButton* Command4 = nullptr;  // "I&mprimir"
    QPushButton* Command8 = nullptr;  // "Ay&uda"
    QTimer Timer1{this};
    QMenu* mnuPres = nullptr;
    QAction* mnuReparto = nullptr;      // "Ver reparto por meses"
    QAction* mnuEliminarPar = nullptr;  // "Eliminar partida"
    QMenu* mnuComp = nullptr;
    QAction* mnuCompletar = nullptr;    // "Completar con este mes"

    void Timer1_Timer();
    void LlenarPr();
    void Guardar();   // "&Guardar"; closes the window once saved
    void Imprimir();  // "I&mprimir"
    void Ayuda();
    int ContextoAyuda() const;

    void Combo1_Click(int i);
    void Command1_Click(int i);
    void Text1_KeyPress(int i, int& KeyAscii);
    void Text1_LostFocus(int i);
    // Double-click and "Ver reparto por meses": the current line to the editor.
    void VerReparto(int i);
    void EliminarPartida();
    void ListaMouseDown(int i, int fila, int boton);
    // The selection highlight of a half's list, on or off.
    void Resaltar(int i, bool si);
    bool Resaltada(int i) const { return resaltada_[i]; }

    // The monthly distribution panel.
    void Borrar(int i);
    void Marcar(int i);
    void RepartirPorIgual(int i);
    void Completar();
    void PanelMouseDown(int i, int fila, int boton);
    void PanelAfterEdit(int i, int fila, int col);
    void PanelKeyPress(int i, int fila, int& KeyAscii);
    bool Marcado(int i, int mes) const;
    void Marca(int i, int mes, bool marcado);
    QString ImporteMes(int i, int mes) const;
    void SetImporteMes(int i, int mes, const QString& texto);

    // Column widths of the half's list and panel.
    void Anchos(int i);

    // The refused-key beep (ten of them); tests count them.
    static inline std::function<void()> Pitido;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Pitar();
    bool filtroImporte(int& k);
    void total(int i);
    // The sectors and the subaccounts of the open year.
    void cargarListas();
    // After a switch: the lists of what is open, the budget typed kept but
    // for the lines, sector and choices they lack.
    void rehacer();
    bool alDia();
    // The refill, and what it did with each field.
    vinculo::Recuento recontar();
    bool enterEnPanel_[2] = {false, false};
    // The budget is a file of the company open when the editor was filled;
    // its subaccount and sector lists are that year's.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio};
    bool resaltada_[2] = {true, true};
};
