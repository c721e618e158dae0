/*
 * Ties the print-options dialog to the window named in Origen: the name picks the settings suffix
 * on construction and, through Destinos, the object that receives the values.
 */
#include "shell/FORM90.h"

std::map<QString, FORM90::Donde>& FORM90::Destinos() {
    static std::map<QString, Donde> d;
    return d;
}

QString FORM90::SufijoDe(const QString& origen) {
    if (origen == u"Form89") return QStringLiteral("Venc");
    if (origen == u"Form60") return QStringLiteral("CDia");
    if (origen == u"Form74") return QStringLiteral("Predi");
    if (origen == u"Form99") return QStringLiteral("Invent");
    return QString();
}

FORM90::FORM90(QWidget* parent)
    : Dialogo(parent, QStringLiteral("Vencimientos"), 90, impresion::Disposicion{}, QStringLiteral("Arial Narrow")) {
    setObjectName(QStringLiteral("FORM90"));
    // Origen is read here, so it has to be set before the dialog is first built.
    Carga(SufijoDe(Origen));
}

impresion::Opciones* FORM90::Destino() {
    const auto it = Destinos().find(Origen);
    return it != Destinos().end() && it->second ? it->second() : nullptr;
}
