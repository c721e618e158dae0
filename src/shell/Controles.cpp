#include "shell/Controles.h"

#include "platform/msgbox.h"

#include <QApplication>
#include <QVBoxLayout>

namespace controles {

elastic::Elastic* Contenedor(QWidget* ventana, int ancho, int alto) {
    auto* v = new QVBoxLayout(ventana);
    v->setContentsMargins(0, 0, 0, 0);
    auto* c = new elastic::Elastic(ventana);
    c->setObjectName(QStringLiteral("C1Elastic1"));
    c->SetDesignSize(ancho, alto);
    v->addWidget(c);
    ventana->resize(window::ToPixels(ancho), window::ToPixels(alto));
    return c;
}

void MuestraError(const std::exception& e) {
    msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
}

}  // namespace controles
