/*
 * Draws toolbar pictures, keeps toolbar buttons square while their container scales, and filters
 * keys for number and concept fields. The letter size of a window is read by LetraInicial and
 * changed and stored by ZoomVentana under the same key, both within the same bounds. Button sizes
 * follow that scale through an event filter owned by the toolbar.
 */
#include "journal/EditorComun.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace journal {

QPixmap GlifoBoton(const QString& texto, const QColor& color) {
    // Drawn at twice its 32 pixels, so that a button larger than that still
    // shows it sharp.
    QPixmap pm(64, 64);
    // A new pixmap's content is undefined, so it is cleared before the rounded key is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.scale(2, 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    p.setPen(QColor(0x9A, 0x9A, 0x9A));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(texto.size() > 1 ? 13 : 18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    if (texto.isEmpty()) {
        // A printer: paper, body and tray.
        p.setPen(QPen(color, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 6, 12, 8));
        p.setBrush(QColor(0x60, 0x60, 0x60));
        p.drawRoundedRect(QRectF(6, 13, 20, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 20, 12, 6));
    } else {
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, texto);
    }
    return pm;
}

namespace {

// Keeps a toolbar's buttons square, at their designed side scaled as the
// container scales its fonts.
class LadoDeBotones : public QObject {
public:
    // The toolbar is the parent and deletes the filter with itself, so barra_ stays valid as long
    // as the filter lives.
    LadoDeBotones(QToolBar* barra, int lado) : QObject(barra), barra_(barra), lado_(lado) {
        barra->installEventFilter(this);
        ajusta();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == barra_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) ajusta();
        return QObject::eventFilter(o, e);
    }

private:
    void ajusta() {
        const auto* c = qobject_cast<const elastic::Elastic*>(barra_->parentWidget());
        // A parent that is no Elastic counts as scale 1. The floor of 8 pixels keeps the icon size
        // below at 2 or more.
        const int px = std::max(8, window::ToPixels(int(std::lround(lado_ * (c ? c->FontScale() : 1.0)))));
        // The picture fills the button but for a frame of a few pixels.
        const QSize icono(px - 6, px - 6);
        // Sizes are set only when they differ, since setting them can resize the bar and bring the
        // filter back here.
        if (barra_->iconSize() != icono) barra_->setIconSize(icono);
        for (QAction* a : barra_->actions())
            if (QWidget* b = barra_->widgetForAction(a); b && b->size() != QSize(px, px)) b->setFixedSize(px, px);
    }
    QToolBar* barra_;
    int lado_;
};

}  // namespace

void BotonesCuadrados(QToolBar* barra, int lado) {
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barra->setMovable(false);
    // The buttons from its very edge: its place on the container is theirs.
    barra->layout()->setContentsMargins(0, 0, 0, 0);
    new LadoDeBotones(barra, lado);
}

// A stored size that reads as 0 or less becomes 9, and anything else is clamped: 30 gives 20.
void LetraInicial(elastic::Elastic& c, const QString& clave) {
    const double letra = fmt::parseShown(
        settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("FontSize"), clave, QStringLiteral("9")));
    c.SetWindowFont(Module1::NFuenteVentanas.isEmpty() ? QStringLiteral("Arial") : Module1::NFuenteVentanas,
                    std::clamp(letra > 0 ? letra : 9.0, kLetraMin, kLetraMax));
}

void ZoomVentana(elastic::Elastic& c, double paso, const QString& clave) {
    c.SetWindowFont(c.FontName(), std::clamp(c.FontSize() + paso, kLetraMin, kLetraMax));
    c.Relayout();
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("FontSize"), clave,
                          fmt::formatNumber(c.FontSize(), QStringLiteral("General Number")));
}

// This is a text search, so codes 1 to 9 pass as well: Backspace, code 8, is found inside "48".
// Code 0 would be found inside "50", hence the test before it.
bool CifraAdmitida(int keyAscii) {
    if (keyAscii <= 0) return false;
    return QStringLiteral("48,49,50,51,52,53,54,55,56,57").contains(QString::number(keyAscii));
}

bool ConceptoLlenoRechaza(const QKeyEvent* k, qsizetype largo) {
    if (largo < 40) return false;
    // 0 means the key types no character, and 8 is Backspace; both must work in a full box, or its
    // text could not be shortened.
    const int ch = inputs::TypedChar(k);
    return ch != 0 && ch != 8;
}

}  // namespace journal
