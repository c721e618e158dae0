#pragma once
// New company: its data, where its chart and master data come from, and the
// making of its folder, first year, company database and lists.

#include "companies/Comun.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

class Form17 : public QDialog, public companies::CamposEmpresa {
    Q_OBJECT
public:
    explicit Form17(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    QGroupBox* Frame1 = nullptr;             // "Cuentas"
    QRadioButton* Option2 = nullptr;         // "Genéricas"
    QRadioButton* Option3 = nullptr;         // "De otra Empresa"
    QComboBox* Combo1 = nullptr;             // names of the companies to copy from
    QComboBox* Combo2 = nullptr;             // hidden: their numbers, at the same positions
    QCheckBox* Check1 = nullptr;             // Conceptos
    QCheckBox* Check2 = nullptr;             // Periodicos
    QCheckBox* Check3 = nullptr;             // AsPredi
    QCheckBox* Check4 = nullptr;             // Inventario
    QCheckBox* Check5 = nullptr;             // Sectores
    QCheckBox* Check6 = nullptr;             // Vencimientos
    QPushButton* Command1 = nullptr;         // "&Aceptar"
    QPushButton* Command2 = nullptr;         // "Ay&uda"
    QPushButton* Command3 = nullptr;         // "&Cancelar"

    void Option2_Click();
    void Option3_Click();
    void Combo1_Click();
    void Text1_LostFocus();
    void Command1_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    std::array<QCheckBox*, 6> casillas() const { return {Check1, Check2, Check3, Check4, Check5, Check6}; }
};
