/*
 * Both helpers wrap an operation in a journal step hook: Pasos collects the names reported, while
 * MataEn forks and lets the child exit at the chosen one.
 */
#include "support/Mata.h"

#include "platform/opjournal.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

QStringList Pasos(const std::function<void()>& operacion) {
    QStringList pasos;
    opjournal::setStepHook([&](const QString& n) { pasos << n; });
    try {
        operacion();
    } catch (...) {
        // The hook holds a reference to the local list, so it must go before the exception leaves
        // this frame.
        opjournal::setStepHook({});
        throw;
    }
    opjournal::setStepHook({});
    return pasos;
}

bool MataEn(const QString& paso, const std::function<void()>& operacion) {
    constexpr int kMuerto = 7, kTerminado = 3;
    const pid_t pid = ::fork();
    if (pid == 0) {
        opjournal::setStepHook([&](const QString& n) {
            if (n == paso) ::_exit(kMuerto);
        });
        try {
            operacion();
        } catch (...) {
        }
        ::_exit(kTerminado);
    }
    int estado = 0;
    if (pid < 0 || ::waitpid(pid, &estado, 0) != pid) return false;
    // Exit code 7 means the step was reached; 3 means the operation returned or threw first. A
    // child ended by a signal also gives false.
    return WIFEXITED(estado) && WEXITSTATUS(estado) == kMuerto;
}

}  // namespace testsupport
