#pragma once
// The updater's only window: hidden, it waits six seconds for the main
// program to end, installs what the list brings and starts the program again.

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace norvupd {

class Form1 : public QWidget {
    Q_OBJECT
public:
    // The program folder is the folder of the updater's own executable.
    explicit Form1(const QString& carpetaPrograma = QString());

    QTimer Timer1;              // 6000 ms, off until the window has loaded
    QString RutaMisDocumentos;  // the user's documents folder
    QString CarpetaPrograma;

    void Form_Load();
    void Timer1_Timer();

    // Ends the program (the event loop); tests replace it.
    static inline std::function<void()> Terminar;
};

}  // namespace norvupd
