/*
 * Holds the messages, the folder choice and the data boxes that the company windows share. A
 * window calls ColocaCampos first, since it creates the boxes that the other methods of
 * CamposEmpresa use without a check. After that, MuestraDatos fills them from a DatosEmpresa and
 * Datos reads them back. The period's last day is not part of that data: it is worked out again
 * from the picker's date.
 */
#include "companies/Comun.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace companies {

void MuestraErrorCarga(const std::exception& e) {
    msgbox::MsgBox(QStringLiteral("Error: ") + ventana::Descripcion(e) + QLatin1Char('.'), msgbox::vbInformation);
}

void AvisoEn(QWidget* caja, const QString& texto) {
    msgbox::MsgBox(texto, msgbox::vbInformation);
    caja->setFocus();
}

QString EligeCarpeta(QWidget* ventana, QWidget* caja) {
    QString carpeta;
    try {
        // A failure returns from the catch, so the user sees its message alone and not the notice
        // about an empty choice as well.
        carpeta = Module1::BuscarCarpeta(ventana);
    } catch (const std::exception& e) {
        MuestraError(e);
        return {};
    }
    if (carpeta.isEmpty())
        AvisoEn(caja, QStringLiteral("No se ha seleccionado la carpeta donde se va a hacer la copia de seguridad."));
    return carpeta;
}

DatosEmpresa CamposEmpresa::Datos() const {
    DatosEmpresa d;
    d.Codigo = Text1->Text();
    d.Nombre = Text2->Text();
    d.NIF = Text3->Text();
    d.Domicilio = Text4->Text();
    d.Numero = Text8->Text();
    d.Ciudad = Text5->Text();
    d.CPostal = Text6->Text();
    d.Provincia = Text7->Text();
    d.FechaIni = DTP1->Value();
    return d;
}

void CamposEmpresa::MuestraDatos(const DatosEmpresa& d) {
    Text1->SetText(d.Codigo);
    Text2->SetText(d.Nombre);
    Text3->SetText(d.NIF);
    Text4->SetText(d.Domicilio);
    Text8->SetText(d.Numero);
    Text5->SetText(d.Ciudad);
    Text6->SetText(d.CPostal);
    Text7->SetText(d.Provincia);
    // An invalid date leaves the picker as it was; MuestraFin then works from whatever the picker
    // holds, so the two dates stay in step.
    if (d.FechaIni.isValid()) DTP1->SetValue(d.FechaIni);
    MuestraFin();
}

void CamposEmpresa::MuestraFin() {
    Label2->setText(fmt::formatDate(FinPeriodo(DTP1->Value()), QStringLiteral("Short Date")));
}

void CamposEmpresa::ColocaCampos(elastic::Elastic* c, int top, const QString& domicilio, const QString& numero,
                                 bool fechaEnCadena, QWidget* siguiente) {
    auto caja = [c](const char* nombre, int largo, int left, int y, int width) {
        auto* t = new inputs::TextBox(c);
        t->setObjectName(QString::fromLatin1(nombre));
        t->SetMaxLength(largo);
        c->Place(t, left, y, width, 315);
        return t;
    };
    const int paso = 420;
    int y = top;
    Etiqueta(c, "Label3", QStringLiteral("Código"), 240, y + 30, 1000);
    Text1 = caja("Text1", 3, 1320, y, 720);
    y += paso;
    Etiqueta(c, "Label4", QStringLiteral("Nombre"), 240, y + 30, 1000);
    Text2 = caja("Text2", 40, 1320, y, 5880);
    y += paso;
    Etiqueta(c, "Label5", QStringLiteral("NIF/CIF"), 240, y + 30, 1000);
    Text3 = caja("Text3", 10, 1320, y, 1800);
    y += paso;
    Etiqueta(c, "Label6", domicilio, 240, y + 30, 1000);
    Text4 = caja("Text4", 30, 1320, y, 4080);
    Etiqueta(c, "Label7", numero, 5580, y + 30, 600);
    Text8 = caja("Text8", 5, 6240, y, 960);
    y += paso;
    Etiqueta(c, "Label8", QStringLiteral("Ciudad"), 240, y + 30, 1000);
    Text5 = caja("Text5", 25, 1320, y, 3240);
    Etiqueta(c, "Label9", QStringLiteral("C.Postal"), 4740, y + 30, 900);
    Text6 = caja("Text6", 5, 5700, y, 1500);
    y += paso;
    Etiqueta(c, "Label10", QStringLiteral("Provincia"), 240, y + 30, 1000);
    Text7 = caja("Text7", 20, 1320, y, 3240);
    // Five steps of 420 plus this 480 put the picker at top + 2580 and the final date at top +
    // 3000, so the block ends at top + 3315.
    y += paso + 60;
    Etiqueta(c, "Label1", QStringLiteral("Fecha inicial periodo contable"), 240, y + 30, 2880);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 3240, y, 1560, 315);
    y += paso;
    Etiqueta(c, "Label11", QStringLiteral("Fecha final periodo contable"), 240, y + 30, 2880);
    Label2 = Etiqueta(c, "Label2", QString(), 3240, y, 1560, 315);
    Label2->setFrameShape(QFrame::Panel);
    Label2->setFrameShadow(QFrame::Sunken);
    Label2->setAlignment(Qt::AlignCenter);

    // Setting k to 0 drops the key. Digits and the control codes 1 to 9 pass, among them Backspace
    // (8); a letter such as 'A' (65) does not.
    Text1->KeyPress = [](int& k) {
        if ((k >= '0' && k <= '9') || (k >= 1 && k <= 9) || k == 13) return;
        k = 0;
    };
    std::vector<QWidget*> cadena{Text1, Text2, Text3, Text4, Text8, Text5, Text6, Text7};
    if (fechaEnCadena) cadena.push_back(DTP1);
    cadena.push_back(siguiente);
    // Each handler is wrapped, not replaced: previo keeps the one set before, so the digit filter
    // of Text1 still sees every key but Enter. The loop stops one short of the end, so siguiente
    // gets no handler here. If siguiente is null, Enter in the last box is still dropped and the
    // focus stays.
    for (size_t i = 0; i + 1 < cadena.size(); ++i) {
        auto* ev = dynamic_cast<inputs::Events*>(cadena[i]);
        QWidget* proximo = cadena[i + 1];
        auto previo = ev->KeyPress;
        ev->KeyPress = [previo, proximo](int& k) {
            if (k == 13) {
                k = 0;
                if (proximo) proximo->setFocus();
                return;
            }
            if (previo) previo(k);
        };
    }
    // Tab walks the same order as Enter, and the window opens on "Código".
    std::vector<QWidget*> orden{Text1, Text2, Text3, Text4, Text8, Text5, Text6, Text7, DTP1};
    // The picker is in the Tab order even when fechaEnCadena leaves it out of the Enter chain.
    for (size_t i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
    Text1->setFocus();
    // The handler holds this, so the object must live as long as the picker can report a change.
    DTP1->Change = [this] { MuestraFin(); };
}

}  // namespace companies
