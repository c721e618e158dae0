/*
 * Shows a grid of companies and years and leads from it to an open year, a new company, the
 * configuration dialog or a rebuild of the year lists. Each of these ways out ends in close(), and
 * the outcome travels in shared state: FinPrograma says whether the program must end, and
 * Module1::CarpetaEmpresa whether a company is open. ElegirEmpresa runs the window modally, then
 * reads both to give its caller 1 or 0. The commands hold the same UnaVez key, so one cannot start
 * inside another.
 */
#include "companies/Form70.h"

#include "companies/Comun.h"
#include "companies/Form17.h"
#include "companies/Listas.h"
#include "companies/Seleccion.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "yearend/Adaptar.h"
#include "yearend/Conversion.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int kPrimeraFila = 2;  // rows 0 and 1 are the heading
// What the window's commands share: one runs at a time, so a second Enter
// or click while a year opens (its switch lets events run) does nothing.
constexpr const char* kTarea = "Form70";

}  // namespace

Form70::Form70(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Norvalta [Acceso a Empresas]"));
    C1Elastic1 = companies::Contenedor(this, 7230, 4875);
    C1Elastic1->ApplyWindowFontSize();

    MSFlexGrid1 = new DataGrid(C1Elastic1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    C1Elastic1->Place(MSFlexGrid1, 120, 120, 5535, 4575);
    Command1 = companies::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Seleccionar"), 5835, 240);
    Command5 = companies::Boton(C1Elastic1, QStringLiteral("Command5"), QStringLiteral("&Nueva"), 5835, 720);
    Command6 = companies::Boton(C1Elastic1, QStringLiteral("Command6"), QStringLiteral("&Configurar"), 5835, 1200);
    Command2 = companies::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 5835, 1680);
    Command4 = companies::Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("S&alir"), 5835, 2160);
    Command3 = companies::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Restaurar"), 5835, 4320);
    Command1->setDefault(true);

    mnuVer = new QMenu(QStringLiteral("Ver"), this);
    mnuVer->setObjectName(QStringLiteral("mnuVer"));
    mnuActualizar = mnuVer->addAction(QStringLiteral("Actualizar datos de la empresa seleccionada"));
    mnuActTodas = mnuVer->addAction(QStringLiteral("Actualizar datos de todas las empresas"));
    mnuBarra1 = mnuVer->addSeparator();
    mnuConfigurar = mnuVer->addAction(QStringLiteral("Configuración del programa"));
    mnuActualizar->setObjectName(QStringLiteral("mnuActualizar"));
    mnuActTodas->setObjectName(QStringLiteral("mnuActTodas"));
    mnuBarra1->setObjectName(QStringLiteral("mnuBarra1"));
    mnuConfigurar->setObjectName(QStringLiteral("mnuConfigurar"));

    Timer1.setInterval(500);
    Timer1.setSingleShot(true);

    connect(Command1, &QPushButton::clicked, this, &Form70::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &Form70::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form70::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1010); });
    connect(Command4, &QPushButton::clicked, this, &Form70::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &Form70::Command3_Click);
    connect(mnuActualizar, &QAction::triggered, this, &Form70::mnuActualizar_Click);
    connect(mnuActTodas, &QAction::triggered, this, &Form70::mnuActTodas_Click);
    connect(mnuConfigurar, &QAction::triggered, this, &Form70::mnuConfigurar_Click);
    connect(&Timer1, &QTimer::timeout, this, &Form70::Timer1_Timer);
    connect(MSFlexGrid1, &DataGrid::DblClick, this, &Form70::MSFlexGrid1_DblClick);
    // The key arrives by reference and is set to 0 to consume Enter. That works only if the slot
    // runs inside the emit, hence the direct connection. Enter in the grid therefore takes the
    // double-click route, not that of the default button.
    connect(MSFlexGrid1, &DataGrid::KeyPress, this, [this](int& k) {
        if (k != 13) return;
        k = 0;
        MSFlexGrid1_DblClick();
    }, Qt::DirectConnection);
    connect(MSFlexGrid1, &DataGrid::MouseDown, this, [this](int button, int, int, int) {
        // Noted at the press, since by the time a menu item is triggered the pointer has moved off
        // the row. Button 2 is the right one.
        FilaMenu = MSFlexGrid1->MouseRow();
        if (button == 2) mnuVer->popup(QCursor::pos());
    });
    MSFlexGrid1->installEventFilter(this);

    // Load. The configuration dialog gives way to the chooser.
    Module1::CargadoForm70 = true;
    for (QWidget* w : forms::loaded())
        if (forms::number(w) == 54) {
            forms::unload(w);
            // One match is enough, and the walk stops rather than go on through the list after an
            // unload.
            break;
        }
    // Static, so it outlives the window: a value left by an earlier chooser must be cleared here.
    FinPrograma = false;
    // An empty std::function converts to false, which disables both ways into the configuration.
    Command6->setEnabled(bool(MostrarConfiguracion));
    mnuConfigurar->setEnabled(bool(MostrarConfiguracion));
    window::ApplyWindowSize(this, 70);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    DataGrid& g = *MSFlexGrid1;
    g.setCols(3);
    g.setFixedCols(0);
    g.setRows(kPrimeraFila);
    g.setFixedRows(kPrimeraFila);
    g.setSelectByRow(true);
    // Both heading rows carry the same texts, so each column's two cells merge into one tall
    // heading.
    g.setMergeCells(DataGrid::flexMergeFixedOnly);
    const QString cabeceras[3] = {QStringLiteral("Código"), QStringLiteral("Empresa"), QStringLiteral("Año")};
    for (int c = 0; c < 3; ++c) {
        g.setMergeCol(c, true);
        g.setTextMatrix(0, c, cabeceras[c]);
        g.setTextMatrix(1, c, cabeceras[c]);
    }
    g.setCell(DataGrid::flexcpFontBold, 0, 0, true, 1, 2);
    g.setCell(DataGrid::flexcpFontSize, 0, 0, 10.0, 1, 2);
    g.setFixedAlignment(2, DataGrid::flexAlignCenterCenter);
    g.setColAlignment(1, DataGrid::flexAlignLeftCenter);
    g.setColAlignment(2, DataGrid::flexAlignCenterCenter);
    CargarEmp();
    // With no company there is nothing to select, but the button for a new one still works.
    if (g.Rows() == kPrimeraFila) Command1->setEnabled(false);
    AjustaColumnas();
}

// Fills one row per company and year below the heading, then places the cursor. If the lists
// cannot be loaded the error is shown and the rows already in the grid are kept.
void Form70::CargarEmp() {
    DataGrid& g = *MSFlexGrid1;
    try {
        const auto carga = companies::CargarListas(Module1::RutaDatos, companies::RutaNemp());
        g.setRows(kPrimeraFila + int(carga.filas.size()));
        for (size_t i = 0; i < carga.filas.size(); ++i) {
            const int r = kPrimeraFila + int(i);
            g.setTextMatrix(r, 0, carga.filas[i].Carpeta);
            g.setTextMatrix(r, 1, carga.filas[i].Nombre);
            g.setTextMatrix(r, 2, carga.filas[i].Anio);
        }
    } catch (const std::exception& e) {
        companies::MuestraError(e);
    }
    if (g.Rows() == kPrimeraFila) return;

    // The company and year last used, else the last row.
    const QString app = QStringLiteral("NorvaltaPro");
    const QString empresa = settings::GetSetting(app, QStringLiteral("Inicio"), QStringLiteral("Empresa"));
    const QString anio = settings::GetSetting(app, QStringLiteral("Inicio"), QStringLiteral("Año"));
    // Starts at the last row and moves to a row only when both folder and year match the saved
    // pair. With rows 2 to 4 and the pair found in row 3, row 3 is selected; with no match, row 4.
    int actual = g.Rows() - 1;
    for (int r = kPrimeraFila; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0).trimmed() == empresa && g.TextMatrix(r, 2).trimmed() == anio) actual = r;
    g.setRow(actual);
    g.setCol(0);
    g.setTopRow(actual);
}

void Form70::ActEjercicios(const QString& Emp, const QString& NNombre) {
    companies::ConReloj(this, [&] { companies::ReconstruirEjercicios(Module1::RutaDatos, Emp, NNombre); });
}

// Shares the grid's width among the columns: about 18% each for code and year, the rest for the
// name. For a width of 5500 twips the narrow ones get 55 * 18 = 990 each, and the name 5500 - 10 -
// 1980 = 3510. It runs once on construction and again on each resize of the grid.
void Form70::AjustaColumnas() {
    DataGrid& g = *MSFlexGrid1;
    // Measured inside the grid's frame, so that the columns fit without a scroll bar.
    const int ancho = window::ToTwips(g.width() - 2 * g.frameWidth());
    const int estrecha = int(std::lround(ancho / 100.0)) * 18;
    int resto = ancho - 10 - 2 * estrecha;
    // When the rows, all taken to be as high as row 0, exceed the grid's height, a vertical scroll
    // bar will take room, so its width comes off the name column.
    if (window::ToTwips(g.height()) < g.RowHeight(0) * g.Rows())
        resto -= window::ToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    g.setColShare(0, estrecha);
    g.setColShare(2, estrecha);
    // A very narrow grid could make the remainder negative; it is held at 0.
    g.setColRest(1, std::max(resto, 0));
    // Skipped during construction, when the window is not yet visible.
    if (g.Rows() > kPrimeraFila && isVisible()) Command1->setFocus();
}

bool Form70::eventFilter(QObject* o, QEvent* e) {
    // Only observes the resize: the event still goes on to the grid, whose width already has its
    // new value here.
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) AjustaColumnas();
    return QDialog::eventFilter(o, e);
}

// Opens the company and year of the current row, then offers the plan conversion and closes. The
// button passes false, the double click and Enter in the grid pass true. A failure in the
// subaccount check or in the conversion is shown but does not keep the chooser open.
void Form70::Elegir(bool doble) {
    const ventana::UnaVez vez(this, kTarea);
    if (vez.Repetida()) return;
    DataGrid& g = *MSFlexGrid1;
    const int r = g.Row();
    // The heading rows are not a choice; without this their texts would be taken for a company.
    if (r < kPrimeraFila) return;
    const QString carpeta = g.TextMatrix(r, 0);
    const QString nombre = g.TextMatrix(r, 1).trimmed();
    const int anio = g.TextMatrix(r, 2).trimmed().toInt();
    // Gathers the years of every row with the same folder, in grid order. If Emp001 has rows for
    // 2022 and 2023, choosing either gives both years.
    QStringList anios;
    for (int i = 1; i < g.Rows(); ++i)
        if (g.TextMatrix(i, 0) == carpeta) anios << g.TextMatrix(i, 2);
    companies::AbrirEmpresa(carpeta, nombre, anio, anios, doble);
    if (!doble) {
        db::Connection c;
        // Must follow AbrirEmpresa, which settles the year to work on. Any result but 1 means
        // there is no connection to use, and the check is skipped.
        if (Module1::AbrirEjercicio(c) == 1) {
            try {
                yearend::AseguraSubcuenta012100104(c);
            } catch (const std::exception& e) {
                companies::MuestraError(e);
            }
        }
    }
    try {
        if (!yearend::AdaptarNuevoPlan()) FinPrograma = true;  // the user refused the conversion
    } catch (const std::exception& e) {
        companies::MuestraError(e);  // the year stays as it was, and is offered again
    }
    close();
}

void Form70::Command1_Click() { Elegir(false); }
void Form70::MSFlexGrid1_DblClick() { Elegir(true); }

void Form70::Command5_Click() {
    const ventana::UnaVez vez(this, kTarea);
    if (vez.Repetida()) return;
    // Hidden, not closed, so that the chooser's modal loop goes on while the new-company window is
    // up.
    hide();
    window::ShowModal(&forms::form<Form17>());
    // Judged by whether a company is open, not by how Form17 was left: if one was open before,
    // cancelling goes back to it and the program continues.
    if (Module1::CarpetaEmpresa.isEmpty()) FinPrograma = true;
    close();
}

void Form70::Command6_Click() {
    const ventana::UnaVez vez(this, kTarea);
    if (vez.Repetida()) return;
    if (!MostrarConfiguracion) return;
    hide();
    // Started before the modal call, which does not return until the dialog ends. The dialog's
    // event loop delivers the timeout, so the chooser closes behind it after 500 ms.
    Timer1.start();
    MostrarConfiguracion(true);
}

void Form70::Timer1_Timer() {
    // Takes no UnaVez on purpose: it normally runs while Command6_Click still holds the key, and
    // would be turned away as a repeat.
    Timer1.stop();
    close();
}

void Form70::mnuConfigurar_Click() {
    const ventana::UnaVez vez(this, kTarea);
    if (vez.Repetida()) return;
    if (!MostrarConfiguracion) return;
    hide();
    // Not modal, so the call returns with the dialog still showing and the chooser can close at
    // once, without the timer. ElegirEmpresa then waits for the dialog if no company is open.
    MostrarConfiguracion(false);
    close();
}

// Leaves the key alone, because its callers already hold it. The flag is set before close() so
// that it is in place when the modal loop ends.
void Form70::Termina() {
    FinPrograma = true;
    close();
}

void Form70::Command4_Click() {
    const ventana::UnaVez vez(this, kTarea);
    if (vez.Repetida()) return;
    Termina();
}

// Common path of the three rebuild commands: ask, rebuild, announce, end the program. Returns
// false if another command is running or the user declines, and then nothing has changed.
bool Form70::Reconstruir(const QString& pregunta, const QString& Emp, const QString& NNombre) {
    const ventana::UnaVez vez(this, kTarea);
    if (vez.Repetida()) return false;
    if (msgbox::MsgBox(pregunta, msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes) return false;
    ActEjercicios(Emp, NNombre);
    msgbox::MsgBox(QStringLiteral("Proceso terminado, se va a cerrar el programa."), msgbox::vbInformation);
    Termina();
    return true;
}

void Form70::Command3_Click() {
    Reconstruir(QStringLiteral("Este proceso le permite comprobar y actualizar los datos que se tienen de todas las "
                               "empresas creadas en local. Desea continuar?"),
                QString(), QString());
}

void Form70::mnuActTodas_Click() {
    Reconstruir(QStringLiteral("Este proceso le permite comprobar y actualizar los datos que se tienen de todas las "
                               "empresas creadas. Desea continuar?"),
                QString(), QString());
}

void Form70::mnuActualizar_Click() {
    DataGrid& g = *MSFlexGrid1;
    // FilaMenu is 0 until the first press and may also point at the heading, so both ends of the
    // range are checked before the row is read.
    if (FilaMenu < kPrimeraFila || FilaMenu >= g.Rows()) return;
    const QString nombre = g.TextMatrix(FilaMenu, 1).trimmed();
    Reconstruir(QStringLiteral("Este proceso le permite comprobar y actualizar los datos que se tienen de la empresa ") +
                    nombre + QStringLiteral(". Desea continuar?"),
                g.TextMatrix(FilaMenu, 0).trimmed(), nombre);
}

// Esc reaches a dialog as reject(); doing nothing here keeps the window open.
void Form70::reject() {}

void Form70::closeEvent(QCloseEvent* e) {
    // No close box: the window leaves only through its buttons and menus.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    // Stops a pending timeout from calling close() again on a window that has already left.
    Timer1.stop();
    window::SaveWindowSize(this, 70);
    Module1::CargadoForm70 = false;
    // A dialog's own close asks reject(), which this window refuses (Esc
    // does not leave it): hidden first, the close goes through and the
    // modal loop ends.
    hide();
    QDialog::closeEvent(e);
}

namespace companies {

// Runs the chooser and returns 1 when a company is open and the program goes on, 0 when it must
// end.
int ElegirEmpresa() {
    window::ShowModal(&forms::form<Form70>());
    // Unloaded so that the next call builds the window again, since the list is filled in the
    // constructor.
    if (forms::isLoaded<Form70>()) forms::unload<Form70>();
    // The pop-up menu leaves the configuration dialog open on its own. With
    // no company open yet (at start-up) nothing can go on before it is
    // done: its "&Aceptar" shows the chooser again, its close box ends.
    if (!Form70::FinPrograma && Module1::CarpetaEmpresa.isEmpty() && Module1::CargadoForm54)
        for (QWidget* w : forms::loaded())
            if (forms::number(w) == 54) {
                window::WaitHidden(w);
                break;
            }
    // Read after the wait, because what happens in the configuration dialog can change both
    // values.
    return !Form70::FinPrograma && !Module1::CarpetaEmpresa.isEmpty() ? 1 : 0;
}

}  // namespace companies
