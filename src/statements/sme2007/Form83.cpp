#include "statements/sme2007/Form83.h"

#include "platform/elastic.h"

#include <QCheckBox>
#include <iterator>

namespace {

struct Perfil {
    const char* origen;
    const char* titulo;
    int ayuda;
};
// The caption and help context by caller; the last stands for any other.
const Perfil kPerfiles[] = {
    {"Balance", "Balance de Situación", 1260},
    {"Balance2008", "Balance de Situación", 1260},
    {"PyG2008", "Pérdidas y Ganancias", 1790},
    {"", "Pérdidas y Ganancias", 1790},
};

const Perfil& PerfilDe(const QString& origen) {
    for (const Perfil& p : kPerfiles)
        if (origen == QString::fromUtf8(p.origen)) return p;
    return kPerfiles[std::size(kPerfiles) - 1];
}

// The common rows below the check box.
impresion::Disposicion Disposicion() {
    impresion::Disposicion d;
    d.alto = 4260;
    d.fecha = 1260;
    d.fuente = 1620;
    d.tamano = 1965;
    d.margen = 2325;
    d.aceptar.moveTop(3360);
    // The statements offer only the faces the screen has: a saved face that
    // is not installed leaves the list with nothing chosen.
    d.soloPantalla = true;
    return d;
}

}  // namespace

Form83::Form83(QWidget* parent)
    : Dialogo(parent, QString::fromUtf8(PerfilDe(Origen).titulo), 83, Disposicion(), QStringLiteral("Arial Narrow")) {
    setObjectName(QStringLiteral("Form83"));
    Check1 = new QCheckBox(QStringLiteral("Imprimir Año N-1"), C1Elastic1);
    Check1->setObjectName(QStringLiteral("Check1"));
    C1Elastic1->Place(Check1, 480, 810, 2700, 255);
    Check1->setChecked(true);
    Ayuda = PerfilDe(Origen).ayuda;
    Carga(QStringLiteral("Anuales"));
}

OpcionesAnuales* Form83::destino() const {
    auto it = Destinos.find(Origen);
    if (it == Destinos.end()) it = Destinos.find(QString());
    return it != Destinos.end() && it->second ? it->second() : nullptr;
}

impresion::Opciones* Form83::Destino() { return destino(); }

bool Form83::AceptaPropias() {
    if (OpcionesAnuales* d = destino()) d->ImpAnt = Check1->isChecked();
    return true;
}
