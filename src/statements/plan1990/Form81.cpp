#include "statements/plan1990/Form81.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Redimension.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "statements/plan1990/Impresion.h"
#include "statements/plan1990/Lineas.h"
#include "statements/plan1990/Saldos.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <cmath>
#include <cstring>

using statements::Lado;

Form81::Form81(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form81"));
    setWindowTitle(QStringLiteral("Norvalta [Balance de Situación]"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Activo"), 240, 120, 1212, 325);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Pasivo"), 1560, 120, 1212, 325);
    mnuACopiar = new QMenu(this);
    mnuCopiar = mnuACopiar->addAction(QStringLiteral("Copiar"), this, &Form81::mnuCopiar_Click);
    for (DataGrid** g : {&VSF1, &VSF3}) {
        auto* x = new DataGrid(c);
        x->setObjectName(g == &VSF1 ? QStringLiteral("VSF1") : QStringLiteral("VSF3"));
        c->Place(x, 240, 600, 12975, 8175);
        x->setCols(6);
        x->setRows(1);
        x->setFixedRows(1);
        x->setFixedCols(0);
        x->setMergeCells(DataGrid::flexMergeSpill);
        x->setCell(DataGrid::flexcpFontBold, 0, 3, true, 0, 5);
        x->setColAlignment(4, DataGrid::flexAlignRightCenter);
        x->setColAlignment(5, DataGrid::flexAlignRightCenter);
        x->setFixedAlignment(4, DataGrid::flexAlignRightCenter);
        x->setFixedAlignment(5, DataGrid::flexAlignRightCenter);
        connect(x, &DataGrid::MouseDown, this, [this](int button, int, int, int) {
            if (button == 2) mnuACopiar->popup(QCursor::pos());
        });
        ventana::AlRedimensionar(x, [this, x] { Columnas(x); });
        *g = x;
    }
    VSF3->hide();
    Command6 = ventana::Boton(c, QStringLiteral("Command6"), QStringLiteral("&Exportar"), 4320, 9000, 1092, 350);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Imprimir"), 5520, 9000, 1092, 350);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6735, 9000, 1104, 350);
    Command5 = ventana::Boton(c, QStringLiteral("Command5"), QStringLiteral("&Cancelar"), 7935, 9000, 1092, 350);
    connect(Command1, &QPushButton::clicked, this, &Form81::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form81::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Form81::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &Form81::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1260); });
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The print options write into the window that is loaded.
    Form83::Destinos[QStringLiteral("Balance")] = []() -> OpcionesAnuales* {
        return forms::isLoaded<Form81>() ? &forms::form<Form81>() : nullptr;
    };
}

void Form81::Cargar() {
    const int n = Module1::EjercicioActual;
    HayAnterior = plan1990::HayEjercicioAnterior(n);
    EjercicioAnterior = QString::number(n - 1);
    LlenarActivo1();
    LlenarPasivo1();
    if (!HayAnterior)
        for (DataGrid* g : {VSF1, VSF3})
            for (int r = 0; r < g->Rows(); ++r) g->setTextMatrix(r, 5, QString());
}

bool Form81::LeerSaldos() { return lectura_.Leer(Module1::EjercicioActual, HayAnterior); }

bool Form81::Empezar(Lado lado, DataGrid* g) {
    VSF2.clear();
    lado_ = lado;
    resultado_ = {};
    hechas_ = 0;
    if (!LeerSaldos()) return false;
    const statements::Tabla& t = plan1990::Tabla();
    const sme2007::SaldosBalance& s = lectura_.saldos;
    resultado_ = statements::Llenar(t, lado, s.n, s.hayAnterior ? &s.n1 : nullptr, true);
    g->setRows(1);
    const QStringList titulos = statements::Encabezado(t, lado, Module1::EjercicioActual, true).split(u'\t');
    for (int c = 0; c < 6; ++c) g->setTextMatrix(0, c, c < titulos.size() ? titulos[c] : QString());
    return true;
}

void Form81::Anadir(DataGrid* g, const char* hasta) {
    const statements::Tabla& t = plan1990::Tabla();
    const std::vector<statements::FilaGrid>& filas = resultado_.filas;
    // Grid rows follow the table's order, so a step ends before the first
    // row from that table row on, whether or not that row is shown.
    int limite = int(t.filas.size());
    for (int i = 0; *hasta && i < int(t.filas.size()); ++i)
        if (t.filas[i].lado == lado_ && std::strcmp(t.filas[i].id, hasta) == 0) {
            limite = i;
            break;
        }
    size_t fin = hechas_;
    while (fin < filas.size() && filas[fin].fila < limite) ++fin;
    g->setRedraw(false);
    const int primera = g->Rows();
    QStringList textos;
    textos.reserve(qsizetype(fin - hechas_));
    for (size_t i = hechas_; i < fin; ++i) textos.push_back(filas[i].texto);
    g->appendRows(textos);
    for (size_t i = hechas_; i < fin; ++i)
        if (filas[i].negrita) {
            const int r = primera + int(i - hechas_);
            g->setCell(DataGrid::flexcpFontBold, r, 0, true, r, 5);
        }
    hechas_ = fin;
    g->setRedraw(true);
    Columnas(g);
}

void Form81::LlenarActivo1() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    if (!Empezar(Lado::Activo, VSF1)) return;
    Command2->setEnabled(true);
    Command1->setEnabled(false);
    Anadir(VSF1, plan1990::kActivo2);
    LlenarActivo2();
    LlenarActivo3();
    LlenarActivo4();
    LlenarActivo5();
    Anadir(VSF1, "");
}

void Form81::LlenarActivo2() {
    if (lado_ == Lado::Activo) Anadir(VSF1, plan1990::kActivo3);
}

void Form81::LlenarActivo3() {
    if (lado_ == Lado::Activo) Anadir(VSF1, plan1990::kActivo4);
}

void Form81::LlenarActivo4() {
    if (lado_ == Lado::Activo) Anadir(VSF1, plan1990::kActivo5);
}

void Form81::LlenarActivo5() {
    if (lado_ == Lado::Activo) Anadir(VSF1, plan1990::kActivoTotal);
}

void Form81::LlenarPasivo1() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    if (!Empezar(Lado::Pasivo, VSF3)) return;
    Command2->setEnabled(true);
    Command1->setEnabled(false);
    Anadir(VSF3, plan1990::kPasivo2);
    LlenarPasivo2();
    LlenarPasivo3();
    Anadir(VSF3, "");
}

void Form81::LlenarPasivo2() {
    if (lado_ == Lado::Pasivo) Anadir(VSF3, plan1990::kPasivo3);
}

void Form81::LlenarPasivo3() {
    if (lado_ == Lado::Pasivo) Anadir(VSF3, plan1990::kPasivoTotal);
}

void Form81::Traer(int Pos) {
    VSF1->appendRows(statements::Traer(std::move(VSF2), Pos, HayAnterior, 6));
    VSF2.clear();
}

void Form81::TraerP(int Pos) {
    VSF3->appendRows(statements::TraerP(std::move(VSF2), Pos, HayAnterior, 6));
    VSF2.clear();
}

void Form81::Columnas(DataGrid* g) {
    const int tw = window::kTwipsPerPixel;
    const int w = g->width() * tw;
    const int k = int(std::nearbyint(w / 100.0));
    for (int c = 0; c < 3; ++c) g->setColWidth(c, 4 * k);
    g->setColWidth(4, 18 * k);
    g->setColWidth(5, 18 * k);
    double resto = w - 10 - 12.0 * k - 36.0 * k;
    if (g->height() * tw < g->RowHeight(0) * g->Rows())
        resto -= qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    g->setColWidth(3, std::max(0, int(std::nearbyint(resto))));
}

DataGrid* Form81::Visible() const { return Command2->isEnabled() ? VSF1 : VSF3; }

void Form81::Command1_Click() {
    VSF1->show();
    VSF3->hide();
    Command1->setEnabled(false);
    Command2->setEnabled(true);
}

void Form81::Command2_Click() {
    VSF3->show();
    VSF1->hide();
    Command2->setEnabled(false);
    Command1->setEnabled(true);
}

void Form81::mnuCopiar_Click() { Visible()->CopyToClipboard(true); }

void Form81::Command6_Click() { sme2007::Exportar(this, *Visible()); }

void Form81::Command3_Click() {
    plan1990::Imprimir(this, *this, QStringLiteral("Balance"), *VSF1, *VSF3,
                       {QStringLiteral("BALANCE DE SITUACION"), QStringLiteral("ACTIVO"), QStringLiteral("PASIVO")});
}

void Form81::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 81);
    QDialog::closeEvent(e);
}
