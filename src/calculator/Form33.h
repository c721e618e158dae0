#pragma once
// The loan amortisation table of the calculator's registers, computed once
// when the window opens; printed, exported and copied.

#include "calculator/Calculo.h"

#include <QDialog>
#include <vector>

class DataGrid;
class QMenu;
class QAction;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace printer {
class PageSurface;
}

class Form33 : public QDialog {
    Q_OBJECT
public:
    explicit Form33(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command3 = nullptr;  // "&Exportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QMenu* mnuCalc = nullptr;
    QAction* mnuCopiar = nullptr;

    void Command1_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void anchos();
    // What the table was computed from, for the printed heading.
    double n_ = 0, i_ = 0, pv_ = 0, fv_ = 0;
    bool euros_ = false;
};

namespace calculadora {
// The printed table: title block on the first page, the heading row on
// every page, the rows; no page number.
void ImprimirCuadro(printer::PageSurface& p, double n, double i, double pv, double fv, bool euros,
                    const std::vector<FilaCuadro>& filas, const QString& fuente, int tamano);
}
