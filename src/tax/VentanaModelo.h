#pragma once
// What the windows of the returns (303, 130, 115) share: the agency's form
// as a page of boxes scrolling inside the window, the button column, the
// boxes with their key rules, Help and Exit.

#include "shell/Vinculo.h"
#include "tax/Registro.h"

#include <QHash>
#include <QWidget>
#include <functional>

namespace elastic {
class Elastic;
}
namespace inputs {
class AmountBox;
class NumberBox;
class TextBox;
}
class QLabel;
class QPushButton;
class QScrollBar;

class VentanaModelo : public QWidget {
    Q_OBJECT
public:
    elastic::Elastic* C1Elastic2 = nullptr;  // the window
    QWidget* Picture1 = nullptr;             // the viewport
    elastic::Elastic* C1Elastic1 = nullptr;  // the page
    QScrollBar* VScroll1 = nullptr;
    QLabel* Label62 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Imprimir Borrador"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Salir"
    // The identification of every return.
    inputs::NumberBox* TDBNL2 = nullptr;  // year
    inputs::TextBox* TDBT3 = nullptr;     // period
    inputs::TextBox* TDBT4 = nullptr;     // NIF
    inputs::TextBox* TDBT5[2] = {};       // surnames or company name, first name
    // The payment: cash, direct debit and the account ([1]; 303 has its
    // refund account at [0], 130 and 115 the earlier receipt in TDBText8[0]).
    inputs::TextBox *TDBText1 = nullptr, *TDBText2 = nullptr;
    inputs::TextBox *TDBText5[2] = {}, *TDBText6[2] = {}, *TDBText7[2] = {}, *TDBText8[2] = {};
    // Place and date of signature.
    inputs::TextBox *TDBText3 = nullptr, *TDBText9 = nullptr, *TDBText4 = nullptr, *TDBText10 = nullptr;

    // The identification fields as values.
    agencia::Identificacion LeerIdentificacion() const;
    agencia::Pago LeerPago() const;
    // A field by its name ("TDBN3(26)", "TDBT4"); nullptr when none.
    QWidget* Campo(const QString& nombre) const;
    void Command2_Click();

protected:
    struct Diseno {
        const char* nombre;
        const char* titulo;
        int ancho, alto;              // client area
        int anchoVista;               // viewport width
        int anchoPagina, altoPagina;  // the page
        int pasoPagina;               // a click in the scroll bar's track
        bool barraDentro;             // the scroll bar inside the viewport, else beside it
        int topAyuda;                 // Help; Exit 480 below
        const char* ayuda;            // help file and context
        int contexto;
    };
    VentanaModelo(const Diseno& d, QWidget* parent);

    // Rules of the text fields: 'U' upper case on leaving, 'N' name,
    // 'L' letters, 'X' mark, 'D' digits (beeps), 'S' digits in silence,
    // ' ' none. A length of 0 sets no limit.
    inputs::TextBox* Texto(const QString& nombre, int left, int top, int width, int largo, char regla);
    inputs::AmountBox* Importe(const QString& nombre, int left, int top, int width, double min, double max);
    // The title, year, period, NIF, surnames and first name at the top of
    // the page; returns the top of the next row.
    int Identificacion(const QString& titulo, const QString& apellidos, int largoNombre, int anchoNombre);
    // A whole number of at most largo digits (the year).
    inputs::NumberBox* Numero(const QString& nombre, int left, int top, int width, int largo);
    QLabel* Etiqueta(const QString& texto, int left, int top, int width, bool negrita = false);
    // An account's four parts at index i of TDBText5 to TDBText8.
    void CuentaBanco(int i, int top);
    // "Forma de pago:" with its two marks on the row, the payment account on
    // the next.
    void FormaPago(int top);
    // Place, day, month and year of signature on one row.
    void LugarFecha(int top, char reglaLugar, int largoMes);
    // Shows a refused check and moves the focus to its field.
    void Rechaza(const agencia::Fallo& f);
    // The filing button: the checks (a refusal is shown, with the focus on
    // its field), then the hand-over with the hourglass. A failure shows
    // "Error: " (or "error: ") and its description.
    void Presenta(const std::function<std::optional<agencia::Fallo>()>& comprueba, const std::function<void()>& entrega,
                  bool minuscula = false);
    // The hand-over of 130 and 115: the record (made by the caller before
    // anything is written) goes to Modtr<yy> as nombre; with a program
    // configured, the printer dialog (the program prints the official form),
    // then the program, then its report. Says where the file is. Failures
    // show "Error: " + description.
    void Entrega(const QString& anio, const QString& nombre, const std::function<QByteArray()>& registro);
    // Before a printout or a filing of a return filled from a year or
    // company that is no longer open: closes and says so (it cannot fill
    // itself again without its period or options window). sinHacer: what
    // the press would have done ("impreso" for the draft).
    bool Cerrada(const QString& sinHacer = {});
    // The year and company it was filled from (Tomar as it fills). Its boxes
    // hold amounts, no entry number, and print as they stand: a rewrite of
    // the journal leaves them to the user.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};

    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // F1: the program's help file at the window's context.
    void keyPressEvent(QKeyEvent* e) override;
    // The wheel anywhere on the window scrolls the page.
    void wheelEvent(QWheelEvent* e) override;

    // The range of an amount box unless its return says otherwise.
    static constexpr double kMin = -9999999999999.0, kMax = 99999999999999.0;
    static constexpr int kPaso = 315;  // one row of the page
    static constexpr int kAlto = 285;  // one box

private:
    void Dimensiona();
    void CubrePagina();
    void Muestra(QWidget* campo);
    QHash<QString, QWidget*> campos_;
    int anchoVista_, anchoPagina_;
    bool barraDentro_;
    QString ayuda_;
    int contexto_;
};

namespace inputs {
class DatePicker;
}
// The period of a return's dialog: the open year's first and last day, and
// Enter moving from the first day to the last and on to "Aceptar".
void Periodo(inputs::DatePicker* desde, inputs::DatePicker* hasta, QWidget* aceptar);
// The open year's first and last day, as the dialog starts.
void PeriodoDelEjercicio(inputs::DatePicker* desde, inputs::DatePicker* hasta);
// After a switch: a period typed within the year now open stays, any other
// becomes the whole of that year, and ademas refills the rest of the
// dialog. Says what became of each of the dialog's fields.
vinculo::Recuento PeriodoAlDia(QWidget* dialogo, inputs::DatePicker* desde, inputs::DatePicker* hasta,
                               const std::function<void()>& ademas = {});
// The dialog's "Aceptar", "Ayuda" and "Cancelar" in a row from left; Help
// opens the help file at the context; Cancel closes the dialog.
void Botones(QWidget* dialogo, elastic::Elastic* c, int left, int top, int paso, const char* ayuda, int contexto,
             QPushButton*& aceptar, QPushButton*& help, QPushButton*& cancelar);

// Between an amount box and its value.
void PonImporte(inputs::AmountBox* b, const agencia::Importe& v);
agencia::Importe DeImporte(const inputs::AmountBox* b);
