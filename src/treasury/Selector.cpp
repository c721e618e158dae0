/*
 * Offers the subaccounts of an area read from the year's Cuentas table: choosing an area fills two
 * parallel combo boxes, names and numbers, and choosing a name selects the number at the same
 * index. User choices arrive by signal and program choices by the Elegir methods, and both end in
 * the private handlers area and nombre. Row i of both lists must stay the same subaccount, since
 * only the index links them.
 */
#include "treasury/Selector.h"

#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Aparcada.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QComboBox>

namespace treasury {

namespace {
// Holds one placeholder, the year, which is therefore bound after those that precede it in the
// query.
const QString kAparcadaFuera = QStringLiteral(" AND ") + Module1::SqlNoAparcada();

std::vector<CuentaElegible> leer(db::Statement& st) {
    std::vector<CuentaElegible> out;
    while (st.step()) out.push_back({st.text(0).trimmed(), st.text(1)});
    return out;
}
}  // namespace

std::vector<CuentaElegible> CuentasDeArea(db::Connection& ejercicio, const QString& digito, bool modoPlan, int anio,
                                          bool porNumero) {
    auto st = ejercicio.prepare(QStringLiteral("SELECT Cuenta, NCuenta FROM Cuentas WHERE substr(NCuenta, ?, 1) = ?") +
                                kAparcadaFuera +
                                (porNumero ? QStringLiteral(" ORDER BY NCuenta, Cuenta") : QStringLiteral(" ORDER BY Cuenta")));
    // With 4300001, the digit 4 matches at position 1, and in the "Plan" mode the digit 3 at
    // position 2.
    st.bindAll({modoPlan ? 2 : 1, digito, anio});
    return leer(st);
}

std::vector<CuentaElegible> CuentasCaja(db::Connection& ejercicio, int anio) {
    auto st = ejercicio.prepare(QStringLiteral("SELECT Cuenta, NCuenta FROM Cuentas WHERE substr(NCuenta, 1, 1) = '1'") +
                                kAparcadaFuera + QStringLiteral(" ORDER BY NCuenta"));
    st.bind(1, anio);
    return leer(st);
}

bool EnElPlan(const QString& NCuenta) {
    db::Connection c;
    return Module1::AbrirEjercicio(c) == 1 &&
           !c.scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE NCuenta = ?"), {NCuenta}).isNull();
}

// Qt emits activated for the user's choices and not for setCurrentIndex, so the Elegir methods
// call the handlers themselves. The lambdas keep this object's address: it must stay in place
// while the window can deliver signals.
SelectorArea::SelectorArea(QWidget* ventana, QComboBox* area, QComboBox* nombres, QComboBox* numeros, bool porNumero)
    : ventana_(ventana), area_(area), nombres_(nombres), numeros_(numeros), porNumero_(porNumero) {
    QObject::connect(area_, &QComboBox::activated, ventana_, [this](int i) { this->area(i); });
    QObject::connect(nombres_, &QComboBox::activated, ventana_, [this](int i) { nombre(i); });
}

void SelectorArea::LlenarAreas(bool modoPlan) {
    area_->clear();
    for (int d = modoPlan ? 1 : 0; d <= (modoPlan ? 7 : 6); ++d) area_->addItem(QString::number(d));
    // Adding to an empty combo box selects its first item, so the choice is undone here.
    area_->setCurrentIndex(-1);
}

void SelectorArea::area(int i) {
    if (i < 0 || window::isBusy(ventana_)) return;
    window::BusyGuard reloj(ventana_);
    // Emptied before the year is opened, so that a failure does not leave the former area's
    // subaccounts under the new digit.
    nombres_->clear();
    numeros_->clear();
    db::Connection y;
    if (Module1::AbrirEjercicio(y) != 1) return;
    try {
        const auto cuentas = CuentasDeArea(y, area_->itemText(i), Module1::ModoArea == u"Plan",
                                           Module1::EjercicioActual, porNumero_);
        if (cuentas.empty()) {
            // Whether the area has subaccounts at all, parked ones included.
            const bool alguna = !y.scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE substr(NCuenta, ?, 1) = ? LIMIT 1"),
                                          {Module1::ModoArea == u"Plan" ? 2 : 1, area_->itemText(i)})
                                     .isNull();
            // An area whose subaccounts are all parked just shows empty lists.
            if (!alguna) msgbox::MsgBox(QStringLiteral("No hay Cuentas creadas."), msgbox::vbInformation);
        }
        for (const CuentaElegible& c : cuentas) {
            nombres_->addItem(c.nombre);
            numeros_->addItem(c.numero);
        }
        nombres_->setCurrentIndex(-1);
        numeros_->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void SelectorArea::nombre(int i) {
    if (i < 0) return;
    numeros_->setCurrentIndex(i);
    if (AlElegir) AlElegir();
}

// True means that the digit is listed; area may still return early, with the window busy or the
// year not opened.
bool SelectorArea::ElegirArea(const QString& digito) {
    const int i = area_->findText(digito, Qt::MatchExactly);
    if (i < 0) return false;
    area_->setCurrentIndex(i);
    area(i);
    return true;
}

// Where two subaccounts share a name, the first listed is taken; ElegirCuenta tells them apart.
bool SelectorArea::ElegirNombre(const QString& nombre) {
    const int i = nombres_->findText(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    nombres_->setCurrentIndex(i);
    this->nombre(i);
    return true;
}

// The area comes first because the numbers list holds one area at a time. If the number is then
// not found, the new area stays chosen.
bool SelectorArea::ElegirCuenta(const QString& NCuenta) {
    if (!ElegirArea(Digito(NCuenta))) return false;
    const int i = numeros_->findText(NCuenta, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    nombres_->setCurrentIndex(i);
    nombre(i);
    return true;
}

void SelectorArea::Limpiar() {
    for (QComboBox* c : {area_, nombres_, numeros_}) c->setCurrentIndex(-1);
}

QString SelectorArea::Numero() const { return numeros_->currentIndex() < 0 ? QString() : numeros_->currentText(); }
QString SelectorArea::Nombre() const { return nombres_->currentIndex() < 0 ? QString() : nombres_->currentText(); }

// Must pick the same character as the substr in CuentasDeArea; mid counts from 0 and substr from
// 1.
QString SelectorArea::Digito(const QString& NCuenta) {
    return NCuenta.mid(Module1::ModoArea == u"Plan" ? 1 : 0, 1);
}

}  // namespace treasury
