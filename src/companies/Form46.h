#pragma once
// The backup: the installation database and the open company, or every
// company, copied into a folder the user chooses.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form46 : public QDialog {
    Q_OBJECT
public:
    explicit Form46(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    inputs::TextBox* Text1 = nullptr;  // the backup folder
    QPushButton* Command4 = nullptr;   // "..." folder chooser
    QRadioButton* Option1 = nullptr;   // the open company
    QRadioButton* Option2 = nullptr;   // every company
    QPushButton* Command1 = nullptr;   // "&Guardar"
    QPushButton* Command3 = nullptr;   // "Ay&uda"
    QPushButton* Command2 = nullptr;   // "&Salir"

    void Command1_Click();
    void Command4_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
};
