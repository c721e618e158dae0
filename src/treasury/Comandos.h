#pragma once
// The main-window commands of the due dates and reminders ("&Vencimientos",
// toolbar 11, "C", "P", "&Avisos de Vencimientos", toolbar 16, "&Calendario
// de Avisos"), the due-date buttons of the posting window and the entry
// editor, the reminder pop-up's "&Modificar", the print options and the
// account picker's return into the due-dates editor.

class Form1;

void RegistrarComandosTesoreria(Form1& f);
// The hand-overs alone (part of the above).
void RegistrarEnlacesTesoreria();
// "C" (cobros true) and "P": the register filtered to collections or payments.
void AbrirCobrosPagos(bool cobros);
