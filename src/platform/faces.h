#pragma once
#include <QStringList>

namespace printer {

// The classic faces that reports name ("Arial", "Arial Narrow", "Times New
// Roman", "Courier New") whose metric twin is installed: the printer draws
// them in that twin, so a font list may offer them as faces of this machine.
QStringList ClassicFacesInstalled();

}  // namespace printer
