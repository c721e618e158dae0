/*
 * Edits one yearly budget in two mirrored halves, index 0 for income and 1 for expenses. An
 * account, its annual amount and the monthly panel pass the checks of Command1_Click and become a
 * row of that half's list, whose hidden columns carry the account number, the count of months and
 * the twelve amounts. LlenarPr fills those rows from the file named in Nom, and Guardar and
 * Imprimir read them back from the grid. Indice and FilaP keep the last mouse press, from a list
 * or a panel, for the context menus.
 */
#include "budgets/Form47.h"

#include "budgets/Comandos.h"
#include "budgets/Impresos.h"
#include "budgets/Presupuesto.h"
#include "budgets/Resalte.h"
#include "calculator/Receptores.h"
#include "platform/cents.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/grid_bar.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/CamposPropios.h"
#include "shell/Vinculo.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace {

// These captions double as state: Command1_Click takes the line as a change when the button reads
// kModificar, and as an addition with any other caption, the designed ones included. The test and
// the setText calls have to use the same constants, accelerator mark included.
const QString kAñadir = QStringLiteral("&Añadir");
const QString kModificar = QStringLiteral("&Modificar");
const char* const kMesesCortos[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

QString Estandar(double v) { return fmt::formatNumber(v, QStringLiteral("Standard")); }

// A month as the file gives it to the list: the plain number with the
// separator in force, no thousands ("0" for none).
QString Llano(double v) {
    QString t = fmt::formatNumber(v, QStringLiteral("General Number"));
    if (inputs::PuntoDecimal()) t.replace(u',', u'.');
    return t;
}

void Info(const QString& t, int icono = msgbox::vbInformation) { msgbox::MsgBox(t, icono); }

}  // namespace

Form47::Form47(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form47"));
    // Set before ActualizarMenuPresupuestos runs further down, since that call reads this flag to
    // disable the three menu commands; closeEvent clears it.
    Module1::CargadoForm47 = true;
    setWindowTitle(QStringLiteral("Norvalta [Crear Presupuesto]"));
    C1Elastic1 = ventana::Contenedor(this, 11400, 8895);
    auto* c = C1Elastic1;

    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral(" Sector:"), 240, 150, 840, 255, true);
    Combo3 = ventana::Lista(c, QStringLiteral("Combo3"), 1080, 105, 3000, 315);

    static const char* const titulos[2] = {"  Entradas", "  Salidas"};
    static const char* const totales[2] = {"Total Ingresos  ", "Total Gastos  "};
    static const char* const botones[2] = {"A&ñadir", "Aña&dir"};
    for (int i = 0; i < 2; ++i) {
        const int x = 240 + i * 5580;
        const QString n = QStringLiteral("(%1)").arg(i);
        Label8[i] = ventana::Etiqueta(c, QStringLiteral("Label8") + n, QString::fromUtf8(titulos[i]), x, 555, 5340, 300, true, 10);
        Label8[i]->setAutoFillBackground(true);
        QPalette pal = Label8[i]->palette();
        pal.setColor(QPalette::Window, i == 0 ? QColor(0xC0, 0xFF, 0xC0) : QColor(0xFF, 0xC0, 0xC0));
        Label8[i]->setPalette(pal);
        Label3[i] = ventana::Etiqueta(c, QStringLiteral("Label3") + n, QStringLiteral("Subcuenta"), x, 975, 1095);
        Combo1[i] = ventana::Lista(c, QStringLiteral("Combo1") + n, x + 1095, 930, 4245, 315);
        // Combo2 is the hidden twin of Combo1: the same position holds the account number whose
        // name Combo1 shows, so whatever moves one index has to move the other.
        Combo2[i] = ventana::Lista(c, QStringLiteral("Combo2") + n, x + 1095, 930, 4245, 315);
        Combo2[i]->hide();
        Label4[i] = ventana::Etiqueta(c, QStringLiteral("Label4") + n, QStringLiteral("Importe anual"), x, 1425, 1230);
        Text1[i] = ventana::Caja(c, QStringLiteral("Text1") + n, x + 1260, 1380, 1905, 315);
        Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        elastic::SetHoldsText(Text1[i]);  // the annual amount, whole at any window font
        Command1[i] = ventana::Boton(c, QStringLiteral("Command1") + n, QString::fromUtf8(botones[i]), x + 3285, 1350, 1215, 375);
        Label9[i] = ventana::Etiqueta(c, QStringLiteral("Label9") + n, QStringLiteral("Repartir Importe anual entre los meses"),
                                      x, 1845, 3400);

        DataGrid* p = new DataGrid(c);
        VSFlexGrid1[i] = p;
        p->setObjectName(QStringLiteral("VSFlexGrid1") + n);
        c->Place(p, x, 2115, 2940, 3420);
        p->setCols(3);
        p->setFixedRows(0);
        p->setFixedCols(0);
        // With no fixed rows, the row number is the month itself, 0 for January to 11 for
        // December; column 1 is the check and column 2 the amount. Marcado, ImporteMes and their
        // callers index by it without conversion.
        p->setRows(12);
        p->setEditable(true);
        p->setColFormat(2, QStringLiteral("#,##0.##"));
        p->setColAlignment(0, DataGrid::flexAlignLeftCenter);
        p->setColAlignment(2, DataGrid::flexAlignRightCenter);
        for (int m = 0; m < 12; ++m) {
            p->setTextMatrix(m, 0, QString::fromLatin1(kMesesCortos[m]));
            p->setCell(DataGrid::flexcpChecked, m, 1, DataGrid::flexUnchecked);
        }
        // cancel belongs to the grid that emits the signal, so the handler has to write it before
        // the emission returns; a queued call would come too late. The month name in column 0 is
        // what stays closed to editing.
        connect(p, &DataGrid::BeforeEdit, this, [](int, int col, bool& cancel) { cancel = col == 0; }, Qt::DirectConnection);
        connect(p, &DataGrid::AfterEdit, this, [this, i](int r, int col) { PanelAfterEdit(i, r, col); });
        connect(p, &DataGrid::KeyPressEdit, this, [this, i](int r, int, int& k) { PanelKeyPress(i, r, k); },
                Qt::DirectConnection);
        connect(p, &DataGrid::MouseDown, this, [this, i](int b, int, int, int) { PanelMouseDown(i, VSFlexGrid1[i]->MouseRow(), b); });
        p->viewport()->installEventFilter(this);
        p->installEventFilter(this);

        Command7[i] = ventana::Boton(c, QStringLiteral("Command7") + n, QStringLiteral("Marcar"), x + 3120, 2115, 2220, 375);
        Command5[i] = ventana::Boton(c, QStringLiteral("Command5") + n, QStringLiteral("Repartir por igual"), x + 3120, 2595, 2220, 375);
        Command6[i] = ventana::Boton(c, QStringLiteral("Command6") + n, QStringLiteral("Borrar"), x + 3120, 3075, 2220, 375);

        DataGrid* g = ventana::Rejilla(c, QStringLiteral("MSFlexGrid1") + n, x, 5670, 5340, 1980);
        MSFlexGrid1[i] = g;
        // The layout the readers of this grid depend on: 0 name, 1 annual amount, 2 account
        // number, 3 count of months, 4 to 15 January to December. Columns 2 to 15 have no heading
        // because Anchos gives them no width.
        QStringList cab{QStringLiteral("Cuenta"), QStringLiteral("Importe anual")};
        for (int k = 2; k < 16; ++k) cab << QString();
        ventana::Columnas(g, cab);
        // The heading row is as tall as the lines, at every size of the
        // window: a height of its own in twips would stay put while the
        // lines grow with the window's letters, and cut the headings.
        g->setRowHeight(0, 0);
        g->setColAlignment(1, DataGrid::flexAlignRightCenter);
        g->setSelectByRow(true);
        connect(g, &DataGrid::MouseDown, this, [this, i](int b, int, int, int) { ListaMouseDown(i, MSFlexGrid1[i]->MouseRow(), b); });
        // The menu waits for the button's release, when ListaMouseDown has already stored the half
        // and row its actions use. A list with just its heading row offers no menu.
        connect(g, &DataGrid::MouseUp, this, [this, i](int b, int, int, int) {
            if (b == 2 && MSFlexGrid1[i]->Rows() > 1) mnuPres->popup(QCursor::pos());
        });
        connect(g, &DataGrid::DblClick, this, [this, i] { VerReparto(i); });
        g->installEventFilter(this);

        Label2[i] = ventana::Etiqueta(c, QStringLiteral("Label2") + n, QString::fromUtf8(totales[i]), x, 7740, 2700, 285, true);
        Label2[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label7[i] = ventana::Etiqueta(c, QStringLiteral("Label7") + n, QString(), x + 2700, 7710, 2640, 315, true);
        Label7[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label7[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);

        connect(Combo1[i], &QComboBox::activated, this, [this, i](int) { Combo1_Click(i); });
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(Command7[i], &QPushButton::clicked, this, [this, i] { Marcar(i); });
        connect(Command5[i], &QPushButton::clicked, this, [this, i] { RepartirPorIgual(i); });
        connect(Command6[i], &QPushButton::clicked, this, [this, i] { Borrar(i); });
        Text1[i]->KeyPress = [this, i](int& k) { Text1_KeyPress(i, k); };
        // One T1 serves both amount boxes, as one box has the focus at a time: it keeps the text
        // found on entry so that Text1_LostFocus can tell an edit from a mere passage.
        Text1[i]->GotFocus = [this, i] { T1 = Text1[i]->text(); };
        Text1[i]->LostFocus = [this, i] { Text1_LostFocus(i); };
    }

    Label5 = ventana::Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("Año del Presupuesto"), 240, 8280, 2040, 255, true);
    Text2 = ventana::Caja(c, QStringLiteral("Text2"), 2340, 8235, 700, 315);
    Text2->SetMaxLength(4);
    elastic::SetHoldsText(Text2);  // the year; the name is the user's text
    Label6 = ventana::Etiqueta(c, QStringLiteral("Label6"), QStringLiteral("Nombre del Presupuesto"), 3240, 8280, 2280, 255, true);
    Text3 = ventana::Caja(c, QStringLiteral("Text3"), 5580, 8235, 1680, 315);
    Text3->SetMaxLength(15);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Guardar"), 7380, 8205, 960, 375);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("I&mprimir"), 8370, 8205, 960, 375);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 9360, 8205, 960, 375);
    Command8 = ventana::Boton(c, QStringLiteral("Command8"), QStringLiteral("Ay&uda"), 10350, 8205, 810, 375);

    // Codes 0 to 9 let control keys such as backspace (8) and tab (9) through along with the
    // digits; setting k to 0 swallows the key.
    Text2->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text3->setFocus();
        } else if (!((k >= 0 && k <= 9) || (k >= '0' && k <= '9'))) {
            k = 0;
            Pitar();
        }
    };
    Text3->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command2->setFocus();
        }
    };
    connect(Command2, &QPushButton::clicked, this, &Form47::Guardar);
    connect(Command4, &QPushButton::clicked, this, &Form47::Imprimir);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command8, &QPushButton::clicked, this, &Form47::Ayuda);

    mnuPres = new QMenu(this);
    mnuPres->setObjectName(QStringLiteral("mnuPres"));
    mnuReparto = mnuPres->addAction(QStringLiteral("Ver reparto por meses"), this, [this] { VerReparto(Indice); });
    mnuEliminarPar = mnuPres->addAction(QStringLiteral("Eliminar partida"), this, &Form47::EliminarPartida);
    mnuComp = new QMenu(this);
    mnuComp->setObjectName(QStringLiteral("mnuComp"));
    mnuCompletar = mnuComp->addAction(QStringLiteral("Completar con este mes"), this, &Form47::Completar);

    // The load is put off to the event loop because the caller assigns Nom after this constructor
    // has returned; read here, Nom would still be empty and a budget to modify would open blank.
    Timer1.setInterval(150);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form47::Timer1_Timer);
    Timer1.start();

    // Opening: the sectors and the subaccounts of groups 7 and 6 of the open year.
    ActualizarMenuPresupuestos();
    cargarListas();
    Combo3->setCurrentIndex(-1);
    Text2->setText(QString::number(QDate::currentDate().year()));
    // A budget being typed stays across a switch of company: a click into
    // the window takes the lists of what is open and keeps what they have.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

void Form47::cargarListas() {
    Combo3->clear();
    for (int i = 0; i < 2; ++i) {
        Combo1[i]->clear();
        Combo2[i]->clear();
    }
    window::BusyGuard reloj(this);
    Combo3->addItem(QString());
    db::Connection cn;
    if (Module1::AbrirEjercicio(cn) == 1) {
        try {
            QStringList sectores;
            db::Statement s = cn.prepare(QStringLiteral("SELECT Sector FROM Sectores"));
            while (s.step()) sectores << s.text(0);
            std::sort(sectores.begin(), sectores.end(), [](const QString& a, const QString& b) { return db::compareSpanish(a, b) < 0; });
            Combo3->addItems(sectores);
            struct Item {
                QString Cuenta, NCuenta;
            };
            std::vector<Item> mitad[2];
            // The underscore stands for exactly one character, so the group is tested on the
            // second: 16001 and 27001 come back, 61001 does not.
            db::Statement q = cn.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas WHERE NCuenta LIKE'_6%' OR NCuenta LIKE'_7%'"));
            while (q.step()) {
                const QString nc = q.text(0);
                mitad[nc.mid(1, 1) == u"7" ? 0 : 1].push_back({q.text(1), nc});
            }
            for (int i = 0; i < 2; ++i) {
                std::stable_sort(mitad[i].begin(), mitad[i].end(),
                                 [](const Item& a, const Item& b) { return db::compareSpanish(a.Cuenta, b.Cuenta) < 0; });
                for (const Item& it : mitad[i]) {
                    // The number travels as the item's data, which lets findData tell two accounts
                    // of the same name apart; Combo2 is filled in the same pass to keep both
                    // indexes in step.
                    Combo1[i]->addItem(it.Cuenta, it.NCuenta);
                    Combo2[i]->addItem(it.NCuenta);
                }
                Combo1[i]->setCurrentIndex(-1);
                Combo2[i]->setCurrentIndex(-1);
            }
        } catch (const std::exception& e) {
            ventana::MuestraError(e);
        }
    }
}

vinculo::Recuento Form47::recontar() {
    vinculo::Rotulos rotulos;
    for (int i = 0; i < 2; ++i) {
        rotulos.emplace_back(MSFlexGrid1[i], QStringLiteral("Partidas"));
        // The months' grid is named by the caption above it, not the window's title.
        rotulos.emplace_back(VSFlexGrid1[i], Label9[i]->text());
    }
    return vinculo::RecontarVentana(this, [this] { rehacer(); }, rotulos);
}

void Form47::rehacer() {
    // The choices are noted before cargarListas empties the boxes, the accounts by number because
    // their positions can change with the new chart.
    const QString sector = Combo3->currentText();
    const QVariant elegida[2] = {Combo1[0]->currentData(), Combo1[1]->currentData()};
    cargarListas();
    Combo3->setCurrentIndex(sector.isEmpty() ? -1 : Combo3->findText(sector));
    for (int i = 0; i < 2; ++i) {
        const int k = elegida[i].isValid() ? Combo1[i]->findData(elegida[i]) : -1;
        Combo1[i]->setCurrentIndex(k);
        Combo2[i]->setCurrentIndex(k);
        // A line stays where the open chart has its subaccount under its
        // number and name.
        DataGrid* g = MSFlexGrid1[i];
        // From the bottom up, because removing a row shifts those below it and a rising index
        // would skip one. Row 0 is the heading and stays.
        for (int r = g->Rows() - 1; r >= 1; --r) {
            const int n = Combo1[i]->findData(g->TextMatrix(r, 2).trimmed());
            if (n < 0 || Combo1[i]->itemText(n).trimmed() != g->TextMatrix(r, 0).trimmed()) g->RemoveItem(r);
        }
        total(i);
    }
}

// True means the window had to be refreshed; the callers then give up their action, since the row
// or account it aimed at may have changed or gone.
bool Form47::alDia() { return vinculo_.PuestaAlDia([this] { return recontar(); }); }

void Form47::Pitar() {
    for (int k = 0; k < 10; ++k) {
        if (Pitido) Pitido();
        else QApplication::beep();
    }
}

void Form47::Timer1_Timer() {
    Timer1.stop();
    if (!Nom.isEmpty()) LlenarPr();
}

// The help page follows the caption, which showEvent writes: 1850 for the one containing
// Modificar, 1830 for the other. Rewording the caption would therefore change the page.
int Form47::ContextoAyuda() const { return windowTitle().toUpper().contains(QStringLiteral("MODIFICAR")) ? 1850 : 1830; }

void Form47::Ayuda() { help::ShowHelp(QString::fromLatin1(help::kHelpPro), ContextoAyuda()); }

void Form47::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // The flag falls before the menu is refreshed, or the three commands would stay disabled after
    // the editor closes.
    Module1::CargadoForm47 = false;
    Nom.clear();
    ActualizarMenuPresupuestos();
}

void Form47::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    setWindowTitle(Nom.isEmpty() ? QStringLiteral("Norvalta [Crear Presupuesto]") : QStringLiteral("Norvalta [Modificar Presupuesto]"));
}

bool Form47::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 2; ++i) {
        // Events can already arrive while the constructor is building, when the second half has no
        // grids yet.
        if (!VSFlexGrid1[i] || !MSFlexGrid1[i]) continue;
        if ((o == VSFlexGrid1[i] || o == MSFlexGrid1[i]) && e->type() == QEvent::Resize) Anchos(i);
        // The amount editor of a month: Enter moves to the next month.
        if (o == VSFlexGrid1[i]->viewport() && e->type() == QEvent::ChildAdded)
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) w->installEventFilter(this);
        // Enter is just noted and the event goes on to the editor; PanelAfterEdit reads the note
        // once the edit has been taken and then changes the row.
        if (e->type() == QEvent::KeyPress && o->parent() == VSFlexGrid1[i]->viewport()) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) enterEnPanel_[i] = true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Form47::Anchos(int i) {
    DataGrid* g = MSFlexGrid1[i];
    // w is a hundredth of the grid's width, so the factors below are percentages: 5340 twips give
    // 53, and the name column 65 * 53 = 3445. The amount takes what is left after the scroll bar
    // and a margin of 10, never below zero.
    const int w = qRound(window::ToTwips(g->width()) / 100.0);
    g->setColShare(0, 65 * w);
    g->setColRest(1, std::max(0, ventana::AnchoInterior(g) - 65 * w - 10 - gridbar::AnchoBarra(g)));
    for (int k = 2; k < 16; ++k) g->setColWidth(k, 0);
    DataGrid* p = VSFlexGrid1[i];
    const int wp = qRound(window::ToTwips(p->width()) / 100.0);
    p->setColShare(0, 22 * wp);
    p->setColShare(1, 15 * wp);
    p->setColRest(2, std::max(0, ventana::AnchoInterior(p) - 37 * wp - 10 - gridbar::AnchoBarra(p)));
}

// ------------------------------------------------------------ the budget file

void Form47::LlenarPr() {
    window::BusyGuard reloj(this);
    std::vector<presupuestos::PartidaPresupuesto> partidas;
    try {
        partidas = presupuestos::Leer(Nom);
    } catch (const std::exception&) {
        // A file that cannot be read loads as no lines.
    }
    db::Connection c;
    const bool abierta = Module1::AbrirEjercicio(c) == 1;
    double suma[2] = {0, 0};
    QString año, sector;
    bool leido = false;
    for (const presupuestos::PartidaPresupuesto& p : partidas) {
        const int i = p.Tipo == u"I" ? 0 : 1;
        suma[i] += p.ImporteAnual;
        // Guardar writes the same year and sector on each line, so keeping the last ones read is
        // enough.
        año = p.Año;
        sector = p.Sector;
        leido = true;
        if (!abierta) continue;
        // The try is inside the loop so that a line whose query fails is passed over and the rest
        // still load.
        try {
            db::Statement q = c.prepare(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = ?1"));
            // The name shown is taken from the open chart by number and not from the file, so a
            // renamed account appears under its present name.
            q.bind(1, p.NCuenta.trimmed());
            if (!q.step()) continue;  // no longer in the chart: not shown
            QStringList celdas{q.text(0).trimmed(), Estandar(p.ImporteAnual), p.NCuenta.trimmed()};
            // Meses holds thirteen values, the count of months first and then the twelve amounts,
            // which land in columns 3 to 15 as Guardar reads them.
            for (double m : p.Meses) celdas << Llano(m);
            MSFlexGrid1[i]->AddItem(celdas.join(u'\t'));
        } catch (const std::exception&) {
        }
    }
    if (leido) {
        const int k = Combo3->findText(sector.trimmed());
        if (k >= 0) Combo3->setCurrentIndex(k);
    }
    for (int i = 0; i < 2; ++i) {
        Label7[i]->setText(Estandar(suma[i]) + QLatin1Char(' '));
        Anchos(i);
        if (MSFlexGrid1[i]->Rows() > 1) MSFlexGrid1[i]->setTopRow(MSFlexGrid1[i]->Rows() - 1);
    }
    QApplication::processEvents();
    QApplication::processEvents();
    Text2->setText(leido ? año : QString());
    Text3->setText(presupuestos::NombreDeRuta(Nom));
}

void Form47::Guardar() {
    if (window::isBusy(this)) return;
    // After a switch nothing is saved: the budget is kept for what is open,
    // and the next press saves it there.
    if (alDia()) return;
    const QString añoTexto = Text2->text();
    if (añoTexto.size() < 4) {
        Info(QStringLiteral("Por favor, introduzca el año con cuatro cifras."));
        Text2->setFocus();
        return;
    }
    // Text that is no number converts to 0 and falls to the lower limit. Upwards, with 2024 as the
    // current year, 2027 passes and 2028 does not.
    const int año = añoTexto.toInt();
    if (año < 1990 || año > QDate::currentDate().year() + 3) {
        Info(QStringLiteral("El año debe ser posterior a 1990 e inferior al actual más cuatro."));
        Text2->setFocus();
        return;
    }
    const QString nombre = Text3->text();
    if (nombre.isEmpty()) {
        Info(QStringLiteral("Por favor, introduzca el nombre del presupuesto."));
        Text3->setFocus();
        return;
    }
    if (!presupuestos::NombreValido(nombre)) {
        Info(presupuestos::NombreNoValido());
        Text3->setFocus();
        return;
    }
    const QString P = presupuestos::RutaPresupuesto(nombre);
    if (QFileInfo::exists(P) &&
        msgbox::MsgBox(QStringLiteral("Está seguro de que desea modificar el Presupuesto ") + nombre + QStringLiteral("?"),
                       msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;

    std::vector<presupuestos::PartidaPresupuesto> partidas;
    for (int i = 0; i < 2; ++i) {
        DataGrid* g = MSFlexGrid1[i];
        for (int r = 1; r < g->Rows(); ++r) {
            presupuestos::PartidaPresupuesto p;
            p.NCuenta = g->TextMatrix(r, 2).trimmed();
            p.Año = añoTexto;
            p.ImporteAnual = presupuestos::Importe(g->TextMatrix(r, 1));
            p.Tipo = i == 0 ? QStringLiteral("I") : QStringLiteral("G");
            p.Sector = Combo3->currentText();
            // k = 0 takes the count of months in column 3, and k = 1 to 12 the amounts in columns
            // 4 to 15; an empty month goes through Importe like the others.
            for (int k = 0; k < 13; ++k) p.Meses[size_t(k)] = presupuestos::Importe(g->TextMatrix(r, k + 3));
            partidas.push_back(std::move(p));
        }
    }
    // A failure leaves the previous budget as it was and the editor open.
    if (!ventana::ConReloj(this, [&] { presupuestos::Guardar(P, partidas); })) return;
    for (int i = 0; i < 2; ++i) {
        MSFlexGrid1[i]->setRows(1);
        Text1[i]->clear();
        Label7[i]->clear();
    }
    Text2->clear();
    Text3->clear();
    close();
}

void Form47::Imprimir() {
    // Typed against another company's chart, it would print under the open
    // company's name: it is brought up to date first, and nothing printed.
    if (window::isBusy(this) || alDia()) return;
    presupuestos::DatosPresupuesto d;
    if (forms::isLoaded<Form1>()) d.empresa = forms::form<Form1>().Nombre;
    d.nombre = Text3->text();
    d.año = Text2->text();
    // An empty name or a size of 0 in the settings leaves the values DatosPresupuesto starts with.
    if (!Module1::NFuenteImpresion.isEmpty()) d.fuente = Module1::NFuenteImpresion;
    if (Module1::TFuenteImpresion > 0) d.tamaño = Module1::TFuenteImpresion;
    for (int i = 0; i < 2; ++i) {
        auto& lineas = i == 0 ? d.ingresos : d.gastos;
        for (int r = 1; r < MSFlexGrid1[i]->Rows(); ++r)
            lineas.emplace_back(MSFlexGrid1[i]->TextMatrix(r, 0), MSFlexGrid1[i]->TextMatrix(r, 1));
    }
    d.totalIngresos = Label7[0]->text();
    d.totalGastos = Label7[1]->text();
    // The exception is carried out of the block so that the busy state has ended with its guard
    // before the message is shown.
    std::exception_ptr fallo;
    {
        window::BusyGuard reloj(this);
        try {
            printer::printDirect([&](printer::PageSurface& p) { presupuestos::ImprimirPresupuesto(d, p); });
        } catch (...) {
            fallo = std::current_exception();
        }
    }
    if (fallo) {
        try {
            std::rethrow_exception(fallo);
        } catch (const std::exception& e) {
            ventana::MuestraError(e, msgbox::vbInformation);
        }
    }
}

// -------------------------------------------------------------- line editor

void Form47::Combo1_Click(int i) {
    window::BusyGuard reloj(this);
    // Borrar leaves the focus on Combo1, so the move to the amount box has to come last.
    Borrar(i);
    // The number its item carries, never the name looked up again.
    Combo2[i]->setCurrentIndex(Combo1[i]->currentIndex());
    Text1[i]->clear();
    // A newly chosen account starts as an addition; Text1_LostFocus or PanelAfterEdit turns the
    // caption once it finds a line of that name.
    Command1[i]->setText(kAñadir);
    Text1[i]->setFocus();
}

bool Form47::filtroImporte(int& k) {
    const QChar sep = inputs::DecimalSeparator();
    // Comma and point both become the separator in force, so the point of the numeric keypad
    // writes a decimal comma where that is the one in use.
    if (k == ',' || k == '.') k = sep.unicode();
    if ((k >= 0 && k <= 9) || (k >= '0' && k <= '9') || k == sep.unicode()) return true;
    k = 0;
    Pitar();
    return false;
}

void Form47::Text1_KeyPress(int i, int& k) {
    if (k == 13) {
        k = 0;
        Command1[i]->setFocus();
        return;
    }
    // The key built here has to match the one RegistrarReceptoresPresupuestos uses, F470 or F471,
    // or the result would have no box to return to. The + itself is swallowed so that it does not
    // enter the amount.
    if (k == '+') {
        k = 0;
        const QString t = Text1[i]->text();
        calculadora::AbrirDesde(QStringLiteral("F47") + QString::number(i), t, presupuestos::Importe(t));
        return;
    }
    filtroImporte(k);
}

void Form47::Text1_LostFocus(int i) {
    // An unchanged amount leaves the caption alone. A changed one for an account already listed
    // makes the button offer a change, since adding it again would be refused as a duplicate.
    if (Text1[i]->text() == T1) return;
    const QString elegida = Combo1[i]->currentText().trimmed();
    for (int r = 1; r < MSFlexGrid1[i]->Rows(); ++r)
        if (MSFlexGrid1[i]->TextMatrix(r, 0).trimmed() == elegida && !elegida.isEmpty()) {
            Command1[i]->setText(kModificar);
            return;
        }
}

void Form47::total(int i) {
    double s = 0;
    for (int r = 1; r < MSFlexGrid1[i]->Rows(); ++r) s += presupuestos::Importe(MSFlexGrid1[i]->TextMatrix(r, 1));
    Label7[i]->setText(Estandar(s) + QLatin1Char(' '));
}

void Form47::Command1_Click(int i) {
    if (alDia()) return;
    try {
        DataGrid* g = MSFlexGrid1[i];
        if (Combo1[i]->currentIndex() < 0 || Combo1[i]->currentText().isEmpty()) {
            Info(QStringLiteral("Tiene que seleccionar el nombre de la Cuenta."));
            return;
        }
        if (Text1[i]->text().isEmpty()) {
            Info(QStringLiteral("Tiene que introducir el importe presupuestado para esta Cuenta."));
            return;
        }
        // The posting boxes' limit, so that no sum wraps.
        QString fuera = presupuestos::ImporteNoValido(Text1[i]->text());
        for (int m = 0; m < 12 && fuera.isEmpty(); ++m) fuera = presupuestos::ImporteNoValido(ImporteMes(i, m));
        if (!fuera.isEmpty()) {
            Info(fuera);
            Text1[i]->setFocus();
            return;
        }
        const QString nombre = Combo1[i]->currentText().trimmed();
        // The start caption adds, as "&Añadir" does.
        const bool cambio = Command1[i]->text() == kModificar;
        // An addition must not find its name in the list, while a change has to; the lines are
        // compared by trimmed name in both cases.
        if (!cambio) {
            for (int r = 1; r < g->Rows(); ++r)
                if (g->TextMatrix(r, 0).trimmed() == nombre) {
                    Info(QStringLiteral("Ya está introducida en el presupuesto la cuenta ") + nombre + QStringLiteral("."));
                    Combo1[i]->setFocus();
                    return;
                }
        }
        std::array<bool, 12> marcas{};
        QStringList importes;
        for (int m = 0; m < 12; ++m) {
            marcas[size_t(m)] = Marcado(i, m);
            importes << ImporteMes(i, m);
        }
        // Contar receives the marks together with the amounts and gives back the number of months,
        // n, and their sum, S. Both are needed: n goes into column 3 and S has to equal the annual
        // amount.
        const presupuestos::Contados n = presupuestos::Contar(marcas, importes);
        if (n.n == 0) {
            Info(QStringLiteral("No ha marcado ningún mes en que se producirán los ") +
                     (i == 0 ? QStringLiteral("ingresos") : QStringLiteral("gastos")) + QStringLiteral("."),
                 msgbox::vbExclamation);
            return;
        }
        bool ok = false;
        const double anual = fmt::parseNumber(Text1[i]->text(), &ok);
        // To the cent; an amount that does not read as a number never matches.
        if (!ok || Estandar(n.S) != Estandar(anual)) {
            Info(QStringLiteral("El reparto por meses es distinto al importe anual presupuestado."));
            return;
        }
        if (cambio) {
            int fila = -1;
            for (int r = 1; r < g->Rows() && fila < 0; ++r)
                if (g->TextMatrix(r, 0).trimmed() == nombre) fila = r;
            if (fila < 0) {
                Command1[i]->setText(kAñadir);
                Info(QStringLiteral("Ya está introducida en el presupuesto la cuenta ") + nombre + QStringLiteral("."));
                return;
            }
            g->setRow(fila);
            FilaP = fila;
            g->setTextMatrix(fila, 1, Estandar(anual));
            // A change rewrites the annual amount, the count and the twelve months; name and
            // number stay. April, m = 3, goes to column 7.
            g->setTextMatrix(fila, 3, QString::number(n.n));
            for (int m = 0; m < 12; ++m) g->setTextMatrix(fila, 4 + m, importes[m]);
            Command1[i]->setText(kAñadir);
        } else {
            // Same order as the columns: name, amount, number, count, then the twelve months, 16
            // cells in all. An empty month still adds its tab, so those after it keep their
            // column.
            QStringList celdas{nombre, Estandar(anual), Combo2[i]->currentText(), QString::number(n.n)};
            celdas << importes;
            g->AddItem(celdas.join(u'\t'));
            // A new row can bring the scroll bar, whose width Anchos takes off the amount column.
            Anchos(i);
        }
        total(i);
        g->setTopRow(g->Rows() - 1);
        Resaltar(i, true);
        Combo1[i]->setFocus();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Form47::ListaMouseDown(int i, int fila, int) {
    DataGrid* g = MSFlexGrid1[i];
    if (g->Rows() <= 1) return;
    // Stored even when the press falls on the heading or outside the rows: EliminarPartida refuses
    // a FilaP below 1, so an old row is not left behind as its target.
    FilaP = fila;
    Indice = i;
    if (fila >= 1) {
        g->setRow(fila);
        g->Select(fila, 0, fila, 1);
    }
    // Whichever list was pressed, the income list stops showing its selection.
    Resaltar(0, false);
}

void Form47::Resaltar(int i, bool si) {
    presupuestos::Resalte(MSFlexGrid1[i], si);
    resaltada_[i] = si;
}

void Form47::VerReparto(int i) {
    // The line pressed may be one the open year lacks.
    if (alDia()) return;
    DataGrid* g = MSFlexGrid1[i];
    const int r = g->Row();
    if (r < 1 || r >= g->Rows() || g->TextMatrix(r, 0).isEmpty()) return;
    // Emptied first, because the loop below writes just the months with an amount, and the marks
    // of the previous account would remain.
    Borrar(i);
    // The number in column 2 identifies the account; the name is the fallback when no item carries
    // that number.
    int k = Combo1[i]->findData(g->TextMatrix(r, 2).trimmed());
    if (k < 0) k = Combo1[i]->findText(g->TextMatrix(r, 0));
    Combo1[i]->setCurrentIndex(k);
    Combo2[i]->setCurrentIndex(k);
    Text1[i]->setText(g->TextMatrix(r, 1));
    for (int m = 0; m < 12; ++m) {
        const QString t = g->TextMatrix(r, 4 + m);
        // A month without an amount comes back from the file as 0, and is left blank and unmarked
        // here.
        if (!t.isEmpty() && presupuestos::Importe(t) > 0) {
            SetImporteMes(i, m, t);
            Marca(i, m, true);
        }
    }
}

void Form47::EliminarPartida() {
    if (alDia()) return;
    const int i = Indice;
    DataGrid* g = MSFlexGrid1[i];
    // FilaP and Indice hold the last press, which the months' panel also writes, so the row is
    // tested against this list before use.
    if (g->Rows() <= 1 || FilaP < 1 || FilaP >= g->Rows()) return;
    // Worked out before the row goes, while its amount can still be read: 1.500,00 less a line of
    // 500,00 leaves 1.000,00.
    const double t = presupuestos::Importe(Label7[i]->text()) - presupuestos::Importe(g->TextMatrix(FilaP, 1));
    Label7[i]->setText(Estandar(t) + QLatin1Char(' '));
    if (g->Rows() == 2) g->setRows(1);
    else g->RemoveItem(FilaP);
    Borrar(i);
    Combo1[i]->setCurrentIndex(-1);
    Combo2[i]->setCurrentIndex(-1);
    Text1[i]->clear();
    Anchos(i);
    Resaltar(i, true);
}

// ------------------------------------------------------------ monthly panel

bool Form47::Marcado(int i, int mes) const {
    return VSFlexGrid1[i]->Cell(DataGrid::flexcpChecked, mes, 1).toInt() == DataGrid::flexChecked;
}

void Form47::Marca(int i, int mes, bool marcado) {
    VSFlexGrid1[i]->setCell(DataGrid::flexcpChecked, mes, 1, marcado ? DataGrid::flexChecked : DataGrid::flexUnchecked);
}

QString Form47::ImporteMes(int i, int mes) const { return VSFlexGrid1[i]->TextMatrix(mes, 2); }

void Form47::SetImporteMes(int i, int mes, const QString& texto) { VSFlexGrid1[i]->setTextMatrix(mes, 2, texto); }

void Form47::Borrar(int i) {
    for (int m = 0; m < 12; ++m) {
        Marca(i, m, false);
        SetImporteMes(i, m, QString());
    }
    // Callers that want the focus elsewhere, such as Combo1_Click, have to move it after this
    // call.
    Combo1[i]->setFocus();
}

void Form47::Marcar(int i) {
    // January decides for all: if it is unmarked, the twelve get marked, otherwise the twelve get
    // unmarked, whatever the others had. Marca writes the check column alone.
    const bool todos = !Marcado(i, 0);
    for (int m = 0; m < 12; ++m) Marca(i, m, todos);
    Command1[i]->setFocus();
}

void Form47::RepartirPorIgual(int i) {
    if (Text1[i]->text().isEmpty()) {
        Command2->setFocus();
        return;
    }
    std::array<bool, 12> marcas{};
    for (int m = 0; m < 12; ++m) marcas[size_t(m)] = Marcado(i, m);
    const QStringList t = presupuestos::RepartirPorIgual(presupuestos::Importe(Text1[i]->text()), marcas);
    for (int m = 0; m < 12; ++m) SetImporteMes(i, m, t[m]);
    Command2->setFocus();
}

void Form47::Completar() {
    if (alDia()) return;
    // FilaP is a month here, 0 to 11, because the panel has no heading row; in the lists the same
    // field counts lines from 1.
    const int i = Indice, mes = FilaP;
    if (Text1[i]->text().isEmpty()) {
        Info(QStringLiteral("No ha introducido el importe anual."));
        return;
    }
    if (mes < 0 || mes > 11) return;  // no month under the mouse
    // Emptied before the texts are gathered, so the month's old amount does not count against what
    // it is about to receive.
    SetImporteMes(i, mes, QString());
    QStringList importes;
    for (int m = 0; m < 12; ++m) importes << ImporteMes(i, m);
    QString texto;
    if (!presupuestos::Completar(presupuestos::Importe(Text1[i]->text()), importes, mes, &texto)) {
        Info(QStringLiteral("Las cantidades mensuales introducidas superan el importe anual presupuestado."));
        Marca(i, mes, false);
        return;
    }
    SetImporteMes(i, mes, texto);
    Marca(i, mes, true);
    Info(QStringLiteral("Distribución mensual completada."));
    Command1[i]->setFocus();
}

void Form47::PanelMouseDown(int i, int fila, int boton) {
    if (fila >= 0 && fila < 12) VSFlexGrid1[i]->setRow(fila);
    // Stored before the menu opens, since Completar reads both fields to know which month and half
    // to fill.
    FilaP = fila;
    Indice = i;
    if (boton == 2) mnuComp->popup(QCursor::pos());
    // From the first press on, the panel shows its months without a selection.
    presupuestos::Resalte(VSFlexGrid1[i], false);
}

void Form47::PanelKeyPress(int, int, int& k) { filtroImporte(k); }

void Form47::PanelAfterEdit(int i, int r, int col) {
    DataGrid* p = VSFlexGrid1[i];
    // Taking a month's mark away takes its amount away.
    if (col == 1 && !Marcado(i, r)) SetImporteMes(i, r, QString());
    // An edit of mark or amount for an account already listed turns the button to a change, the
    // same rule as in Text1_LostFocus.
    const QString elegida = Combo1[i]->currentText().trimmed();
    for (int k = 1; k < MSFlexGrid1[i]->Rows(); ++k)
        if (!elegida.isEmpty() && MSFlexGrid1[i]->TextMatrix(k, 0).trimmed() == elegida) {
            Command1[i]->setText(kModificar);
            break;
        }
    if (col != 2) return;
    if (const QString fuera = presupuestos::ImporteNoValido(ImporteMes(i, r)); !fuera.isEmpty()) {
        // Dropped here because this path returns early, and a pending Enter would otherwise move
        // the row after the next edit.
        enterEnPanel_[i] = false;
        Info(fuera);
        SetImporteMes(i, r, QString());
        Marca(i, r, false);
        p->setRow(r);
        p->setCol(2);
        return;
    }
    // Whole cents make the equality below exact: 33,33 + 33,33 + 33,34 is 3333 + 3333 + 3334 =
    // 10000, the same as 100,00, where sums of doubles could miss by a fraction.
    const qint64 A = fmt::cents(presupuestos::Importe(Text1[i]->text()));
    const bool enter = enterEnPanel_[i];
    enterEnPanel_[i] = false;
    bool ok = false;
    const double v = presupuestos::Importe(ImporteMes(i, r), &ok);
    if (ok && v > 0) {
        qint64 S = 0;
        for (int m = 0; m < 12; ++m) {
            const double x = presupuestos::Importe(ImporteMes(i, m));
            if (x > 0) S += fmt::cents(x);
        }
        // Over the annual amount there is a warning and the mark is not set; short of it the month
        // is marked and typing goes on; on the exact cent the focus passes to the button that
        // enters the line.
        if (S > A) {
            Info(QStringLiteral("El reparto excede al importe anual."));
        } else {
            Marca(i, r, true);
            if (S == A) {
                Info(QStringLiteral("Reparto cuadrado con el importe anual."));
                Command1[i]->setFocus();
            }
        }
    } else {
        Marca(i, r, false);
    }
    if (enter) p->setRow(r < 11 ? r + 1 : 10);
    p->setCol(2);
}
