#include "journal/EditorComun.h"

#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace journal {

elastic::Elastic* Contenedor(QWidget* ventana, int ancho, int alto) {
    auto* v = new QVBoxLayout(ventana);
    v->setContentsMargins(0, 0, 0, 0);
    auto* c = new elastic::Elastic(ventana);
    c->setObjectName(QStringLiteral("C1Elastic1"));
    c->SetDesignSize(ancho, alto);
    c->ApplyWindowFont();
    v->addWidget(c);
    ventana->resize(window::ToPixels(ancho), window::ToPixels(alto));
    return c;
}

elastic::Elastic* Banda(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height) {
    auto* b = new elastic::Elastic(c);
    b->setObjectName(QStringLiteral("C1Elastic2"));
    b->SetCaption(texto);
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x9A));
    p.setColor(QPalette::WindowText, Qt::white);
    b->setPalette(p);
    b->SetWindowFont(QStringLiteral("Arial"), 14);
    c->Place(b, left, top, width, height, 14);
    return b;
}

QLabel* Etiqueta(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                 int height) {
    auto* l = new QLabel(texto, c);
    l->setObjectName(nombre);
    c->Place(l, left, top, width, height);
    return l;
}

inputs::TextBox* Caja(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height) {
    auto* t = new inputs::TextBox(c);
    t->setObjectName(nombre);
    c->Place(t, left, top, width, height);
    return t;
}

QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                   int height) {
    auto* b = new QPushButton(texto, c);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    c->Place(b, left, top, width, height);
    return b;
}

bool CifraAdmitida(int keyAscii) {
    if (keyAscii <= 0) return false;
    return QStringLiteral("48,49,50,51,52,53,54,55,56,57").contains(QString::number(keyAscii));
}

void MuestraError(const std::exception& e, int icono) {
    msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), msgbox::vbOKOnly | icono);
}

}  // namespace journal
