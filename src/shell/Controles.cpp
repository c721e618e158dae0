/*
 * Makes the shell's combo boxes, either placed on the elastic container or hidden and given no
 * position.
 */
#include "shell/Controles.h"

#include <QComboBox>

namespace controles {

QComboBox* Lista(elastic::Elastic* c, const char* nombre, const QStringList& items, int left, int top, int width) {
    auto* b = new QComboBox(c);
    b->setObjectName(QString::fromLatin1(nombre));
    b->addItems(items);
    // addItems makes the first item current in an empty box, so the choice is cleared afterwards.
    b->setCurrentIndex(-1);
    c->Place(b, left, top, width, 315);
    return b;
}

QComboBox* Oculta(QWidget* padre, const char* nombre) {
    auto* b = new QComboBox(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->hide();
    return b;
}

}  // namespace controles
