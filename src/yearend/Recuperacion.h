#pragma once
// What the year end leaves to the start-up's recovery of operations cut
// short: a chart conversion with its log, a new year with its list.

namespace yearend {

// Registers both kinds with the operations journal; called before the
// start-up recovery runs.
void RegistraRecuperaciones();

}  // namespace yearend
