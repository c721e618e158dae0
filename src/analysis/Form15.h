#pragma once
// The sector of the monthly report, asked when the year has sectors.

#include <QDialog>

class QComboBox;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form15 : public QDialog {
    Q_OBJECT
public:
    explicit Form15(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // "Sector:"
    QComboBox* Combo1 = nullptr;  // filled by the main window's command
    QPushButton* Command1 = nullptr;  // "&Aceptar"

    void Command1_Click();
};
