#pragma once
// Runs a piece of a test as another account (nobody), in a child process, so
// that the permission checks bite even when the tests run as root.

#include <QByteArray>
#include <functional>

namespace testsupport {

class OtraCuenta {
public:
    // Starts the child: it drops to nobody and runs the piece, which returns
    // what the test wants to know. The child then waits, keeping whatever it
    // holds, until suelta() or the destructor.
    explicit OtraCuenta(const std::function<QByteArray()>& pieza);
    ~OtraCuenta();  // suelta()
    OtraCuenta(const OtraCuenta&) = delete;
    OtraCuenta& operator=(const OtraCuenta&) = delete;

    // What the piece returned ("<no se pudo ser nobody>" when the child could
    // not drop to that account).
    QByteArray dijo() const { return dijo_; }
    // Lets the child end, and waits for it.
    void suelta();

    static constexpr unsigned kNobody = 65534;

private:
    int pid_ = -1;
    int aviso_ = -1;  // closed to let the child end
    QByteArray dijo_;
};

// A folder of the test's own with that mode (chmod after making it; every
// folder above it must let nobody through).
void Modo(const QString& ruta, unsigned modo);

}  // namespace testsupport
