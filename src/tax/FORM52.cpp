/*
 * Asks for the print options of a tax book and hands them to that book's window. Origen holds the
 * book's title, and libro turns it into the open window, or null when the title matches none of
 * the four or the window is not loaded. Destino and AceptaPropias both go through it, so the
 * titles must match letter for letter.
 */
#include "tax/FORM52.h"

#include "platform/elastic.h"
#include "platform/inputs.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Form18.h"
#include "tax/Form26.h"
#include "tax/Form34.h"
#include "tax/Form51.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <limits>

namespace {

impresion::Disposicion Disposicion52() {
    impresion::Disposicion d;
    d.alto = 4035;
    // The values step by 360 but skip 1500, the height at which the constructor puts Text3; Check1
    // sits at 780, one step above the first.
    d.fecha = 1140;
    d.fuente = 1860;
    d.tamano = 2220;
    d.margen = 2580;
    d.aceptar = QRect(1080, 3240, 1335, 372);
    return d;
}

template <class T>
tax::Libro* cargado() {
    return forms::isLoaded<T>() ? &forms::form<T>() : nullptr;
}

}  // namespace

FORM52::FORM52(QWidget* parent)
    : Dialogo(parent, QStringLiteral("Norvalta"), 52, Disposicion52(), QStringLiteral("Courier New")) {
    setObjectName(QStringLiteral("FORM52"));
    auto* c = C1Elastic1;
    Check1 = new QCheckBox(QStringLiteral("Imprimir Nº de Asiento"), c);
    Check1->setObjectName(QStringLiteral("Check1"));
    c->Place(Check1, 480, 780, 3000, 285);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Página inicial"), 480, 1545, 1935);
    Text3 = ventana::Caja(c, QStringLiteral("Text3"), 2520, 1500, 1212, 288);
    // Setting k to 0 drops the key: Enter moves on to Combo2 instead, and other keys pass if
    // CodigoAdmitido accepts them.
    Text3->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Combo2->setFocus();
        } else if (!impresion::CodigoAdmitido(k)) {
            k = 0;
        }
    };
    setTabOrder(Check1, DTP1);
    setTabOrder(DTP1, Text3);
    setTabOrder(Text3, Combo2);
    Carga(QStringLiteral("Libros"));
}

tax::Libro* FORM52::libro() const {
    if (Origen == u"Libro de Ingresos") return cargado<Form18>();
    if (Origen == u"Libro de Gastos") return cargado<Form34>();
    if (Origen == u"Libro de Facturas expedidas") return cargado<Form26>();
    if (Origen == u"Libro de Facturas recibidas") return cargado<Form51>();
    return nullptr;
}

impresion::Opciones* FORM52::Destino() { return libro(); }

bool FORM52::AceptaPropias() {
    tax::Libro* l = libro();
    if (l) {
        (l->Facturas() ? l->ImpAsiento : l->VerAsiento) = Check1->isChecked();
        const QString pagina = Text3->text().trimmed();
        if (pagina.isEmpty()) {
            l->PagIni = 0;
        } else {
            // A number beyond a page count leaves the first page as it was.
            bool ok = false;
            const qint64 n = pagina.toLongLong(&ok);
            // PagIni counts from 0: page 5 is stored as 4, and an empty box gives 0 like page 1.
            // Text that is no number changes nothing, as 40000 does.
            if (ok && n <= std::numeric_limits<qint16>::max()) l->PagIni = int(n) - 1;
        }
    }
    // Less than 10 mm is raised to 10, in the box and in the setting.
    bool ok = false;
    // Runs with or without a book; an empty or non-numeric text is left as typed.
    const qint64 mm = Text1->text().trimmed().toLongLong(&ok);
    if (ok && mm < 10) Text1->setText(QStringLiteral("10"));
    return true;
}
