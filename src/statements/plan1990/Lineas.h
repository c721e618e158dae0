#pragma once
// The lines of the annual accounts of the 1990 chart (years up to 2007): one
// table for the balance sheet's two sides, read by the statement engine.
// Six grid columns: captions and names by depth in 0 to 3, year N in 4 and
// year N-1 in 5; every line with its subaccounts.

#include "statements/Motor.h"

#include <span>

namespace plan1990 {

const statements::Tabla& Tabla();

// The ids of the asset rows where the window's fill steps begin:
// LlenarActivo2 (the empty row before B), LlenarActivo3 (B.III),
// LlenarActivo4 (the empty row before D), LlenarActivo5 (D.IV) and the
// driver's closing rows (the empty row before the total).
inline constexpr const char* kActivo2 = "P2";
inline constexpr const char* kActivo3 = "BIII";
inline constexpr const char* kActivo4 = "P4";
inline constexpr const char* kActivo5 = "DIV";
inline constexpr const char* kActivoTotal = "P6";
// The liability rows where LlenarPasivo2 (the empty row before C),
// LlenarPasivo3 (the empty row before E) and the driver's closing rows
// begin.
inline constexpr const char* kPasivo2 = "Q2";
inline constexpr const char* kPasivo3 = "Q3";
inline constexpr const char* kPasivoTotal = "Q6";

std::span<const statements::Fila> FilasActivo();
std::span<const statements::Fila> FilasPasivo();

// The profit and loss account, a table of its own (its results read both
// sides): the rows where LlenarPyG2 (result AI/BI) and LlenarPyG3 (A10)
// begin on the expense side, and LlenarPyG3 (B9) on the income side.
const statements::Tabla& TablaPyG();
std::span<const statements::Fila> FilasPyG();
inline constexpr const char* kPyG2 = "RI";
inline constexpr const char* kPyG3 = "A10";
inline constexpr const char* kPyGB9 = "B9";

}  // namespace plan1990
