/*
 * Asks for the period, sector and visible columns of a tax book, then fills and shows that book.
 * The static Origen drives it: the constructor picks the layout and help topic from it, and
 * Command1_Click finds the matching Libro window through LibroDe. Cargar ties the dialog to the
 * open year and loads that year's sectors and dates; accepting first checks that the tie still
 * holds. A busy state guards the hand-over, and both a second click and closing are refused while
 * it lasts.
 */
#include "tax/Form25.h"

#include "books/Comun.h"
#include "books/Libros.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "tax/Form18.h"
#include "tax/Form26.h"
#include "tax/Form34.h"
#include "tax/Form51.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

bool EsFacturas(const QString& origen) {
    return origen == u"Libro de Facturas expedidas" || origen == u"Libro de Facturas recibidas";
}

QGroupBox* Marco(elastic::Elastic* c, const char* nombre, const QString& texto, int left, int top, int width,
                 int height) {
    auto* g = new QGroupBox(texto, c);
    g->setObjectName(QString::fromLatin1(nombre));
    c->Place(g, left, top, width, height);
    return g;
}

// Returns null for a name outside these four; Command1_Click then hands nothing over and simply
// closes.
tax::Libro* LibroDe(const QString& origen) {
    if (origen == u"Libro de Ingresos") return &forms::form<Form18>();
    if (origen == u"Libro de Gastos") return &forms::form<Form34>();
    if (origen == u"Libro de Facturas expedidas") return &forms::form<Form26>();
    if (origen == u"Libro de Facturas recibidas") return &forms::form<Form51>();
    return nullptr;
}

}  // namespace

Form25::Form25(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(Origen);
    C1Elastic1 = books::Contenedor(this, 4710, 3750);
    auto* c = C1Elastic1;
    const bool facturas = EsFacturas(Origen);
    // The frames are drawn before the controls they hold, so they stay behind.
    Frame1 = Marco(c, "Frame1", QStringLiteral("Fechas"), 240, 120, 4215, 855);
    Frame2 = Marco(c, "Frame2", QStringLiteral("Ver"), 240, 1200, 1695, 1215);
    Frame3 = Marco(c, "Frame3", QStringLiteral("Sector"), facturas ? 2040 : 240, facturas ? 1200 : 1440,
                   facturas ? 2415 : 4215, 855);
    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Entre"), 360, 495, 555);
    DTP1 = books::Fecha(c, QStringLiteral("DTP1"), 915, 450, 1455, 330);
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("y"), 2490, 495, 255);
    DTP2 = books::Fecha(c, QStringLiteral("DTP2"), 2835, 450, 1455, 330);
    // The sector list is placed relative to its frame, which moves with the kind of book. For
    // invoices the frame starts at 2040, 1200 and is 2415 wide, so the list lands at 2160, 1560
    // with width 2175; otherwise it lands at 360, 1800 with width 3975.
    const QRect s = c->Designed(Frame3);
    Combo1 = books::Lista(c, QStringLiteral("Combo1"), s.x() + 120, s.y() + 360, s.width() - 240, 315);
    Check1 = new QCheckBox(QStringLiteral("Asiento"), c);
    Check1->setObjectName(QStringLiteral("Check1"));
    c->Place(Check1, 360, 1560, 1455, 285);
    Check2 = new QCheckBox(QStringLiteral("NIF"), c);
    Check2->setObjectName(QStringLiteral("Check2"));
    c->Place(Check2, 360, 1965, 1455, 285);
    Check1->setChecked(true);
    Check2->setChecked(true);
    // The check boxes are children of the container, not of Frame2, so hiding the frame alone
    // would leave them on screen.
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2)})
        w->setVisible(facturas);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1020, 2880, 1215, 375);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 2460, 2880, 1215, 375);

    if (Origen == u"Libro de Ingresos") ayuda_ = 1650;
    else if (Origen == u"Libro de Gastos") ayuda_ = 1640;
    else if (Origen == u"Libro de Facturas expedidas") ayuda_ = 1620;
    else if (Origen == u"Libro de Facturas recibidas") ayuda_ = 1630;

    for (inputs::DatePicker* p : {DTP1, DTP2}) {
        p->setDisplayFormat(QStringLiteral("dd/MM/yy"));
        books::ColoresCalendario(p);
    }
    // Needs Combo1 and both date pickers to exist already, since it fills all three.
    Cargar();
    // Enter walks from the first date to the second and from there to the accept button.
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) DTP2->setFocus();
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) Command1->setFocus();
    };
    connect(Command1, &QPushButton::clicked, this, &Form25::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // The lists and range are the open year's: after a switch, the next
    // click into the dialog takes them, saying what it emptied.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });

    window::FixedBorder(this);
    window::ApplyWindowSize(this, 25);  // the saved size, where it fits the screen
    // Centring comes after the saved size is applied, because rect() must already have the final
    // dimensions.
    if (const QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
}

void Form25::Cargar() {
    // The year is noted before anything is read from it. If opening or reading the year throws,
    // the error is shown, the list keeps just its blank entry, and the dates are still set.
    vinculo_.Tomar();
    // A sector chosen before a switch stays chosen where the open year has it.
    const QString sector = Combo1->currentIndex() > 0 ? Combo1->currentText() : QString();
    Combo1->clear();
    Combo1->addItem(QString());
    try {
        db::Connection cx;
        if (Module1::AbrirEjercicio(cx) == 1) {
            QStringList sectores = books::Sectores(cx);
            sectores.sort(Qt::CaseInsensitive);
            Combo1->addItems(sectores);
        }
    } catch (const std::exception& e) {
        books::MuestraError(e);
    }
    // The match is on the whole text and case-sensitive. A sector the open year lacks gives -1,
    // the same as no choice, so the book is not limited to a name that no longer exists.
    Combo1->setCurrentIndex(sector.isEmpty() ? -1 : Combo1->findText(sector, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    ventana::PeriodoAlEjercicio(DTP1, DTP2);
}

vinculo::Recuento Form25::rellenar() { return vinculo::RecontarVentana(this, [this] { Cargar(); }); }

void Form25::Command1_Click() {
    // The hand-over below runs the event loop, so a second click can arrive before the first has
    // finished.
    if (window::isBusy(this)) return;
    // Its range and sectors are those of the year it was filled in.
    if (vinculo_.PuestaAlDia([this] { return rellenar(); })) return;
    // Equal dates pass, giving a period of one day.
    if (DTP2->Value() < DTP1->Value()) {
        msgbox::MsgBox(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), msgbox::vbInformation);
        DTP1->setFocus();
        return;
    }
    {
        // The inner block ends the busy state before close() is reached; otherwise closeEvent
        // would ignore the close and the dialog would stay open.
        window::BusyGuard reloj(this);
        if (tax::Libro* l = LibroDe(Origen)) {
            l->Vincula();
            l->Label2->setText(books::FechaCorta(DTP1->Value()));
            l->Label4->setText(books::FechaCorta(DTP2->Value()));
            // The dates, the column choices and the sector must all be in place before
            // Combo1_Click below, as that call refills the book from them.
            l->Fecha1 = DTP1->Value();
            l->Fecha2 = DTP2->Value();
            // The grid stays hidden while it is refilled and returns once pending events have been
            // handled.
            l->VSF1->hide();
            if (l->Facturas()) {
                l->VerAsiento = Check1->isChecked();
                l->VerNIF = Check2->isChecked();
            }
            // Every hand-over refills the book, also when its sector is
            // the one already chosen.
            const QString sector = Combo1->currentIndex() < 0 ? QString() : Combo1->currentText();
            int i = sector.isEmpty() ? -1 : l->Combo1->findText(sector, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (i < 0 && !sector.isEmpty()) {  // a sector added since the book loaded its list
                l->Combo1->addItem(sector);
                i = l->Combo1->count() - 1;
            }
            l->Combo1->setCurrentIndex(i);
            // Called directly because setting a combo box to the index it already has emits no
            // change signal.
            l->Combo1_Click();
            QApplication::processEvents();
            l->VSF1->show();
            l->showMaximized();
            l->raise();
            l->activateWindow();
        }
    }
    close();
}

// Origen is static and can be set again after construction, so the title is taken from it afresh
// here and in showEvent.
void Form25::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    setWindowTitle(Origen);
}

void Form25::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    setWindowTitle(Origen);
}

void Form25::keyPressEvent(QKeyEvent* e) {
    // With ayuda_ at 0 there is no topic, and F1 goes on to the default handling.
    if (e->key() == Qt::Key_F1 && ayuda_ != 0) {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), ayuda_);
        return;
    }
    // Esc is "&Cancelar", as on any dialog that has one.
    if (e->key() == Qt::Key_Escape) {
        // Going through the button gives Esc the same route as a mouse click, including the busy
        // check in closeEvent.
        Command2->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form25::closeEvent(QCloseEvent* e) {
    if (window::isBusy(this)) {
        e->ignore();
        return;
    }
    // Saved under the same number, 25, that the constructor restores from, and only when the close
    // is going ahead.
    window::SaveWindowSize(this, 25);
    QWidget::closeEvent(e);
}
