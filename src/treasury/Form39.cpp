/*
 * Draws one month as 42 day cells and marks the days that have reminders. LlenarMes reads month
 * and year from the two combo boxes and fills dias_, the day number of a cell or 0 for a blank
 * one; AgendaC then shows the markers and FocoAlDia highlights the day of FechaCal2. That order
 * matters, because the last two look up cells in dias_ and LlenarMes repaints the backgrounds. A
 * left click on a marked day pops up its reminders, while a right press opens Form37 with that
 * date and closes the calendar.
 */
#include "treasury/Form39.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Controles.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "treasury/Form37.h"
#include "treasury/Recordatorios.h"
#include "platform/inputs.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace treasury;

namespace {
// The position gives the month number (index + 1), and the same texts fill Combo1, so looking up
// the combo's text here yields the month.
const QStringList kMeses = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                            "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
const QColor kGris(192, 192, 192), kDomingo(255, 128, 128), kDia(255, 255, 192), kMagenta(255, 0, 255),
    kAzul(192, 192, 255);

// Past reminders are deleted before reading, so they are missing from the result. A database that
// does not open gives an empty list; exceptions pass to the caller, which shows them.
std::vector<Recordatorio> leer(bool limpiar, const QDate& hoy) {
    db::Connection b;
    if (Module1::AbrirBavis(b) != 1) return {};
    if (limpiar) EliminarPasados(b, hoy);
    return LeerRecordatorios(b);
}
}  // namespace

std::function<void(const QDate&, const QString&, qint64)> Form39::Aviso = [](const QDate& f, const QString& t, qint64 n) {
    forms::form<Form1>().NuevoAviso(f, t, n);
};

Form39::Form39(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Calendario de Avisos]"));
    C1Elastic1 = ventana::Contenedor(this, 6240, 5340);
    elastic::Elastic* c = C1Elastic1;
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("<"), 120, 120, 450, 330);
    Combo1 = new QComboBox(c);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems(kMeses);
    c->Place(Combo1, 660, 120, 1700, 330);
    Combo2 = new QComboBox(c);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    // One entry a year from 1901 makes the index equal to year - 1901. The navigation methods rely
    // on this, and their limits of 1901 and 2100 match the ends of the list.
    for (int a = 1901; a <= 2100; ++a) Combo2->addItem(QString::number(a));
    c->Place(Combo2, 2450, 120, 1000, 330);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral(">"), 3540, 120, 450, 330);
    Command6 = ventana::Boton(c, QStringLiteral("Command6"), QStringLiteral("Actualizar"), 4560, 120, 1560, 330);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QString(), 120, 560, 6000, 360, true, 12);
    Label1->setAlignment(Qt::AlignCenter);
    // The headings and the day numbers keep their own letters, scaled with
    // the window like the cells: a size set in a style sheet would stay put
    // while the cells grow, and the container could not scale it.
    auto letra = [c](QPushButton* b, double puntos, bool negrita) {
        QFont f(QStringLiteral("Arial"));
        f.setBold(negrita);
        b->setFont(f);
        // Placing the button again in its own designed rectangle changes nothing but the font
        // size, which the container then scales.
        const QRect r = c->Designed(b);
        c->Place(b, r.left(), r.top(), r.width(), r.height(), puntos);
    };
    const char* semana[7] = {"Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};
    for (int i = 0; i < 7; ++i) {
        auto* b = ventana::Boton(c, QStringLiteral("Command3_%1").arg(i), QString::fromUtf8(semana[i]), 120 + i * 840,
                                 1000, 852, 330);
        b->setStyleSheet(QStringLiteral("background-color: rgb(128,128,255);"));
        letra(b, 9.75, true);
        connect(b, &QPushButton::clicked, this, &Form39::FocoAlDia);
        Command3[size_t(i)] = b;
    }
    for (int i = 0; i < 42; ++i) {
        // i % 7 is the weekday column and i / 7 the week. Cell 9 falls in column 2 of row 1, at x
        // = 120 + 1680 = 1800 and y = 1380 + 640 = 2020.
        const int x = 120 + (i % 7) * 840, y = 1380 + (i / 7) * 640;
        auto* b = ventana::Boton(c, QStringLiteral("Command4_%1").arg(i), QString(), x, y, 852, 600);
        letra(b, 14.25, false);
        auto* mk = ventana::Boton(c, QStringLiteral("Command5_%1").arg(i), QString(), x + 600, y + 120, 135, 120);
        mk->setStyleSheet(QStringLiteral("background-color: rgb(0,255,0); border: none;"));
        mk->hide();
        // The marker is a button of its own lying over the cell, so it needs the same filter and
        // click handler; without them a press on the green square would do nothing.
        for (QPushButton* w : {b, mk}) {
            w->installEventFilter(this);
            connect(w, &QPushButton::clicked, this, [this, i] { ClickDia(i); });
        }
        Command4[size_t(i)] = b;
        Command5[size_t(i)] = mk;
    }
    connect(Command1, &QPushButton::clicked, this, &Form39::Anterior);
    connect(Command2, &QPushButton::clicked, this, &Form39::Siguiente);
    connect(Command6, &QPushButton::clicked, this, [this] {
        if (window::isBusy(this)) return;
        window::BusyGuard reloj(this);
        FechaCal2 = Hoy();
        Actualizar();
        tras();
    });
    // activated fires only when the user picks an entry, so the setCurrentIndex calls in the
    // navigation methods do not come back in here.
    connect(Combo1, &QComboBox::activated, this, &Form39::ElegirMes);
    connect(Combo2, &QComboBox::activated, this, [this](int i) { ElegirAnio(1901 + i); });

    window::ApplyWindowSize(this, 39);
    FechaCal2 = Hoy();
    Actualizar();
    AgendaC();
}

// Keeps the colour in colores_ as well, because FocoAlDia and ColorCelda read it from there and
// not from the style sheet.
void Form39::pintar(int i, const QColor& col) {
    colores_[size_t(i)] = col;
    Command4[size_t(i)]->setStyleSheet(QStringLiteral("background-color: %1;").arg(col.name()));
}

// Sets the combos to today's month before LlenarMes, which takes its month and year from their
// texts.
void Form39::Actualizar() {
    const QDate hoy = Hoy();
    Combo1->setCurrentIndex(hoy.month() - 1);
    m = hoy.month();
    Combo2->setCurrentIndex(hoy.year() - 1901);
    Y = hoy.year();
    LlenarMes();
}

// The combos are editable, so their text may be no listed month: indexOf then gives -1, mes
// becomes 0 and the method returns with the old month still drawn.
void Form39::LlenarMes() {
    try {
        const int mes = kMeses.indexOf(Combo1->currentText()) + 1;
        bool ok = false;
        const int anio = Combo2->currentText().toInt(&ok);
        if (mes < 1 || !ok || anio < 1 || anio > 9999) return;  // the calendar is built for the listed values
        dias_ = CeldasMes(anio, mes);
        for (int i = 0; i < 42; ++i) {
            Command4[size_t(i)]->setText(dias_[size_t(i)] ? QString::number(dias_[size_t(i)]) : QString());
            // Blank cells are grey even in the Sunday column, as that test comes first. Weeks
            // start on Monday, so i % 7 == 6 is Sunday. Repainting also wipes the previous
            // highlight.
            pintar(i, !dias_[size_t(i)] ? kGris : i % 7 == 6 ? kDomingo : kDia);
        }
        Label1->setText(kMeses[mes - 1] + u' ' + QString::number(anio));
        RefMes = QDate(anio, mes, 1);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Hides the old markers first, so none from another month remain if reading fails or finds
// nothing. It works from Y and m, which callers must have updated by then.
void Form39::AgendaC() {
    for (QPushButton* mk : Command5) mk->hide();
    try {
        const bool limpiar = settings::GetSetting("NorvaltaPro", "Valores", "ElimAuto", "SI") == u"SI";
        const auto avisos = leer(limpiar, Hoy());
        if (avisos.empty() || !RefMes.isValid()) return;
        const std::set<int> dias = DiasMarcados(avisos, Y, m, Hoy());
        for (int i = 0; i < 42; ++i)
            if (dias_[size_t(i)] && dias.count(dias_[size_t(i)])) Command5[size_t(i)]->show();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// isHidden() is used because isVisible() would also be false for a marker that is set to show
// while the window itself is not on screen.
bool Form39::Marcada(int i) const { return !Command5[size_t(i)]->isHidden(); }

// Compares the day number only, so the same day is highlighted in whatever month is shown. If
// FechaCal2 is the 31st and the month has 30 days, no cell is changed.
void Form39::FocoAlDia() {
    for (int i = 0; i < 42; ++i)
        if (dias_[size_t(i)] && dias_[size_t(i)] == FechaCal2.day()) {
            pintar(i, colores_[size_t(i)] == kDomingo ? kMagenta : kAzul);
            Command4[size_t(i)]->setFocus();
            return;
        }
}

void Form39::tras() {
    AgendaC();
    FocoAlDia();
}

void Form39::ElegirMes(int indice) {
    if (window::isBusy(this) || indice < 0) return;
    window::BusyGuard reloj(this);
    Combo1->setCurrentIndex(indice);
    LlenarMes();
    // Must come before tras(), because AgendaC picks the reminders by m and Y.
    m = indice + 1;
    RefMes = QDate(Y > 0 ? Y : Hoy().year(), m, 1);
    tras();
}

void Form39::ElegirAnio(int anio) {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    Combo2->setCurrentIndex(anio - 1901);
    LlenarMes();
    Y = anio;
    tras();
}

// Works out the target in local variables, so a step before January 1901 returns with nothing
// changed. From month 1 of 2024 it goes to 12 of 2023.
void Form39::Anterior() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    int mes = m - 1, anio = Y;
    if (mes < 1) { mes = 12; --anio; }
    if (anio < 1901) return;
    m = mes;
    Combo1->setCurrentIndex(mes - 1);
    Combo2->setCurrentIndex(anio - 1901);
    LlenarMes();
    Y = anio;
    tras();
}

void Form39::Siguiente() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    int mes = m + 1, anio = Y;
    // Month 12 of 2023 leads to 1 of 2024; a step past December 2100 is dropped before any member
    // changes.
    if (mes > 12) { mes = 1; ++anio; }
    if (anio > 2100) return;
    m = mes;
    Combo1->setCurrentIndex(mes - 1);
    Combo2->setCurrentIndex(anio - 1901);
    LlenarMes();
    Y = anio;
    tras();
}

// Runs on the press, before the click arrives. A blank cell leaves FechaSal as it was.
void Form39::PulsarDia(int i, bool derecho) {
    m = kMeses.indexOf(Combo1->currentText()) + 1;
    if (dias_[size_t(i)]) FechaSal = QDate(Combo2->currentText().toInt(), m, dias_[size_t(i)]);
    if (!derecho) return;
    // The date is set after the window exists, since Form37's constructor puts today's date in
    // DTP1. A past day can be passed on, but Form37 refuses it on accepting.
    Form37& f = forms::show<Form37>();
    f.DTP1->SetValue(FechaSal);
    f.Text2->setFocus();
    close();
}

// On a day without a marker it only returns the focus to the highlighted day. On a marked one it
// reads the reminders again, without clearing past ones, and pops up those of that day.
void Form39::ClickDia(int i) {
    if (window::isBusy(this)) return;
    if (!Marcada(i) || !dias_[size_t(i)]) {
        FocoAlDia();
        return;
    }
    std::vector<Recordatorio> delDia;
    try {
        // The guard ends with the try block, so the window is no longer busy when the reminders
        // pop up below.
        window::BusyGuard reloj(this);
        const QDate dia(Combo2->currentText().toInt(), kMeses.indexOf(Combo1->currentText()) + 1, dias_[size_t(i)]);
        delDia = AvisosDelDia(leer(false, Hoy()), dia);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    for (const Recordatorio& r : delDia)
        if (Aviso) Aviso(r.Fecha, r.Texto.trimmed(), r.NAviso);
}

bool Form39::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 42; ++i)
            if (o == Command4[size_t(i)] || o == Command5[size_t(i)]) {
                const bool derecho = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
                PulsarDia(i, derecho);
                // Returning true keeps the right press from the button, as the window has already
                // been told to close. A left press goes on to the button, whose click then calls
                // ClickDia.
                if (derecho) return true;
                break;
            }
    }
    // Catches Escape while a day button has the focus; keyPressEvent handles it when the key
    // reaches the window itself.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void Form39::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The constructor draws no highlight of its own; the resize that comes with first showing the
// window does it. Before dias_ is filled it holds zeros, and FocoAlDia then finds no cell.
void Form39::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FocoAlDia();
}

void Form39::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 39);
    QWidget::closeEvent(e);
}
