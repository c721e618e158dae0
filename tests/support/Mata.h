#pragma once
// Kills at a named step: the operation runs in a child process that ends at
// once (no destructor, no undo, as a power cut would) when it reaches the
// step, so the files on disk are what a kill there leaves.

#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// The steps the operation reaches, in order, running it here.
QStringList Pasos(const std::function<void()>& operacion);

// Runs the operation in a child process stopped at the step; true when it
// was stopped there, false when it ended (or failed) without reaching it.
bool MataEn(const QString& paso, const std::function<void()>& operacion);

}  // namespace testsupport
