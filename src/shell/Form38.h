#pragma once
// The reminder pop-up: one small yellow window per due reminder, above all
// other windows. Made by Form1::NuevoAviso, a new one each time.

#include <QDate>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form38 : public QWidget {
    Q_OBJECT
public:
    explicit Form38(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "AVISOS"
    QLabel* Label2 = nullptr;  // the date
    QLabel* Label3 = nullptr;  // the text
    QLabel* Label4 = nullptr;  // hidden: NAviso
    QPushButton* Command3 = nullptr;  // "&Modificar"
    QPushButton* Command2 = nullptr;  // "&Eliminar"
    QPushButton* Command1 = nullptr;  // "&Salir"

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // Opens the reminders window, or brings it forward (the part of the
    // program that keeps the reminders sets it when the commands are
    // registered, before any pop-up can show).
    static std::function<void()> AbrirAvisos;
    // The beep of a new pop-up; tests count it.
    static std::function<void()> Pitido;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
};
