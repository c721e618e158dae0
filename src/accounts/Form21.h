#pragma once
// Parking of subaccounts: every subaccount of the open year by area, with a
// box that parks or unparks it at once, and the printed list.

#include "platform/grid.h"
#include "shell/Vinculo.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>

namespace elastic {
class Elastic;
}

class Form21 : public QDialog {
    Q_OBJECT
public:
    explicit Form21(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;  // name, parked box, year, NCuenta (hidden)
    QPushButton* Command3 = nullptr;  // "I&mprimir"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QMenu* mnuParquing = nullptr;     // "Paquing", never on a menu bar
    QAction* mnuAparcar = nullptr;
    QAction* mnuDesaparcar = nullptr;
    QMenu* mnuCop = nullptr;          // "COP": the grid's pop-up
    QAction* mnuCopiar = nullptr;

    int Fila = 0;  // the grid row under the mouse at the last press

    void mnuAparcar_Click();
    void mnuDesaparcar_Click();
    void Command3_Click();
    // The park box of a row: ticked while the subaccount is parked.
    bool Marcada(int row) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Cargar();
    void PonerFila(int row, bool aparcada, const QString& desde);
    // Writes the park or unpark of that row, then shows it and refills the board.
    void Guardar(int row, bool aparcar);
    void BeforeEdit(int row, int col, bool& cancel);
    void Click();
    void Anchos();
    static bool UltimoEjercicio();

    bool CambioPermitido = false;
    bool AccionDesaparcar = false;
    // Before a write: the rows still of the year open.
    bool alDia();
    vinculo::Recuento releer();
    // Subaccounts, no entry: only their renumbering concerns it.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
};
