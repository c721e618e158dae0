#pragma once
// What every benchmark measures: wall time of a piece of work and the peak
// resident memory of the process so far.

#include <QElapsedTimer>
#include <functional>
#include <sys/resource.h>

namespace bench {

inline double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

inline double Segundos(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

}  // namespace bench
