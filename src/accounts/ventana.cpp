#include "accounts/ventana.h"

#include "platform/elastic.h"
#include "platform/msgbox.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

elastic::Elastic* Contenedor(QWidget* ventana, const QString& nombre, int ancho, int alto) {
    auto* v = new QVBoxLayout(ventana);
    v->setContentsMargins(0, 0, 0, 0);
    auto* c = new elastic::Elastic(ventana);
    c->setObjectName(nombre);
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

QLabel* Etiqueta(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height) {
    auto* l = new QLabel(texto, c);
    c->Place(l, left, top, width, height);
    return l;
}

QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                   int height) {
    auto* b = new QPushButton(texto, c);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    c->Place(b, left, top, width, height);
    return b;
}

QString NombreEmpresa() { return forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString(); }

void MuestraError(const std::exception& e, int estilo) {
    QString d = QString::fromUtf8(e.what());
    const QString clave = Module1::ClaveBD();
    if (!clave.isEmpty()) d.replace(clave, QStringLiteral("***"));
    msgbox::MsgBox(QStringLiteral("Error: ") + d, estilo);
}

}  // namespace accounts
