#pragma once
// The company and fiscal-year chooser: every pair of company and year of the
// data root, the choice that opens them, and the way to a new company and to
// the rebuild of the year lists.

#include <QDialog>
#include <QTimer>
#include <functional>

class DataGrid;
class QAction;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form70 : public QDialog {
    Q_OBJECT
public:
    explicit Form70(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Seleccionar"
    QPushButton* Command5 = nullptr;  // "&Nueva"
    QPushButton* Command6 = nullptr;  // "&Configurar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command4 = nullptr;  // "S&alir"
    QPushButton* Command3 = nullptr;  // "&Restaurar"
    QTimer Timer1;                    // 500 ms: unloads the chooser once the configuration dialog shows
    QMenu* mnuVer = nullptr;
    QAction* mnuActualizar = nullptr;
    QAction* mnuActTodas = nullptr;
    QAction* mnuBarra1 = nullptr;
    QAction* mnuConfigurar = nullptr;
    int FilaMenu = 0;  // the grid row under the pointer at the last mouse press

    // Builds the company list and fills the grid.
    void CargarEmp();
    // Rebuilds the year lists (every company when Emp is empty).
    void ActEjercicios(const QString& Emp, const QString& NNombre);

    void Command1_Click();  // "&Seleccionar"
    void MSFlexGrid1_DblClick();
    void Command5_Click();  // "&Nueva"
    void Command6_Click();  // "&Configurar"
    void Command4_Click();  // "S&alir"
    void Command3_Click();  // "&Restaurar"
    void mnuActualizar_Click();
    void mnuActTodas_Click();
    void mnuConfigurar_Click();
    void Timer1_Timer();

    // Set when the way the user left means the end of the program.
    static inline bool FinPrograma = false;
    // Shows the configuration dialog (modal or not); until a configuration
    // dialog installs it, "&Configurar" and its menu item stay disabled.
    static inline std::function<void(bool modal)> MostrarConfiguracion;

public slots:
    void reject() override;  // no leaving by Escape: only the buttons and menus

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AjustaColumnas();
    // Steps of a choice: the company, its years and the main window; the
    // double click refills the picture board and skips the subaccount check.
    void Elegir(bool doble);
    bool Reconstruir(const QString& pregunta, const QString& Emp, const QString& NNombre);
    void Termina();
};
