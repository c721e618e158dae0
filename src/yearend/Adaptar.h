#pragma once
// The two ways into the chart conversion of the open year: when a year is
// chosen to work in, and when year creation has just made a year from 2008
// on out of an earlier one. Their own failures reach the caller, which
// shows "Error: " and the description; nothing of the year has changed then,
// except for ConversionPorCompletar: the year is converted, its end told,
// and a file of it waits for the next start.

namespace yearend {

// From 2008 on: makes sure of the subaccount 012100104 and, when the year
// still has the 1990 chart, asks and converts it. False when the user
// refused: the program is to end.
bool AdaptarNuevoPlan();

// Tells the user and converts the open year (its daily cash, empty in a
// new year, is left alone).
void AdaptarNuevoPlanAlCrear();

}  // namespace yearend
