/*
 * Fills a list of subaccounts from the area or group digit picked in another list, and keeps the
 * number of the chosen subaccount in a third, hidden one. LlenarAreas has to run first to offer
 * the digits. Picking a digit queries the accounts and fills both lists; picking an account copies
 * its number into the hidden list's edit text, which is what Numero returns.
 */
#include "analysis/Selector.h"

#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Aparcada.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace analysis {

namespace {
bool ModoPlan() { return Module1::ModoArea == QLatin1String("Plan"); }
}  // namespace

// For the digit 4 the pattern is 4%, or _4% in plan mode, where _ skips the first character. hay
// is set before parked accounts are dropped, so an area with nothing but parked ones gives hay
// true and an empty list.
CuentasArea CuentasDe(db::Connection& c, QChar digito, bool plan, int ejercicio) {
    CuentasArea r;
    db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, Aparcada, Desde FROM Cuentas WHERE NCuenta LIKE ?1"));
    q.bind(1, (plan ? QStringLiteral("_") : QString()) + digito + QStringLiteral("%"));
    while (q.step()) {
        r.hay = true;
        if (Module1::SubcuentaAparcada(q.integer(2) != 0, q.integer(3), ejercicio)) continue;
        r.cuentas.push_back({q.text(1).trimmed(), q.text(0)});
    }
    // By the house collation, so that "Éxito" sorts among the E's.
    std::stable_sort(r.cuentas.begin(), r.cuentas.end(),
                     [](const CuentaLista& a, const CuentaLista& b) { return db::compareSpanish(a.nombre, b.nombre) < 0; });
    return r;
}

Selector::Selector(QWidget* ventana, QComboBox* areas, QComboBox* cuentas, QComboBox* numeros, QLabel* etiqueta)
    : QObject(ventana), ventana_(ventana), areas_(areas), cuentas_(cuentas), numeros_(numeros), etiqueta_(etiqueta) {
    // setEditText has no effect on a combo box that is not editable, so this is needed even though
    // the list is hidden.
    numeros_->setEditable(true);
    numeros_->hide();
    // activated comes only from the user's own choice, not from setCurrentIndex, so code that
    // refills the lists must call AreaElegida itself.
    QObject::connect(areas_, &QComboBox::activated, this, [this] { AreaElegida(); });
    QObject::connect(cuentas_, &QComboBox::activated, this, [this] { CuentaElegida(); });
}

void Selector::LlenarAreas() {
    areas_->clear();
    const bool plan = ModoPlan();
    for (int i = plan ? 1 : 0; i <= (plan ? 7 : 6); ++i) areas_->addItem(QString::number(i));
    if (etiqueta_) etiqueta_->setText(plan ? QStringLiteral("Grupo") : QStringLiteral("Area"));
    // Qt selects the first item added to an empty combo box; this undoes it.
    areas_->setCurrentIndex(-1);
}

void Selector::Vacia() {
    cuentas_->clear();
    cuentas_->setCurrentIndex(-1);
    numeros_->clear();
    numeros_->setEditText(QString());
}

void Selector::AreaElegida(bool avisar) {
    if (window::isBusy(ventana_)) return;
    window::BusyGuard reloj(ventana_);
    // Emptied before the returns below, so that no account of the previous area stays on show.
    Vacia();
    if (areas_->currentText().isEmpty()) return;
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        const CuentasArea r = CuentasDe(c, areas_->currentText().at(0), ModoPlan(), Module1::EjercicioActual);
        // Closed before the message, so the database is not held open while the box waits.
        c.close();
        if (!r.hay) {
            if (avisar) msgbox::MsgBox(QStringLiteral("No hay Cuentas creadas."), msgbox::vbInformation);
            return;
        }
        for (const CuentaLista& l : r.cuentas) {
            cuentas_->addItem(l.nombre, l.numero);
            numeros_->addItem(l.numero);
        }
        cuentas_->setCurrentIndex(-1);
        numeros_->setEditText(QString());
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Selector::CuentaElegida() {
    if (cuentas_->currentText().isEmpty()) return;
    if (areas_->currentText().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Seleccione primero el Area al que pertenece la Subcuenta"), msgbox::vbInformation);
        return;
    }
    // The number the item carries: two subaccounts of one name stay apart.
    numeros_->setEditText(cuentas_->currentData().toString());
}

QString Selector::Nombre() const { return cuentas_->currentText().trimmed(); }
QString Selector::Numero() const { return numeros_->currentText().trimmed(); }

}  // namespace analysis
