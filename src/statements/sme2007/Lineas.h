#pragma once
// The lines of the annual accounts of the 2007 chart for small companies:
// one table for the balance sheet's two sides and the profit and loss
// account, read by the statement engine.

#include "statements/Motor.h"

#include <span>

namespace sme2007 {

const statements::Tabla& Tabla();

// The id of the equity side's section where the window's second fill of
// that side begins.
inline constexpr const char* kPasivoCorriente = "C";

// The ids of the profit and loss account's results, and of its first line
// after result A, where the window's second fill begins.
inline constexpr const char* kResultadoExplotacion = "A";
inline constexpr const char* kResultadoFinanciero = "B";
inline constexpr const char* kResultadoAntesImpuestos = "C";
inline constexpr const char* kResultadoEjercicio = "D";
inline constexpr const char* kIngresosFinancieros = "12";

// Each statement's rows in their order, one file each.
std::span<const statements::Fila> FilasActivo();
std::span<const statements::Fila> FilasPasivo();
std::span<const statements::Fila> FilasPyG();

}  // namespace sme2007
