#pragma once
// The chart window: one chart at a time about the open company, chosen
// from its subject list, drawn as bars, stacked columns, a pie or lines,
// flat or with depth, with or without values; printed and copied.

#include "analysis/Dibujo.h"
#include "shell/Vinculo.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QChartView;

class Form40 : public QWidget {
    Q_OBJECT
public:
    explicit Form40(QWidget* parent = nullptr);
    ~Form40() override;

    // Designed size in twips: what a restore of the maximised window gives.
    static constexpr int kAncho = 10800;
    static constexpr int kAlto = 7800;

    // Set by the window and by its option dialogs.
    QString CuentaDist;   // subaccount, or area digit + "00000000"
    QString NCuentaDist;  // its name, or the area's
    int AñosCMP = 0;
    int AñosMax = 0;
    int ClaseChart = 0;  // 1 area, 2 subaccount by month, 3 income and expenses, 5 by month, 6 years
    int Param = 0;       // subject 1: the area digit

    QChartView* Chart2D1 = nullptr;
    QComboBox* Combo1 = nullptr;     // the subjects
    QCheckBox* Check1 = nullptr;     // "Ver cantidades"
    QPushButton* Command1 = nullptr; // "&2-D"
    QPushButton* Command3 = nullptr; // "&3-D"
    QPushButton* Command4 = nullptr; // "&Barras"
    QPushButton* Command2 = nullptr; // "&Circular"
    QPushButton* Command6 = nullptr; // "I&mprimir"
    QPushButton* Command7 = nullptr; // "Ay&uda"
    QPushButton* Command5 = nullptr; // "&Salir"
    QMenu* mnuGraf = nullptr;
    QAction* mnuCopiar = nullptr;

    static QString NomMes(int Mes);
    void GenerarCMP();
    void GenerarIGM();
    void GenerarIG();
    void GenerarMovC();
    void GenerarC1D();
    void Dimensionar();

    void Combo1_Click();
    // The presentation buttons: write the setting, then redraw.
    void Presentacion(const QString& clave, const QString& valor, bool circular);
    void Check1_Click();
    void Imprimir();
    void Copiar();
    // The chart as a picture, at the size it has on screen.
    QImage Imagen();

    // The last drawing made.
    const analysis::Dibujo& dibujo() const { return dibujo_; }
    // Before a command that shows or hands out the chart: the chart still
    // of what is open; if not it is drawn again from what is open, the user
    // is told (that nothing was sinHacer, for a print or a copy), and the
    // command does nothing more (true).
    bool AlDia(const QString& sinHacer = {});

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The common start of every drawing: false when one is running.
    bool Empieza(bool circular, bool tresD);
    QString Cabecera(const QString& tema) const;
    void Pinta();
    void Redibuja();
    void Coloca();
    void Etiquetas();

    // The chart drawn again from what is open, with the subject, and the
    // subaccount chosen where the open chart has it under its number and name.
    void rehacer();
    vinculo::Campos campos();
    // CuentaDist names a whole area, not a subaccount.
    bool DeArea() const;

    analysis::Dibujo dibujo_;
    QString tituloLeyenda_;
    // The year and company the chart was read from.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Cifras | vinculo::NumerosDeSubcuenta};
    struct Marcas;
    Marcas* marcas_ = nullptr;
};
