/*
 * Converts matching keys between moments, numbers, text and SQL values. Keys are compared by their
 * rounded second, never as raw doubles, and ClaveLibre steps through those seconds until the
 * journal has no line on one.
 */
#include "journal/ClaveCasacion.h"

#include <charconv>
#include <cmath>

namespace journal {

double ClaveDeMomento(const QDateTime& t) {
    static const QDate origen(1899, 12, 30);
    // Noon on 1 January 1900 is 2 days and 43200 seconds, 216000 in all, which gives the key 2.5.
    // Milliseconds are dropped.
    const qint64 s = origen.daysTo(t.date()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
    return double(s) / 86400.0;
}

qint64 SegundoClave(double clave) {
    if (!std::isfinite(clave)) return 0;
    return std::llround(clave * 86400.0);
}

QString TextoClave(double clave) {
    if (clave == 0 || !std::isfinite(clave)) return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, clave, std::chars_format::fixed);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

double ClaveDeTexto(const QString& texto) {
    QByteArray b = texto.trimmed().toLatin1();
    b.replace(',', '.');
    double v = 0;
    const auto r = std::from_chars(b.constData(), b.constData() + b.size(), v);
    // The whole text must be a number: "1.234,5" becomes "1.234.5" and gives 0.
    if (r.ec != std::errc() || r.ptr != b.constData() + b.size() || !std::isfinite(v)) return 0;
    return v;
}

QVariantList ValoresClave(double clave) {
    const qint64 s = SegundoClave(clave);
    // Key 2.5 gives the range from second 215999 to 216001 for the index, then exactly 216000 for
    // the rounded test.
    return {double(s - 1) / 86400.0, double(s + 1) / 86400.0, double(s)};
}

double ClaveLibre(db::Connection& c, double desde) {
    qint64 s = SegundoClave(desde);
    const QString sql = QStringLiteral("SELECT 1 FROM Diario WHERE %1 LIMIT 1").arg(QLatin1String(kCondicionClave));
    while (!c.scalar(sql, ValoresClave(double(s) / 86400.0)).isNull()) ++s;
    return double(s) / 86400.0;
}

double ClaveLibre(db::Connection& c, const QDateTime& desde) { return ClaveLibre(c, ClaveDeMomento(desde)); }

}  // namespace journal
