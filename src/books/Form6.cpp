/*
 * Asks which stretch of the journal to show, by entry numbers or by dates, and passes the answer
 * to Form5. The constructor builds the controls and starts in entry mode with the full range; the
 * radio buttons then switch which pair of inputs is open. Command1_Click checks the open pair
 * before it sets a range in Form5, so a refused range never gets there. After that it calls
 * LlenarDiario, starts Timer1 and closes the dialog.
 */
#include "books/Form6.h"

#include "books/Comun.h"
#include "books/Form5.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

// A whole number, with an optional sign; false for anything else.
bool LeeNumero(const QString& texto, int* n) {
    // Nine digits at most keep toInt within range: 999999999 fits an int, while ten digits could
    // pass 2147483647. Blanks at either end match, hence the trimming below; an empty box does not
    // match, and *n is then left as it was.
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d{1,9}\\s*$"));
    if (!re.match(texto).hasMatch()) return false;
    *n = texto.trimmed().toInt();
    return true;
}

// Open on the window background, or locked and empty on the button face.
void CajaAbierta(inputs::TextBox* t, bool abierta) {
    QPalette p = t->palette();
    // The open colour is read from the application palette and not from the box, whose own base
    // colour has been overwritten once it has been locked.
    p.setColor(QPalette::Base, QApplication::palette(t).color(abierta ? QPalette::Base : QPalette::Button));
    t->setPalette(p);
    t->setReadOnly(!abierta);
    // Locking drops the typed range, so whoever opens the box again has to fill it, as
    // Option1_Click does.
    if (!abierta) t->clear();
}

}  // namespace

Form6::Form6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Diario"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    C1Elastic1 = books::Contenedor(this, 4830, 3390);
    auto* c = C1Elastic1;
    // The window font's size in its own face.
    c->SetWindowFont(QStringLiteral("Arial"), Module1::TFuenteVentanas > 0 ? Module1::TFuenteVentanas : 9);
    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Seleccionar"), 360, 120, 1932, 252, true, 11.25);
    {
        QFont f = Label1->font();
        f.setUnderline(true);
        Label1->setFont(f);
        QPalette p = Label1->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        Label1->setPalette(p);
    }
    auto opcion = [c](const char* nombre, const char* texto, int y, int w, int h) {
        auto* o = new QRadioButton(QString::fromUtf8(texto), c);
        o->setObjectName(QString::fromLatin1(nombre));
        QFont f = o->font();
        f.setBold(true);
        o->setFont(f);
        c->Place(o, 360, y, w, h);
        return o;
    };
    Option1 = opcion("Option1", "Asientos", 600, 1212, 252);
    for (int i = 0; i < 2; ++i) {
        const int y = i == 0 ? 1005 : 1836;
        Label3[i] = books::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("desde"), 480, y, 600, 252);
        Label4[i] = books::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("hasta"), 2508, y, 600, 252);
    }
    Text1[0] = new inputs::TextBox(c);
    Text2[0] = new inputs::TextBox(c);
    Text1[0]->setObjectName(QStringLiteral("Text1"));
    Text2[0]->setObjectName(QStringLiteral("Text2"));
    c->Place(Text1[0], 1080, 960, 1335, 288);
    c->Place(Text2[0], 3108, 960, 1335, 288);
    Option2 = opcion("Option2", "Fechas", 1440, 1092, 240);
    DTP1 = books::Fecha(c, QStringLiteral("DTP1"), 1080, 1788, 1332, 288);
    DTP2 = books::Fecha(c, QStringLiteral("DTP2"), 3108, 1800, 1332, 288);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1080, 2628, 1212, 350);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 2508, 2628, 1212, 350);
    {
        QPalette p = Command1->palette();
        p.setColor(QPalette::Button, QColor(192, 192, 255));
        Command1->setPalette(p);
    }

    // Entry boxes: digits, the sign, the slash and the control keys pass.
    for (int i = 0; i < 2; ++i) {
        inputs::TextBox* t = i == 0 ? Text1[0] : Text2[0];
        t->setAlignment(Qt::AlignCenter);
        t->GotFocus = [t] { t->selectAll(); };
        // Enter leads from the first box to the second and from there to the accept button.
        // Setting k to 0 swallows the key.
        t->KeyPress = [this, i](int& k) {
            if (k == 13) {
                k = 0;
                if (i == 0)
                    Text2[0]->setFocus();
                else
                    Command1->setFocus();
                return;
            }
            // This looks at single characters, not at the finished text: 5-3 or 1/2 can be typed
            // here and is refused later by LeeNumero.
            if ((k >= '0' && k <= '9') || k == '-' || k == '/' || (k >= 1 && k <= 9)) return;
            k = 0;
            msgbox::MsgBox(QStringLiteral("Debe introducir la fecha en formato 'ddmmaa'."), msgbox::vbInformation);
        };
    }
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) DTP2->setFocus();
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) Command1->setFocus();
    };
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option2_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    window::ApplyWindowSize(this, 6, window::SavedSize::Pair);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    for (inputs::DatePicker* p : {DTP1, DTP2}) {
        p->setDisplayFormat(QStringLiteral("dd/MM/yy"));
        books::ColoresCalendario(p);
    }
    books::LimitaAlEjercicio(DTP1, false);
    books::LimitaAlEjercicio(DTP2, true);
    DTP1->setEnabled(false);
    DTP2->setEnabled(false);
    // Read once and kept, since Option1_Click fills the boxes from it again. With a last entry of
    // 250 the boxes offer 1 to 250; with 0 they show 0 and 0, and accepting is disabled for dates
    // as well.
    ultimo_ = Module1::MaxAsiento();
    Text1[0]->setText(ultimo_ == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    Text2[0]->setText(QString::number(ultimo_));
    if (ultimo_ == 0) Command1->setEnabled(false);
    // Boxes and pickers already stand as entry mode needs them, so the signal is held back;
    // Option1_Click would otherwise run during construction and move the focus.
    Option1->blockSignals(true);
    Option1->setChecked(true);
    Option1->blockSignals(false);
}

// Offers the full range again, not the numbers typed earlier, because Option2_Click emptied the
// boxes when it locked them.
void Form6::Option1_Click() {
    for (inputs::TextBox* t : {Text1[0], Text2[0]}) CajaAbierta(t, true);
    DTP1->setEnabled(false);
    DTP2->setEnabled(false);
    Text1[0]->setText(QStringLiteral("1"));
    Text2[0]->setText(QString::number(ultimo_));
    Text1[0]->setFocus();
    Text1[0]->selectAll();
}

// The pickers are merely enabled, so they come back with the dates they last held.
void Form6::Option2_Click() {
    for (inputs::TextBox* t : {Text1[0], Text2[0]}) CajaAbierta(t, false);
    DTP1->setEnabled(true);
    DTP2->setEnabled(true);
    DTP1->setFocus();
}

void Form6::Command1_Click() {
    if (window::isBusy(this)) return;
    // A refused range leaves no journal window, also one open before.
    auto rechaza = [](const QString& texto, QWidget* foco) {
        msgbox::MsgBox(texto, msgbox::vbInformation);
        foco->setFocus();
        if (forms::isLoaded<Form5>()) forms::unload<Form5>();
    };
    int n1 = 0, n2 = 0;
    if (Option1->isChecked()) {
        if (!LeeNumero(Text1[0]->text(), &n1))
            return rechaza(QStringLiteral("El número de asiento introducido no es válido."), Text1[0]);
        if (!LeeNumero(Text2[0]->text(), &n2))
            return rechaza(QStringLiteral("El número de asiento introducido no es válido."), Text2[0]);
    } else if (DTP2->Value() < DTP1->Value()) {
        return rechaza(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), DTP1);
    }
    Form5& f = forms::form<Form5>();
    if (Option1->isChecked()) {
        // Asto tells the two kinds of range apart. Entry mode sets the dates to the whole year,
        // but date mode leaves NAsto1 and NAsto2 alone, so these may still hold an earlier range.
        f.Asto = true;
        f.NAsto1 = n1;
        f.NAsto2 = n2;
        f.FOrden1 = Module1::InicioEjercicio;
        f.FOrden2 = Module1::FinEjercicio;
    } else {
        f.Asto = false;
        f.FOrden1 = DTP1->Value();
        f.FOrden2 = DTP2->Value();
    }
    {
        // The range has to be in place before LlenarDiario, and the timer starts once the fill is
        // over. The braces end the guard before accept().
        window::BusyGuard reloj(this);
        f.LlenarDiario();
        f.Timer1.start();
    }
    accept();
}

// Enter is stopped because QDialog would click its default button with it. Escape still reaches
// QDialog and rejects the dialog.
void Form6::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1460);
        return;
    }
    // Enter belongs to the boxes; it never closes the dialog by itself.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

void Form6::closeEvent(QCloseEvent* e) {
    // The number has to stay the one given to ApplyWindowSize in the constructor, so that the size
    // is restored from where it was saved.
    window::SaveWindowSize(this, 6);
    QDialog::closeEvent(e);
}
