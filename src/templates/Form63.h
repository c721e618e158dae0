#pragma once
// "Norvalta [Ver/Modificar Asiento Periódico]": one periodic entry, filled
// by the list (Form62). Its lines are added, opened, changed and deleted
// with the line editor under the grid; its next date, periodicity and
// sector change above it. "&Aceptar" rewrites the entry, the picture
// buttons delete or print it.

#include "shell/Vinculo.h"
#include "templates/EdicionPeriodicos.h"

#include <QWidget>

class DataGrid;
class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form63 : public QWidget {
    Q_OBJECT
public:
    explicit Form63(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    // The entry as loaded (hidden).
    QLabel* Label2 = nullptr;   // name, the entry's key
    QLabel* Label3 = nullptr;   // first date
    QLabel* Label8 = nullptr;   // next date as loaded
    QLabel* Label10 = nullptr;  // position of Combo4 as loaded
    QLabel* Label16 = nullptr;  // position of Combo5 as loaded
    inputs::TextBox* Text2 = nullptr;  // next date
    QComboBox* Combo4 = nullptr;       // periodicity
    QComboBox* Combo5 = nullptr;       // sectors and an empty item
    DataGrid* MSFlexGrid1 = nullptr;
    QLabel* Label7 = nullptr;   // the balance
    QLabel* Label17 = nullptr;  // "Area" / "Grupo"
    QComboBox* Combo6 = nullptr;  // area or group
    QComboBox* Combo1 = nullptr;  // account names
    QComboBox* Combo2 = nullptr;  // their numbers, hidden
    QComboBox* Combo3 = nullptr;  // concept (editable)
    inputs::TextBox* Text5 = nullptr;  // debit
    inputs::TextBox* Text6 = nullptr;  // credit
    inputs::TextBox* Text1 = nullptr;  // document
    QPushButton* Command1 = nullptr;  // "&Aceptar" / "&Añadir" / "&Modificar"
    QPushButton* Command2 = nullptr;  // "&Salir"
    QPushButton* Command3 = nullptr;  // "Añadir Apunte"
    QPushButton* Command4 = nullptr;  // "Eliminar Apunte"
    QPushButton* Command5 = nullptr;  // "Modificar Apunte"
    QPushButton* Command6 = nullptr;  // "Eliminar Asiento"
    QPushButton* Command7 = nullptr;  // "Imprimir Asiento"
    QPushButton* Command8 = nullptr;  // "Ay&uda"

    bool Varió = false;

    void Descuadre();
    void Resaltar();

    // The grid's lines, and filling it.
    templates::LineasPeriodicoGrid Lineas() const;
    void PonLineas(const templates::LineasPeriodicoGrid& lineas);

    void Command1_Click();  // the line in hand, or the save
    void Command3_Click();  // new line
    void Command4_Click();  // deletes the current line
    void Command5_Click();  // opens the current line (also the double-click)
    void Command6_Click();  // deletes the entry
    void Command7_Click();  // prints the entry
    void Combo6_Click();    // area fill
    // Whether the user may change the account list now.
    bool Combo1Libre() const { return !bloqueado_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void anchos();
    void bloquear(bool si);
    void vaciarLinea();
    void conceptoIntro();
    bool guardarLinea();
    void guardar();
    // Before a save, a deletion or a print, when what is open is no longer
    // what the entry was read from: what still fits is kept, the user is
    // told what went, and true is returned.
    bool alDia();
    // What is kept in what is open; the fields emptied.
    vinculo::Recuento ponerAlDia();
    void rehacer();
    bool bloqueado_ = true;
    int abierta_ = 0;  // grid row of the line opened for change
    // The company folder the entry was read from: a switch of year alone
    // leaves it stored where it is.
    QString leidoEn_;

public:
    // Taken by whoever fills the editor: the entry is rewritten or deleted
    // by its name only in the company it was read from, and its account and
    // sector lists are of the year open then. Its lines name subaccounts, no
    // entry: of the rewrites only subaccounts renumbered under it concern it.
    vinculo::Vinculo Vinculo{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
    // Filled from the open company and year, from the entry stored under
    // that name ("": none yet).
    void Leido(const QString& clave);
    // The entry's name as stored, that its rows are found by; Label2 shows
    // it trimmed. Empty: Label2's.
    QString Clave;
    // Kept across a switch: not stored in the company open.
    bool Traido = false;
};
