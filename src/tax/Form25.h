#pragma once
// The options of the four tax books: the period within the open year, a
// sector and, for the invoice books, the entry and NIF columns. "&Aceptar"
// hands them to the book that Origen names, which fills itself and shows.

#include "shell/Vinculo.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}

class Form25 : public QWidget {
    Q_OBJECT
public:
    explicit Form25(QWidget* parent = nullptr);

    // The book's name: "Libro de Ingresos", "Libro de Gastos", "Libro de
    // Facturas expedidas" or "Libro de Facturas recibidas". Set it before
    // the first showing.
    static inline QString Origen;

    elastic::Elastic* C1Elastic1 = nullptr;
    QGroupBox* Frame1 = nullptr;  // "Fechas"
    QLabel* Label1 = nullptr;     // "Entre"
    inputs::DatePicker* DTP1 = nullptr;
    QLabel* Label2 = nullptr;  // "y"
    inputs::DatePicker* DTP2 = nullptr;
    QGroupBox* Frame3 = nullptr;  // "Sector"
    QComboBox* Combo1 = nullptr;
    QGroupBox* Frame2 = nullptr;  // "Ver"
    QCheckBox* Check1 = nullptr;  // "Asiento"
    QCheckBox* Check2 = nullptr;  // "NIF"
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The open year's sectors and range; the dialog keeps the year and
    // company they came from.
    void Cargar();
    // Cargar, saying what became of each field.
    vinculo::Recuento rellenar();
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
    int ayuda_ = 0;
};
