#pragma once
// The main-window commands of the templates ("Mediante Asientos
// &Prediseñados", "Asientos &Prediseñados") and of the periodic entries
// ("Asi&entos Periódicos"), the posting by code and the
// F12 list that the main window and the entry editor call, and the account
// picker's hand-over into the template editor and the posting dialog.

class Form1;

void RegistrarComandosPlantillas(Form1& f);
// The print options of the editor (FORM90 with Origen "Form74") and the
// picker codes "F74A", "F74B", "F76A", "F76B" (part of the above).
void RegistrarSelectorPlantillas();
