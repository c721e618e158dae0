#include "shell/Colores.h"

#include "platform/settings.h"

#include <QApplication>
#include <QPalette>
#include <iterator>

namespace colores {

namespace {

// The classic system colours by index, as the palette in force has them.
std::optional<QColor> colorSistema(int indice) {
    const QPalette p = QApplication::palette();
    using R = QPalette::ColorRole;
    static const R roles[] = {
        R::Button,           // 0 scroll bars
        R::Dark,             // 1 desktop
        R::Highlight,        // 2 active title bar
        R::Mid,              // 3 inactive title bar
        R::Button,           // 4 menu bar
        R::Base,             // 5 window background
        R::Shadow,           // 6 window frame
        R::WindowText,       // 7 menu text
        R::Text,             // 8 window text
        R::HighlightedText,  // 9 title bar text
        R::Midlight,         // 10 active border
        R::Midlight,         // 11 inactive border
        R::Dark,             // 12 application workspace
        R::Highlight,        // 13 highlight
        R::HighlightedText,  // 14 highlighted text
        R::Button,           // 15 button face
        R::Dark,             // 16 button shadow
        R::PlaceholderText,  // 17 grey text
        R::ButtonText,       // 18 button text
        R::Text,             // 19 inactive title bar text
        R::Light,            // 20 3D highlight
        R::Shadow,           // 21 3D dark shadow
        R::Midlight,         // 22 3D light
        R::ToolTipText,      // 23 tooltip text
        R::ToolTipBase,      // 24 tooltip background
    };
    if (indice < 0 || indice >= int(std::size(roles))) return std::nullopt;
    return p.color(QPalette::Active, roles[indice]);
}

}  // namespace

std::optional<QColor> ColorWindows(qint64 v) {
    if (v >= 0 && v <= 0xFFFFFF) return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    // A system code, as a signed or an unsigned 32-bit value.
    if (v < 0) v += qint64(1) << 32;
    if (v >= 0x80000000LL && v <= 0x800000FFLL) return colorSistema(int(v - 0x80000000LL));
    return std::nullopt;
}

std::optional<QColor> ColorWindows(const QString& valor) {
    bool ok = false;
    const qint64 v = valor.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return ColorWindows(v);
}

qint64 ValorRGB(const QColor& c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }

std::optional<QColor> ColorTablero() {
    return ColorWindows(settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Imagen"), QStringLiteral("Color")));
}

}  // namespace colores
