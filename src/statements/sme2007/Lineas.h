#pragma once
// The lines of the annual accounts of the 2007 chart for small companies:
// one table for the balance sheet's two sides and the profit and loss
// account, read by the statement engine.

#include "statements/Motor.h"

namespace sme2007 {

const statements::Tabla& Tabla();

}  // namespace sme2007
