#pragma once
// The fields of a window read from its own controls, so that what a refill
// did is counted from what the user can set and a control added later is
// counted too, without a list kept by hand beside the window.
//
//   return vinculo::RecontarVentana(this, [this] { rehacer(); });
//   return vinculo::RecontarVentana(this, [this] { rehacer(); },
//                                   {{Combo8, {}}, {VSF2, QStringLiteral("Apuntes")}});
//
// Counted: every line edit, amount, number, text and date box, list
// (editable or closed), date picker and calendar, text edit, list box with
// what is chosen in it, check box, each group of options (one choice: the
// text of the option chosen), and each data grid (its rows, `Campo::filas`:
// other rows are what is open's, no rows is emptied). Left out: what the user cannot set
// (read-only boxes, labels), controls hidden on purpose (a hidden list of
// the numbers beside the names shown; the pages of a tab or stack count
// as shown), the parts of a control (a list's own edit box, a grid's cell
// editor) and controls of another window inside this one.
//
// Each is named by the caption the user sees: the label whose buddy it is;
// else the nearest label (or title band) to its left on its line, or above
// it, with no other control between; else the title of the frame it lies
// in; a check box by its own text; a group of options by its frame or a
// label beside it (a title band heads more than the group), else by the
// option chosen; a grid by a label or title band
// above it, its frame, or its column headings. The mnemonic '&' and a
// closing ':' are not part of the name. A window names a control no label
// names, or leaves one out with an empty name, through Rotulos.

#include "shell/Vinculo.h"

#include <QDate>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace vinculo {

// A control of the window and its name; an empty name leaves it out.
using Rotulos = std::vector<std::pair<const QWidget*, QString>>;

// The fields of the window as they stand now: their names are read now,
// their values each time they are asked for (empty once a control is gone).
Campos CamposDe(QWidget* ventana, const Rotulos& propios = {});

// Recontar over the window's own fields.
Recuento RecontarVentana(QWidget* ventana, const std::function<void()>& rehacer, const Rotulos& propios = {});

// A period the window holds in two dates that no control holds (it shows
// them in labels): named as the caption its line begins with, read as the
// two dates, empty while none is set. The dates must outlive the field.
Campo CampoPeriodo(const QString& nombre, const QDate& desde, const QDate& hasta);

// The caption the user sees for one control of the window, as CamposDe
// names it (empty when nothing names it).
QString RotuloDe(QWidget* ventana, const QWidget* control);

}  // namespace vinculo
