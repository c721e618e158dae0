#pragma once
// Pieces every window is built from: its elastic container, the title band,
// captioned controls placed in twips, and the report of a failed handler.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

namespace ventana {

// The window's container, filling it, in the window font, designed at that
// size (twips); the window takes that size.
elastic::Elastic* Contenedor(QWidget* ventana, int ancho, int alto,
                             const QString& nombre = QStringLiteral("C1Elastic1"));
// The title band: a container of its own with the text drawn at 14 points
// in "Arial" unless told otherwise; an empty face is the window's.
elastic::Elastic* Banda(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height,
                        double puntos = 14, const QString& cara = QStringLiteral("Arial"));
// A label; the container draws its text from the top left of its box.
QLabel* Etiqueta(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                 int height = 255, bool negrita = false, double puntos = 0);
inputs::TextBox* Caja(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height = 315);
// A button that presses only when clicked or focused (Space or Enter), never
// as the dialog's default.
QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top,
                   int width = 1215, int height = 375);
// Enter on the focused button presses it, as Space does; Boton's buttons
// have it already.
void PulsaConEnter(QPushButton* b);
// A password box: every character shown as "+". No style sheet does it, so
// the box's letters still follow its container.
void CajaDeClave(QLineEdit* t);

// The window over the whole work area of its screen, its frame included
// (placed again once the window manager has framed it).
void EncajaEnArea(QWidget* w);

// A failure's description; the database password is never shown should a
// message carry it.
QString Descripcion(const std::exception& e);
// "Error: " + the failure's description in a box of that style.
void MuestraError(const std::exception& e, int estilo = 0);
// Runs trabajo with the hourglass on the window; a failure puts the pointer
// back, then shows "Error: " + its description. False after a failure.
bool ConReloj(QWidget* ventana, const std::function<void()>& trabajo);

// A handler that lets the event loop run (a choice, a posting, a save, a
// print, a deletion) runs once at a time: pressed again while it runs, it
// (or any handler of the window that names the same task) returns at once.
//   const ventana::UnaVez vez(this, "Elegir");
//   if (vez.Repetida()) return;
// Unlike the hourglass it leaves the window's other handlers, and the
// pointer, alone, so a question asked meanwhile looks as usual.
class UnaVez {
public:
    UnaVez(QWidget* ventana, const char* tarea);
    ~UnaVez();
    UnaVez(const UnaVez&) = delete;
    UnaVez& operator=(const UnaVez&) = delete;
    bool Repetida() const { return repetida_; }

private:
    QPointer<QWidget> ventana_;
    QByteArray propiedad_;
    bool repetida_ = false;
};

}  // namespace ventana
