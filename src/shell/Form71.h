#pragma once
// The update dialog: the periodic check of new versions and "&Actualizar",
// which asks the version service, shows the notes of a newer version in
// Form72 and, when the user installs it, downloads it into the documents
// folder, starts the updater and ends the program.

#include <QDialog>
#include <QTimer>
#include <QUrl>
#include <functional>

class Form1;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form71 : public QDialog {
    Q_OBJECT
public:
    explicit Form71(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // banner
    QCheckBox* Check1 = nullptr;             // mirrors Opciones/Actualizar
    QFrame* Picture1 = nullptr;              // stage panel
    QLabel* Label1[4] = {};                  // (1) checking, (2) downloading, (3) installing
    QLabel* Label4 = nullptr;                // no new version
    QPushButton* Command1 = nullptr;         // "&Actualizar"
    QPushButton* Command2 = nullptr;         // "&Salir"
    QPushButton* Command3 = nullptr;         // "Ay&uda"
    QTimer Timer1;                           // 2000 ms: starts the updater
    QTimer Timer2;                           // 500 ms: switches itself off

    // Set when Form72 closes: "Instalar" was chosen.
    static inline bool Cargar = false;

    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();
    // Download of the version offered, then Timer1 (the update action's last
    // steps). False after a failure, which it has reported.
    bool Descargar(const QUrl& servicio);
    // 0 none, 1 checking, 2 downloading, 3 installing, 4 no new version.
    void MuestraEtapa(int etapa);
    int Etapa() const { return etapa_; }

    // Where NorvupdPRO lies: the folder of this program's executable unless
    // a test says otherwise.
    static inline QString CarpetaProgramas;
    // Ends the program at once, no window unloading; tests replace it.
    static inline std::function<void()> Terminar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int etapa_ = 0;
};

// The check of new versions once after start-up (Opciones/Actualizar "SI"
// and a service configured): silent on failure, Form72 only for a newer
// version other than the declined one, then the download in Form71.
void ComprobacionPeriodica();

// "Actuali&zar versión del programa" and the check after start-up.
void RegistrarComandosActualizacion(Form1& f);
