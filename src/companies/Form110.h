#pragma once
// The restore: one company brought back from a backup folder, with the
// backed-up installation database; the program then ends.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form110 : public QDialog {
    Q_OBJECT
public:
    explicit Form110(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    inputs::TextBox* Text1 = nullptr;  // the company folder to restore
    QPushButton* Command4 = nullptr;   // "..." folder chooser
    QPushButton* Command1 = nullptr;   // "&Restaurar"
    QPushButton* Command3 = nullptr;   // "Ay&uda"
    QPushButton* Command2 = nullptr;   // "&Salir"

    void Command1_Click();
    void Command4_Click();

    // Ends the program at once, without any window's unload; tests replace it.
    static std::function<void()> Fin;

protected:
    void closeEvent(QCloseEvent* e) override;

};
