#pragma once
// "Norvalta [Avisos]": the reminders list and editor, with the two settings
// of the reminders (days of warning, automatic clearing of past ones).

#include <QDate>
#include <QWidget>
#include <functional>

class DataGrid;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
class TextBox;
}  // namespace inputs

class Form37 : public QWidget {
    Q_OBJECT
public:
    explicit Form37(QWidget* parent = nullptr);

    static inline std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

    elastic::Elastic* C1Elastic1 = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Añadir"
    QRadioButton* Option2 = nullptr;  // "Modificar"
    inputs::DatePicker* DTP1 = nullptr;
    inputs::TextBox* Text2 = nullptr;  // text
    QCheckBox* Check2 = nullptr;       // repeats
    inputs::TextBox* Text5 = nullptr;  // repetitions a year
    inputs::TextBox* Text4 = nullptr;  // days of warning
    QCheckBox* Check1 = nullptr;       // clear past one-off reminders
    QPushButton* Command1 = nullptr;   // "&Aceptar"
    QPushButton* Command2 = nullptr;   // "&Salir"
    QPushButton* Command3 = nullptr;   // "Ay&uda"
    QPushButton* Command4 = nullptr;   // "I&mprimir"
    QMenu* mnuAvisos = nullptr;
    QAction *mnuModificar = nullptr, *mnuEliminar = nullptr, *mnuCopiar = nullptr, *mnuImprimir = nullptr;

    int NF = 0;  // list row chosen for a change or deletion; 0 none

    void LlenarAvisos();
    void EliminarAv(int Fila);
    void Command1_Click();
    void Imprimir();
    // A double-click on list row `fila`: the reminder into the editor.
    void CargarFila(int fila);
    // A right press on list row `fila` (0 header, -1 below).
    void PulsarDerecho(int fila);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void reiniciar();
    void periodico(bool on);
    qint64 cargado_ = 0;  // NAviso of the reminder loaded into the editor
};
