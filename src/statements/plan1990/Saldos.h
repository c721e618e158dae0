#pragma once
// The balances of the 1990 model's statements: year N's and, when its file
// is in the company folder, year N-1's, each before its closing and each
// read from its own file. Nothing is written and no year is switched.

#include "statements/sme2007/Saldos.h"

namespace plan1990 {

// Whether Norval<N-1>.mdb is in the open company's folder.
bool HayEjercicioAnterior(int ejercicio);

}  // namespace plan1990
