#pragma once
// A budget beside what was posted in the budget's own year, for the whole
// year or a run of months: budgeted, actual and the difference of every
// income and expense subaccount, with the section totals.

#include "shell/Vinculo.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

class DataGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form49 : public QWidget {
    Q_OBJECT
public:
    explicit Form49(QWidget* parent = nullptr);

    QString Nom;   // the budget's name
    QString Ruta;  // the file the user chose (the company folder's <Nom>.prt when empty)
    QDate FOrden1, FOrden2;
    float Per = 12;

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1[3] = {};  // "Año:", "Nombre:", "Sector:"
    QLabel* Label2[3] = {};  // the year, " " + name, " " + sector
    QLabel* Label3 = nullptr;  // "Periodo:"
    QLabel* Label4 = nullptr;  // the period, written by the period dialog
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command3 = nullptr;  // "&Exportar"
    QPushButton* Command1 = nullptr;  // "I&mprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QTimer Timer1{this};
    QMenu* mnuPrevio = nullptr;
    QAction* mnuCopiar = nullptr;

    void Timer1_Timer();
    void LlenarAño();
    void Imprimir();
    void Exportar();
    void Copiar();
    void Anchos();
    // Before the grid is used: true when the window was filled in another
    // company (it closes) or before the open data was rewritten (it fills
    // itself anew); the user is told and the caller does nothing.
    bool AlDia(const QString& sinHacer = {});

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The company it was filled in; the year open then does not matter, its
    // figures come from the budget's own year. They hold no entry number,
    // and a closing or its undoing writes or takes away only the
    // regularisation entry (never counted) and closing and opening entries
    // without income or expense lines: those leave them standing. A
    // conversion (subaccounts under other numbers) or a restore fills them
    // anew.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::NumerosDeSubcuenta};
    QString carpeta_;  // the company it was filled in
    // Filled anew from what is open; closed when that is another company.
    vinculo::Recuento rehacer();
};
