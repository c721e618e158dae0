#pragma once
// The splash window, the first window of the program: it refuses a second
// copy, reads the data root, and four seconds later runs the start-up step
// (login, data location, main window).

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace elastic {
class Elastic;
}

class Form29 : public QWidget {
    Q_OBJECT
public:
    explicit Form29(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Picture1 = nullptr;  // the picture box, stretched over the window
    QLabel* Image1 = nullptr;    // the product picture in it
    QTimer Timer1;               // 4 s after the load: the start-up step

    // Written by the login dialog: the name and password typed.
    QString Clave1;
    QString Clave2;

    // The load. False when the program is to end at once (another copy is
    // running; the user has been told).
    bool Form_Load();
    // The start-up step.
    void Timer1_Timer();

    // Ends the program: the start-up step stops where it is.
    void Terminar();
    bool Terminado() const { return terminado_; }
    // What ending does; tests replace it.
    static std::function<void()> Fin;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bool Login();
    bool terminado_ = false;
};
