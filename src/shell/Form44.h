#pragma once
// The login dialog: user name and password, answered into the splash
// window's Clave1 and Clave2.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form44 : public QDialog {
    Q_OBJECT
public:
    explicit Form44(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label2 = nullptr;  // "Clave de acceso"
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;  // user name
    QLabel* Label3 = nullptr;
    QLineEdit* Text2 = nullptr;  // password, shown as "+"
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Cancelar"

    void Command1_Click();
    void Command3_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
