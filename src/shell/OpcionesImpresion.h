#pragma once
// The print-options dialogs of the reports: working date, font, size and
// left margin, the last three remembered per report in the settings. Every
// such dialog is this one body; a member adds its own options above the
// common rows and says where the answers go.
//
//   class FormNN : public impresion::Dialogo {
//       FormNN() : Dialogo(nullptr, "Caption", NN, disposicion, "Arial Narrow") {
//           ... own controls on C1Elastic1 ...
//           Carga("Sufijo");             // the settings Izq<r>, NFuent<r>, TFuent<r>
//       }
//       impresion::Opciones* Destino() override;      // the report's values
//       bool AceptaPropias() override;                // own options first
//   };

#include "platform/window.h"

#include <QDate>
#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
class TextBox;
}  // namespace inputs

namespace impresion {

// The fonts of the screen, sorted by name; "Arial" and "Arial Narrow" (the
// reports' defaults, printed through their metric twins) and "Courier New"
// (the fallback) stand under their own names.
QStringList fuentes();
// Only the fonts the screen offers, sorted by name.
QStringList fuentesDePantalla();

// What a report window receives from its print-options dialog; the window
// derives from it, so the values are its own public members.
struct Opciones {
    QString NFuente;     // printing font
    int TFuente = 9;     // printing size in points
    float MargenIz = 0;  // left margin in twips; 0: the report's own default
    QDate FTrabajo;      // working date printed under the title
    bool Cancelo = false;  // the dialog closed without "&Aceptar"
};

// Int(millimetres x 56.7) in whole twips, without the rounding of a double
// product; empty when the text is no 32-bit number.
std::optional<int> MargenEnTwips(const QString& milimetros);

// Whether a typed character passes a margin-style box: its code, written in
// decimal, occurs in the list (so the digits pass, and the control codes 1
// to 9, Backspace among them).
inline const QString kDigitos = QStringLiteral("48,49,50,51,52,53,54,55,56,57");
bool CodigoAdmitido(int KeyAscii, const QString& lista = kDigitos);

// Where the common rows stand, in twips: the tops of the date, font, size
// and margin rows (labels at left 480, the date at 2520, the font at 1560,
// size and margin at 3240), the two buttons and the title band.
struct Disposicion {
    int ancho = 4995, alto = 3900;
    QRect banda{480, 120, 4215, 555};
    int fecha = 1200, fuente = 1560, tamano = 1905, margen = 2265;
    QRect aceptar{1080, 3120, 1335, 372};
    int cancelarX = 2520;
    // The font list holds only the screen's faces (fuentesDePantalla).
    bool soloPantalla = false;
    // How the saved size (WF<n>, HF<n>) applies.
    window::SavedSize tamanoGuardado = window::SavedSize::EachSide;
};

class Dialogo : public QDialog {
    Q_OBJECT
public:
    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // "Opciones de impresión"
    QLabel* Label7 = nullptr;                // "Fecha de trabajo"
    inputs::DatePicker* DTP1 = nullptr;
    QLabel* Label3 = nullptr;  // "Fuente"
    QComboBox* Combo2 = nullptr;
    QLabel* Label1 = nullptr;  // "Tamaño de la Fuente"
    QComboBox* Combo1 = nullptr;
    QLabel* Label4 = nullptr;  // "Margen izquierdo (milímetros)"
    inputs::TextBox* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    void Command1_Click();
    // The suffix of the settings read at load (Diario, Venc ...).
    QString Sufijo() const { return sufijo_; }

protected:
    // numero names the window-size keys (WF<n>, HF<n>); sinFuente is what
    // is stored when "&Aceptar" finds no font chosen (the print itself then
    // uses "Courier New").
    Dialogo(QWidget* parent, const QString& caption, int numero, const Disposicion& d, const QString& sinFuente);

    // The load's last step: margin, font and size from Izq<r>, NFuent<r>,
    // TFuent<r>. A stored font or size that its list lacks leaves the list
    // without a choice; the answer then says which, else it is empty.
    QString Carga(const QString& sufijo);

    // The values "&Aceptar" and the unload write; nullptr writes nowhere.
    virtual Opciones* Destino() = 0;
    // The member's own options, before the common ones; false keeps the
    // dialog open and writes nothing more.
    virtual bool AceptaPropias() { return true; }

    // The help context F1 opens; 0 for none.
    int Ayuda = 0;

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool SinAceptar = true;
    int numero_;
    QString sufijo_;
    QString sinFuente_;
};

}  // namespace impresion
