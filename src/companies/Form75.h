#pragma once
// The company data of the open fiscal year.

#include "companies/Comun.h"
#include "shell/Vinculo.h"

#include <QDialog>

class Form75 : public QDialog, public companies::CamposEmpresa {
    Q_OBJECT
public:
    explicit Form75(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    QPushButton* Command1 = nullptr;         // "&Aceptar"
    QPushButton* Command2 = nullptr;         // "Ay&uda"
    QPushButton* Command3 = nullptr;         // "&Cancelar"

    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    // The data shown is that of the year open when it was read; no rewrite
    // of the journal touches it.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
