#pragma once
// The balances a statement of year N shows: year N's and, from 2009 on
// when its file exists, year N-1's, each before its closing and each read
// from its own file. Nothing is written and no year is switched.

#include "statements/Motor.h"

namespace sme2007 {

struct SaldosBalance {
    statements::Saldos n;
    statements::Saldos n1;
    bool hayAnterior = false;  // year N-1 has balances beside year N
};

// Whether the balance sheet of that year has a previous year to show: from
// 2009 on, when Norval<N-1>.mdb is in the company folder.
bool HayEjercicioAnterior(int ejercicio);

// Both years' balances; year N-1's with its subaccounts at 0 when
// cerosAnterior (hayAnterior then tells that its Mayor has rows). Throws
// db::Error when a file cannot be read.
SaldosBalance LeerSaldos(int ejercicio, bool conAnterior, bool cerosAnterior = false);

// A statement window's read of both years, done once per load: a failure
// shows "Error: " once, a year without balances says so once (when avisar),
// and every later ask answers the same. hayAnterior is cleared when year
// N-1 has no balances.
struct LecturaBalance {
    SaldosBalance saldos;
    bool leidos = false;
    bool fallo = false;
    bool Leer(int ejercicio, bool& hayAnterior, bool cerosAnterior = false, bool avisar = true);
};

}  // namespace sme2007
