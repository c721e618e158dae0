#pragma once
// "Norvalta": the periodicity of an entry being saved as periodic. The
// caller sets Origen and FIn, shows it modal and reads its own Per and
// FProx, which the dialog writes through the destination registered for
// that Origen ("F4", "F7"). FProx 1 January 1950 means cancelled; the close
// box counts as "&Cancelar".

#include "journal/Form59Periodico.h"
#include "shell/forms.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}

class Form59 : public QDialog {
    Q_OBJECT
public:
    explicit Form59(QWidget* parent = nullptr);

    static inline const QDate kCancelado = QDate(1950, 1, 1);
    // Where the answer of each Origen goes (per, fprox).
    using Destino = std::function<void(int per, const QDate& fprox)>;
    static void RegistrarDestino(const QString& origen, Destino d);

    QString Origen;
    QDate FIn;

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Indique la periodicidad con que se realizará el asiento"
    QRadioButton* Option[9] = {};  // Option1 .. Option8 (index 0 unused)
    QLabel* Label2 = nullptr;  // "El próximo asiento se contabilizará en fecha:"
    QLabel* Label3 = nullptr;  // the next date
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    void Option_Click(int index);
    void Command1_Click();
    void Command2_Click();

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void responder(int per, const QDate& fprox);
    int per_ = 12;
    bool respondido_ = false;
};

namespace journal {

// The answer of the dialog for Origen goes into Per and FProx of the
// window Ventana while it is loaded.
template <class Ventana>
void DestinoPeriodico(const QString& origen) {
    Form59::RegistrarDestino(origen, [](int per, const QDate& fprox) {
        if (!forms::isLoaded<Ventana>()) return;
        forms::form<Ventana>().Per = per;
        forms::form<Ventana>().FProx = fprox;
    });
}

// What a window hands to the save as periodic.
struct EntradaPeriodica {
    QString origen;       // "F4" or "F7"
    QDate fecha;          // the entry's date
    QString sector;
    std::vector<LineaPeriodica> lineas;
    std::optional<double> descuadre;  // the editor's imbalance, checked after the question
};
// The question, the imbalance check, the name (asked again while it is used
// or too long), the periodicity dialog and the rows, with the hourglass on
// ventana. Per and FProx are the caller's, written by Form59.
void HacerPeriodicoDe(QWidget* ventana, const EntradaPeriodica& e, int& Per, QDate& FProx);

}  // namespace journal
