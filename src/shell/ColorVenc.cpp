/*
 * Colours two buttons by how near the next unsettled due date is. ColorVenc opens the company
 * database once and takes each kind through ProximoVencimiento, ColorDe and PonerColor. An invalid
 * QColor carries "nothing pending" along that path.
 */
#include "shell/ColorVenc.h"

#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QPalette>
#include <QPushButton>

namespace venc {

Proximidad ProximoVencimiento(db::Connection& bavar, const QString& tipo, const QDate& hoy) {
    // Dates compare as ISO text: a value with a time after the day sorts after the bare day, so
    // today's rows still pass.
    db::Statement s = bavar.prepare(
        QStringLiteral("SELECT FechaV FROM Vencimientos WHERE Situacion <> 'Cobrado' AND Situacion <> 'Pagado' AND "
                       "FechaV >= ? AND Tipo = ? ORDER BY FechaV LIMIT 1"));
    s.bind(1, hoy.toString(Qt::ISODate)).bind(2, tipo);
    if (!s.step()) return Proximidad::Ninguno;
    // Only the first ten characters, the day, are parsed; any time is dropped.
    const QDate v = QDate::fromString(s.text(0).left(10), Qt::ISODate);
    if (!v.isValid()) return Proximidad::Ninguno;
    if (v <= hoy) return Proximidad::Hoy;
    // True for 1 to 7 days ahead: with today the 10th, the 17th gives 9 < 10, the 18th gives 10 <
    // 10 and falls to Mas.
    if (v.addDays(-8) < hoy) return Proximidad::Semana;
    return Proximidad::Mas;
}

QColor ColorDe(Proximidad p) {
    switch (p) {
    case Proximidad::Hoy: return QColor(0xFF, 0x80, 0x00);     // &H80FF
    case Proximidad::Semana: return QColor(0xFF, 0xFF, 0x00);  // &HFFFF
    case Proximidad::Mas: return QColor(0x00, 0xFF, 0x00);     // &HFF00
    case Proximidad::Ninguno: break;
    }
    return QColor();
}

void PonerColor(QPushButton* b, const QColor& c) {
    if (!c.isValid()) {
        b->setPalette(QPalette());
        return;
    }
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
}

void ColorVenc(QPushButton* cobros, QPushButton* pagos) {
    if (Module1::CarpetaEmpresa.isEmpty()) return;  // no company open yet
    try {
        db::Connection c;
        if (Module1::AbrirBavar(c) != 1) return;
        const QDate hoy = QDate::currentDate();
        PonerColor(cobros, ColorDe(ProximoVencimiento(c, QStringLiteral("Cobro"), hoy)));
        PonerColor(pagos, ColorDe(ProximoVencimiento(c, QStringLiteral("Pago"), hoy)));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

}  // namespace venc
