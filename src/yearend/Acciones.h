#pragma once
// What the fiscal-years window and the closing dialog share: moving the
// main window to another year, and creating a year with its checks.

#include <QString>
#include <QStringList>

class QWidget;
namespace inputs {
class TextBox;
}

namespace yearend {

// Pieces of both windows: a control white and open or grey (the button
// face) and, for a text box, locked; "El archivo está en uso." when the
// company's year list stays in use (true then); a box that lets digits and
// control codes through and takes Enter to siguiente.
void Blanca(QWidget* w, bool si);
bool SelanEnUso();
void SoloCifras(inputs::TextBox* t, QWidget* siguiente);

// Makes anio the open year through the main window's year selector (the
// year switch), or straight into the program-wide values when there is no
// main window.
void IrAEjercicio(int anio);

// Creates the typed year of the open company: its checks (messages shown,
// false), "El archivo está en uso.", the file and the list, the year added
// to the main window's selector and the fiscal-years window's lists, made
// the open year, and converted when it passes from 2007 or earlier into
// 2008 or later. Failures throw with nothing listed or opened: the log of
// moved subaccounts that the conversion, and then the translation of
// traducidas (a closing's opening entry), will read is checked before the
// year is made. A conversion that fails all the same throws saying that the
// year was made and how to convert it.
bool CrearNuevoEjercicio(const QString& anio, const QStringList& traducidas = {});

}  // namespace yearend
