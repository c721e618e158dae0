#pragma once
// Small pieces the template windows share: the looks of enabled and
// disabled value controls and of a locked mode list, the paired name and
// number lists of the account pickers, and the rejected-key beep.

#include "journal/Editor.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

class QComboBox;
class QWidget;

namespace templates::ui {

// Enabled on the window-background colour, or disabled on the button face.
void Habilitar(QWidget* w, bool habilitado);
// A locked mode list showing "VARIABLE": dark blue on the window background.
void AspectoVariable(QComboBox* c);
// A mode list's normal colours back.
void AspectoNormal(QComboBox* c);
// Selects the item of that text (none when it is not listed); true when found.
bool Elige(QComboBox* c, const QString& texto);
// Fills a name list and its hidden number list item for item, neither selected.
void LlenarCuentas(QComboBox* nombres, QComboBox* numeros, const std::vector<journal::editor::CuentaLista>& cuentas);
// The fills of the pickers: the accounts of the class chosen in clase, or
// the customers or suppliers of the kind chosen in tipo (the posting
// dialog's narrower lists when dialogo), into the name and number lists.
// "No hay Cuentas creadas." when there is none (avisar false: a refill, which
// says nothing of its own filling); a failure is reported.
void LlenarClase(const QComboBox* clase, QComboBox* nombres, QComboBox* numeros, bool avisar = true);
void LlenarCliPro(const QComboBox* tipo, QComboBox* nombres, QComboBox* numeros, bool dialogo);
// Selects the account of that number in both lists; false when neither lists it.
bool EligeNumero(QComboBox* nombres, QComboBox* numeros, const QString& numero);
// An editable name list shows the beginning of the item chosen in it, by
// the user or by code, where its box is narrower than the name; what is
// typed in it keeps the caret where it is typed.
void InicioALaVista(QComboBox* c);
// The beginning of an editable list's text in view, the caret before it.
void MuestraInicio(QComboBox* c);
// A concept code typed in an editable concept box becomes that concept,
// the caret after it; any other text stays. A failure is reported.
void ConceptoDeCodigo(QComboBox* c);
// Whether the open year's chart, open on y (none: it could not be opened),
// has that subaccount under that name; a failure is reported, and false.
bool MismaSubcuenta(db::Connection* y, const QString& numero, const QString& nombre);
// A sector list filled again with the open year's sectors and one empty
// item (sectores null: the year could not be opened, the list stays
// empty), the sector chosen kept where it still is.
void ReponerSectores(QComboBox* lista, const QStringList* sectores);
// A failure's description for a message, the database password masked.
QString Descripcion(const std::exception& e);
// The default beep, ten times, for a refused key.
void Pitar();
// The key an amount box takes: the separator in force for "," or ".",
// digits and control codes 1 to 9; 0 for any other key.
int TeclaImporte(int k);

}  // namespace templates::ui
