/*
 * Collects the VAT data of one journal line in a dialog and leaves them as a pending record for
 * the window that opened it. Preparar must run first: it sets the row, the account and the
 * presets, and one variant converts the editor's preset and hands it to the other. The counterpart
 * is held in two parallel lists, a visible one with names and a hidden one with account numbers,
 * whose handlers keep the same index selected. Accepting validates the fields, writes the pending
 * record under the row number and reports back through two optional pointers.
 */
#include "journal/Form3.h"

#include "accounts/Form73.h"
#include "accounts/selector.h"
#include "journal/Form4Ventana.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Aparcada.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>

Form3::Form3(QWidget* parent) : QDialog(parent), C1Elastic1(this) {
    setWindowTitle(QStringLiteral("Norvalta [Datos del IVA]"));
    setObjectName(QStringLiteral("Form3"));
    journal::Contenedor(this, C1Elastic1, 6600, 4560);

    struct Fijo {
        QLabel* l;
        const char* t;
        int x, y, w;
    };
    for (const Fijo& f : {Fijo{&Label1, "Base", 240, 180, 1500}, Fijo{&Label2, "Porcentaje", 1860, 180, 1200},
                          Fijo{&Label3, "Cuota", 3180, 180, 1500}, Fijo{&Label7, "Clase", 4800, 180, 1560},
                          Fijo{&Label5, "Contrapartida", 240, 960, 2000}, Fijo{&Label9, "Nº Factura", 240, 1740, 2000}}) {
        f.l->setText(QString::fromUtf8(f.t));
        f.l->setParent(&C1Elastic1);
        C1Elastic1.Place(f.l, f.x, f.y, f.w, 255);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{&Label4, &Label8, &Label6, &Text1, &Combo3, &Combo1, &Combo2, &Text2,
                                                      &Check1, &Check2, &Check3, &Option1, &Option2, &Option3, &Label10,
                                                      &TDBN1, &Command1, &Command2, &Command3})
        w->setParent(&C1Elastic1);
    for (QLabel* l : {&Label4, &Label8, &Label6}) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    C1Elastic1.Place(&Text1, 240, 450, 1500, 315);
    C1Elastic1.Place(&Label8, 1860, 450, 1200, 315);
    C1Elastic1.Place(&Label4, 3180, 450, 1500, 315);
    C1Elastic1.Place(&Label6, 4800, 450, 1560, 315);
    C1Elastic1.Place(&Combo3, 240, 1230, 700, 315);
    C1Elastic1.Place(&Combo1, 1020, 1230, 5340, 315);
    // Combo2 stays hidden: it holds the account numbers in the same order as the names in Combo1,
    // so that a number can be searched for and its index passed on.
    Combo2.hide();
    C1Elastic1.Place(&Text2, 240, 2010, 2400, 315);
    Check1.setText(QStringLiteral("Incorporar a Libro de IVA "));
    Check2.setText(QStringLiteral("Incorporar a 347 (Ingresos y Pagos)"));
    Check3.setText(QStringLiteral("Factura de abono"));
    Check1.setChecked(true);
    Check2.setChecked(true);
    C1Elastic1.Place(&Check1, 2880, 1860, 3480, 255);
    C1Elastic1.Place(&Check2, 2880, 2160, 3480, 255);
    C1Elastic1.Place(&Check3, 2880, 2460, 3480, 255);
    Option1.setText(QStringLiteral("Ingreso/Pago"));
    Option2.setText(QStringLiteral("Operación de Seguro"));
    Option3.setText(QStringLiteral("Arrendamiento locales"));
    Option1.setChecked(true);
    C1Elastic1.Place(&Option1, 240, 2880, 2000, 255);
    C1Elastic1.Place(&Option2, 2280, 2880, 2100, 255);
    C1Elastic1.Place(&Option3, 4380, 2880, 2100, 255);
    Label10.setText(QStringLiteral("Importe Retención"));
    C1Elastic1.Place(&Label10, 240, 3270, 1800, 255);
    C1Elastic1.Place(&TDBN1, 2100, 3240, 1500, 315);
    Label10.hide();
    TDBN1.hide();
    Text1.SetLimit(fmt::kMaxAmount);
    TDBN1.SetLimit(fmt::kMaxAmount);
    // The base, the withholding and the invoice number show whole at any
    // window font: the boxes' widths are ours.
    for (QWidget* w : std::initializer_list<QWidget*>{&Text1, &TDBN1, &Text2}) elastic::SetHoldsText(w);
    Command1.setText(QStringLiteral("&Aceptar"));
    Command2.setText(QStringLiteral("Ay&uda"));
    Command3.setText(QStringLiteral("&Cancelar"));
    C1Elastic1.Place(&Command1, 1320, 3900, 1500, 375);
    C1Elastic1.Place(&Command2, 2940, 3900, 1500, 375);
    C1Elastic1.Place(&Command3, 4560, 3900, 1500, 375);
    // Enter belongs to the fields: no button of the dialog takes it.
    for (QPushButton* b : {&Command1, &Command2, &Command3}) {
        b->setDefault(false);
        b->setAutoDefault(false);
        b->installEventFilter(this);  // Enter on the focused button still presses it
    }

    window::ApplyWindowSize(this, 3);
    Combo3.addItem(QString());
    const bool plan = Module1::ModoArea == QLatin1String("Plan");
    // The areas run from 1 to 7 in Plan mode and from 0 to 6 otherwise. The empty item added
    // before them takes index 0 and stands for no area.
    for (int d = plan ? 1 : 0; d <= (plan ? 7 : 6); ++d) Combo3.addItem(QString::number(d));

    Text1.KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text1_Enter();
        }
    };
    Text1.LostFocus = [this] { Text1.SetText(Module1::FormatoImporte(Text1.text())); };
    Text2.KeyPress = [this](int& k) {
        // Enter in the invoice number goes to the counterpart while one is still needed and none
        // is chosen, otherwise straight to the accept button.
        if (k != 13) return;
        k = 0;
        if (Combo1.currentIndex() < 0 && (Check1.isChecked() || Check2.isChecked()))
            Combo1.setFocus();
        else
            Command1.setFocus();
    };
    TDBN1.KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command1.setFocus();
        }
    };
    Combo1.installEventFilter(this);

    connect(&Check3, &QCheckBox::clicked, this, &Form3::Check3_Click);
    // The clicked signal comes from the user's actions, not from setChecked. Code that changes
    // these marks must call Marcas itself, as both Preparar functions do at their end.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{&Check1, &Check2, &Option1, &Option2, &Option3})
        connect(b, &QAbstractButton::clicked, this, &Form3::Marcas);
    // The activated signal is not sent when code sets the index, so ElegirContrapartida calls
    // Combo3_Click itself after setting the area.
    connect(&Combo3, &QComboBox::activated, this, [this](int) { Combo3_Click(); });
    connect(&Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });
    // Passes a choice in the hidden list on to Combo1, whose handler then sets NumCta. The
    // comparison ends the exchange once both indexes agree.
    connect(&Combo2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Combo1.currentIndex() != i) Combo1.setCurrentIndex(i);
    });
    connect(&Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(&Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1450); });
    connect(&Command3, &QPushButton::clicked, this, &QDialog::reject);
}

void Form3::Preparar(const journal::PresetIVA& p, int fila) {
    CP = p.CP;
    NApunte = fila;
    NumCta = p.NumCta;
    Label5.setText(p.Label5);
    Label4.setText(p.Label4);
    Label8.setText(p.Label8);
    Label6.setText(p.Label6);
    Text2.setText(p.Text2);
    // A preset without a value leaves the box as it stands, which is different from one that
    // unticks it.
    if (p.Check1) Check1.setChecked(*p.Check1);
    if (p.Check2) Check2.setChecked(*p.Check2);
    Check2.setEnabled(p.Check2Enabled);
    Text1.SetText(p.Text1.trimmed());
    {
        // Adding the first item to an empty combo box selects it. With the signals blocked, that
        // passing selection cannot replace the NumCta set above.
        QSignalBlocker b1(&Combo1), b2(&Combo2);
        Combo1.clear();
        Combo2.clear();
        for (int i = 0; i < p.numeros.size(); ++i) {
            Combo1.addItem(p.nombres.value(i), p.numeros[i]);
            Combo2.addItem(p.numeros[i]);
        }
        Combo1.setCurrentIndex(-1);
        Combo2.setCurrentIndex(-1);
    }
    // The blockers are gone by now, so choosing the number here also selects the name and sets
    // NumCta. A number that is not in the list gives -1 and leaves the counterpart unchosen.
    if (!p.Combo2.isEmpty()) Combo2.setCurrentIndex(Combo2.findText(p.Combo2));
    Marcas();
}

// Copies the editor's preset into the common one, without its counterpart: that is chosen
// afterwards, because its area may first have to refill the lists. The type of operation is
// applied after the common part, and an unknown code leaves the radio buttons as they are.
void Form3::Preparar(const journal::editor::PresetIVA& p) {
    journal::PresetIVA base;
    base.CP = p.CP;
    base.Label5 = Label5.text();  // the editor leaves the caption as it is
    base.Label4 = p.Label4;
    base.NumCta = p.NumCta;
    base.Text2 = p.Text2;
    base.Check1 = p.Check1;
    base.Check2 = p.Check2;
    base.Check2Enabled = p.Check2Enabled;
    base.Label8 = p.Label8;
    base.Label6 = p.Label6;
    base.Text1 = p.Text1;
    base.nombres = p.nombres;
    base.numeros = p.numeros;
    Preparar(base, p.NApunte);
    if (p.TipOp == u"S")
        Option2.setChecked(true);
    else if (p.TipOp == u"A")
        Option3.setChecked(true);
    else if (p.TipOp == u"N")
        Option1.setChecked(true);
    if (p.Retencion) TDBN1.SetValue(*p.Retencion);
    if (!p.Combo2.isEmpty()) ElegirContrapartida(p.Combo3, p.Combo2);
    // The radio buttons may have changed since the common Preparar ran, and with them whether the
    // withholding shows.
    Marcas();
}

// Returns false when the number is not in the lists, with no new choice made. If an area was
// given, the lists have already been refilled by then.
bool Form3::ElegirContrapartida(const QString& area, const QString& NCuenta) {
    // The area filter refills the lists from the chart; the number then picks
    // the item, and Combo1 follows it.
    const int a = area.isEmpty() ? -1 : Combo3.findText(area);
    // Index 0 is the empty area and -1 means not found; both keep the present lists.
    if (a > 0) {
        Combo3.setCurrentIndex(a);
        Combo3_Click();
    }
    const int i = Combo2.findText(NCuenta);
    if (i < 0) return false;
    Combo2.setCurrentIndex(i);
    return true;
}

void Form3::AbrirSelector() {
    // The callbacks look the dialog up when they run instead of holding a pointer to it, and the
    // first one tells whether it is still open to receive a choice.
    accounts::selector::Registrar(QStringLiteral("F3"),
                                  {[] { return forms::isLoaded<Form3>() && forms::form<Form3>().isVisible(); },
                                   [](const accounts::selector::Eleccion& e) {
                                       if (!forms::form<Form3>().ElegirContrapartida(e.Area, e.NCuenta))
                                           accounts::selector::Rechazar(e);
                                   }});
    // The picker opens on the suppliers' or the customers' area.
    const bool plan = Module1::ModoArea == QLatin1String("Plan");
    // Without Plan mode, CP "C" opens area 4 and other values open area 2. Plan mode passes -1
    // instead of an area.
    Form73::AbrirSelector(QStringLiteral("F3"), plan ? -1 : (CP == u"C" ? 4 : 2));
}

double Form3::tipo() const { return fmt::parseNumber(Label8.text().trimmed()); }

// Recomputes the amount from the base as typed and the rate shown in Label8. It writes over
// Label4, which Command1_Click later reads back as the amount to store.
void Form3::cuota() {
    Label4.setText(journal::Estandar(journal::CuotaDe(fmt::parseNumber(Text1.text().trimmed()), tipo())));
}

void Form3::Text1_Enter() {
    cuota();
    Combo1.setFocus();
}

// Keeps the sign of the base in step with the credit note mark: 250 becomes -250 when ticked and
// 250 again when unticked. A base that is already negative keeps its single sign, and in that case
// the 347 mark is not touched. The amount follows the new sign.
void Form3::Check3_Click() {
    QString base = Text1.text().trimmed();
    if (Check3.isChecked()) {
        if (!base.startsWith(QLatin1Char('-'))) {
            base.prepend(QLatin1Char('-'));
            Check2.setChecked(true);
        }
    } else if (base.startsWith(QLatin1Char('-'))) {
        base.remove(0, 1);
    }
    Text1.SetText(base);
    cuota();
    Marcas();
}

// The counterpart can be chosen when at least one of the two books is marked. The withholding
// needs the rental option with the 347 mark off, and its visibility also decides whether
// Command1_Click stores the amount.
void Form3::Marcas() {
    Combo1.setEnabled(Check1.isChecked() || Check2.isChecked());
    const bool retencion = !Check2.isChecked() && Option3.isChecked();
    Label10.setVisible(retencion);
    TDBN1.setVisible(retencion);
}

void Form3::Combo3_Click() {
    if (window::isBusy(this) || Combo3.currentText().isEmpty()) return;
    window::BusyGuard g(this);
    // Clearing and refilling move the current index. Blocked signals keep Combo1_Click from taking
    // the first account loaded as the user's choice.
    QSignalBlocker b1(&Combo1), b2(&Combo2);
    Combo1.clear();
    Combo2.clear();
    try {
        db::Connection c = Module1::ConexionEjercicio();
        const bool plan = Module1::ModoArea == QLatin1String("Plan");
        // The area is the first digit of the account number, or the second in Plan mode: 4300
        // belongs to area 4 in the first case and to area 3 in the second. The position is put
        // into the text of the query, while the area is bound as a parameter.
        db::Statement s = c.prepare(
            QStringLiteral("SELECT NCuenta, Cuenta, Aparcada, Desde FROM Cuentas WHERE substr(NCuenta, %1, 1) = ? "
                           "ORDER BY NGrupo, Cuenta")
                .arg(plan ? 2 : 1));
        s.bind(1, Combo3.currentText());
        // Set before parked accounts are skipped, so the message below means that the area has no
        // accounts. An area where every account is parked gives an empty list without a message.
        bool alguna = false;
        while (s.step()) {
            alguna = true;
            if (Module1::SubcuentaAparcada(s.integer(2) != 0, s.integer(3), Module1::EjercicioActual)) continue;
            // Both lists must receive their item in the same pass, as they are matched by index
            // alone.
            Combo1.addItem(s.text(1).trimmed(), s.text(0));
            Combo2.addItem(s.text(0));
        }
        if (!alguna) msgbox::MsgBox(QStringLiteral("No hay Cuentas creadas."), msgbox::vbInformation);
        // The first item added became the current one; -1 takes that back, so that the user has to
        // choose.
        Combo1.setCurrentIndex(-1);
        Combo2.setCurrentIndex(-1);
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

// Runs for changes made by code as well as by the user. Losing the selection leaves NumCta as it
// was.
void Form3::Combo1_Click() {
    // Each item carries its account: the choice needs no lookup by name.
    const int i = Combo1.currentIndex();
    if (i < 0) return;
    NumCta = Combo1.itemData(i).toString();
    if (Combo2.currentIndex() != i) {
        // Without the blocker, Combo2 would answer this change through its own handler.
        QSignalBlocker b(&Combo2);
        Combo2.setCurrentIndex(i);
    }
}

void Form3::Command1_Click() {
    if (window::isBusy(this)) return;
    const bool m1 = Check1.isChecked(), m2 = Check2.isChecked();
    // An empty text means that the data passed. Otherwise the message is shown and the dialog
    // stays open with nothing written.
    const QString msg = journal::ComprobarIVA(m1, m2, Combo1.currentIndex() < 0 ? QString() : Combo1.currentText(),
                                              Text1.text(), tipo(), fmt::parseNumber(Label4.text().trimmed()));
    if (!msg.isEmpty()) {
        msgbox::MsgBox(msg, msgbox::vbInformation);
        return;
    }
    // With both marks off no pending record is written, but the dialog still ends as accepted.
    if (m1 || m2) {
        if (Dimens) *Dimens = NApunte;
        // A reference to the pending record of this row, so the assignments below write straight
        // into the shared DatosIVAPend.
        Module1::LineaIVAPend& d = Module1::DatosIVAPend.Linea(NApunte);
        d.IdIVA = journal::IdIVADe(QDateTime::currentDateTime());
        d.NCuenta = NumCta;
        d.CP = CP;
        d.NFactura = Text2.text();
        // Base, rate and amount are parsed back from the formatted texts on screen and rounded to
        // cents before they are stored.
        d.Base = fmt::roundCents(fmt::parseNumber(Text1.text().trimmed()));
        d.Porcentaje = fmt::roundCents(tipo());
        d.Cuota = fmt::roundCents(fmt::parseNumber(Label4.text().trimmed()));
        d.ClaseIVA = Label6.text().trimmed();
        d.LIVA = m1;
        d.L347 = m2;
        // The same codes that Preparar reads back: N for Option1, S for Option2 and A for the
        // remaining one.
        d.TipOp = Option1.isChecked() ? QStringLiteral("N") : Option2.isChecked() ? QStringLiteral("S") : QStringLiteral("A");
        // A hidden or empty withholding is stored as 0, so an amount typed before the options
        // changed does not slip in. The test needs the dialog still on screen, which is why
        // accept() comes last.
        d.Retencion = TDBN1.isVisible() && !TDBN1.ValueIsNull() ? fmt::roundCents(TDBN1.Value()) : 0;
    }
    // Set on acceptance and left untouched on cancel, so the caller can tell the two apart if it
    // cleared the flag before.
    if (IVACorrecto) *IVACorrecto = true;
    accept();
}

void Form3::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Deferred until the pending events have run, so that the focus is set after the dialog has
    // been shown. It goes to the first thing missing: the invoice number, then the counterpart,
    // then the accept button.
    QTimer::singleShot(0, this, [this] {
        if (Text2.text().isEmpty())
            Text2.setFocus();
        else if (Combo1.currentIndex() < 0)
            Combo1.setFocus();
        else
            Command1.setFocus();
    });
}

// Serves the three buttons and Combo1. Returning true consumes the key, so neither the widget nor
// the dialog handles it a second time.
bool Form3::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        auto* b = qobject_cast<QPushButton*>(o);
        if (b && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            b->click();
            return true;
        }
    }
    if (o == &Combo1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Command1.setFocus();
            return true;
        }
        // The plus sign opens the account picker instead of reaching the list.
        if (k->text() == QLatin1String("+")) {
            AbrirSelector();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Form3::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 3);
    QDialog::closeEvent(e);
}
