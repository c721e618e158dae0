#pragma once
// The welcome window, shown once at start-up until the user switches it off.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form36 : public QDialog {
    Q_OBJECT
public:
    explicit Form36(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic3 = nullptr;  // panel of the greeting
    QLabel* Label1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // banner
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();
};
