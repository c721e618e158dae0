#pragma once
// The bookmarked web pages (up to eight), typically the user's banks.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form65 : public QDialog {
    Q_OBJECT
public:
    explicit Form65(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // banner
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1[8] = {};      // names
    QLineEdit* Text2[8] = {};      // addresses
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Cancelar"

    void Command1_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
