#pragma once
// "Norvalta [Crear o modificar Asiento Prediseñado]": the template editor.
// Its grid holds the template's lines; the line panel below shows one line
// at a time, field by field with its mode. Opened by the template list.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"
#include "templates/Plantillas.h"

#include <QDate>
#include <QWidget>

class DataGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form74 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    explicit Form74(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    inputs::TextBox* Text9 = nullptr;   // code
    inputs::TextBox* Text10 = nullptr;  // name
    DataGrid* VSF1 = nullptr;
    QLabel* Label5 = nullptr;  // cell names of the line in hand, C10 .. C18
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Debe"
    QRadioButton* Option2 = nullptr;  // "Haber"
    QComboBox* Combo1 = nullptr;   // date mode
    inputs::TextBox* Text1 = nullptr;
    QComboBox* Combo2 = nullptr;   // subaccount mode
    QComboBox* Combo3 = nullptr;   // area or group
    QComboBox* Combo4 = nullptr;   // account names (editable)
    QComboBox* Combo15 = nullptr;  // their numbers, hidden
    inputs::TextBox* Text2 = nullptr;
    QComboBox* Combo5 = nullptr;   // concept mode
    inputs::TextBox* Text3 = nullptr;
    QComboBox* Combo6 = nullptr;   // amount mode
    inputs::TextBox* Text4 = nullptr;
    QComboBox* Combo7 = nullptr;   // sector mode
    QComboBox* Combo8 = nullptr;   // sectors and an empty item
    QComboBox* Combo10 = nullptr;  // document mode
    inputs::TextBox* Text5 = nullptr;
    QCheckBox* Check1 = nullptr;   // "Libro de IVA"
    QCheckBox* Check2 = nullptr;   // "Mod. 347"
    QComboBox* Combo9 = nullptr;   // base mode
    inputs::TextBox* Text6 = nullptr;
    QComboBox* Combo13 = nullptr;  // customer/supplier mode
    QComboBox* Combo12 = nullptr;  // area digits, "C", "P"
    QComboBox* Combo11 = nullptr;  // names (editable)
    QComboBox* Combo16 = nullptr;  // their numbers, hidden
    inputs::TextBox* Text7 = nullptr;
    QComboBox* Combo14 = nullptr;  // invoice mode
    inputs::TextBox* Text8 = nullptr;
    inputs::TextBox* Text11 = nullptr;  // comment
    QPushButton* Command1 = nullptr;  // "&Añadir Ap."
    QPushButton* Command2 = nullptr;  // "&Modificar Ap"
    QPushButton* Command7 = nullptr;  // "Nu&evo Ap."
    QPushButton* Command5 = nullptr;  // "Borrar &Todo"
    QPushButton* Command6 = nullptr;  // "&Guardar"
    QPushButton* Command8 = nullptr;  // "&Imprimir"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command4 = nullptr;  // "&Salir"
    QMenu* mnuPredi = nullptr;
    QAction* mnuVer = nullptr;
    QAction* mnuEliminar = nullptr;

    // NFuente, TFuente, MargenIz, FTrabajo and Cancelo come from the print
    // options (FORM90, Origen "Form74").

    int Fila = 0;  // grid row under the pointer at the last press

    void Command5_Click();  // Borrar Todo
    void Command7_Click();  // Nuevo Ap.
    void Command1_Click();  // Añadir Ap.
    void Command2_Click();  // Modificar Ap
    void Command6_Click();  // Guardar
    void Command8_Click();  // Imprimir
    void VerApunte();       // the double-click and "Ver apunte": row Fila into the panel
    void mnuEliminar_Click();
    void Combo3_Click();    // area fill
    void Combo12_Click();   // customer/supplier fill

    // The grid's lines, and filling it (positions written in column 1).
    templates::LineasEditor Lineas() const;
    void PonLineas(const templates::LineasEditor& lineas);
    // What the line panel holds now.
    templates::Panel PanelActual() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void modo(QComboBox* c);
    void marcas();
    void limpiarPanel();
    void etiquetas(const QString& linea);
    bool tecla(QObject* o, int k);
    bool guardarLinea(bool anadiendo);
    // The template is saved only into the company it was put together in,
    // and its subaccount and sector lists are of the year open then. Its
    // lines name subaccounts, no entry: of the rewrites only subaccounts
    // renumbered under it concern it. Before a save or a print, when that is no longer
    // what is open: what was typed is kept where what is open has what it
    // names, the user is told what went, and true is returned.
    bool alDia();
    // What is kept of the template in what is open; the fields emptied.
    vinculo::Recuento ponerAlDia();
    void rehacer();
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
};
