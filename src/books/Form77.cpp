/*
 * Extends the shared print dialog with what the journal needs: draft or official form, document
 * column, first page and opening sums. The constructor adds these controls among those of Dialogo
 * and then calls Carga. Destino gives the base the open journal window, if there is one, and
 * AceptaPropias checks the sums and copies the journal's own options into that same window.
 */
#include "books/Form77.h"

#include "books/Form5.h"
#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Controles.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

// The rows set here leave a gap for the boxes the constructor adds: these stand at 2520, 2880 and
// 3240, between fecha at 2160 and fuente at 3720.
impresion::Disposicion Disposicion77() {
    impresion::Disposicion d;
    d.alto = 5850;
    d.fecha = 2160;
    d.fuente = 3720;
    d.tamano = 4080;
    d.margen = 4440;
    d.aceptar = QRect(960, 5160, 1452, 372);
    d.tamanoGuardado = window::SavedSize::Pair;
    return d;
}

// A sum typed in the separator in force: the other separator becomes it,
// anything but digits and it is refused with ten beeps.
void FiltroSuma(int& k) {
    const bool punto = inputs::PuntoDecimal();
    // The swap comes before the check, since the check admits just the separator in force. With
    // the comma in force a typed point turns into a comma and passes; 44 and 46 are the character
    // codes of comma and point.
    if (punto && k == ',') k = '.';
    if (!punto && k == '.') k = ',';
    if (!impresion::CodigoAdmitido(k, impresion::kDigitos + (punto ? QStringLiteral(",46") : QStringLiteral(",44")))) {
        k = 0;
        for (int i = 0; i < 10; ++i) QApplication::beep();
    }
}

// The number of a sum box in the separator in force; empty when it is none.
std::optional<double> Suma(const QString& t) {
    QString s = t.trimmed();
    if (!inputs::PuntoDecimal()) s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

Form77::Form77(QWidget* parent)
    : Dialogo(parent, QStringLiteral("DIARIO"), 77, Disposicion77(), QStringLiteral("Courier New")) {
    setObjectName(QStringLiteral("Form77"));
    Ayuda = 1460;
    auto* c = C1Elastic1;
    Option1 = controles::Coloca<QRadioButton>(c, "Option1", QStringLiteral("Borrador"), 480, 960, 1335, 255);
    Option2 = controles::Coloca<QRadioButton>(c, "Option2", QStringLiteral("Modelo oficial"), 2040, 960, 1815, 255);
    Option1->setChecked(true);
    Check1 =
        controles::Coloca<QCheckBox>(c, "Check1", QStringLiteral("Incluir número de Documento"), 480, 1440, 3975, 252);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Página inicial"), 480, 2565, 1935);
    Text3 = ventana::Caja(c, QStringLiteral("Text3"), 2520, 2520, 972, 300);
    Label5 = ventana::Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("Suma inicial del Debe"), 480, 2925, 1935);
    Text4 = ventana::Caja(c, QStringLiteral("Text4"), 2520, 2880, 1932, 300);
    Label6 = ventana::Etiqueta(c, QStringLiteral("Label6"), QStringLiteral("Suma inicial del Haber"), 480, 3285, 1935);
    Text5 = ventana::Caja(c, QStringLiteral("Text5"), 2520, 3240, 1932, 300);
    // Tab order down the window, as the boxes stand.
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Check1);
    // DTP1 and Combo2 belong to Dialogo, so the chain weaves the added controls in between the
    // inherited ones.
    setTabOrder(Check1, DTP1);
    setTabOrder(DTP1, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Combo2);

    Text3->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text4->setFocus();
        } else if (!impresion::CodigoAdmitido(k)) {
            k = 0;
        }
    };
    Text4->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text5->setFocus();
        } else {
            FiltroSuma(k);
        }
    };
    Text5->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command1->setFocus();
        } else {
            FiltroSuma(k);
        }
    };

    // Called last, when the controls exist. A text that is not empty is shown as an error, and the
    // dialog opens all the same.
    const QString falta = Carga(QStringLiteral("Diario"));
    if (!falta.isEmpty()) msgbox::MsgBox(QStringLiteral("Error: ") + falta, msgbox::vbOKOnly);
}

// isLoaded is asked first, so a journal window that is not open gives null instead of a call to
// form.
impresion::Opciones* Form77::Destino() { return forms::isLoaded<Form5>() ? &forms::form<Form5>() : nullptr; }

bool Form77::AceptaPropias() {
    // Both sums or neither: the dialog stays open on the empty one, and
    // nothing prints until both are given or the dialog is cancelled.
    if (Text4->text().isEmpty() != Text5->text().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Si los valores iniciales del Debe o Haber son distintos de cero, deben tener "
                                      "valor tanto el Debe como el Haber."),
                       msgbox::vbInformation);
        (Text4->text().isEmpty() ? Text4 : Text5)->setFocus();
        return false;
    }
    // With no journal window there is nowhere to store the options, and that does not count as a
    // refusal.
    if (!forms::isLoaded<Form5>()) return true;
    Form5& f = forms::form<Form5>();
    f.Borrador = Option1->isChecked();
    f.VerDoc = Check1->isChecked();
    if (Text3->text().isEmpty()) {
        f.PagIni = 0;
    } else {
        bool ok = false;
        const qint64 n = Text3->text().toLongLong(&ok);
        // A number above 2147483647, or text that is no number, leaves PagIni at its earlier
        // value; 3000000000 is ignored this way.
        if (ok && n <= 0x7FFFFFFF) f.PagIni = n;
    }
    // Looking at Text4 is enough, because the check above let through just both empty or both
    // filled.
    if (Text4->text().isEmpty()) {
        f.AcumD = f.AcumH = 0;
    } else {
        // Each sum is stored on its own, and one that cannot be read leaves its earlier value
        // standing.
        if (const auto d = Suma(Text4->text())) f.AcumD = *d;
        if (const auto h = Suma(Text5->text())) f.AcumH = *h;
    }
    return true;
}
