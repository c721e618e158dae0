#pragma once
// What the analysis windows share: the options dialog of a period and a
// sector, the sorts of a report's groups, and the hourglass over the main
// window during a fill.

#include "shell/CamposPropios.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class DataGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}
namespace window {
class BusyGuard;
}

namespace analysis {

// The period (bounded to the open year), the groups and the sector of an
// analysis; a member lays out its own frame of groups between them.
class OpcionesPeriodo : public QDialog {
    Q_OBJECT
public:
    OpcionesPeriodo(QWidget* parent, int numero, const QString& titulo, int ancho, int alto, const QString& entre);

    elastic::Elastic* C1Elastic1 = nullptr;
    QGroupBox* Frame1 = nullptr;  // "Fechas"
    QLabel* Label1 = nullptr;
    inputs::DatePicker* DTP1 = nullptr;
    QLabel* Label2 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    QGroupBox* Frame2 = nullptr;  // the groups
    QGroupBox* Frame3 = nullptr;  // "Sector"
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

protected:
    // The frames and buttons from their designed tops.
    void Coloca(int topTipo, int altoTipo, int topSector, int topBotones);
    QRadioButton* Opcion(const QString& nombre, const QString& texto, int top);
    // False, after the message with the focus on the first date, when the
    // period ends before it begins.
    bool FechasValidas();
    // The sector chosen: "" for every sector.
    QString Sector() const;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Before the report is handed over: the period and the sector still of
    // the year open. If not, they are taken anew, keeping a period within
    // it and a sector it has, the user is told what went, nothing is shown.
    bool AlDia();

private:
    void alDia();
    int numero_;
    // Its lists and limits are the open year's: a switch of year or company
    // makes them another's.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};

// The hourglass on a report window and on the main window while it fills.
class RelojInforme {
public:
    explicit RelojInforme(QWidget* ventana);
    ~RelojInforme();

private:
    std::unique_ptr<window::BusyGuard> a_, b_;
};

// Sorts the account rows of each group of a report between its title
// ("INGRESOS", "GASTOS") and its total, found by their texts in column 0
// without regard to case (the last of each when several match); the current
// row becomes the last row.
void OrdenaGrupos(DataGrid* g, int orden, int col);

// The company's name and the list-printing font of a printout.
struct DatosImpreso;
void DatosDe(DatosImpreso& d);

// Selects the sector handed over in a report's sector box ("" clears it).
void EligeSector(QComboBox* caja, const QString& sector);

// The sector box filled anew from the open year, the sector chosen kept
// when that year has it; else nothing is chosen and sector is emptied.
void SectoresAlDia(QComboBox* caja, QString& sector);

// A report's fields that a refill after a switch may empty: its own
// controls, and its period, chosen in its options and shown in two labels.
vinculo::Campos CamposInforme(QWidget* informe, const QLabel* desde, const QLabel* hasta,
                              const vinculo::Rotulos& rotulos = {});

// A data row of the grid (neither the heading nor past the last row).
bool EsFilaDatos(const DataGrid* g, int fila);

}  // namespace analysis
