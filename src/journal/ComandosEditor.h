#pragma once
// The main-window commands of the entry editor: "&Directamente" and toolbar
// button 5 (the editor, empty), "&Ver/Modificar" (an entry by number) and
// "&Eliminar" (one entry or a range).

class Form1;
class QWidget;

void RegistrarComandosEditor(Form1& f);

namespace journal {
void VerAsiento();                      // "&Ver/Modificar"
void EliminarAsientosMenu(QWidget* principal);  // "&Eliminar"; the hourglass goes on principal
}  // namespace journal
