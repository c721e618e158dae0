#pragma once
// The posting window: a new entry put together from the picture board (or
// from a due periodic entry) and posted by "&Aceptar".

#include "journal/Posting.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/Vinculo.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <functional>
#include <QWidget>
#include <functional>

class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    elastic::Elastic C1Elastic1;
    inputs::DateBox Date1;
    inputs::MonthCalendar MV1;
    QComboBox Combo1;  // concept
    inputs::AmountBox TDBN1;
    inputs::TextBox Text2;  // document
    QComboBox Combo2;       // sector
    DataGrid MSFlexGrid1;
    QLabel Label9;
    QLabel Label6[2];
    QLabel Label7[2];
    QLabel Label1, Label2, Label3, Label8, Label10, Label4, Label5;
    QPushButton Command1;  // "&Aceptar"
    QPushButton Command2;  // "&Cancelar"
    QPushButton Command5;  // "Ay&uda"
    QToolBar Toolbar1;     // print, larger and smaller letters, periodic

    // Public values.
    QString DH;
    QString Origen;  // "F61" for a due periodic entry
    bool IVACorrecto = false;
    int Dimens = 0;
    int Per = 0;
    QDate FProx;
    bool Contabilizo = false;  // the entry was posted (read by the periodic-entry dialog)
    // A due periodic entry's posting writes more in the same transaction:
    // given the year's connection (open, no transaction running) and the
    // writer of the entry, it runs the writer and its own writes as one.
    std::function<void(db::Connection&, const std::function<void()>& escribir)> EscrituraF61;

    // The "Vencimiento" button of a line: the due-date window, when it exists.
    static inline std::function<void(Form4&, int row)> Vencimiento;

    // The lines of the grid and back.
    journal::Lineas Lineas() const;
    void PonerLineas(const journal::Lineas& l);
    // A line appended as the board writes it: date, name, concept, number.
    void AnadirLinea(const QString& nombre, const QString& numero);

    void Command1_Click();
    void Command2_Click();
    // When the open company or year, or the subaccounts' numbers, are no
    // longer what the lines were put together in: the window keeps what was
    // typed where what is open has the lines' subaccounts (under the same
    // number and name), else it closes; the user is told what went, and true
    // is returned. A renumbering or a closing only moves the number proposed
    // and the balances shown: they are shown anew.
    bool PonerAlDia();
    void AdImagen();
    void MSFlexGrid1_CellButtonClick(int row, int col);
    // The concept list from Conceptos, emptied first; throws on a database failure.
    void LlenarConceptos();
    void CRepetidas();
    double Aproxima(double NN) const;
    void ContraDinero();
    void PermitirPeriod() {}
    void HacerPeriodico();

    // Toolbar buttons 1..4.
    void Toolbar1_ButtonClick(int index);
    void Imprimir();
    void Zoom(double paso);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    journal::Campos campos() const;
    void anchos();
    void holguraBarra();
    void botonesCelda();
    void conceptoEnter();
    bool bloqueada(QComboBox* c, QEvent* e);
    bool bloqueado_ = false;  // concept and sector locked: a due periodic entry
    double ImporteAnterior = 0;
    // The number proposed and the balances shown again, when the journal
    // changed under them; never while the lines are of what was open, where
    // they would stand over lines of another company or year.
    void proponer();
    void mostrarPropuesta();
    void llenarSectores();
    // Every line's subaccount is in the open year's chart, by number and name.
    bool lineasCaben() const;
    // What was typed, kept in what is open: the date within its year, the
    // sector where it has it, the lists of what is open.
    void conservar();
    // The lines name subaccounts of one year; the entry takes its number
    // when it is posted.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
    vinculo::Vinculo propuesta_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeAsiento | vinculo::Cifras};
};
