#pragma once
// The start-up run over the periodic entries: each occurrence that has
// fallen due is put into the posting window and proposed in "Confirmar
// asiento" (Form61), one after another.

#include <QDate>

class Form1;

namespace journal {

// Form1.ContAsPer; hoy is the day the run counts as today.
void ContAsPer(Form1& f, const QDate& hoy);

}  // namespace journal
