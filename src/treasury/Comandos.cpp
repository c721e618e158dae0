/*
 * Joins the due-date register, the reminder list and the calendar to the program's menus, toolbar
 * and buttons. RegistrarComandosTesoreria wires the main window and ends with
 * RegistrarEnlacesTesoreria, which fills the callbacks through which other windows reach these
 * ones. The two posting callbacks take one grid row and pass it to prellenar, which opens Form89
 * with that line filled in.
 */
#include "treasury/Comandos.h"

#include "accounts/selector.h"
#include "journal/Editor.h"
#include "journal/Form4.h"
#include "journal/Form7.h"
#include "journal/Posting.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Form38.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "treasury/Form37.h"
#include "treasury/Form39.h"
#include "treasury/Form89.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A posting line handed to the due-dates window, as the line reads.
void prellenar(const QString& debe, const QString& haber, const QString& NCuenta, const QString& concepto,
               const QString& documento, const QDate& fecha, const QString& sector) {
    // A positive debit makes the line a Cobro for that amount; otherwise it becomes a Pago for the
    // credit. Debit 0 and credit 80 give a Pago of 80; if both are positive, the debit wins.
    const double d = fmt::parseNumber(Module1::FormatoImporte(debe));
    const double h = fmt::parseNumber(Module1::FormatoImporte(haber));
    Form89::Prefill p;
    p.tipo = d > 0 ? QStringLiteral("Cobro") : QStringLiteral("Pago");
    p.NCuenta = NCuenta.trimmed();
    p.emision = fecha;
    p.concepto = concepto.trimmed();
    p.importe = d > 0 ? d : h;
    p.documento = documento;
    p.sector = sector;
    Form89& f = forms::form<Form89>();
    f.Prellenar(p);
    forms::show<Form89>();
}

}  // namespace

// Uses click() rather than setChecked() so that handlers tied to the option's click run as well.
// The option and Check2 are set before Command1_Click, so it finds both in place.
void AbrirCobrosPagos(bool cobros) {
    Form89& f = forms::form<Form89>();
    (cobros ? f.Option1 : f.Option2)->click();
    f.Check2->setChecked(false);
    f.Command1_Click();
    forms::show<Form89>();
}

void RegistrarEnlacesTesoreria() {
    FORM90::Enlaza<Form89>(QStringLiteral("Form89"));
    accounts::selector::Registrar(QStringLiteral("F89"), {[] { return forms::isLoaded<Form89>(); },
                                                          [](const accounts::selector::Eleccion& e) {
                                                              forms::form<Form89>().ElegidaCuenta(e.NCuenta);
                                                          }});
    Form38::AbrirAvisos = [] { forms::show<Form37>(); };
    // An empty date box is passed on as a null QDate, so Value() is not read when there is no
    // date.
    Form4::Vencimiento = [](Form4& f, int row) {
        const DataGrid& g = f.MSFlexGrid1;
        using namespace journal;
        prellenar(g.TextMatrix(row, kDebe), g.TextMatrix(row, kHaber), g.TextMatrix(row, kNCuenta),
                  g.TextMatrix(row, kConcepto), g.TextMatrix(row, kDocum),
                  f.Date1.ValueIsNull() ? QDate() : f.Date1.Value(), f.Combo2.currentText());
    };
    // Same hand-over for the entry editor, which has its own column constants; the using directive
    // stays inside the lambda to keep the two sets apart.
    Enlaces7.Vencimiento = [](Form7& f, int row) {
        const DataGrid& g = *f.MSFlexGrid1;
        using namespace journal::editor;
        prellenar(g.TextMatrix(row, cDebe), g.TextMatrix(row, cHaber), g.TextMatrix(row, cNCuenta),
                  g.TextMatrix(row, cConcepto), g.TextMatrix(row, cDocumento),
                  f.Date1->ValueIsNull() ? QDate() : f.Date1->Value(), f.Combo4->currentText());
    };
}

void RegistrarComandosTesoreria(Form1& f) {
    const auto venc = [] { forms::show<Form89>(); };
    f.setCommand(QStringLiteral("mnuVencimientos"), venc);
    f.setToolCommand(11, venc);
    for (auto [boton, cobros] : {std::pair{f.Command4, true}, std::pair{f.Command5, false}}) {
        boton->setEnabled(true);
        // The init-capture copies the flag because C++17 does not let a lambda capture a
        // structured binding by name.
        QObject::connect(boton, &QPushButton::clicked, &f, [&f, c = cobros] {
            if (f.Tablero) f.Tablero->setFocus();
            AbrirCobrosPagos(c);
        });
    }
    const auto avisos = [] { forms::show<Form37>(); };
    f.setCommand(QStringLiteral("mnuAviso"), avisos);
    f.setToolCommand(16, avisos);
    f.setCommand(QStringLiteral("mnuCalendario"), [] { forms::show<Form39>(); });
    RegistrarEnlacesTesoreria();
}
