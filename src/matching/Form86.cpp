/*
 * Shows the lines of the open year in a grid and runs ticking and matching on them. llenar reads a
 * view into the grid, and a mouse press sets Fila, the row the line commands of the context menu
 * act on. Those that write check alDia, open the year, let the matching functions store the change
 * and pass what these return to aplicar, which updates the rows concerned without a reload. The
 * chooser answers through Hay and CasaH, so unir may run only after elegir returned true. Sorting
 * and views move rows, so a line is known by its entry and line numbers, not by its row.
 */
#include "matching/Form86.h"

#include "journal/ClaveCasacion.h"
#include "journal/Editor.h"
#include "journal/Form7.h"
#include "matching/Form87.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <bit>
#include <unordered_map>
#include <unordered_set>

using namespace matching;
using msgbox::MsgBox;

namespace {

// The line's piece of a two-piece joint: a socket for a start, a plug for a
// member; red while the matching is open, blue once complete.
QPixmap Pieza(bool inicio, bool completa) {
    QPixmap p(30, 15);
    p.fill(Qt::white);
    QPainter g(&p);
    // Only the frame changes colour with the state; the body of the piece stays red even when the
    // matching is complete.
    const QColor rojo(Qt::red), marco = completa ? QColor(Qt::blue) : rojo;
    g.setPen(marco);
    // An outline drawn with a one-pixel pen reaches one pixel further than the size given, so 29
    // by 14 runs along the edge of the 30 by 15 picture.
    g.drawRect(0, 0, 29, 14);
    g.setPen(Qt::NoPen);
    g.setBrush(rojo);
    if (inicio) {
        g.drawRect(4, 3, 16, 9);
        g.setBrush(Qt::white);
        // The body spans x 4 to 19 and this white notch x 14 to 19, so the socket opens to the
        // right. The plug's tongue below has the same 6 by 5 size and points left, so the two
        // pieces fit.
        g.drawRect(14, 5, 6, 5);
    } else {
        g.drawRect(12, 3, 14, 9);
        g.drawRect(6, 5, 6, 5);
    }
    return p;
}

QString Corta(const QString& iso) {
    return fmt::formatDate(QDate::fromString(iso, Qt::ISODate), QStringLiteral("Short Date"));
}

// The number arrives as grid text and goes through a double to be grouped in thousands; the final
// 0 of the pattern makes even zero show a digit.
QString NoEncontrado(const QString& nas) {
    return QStringLiteral("No se encontró el Asiento nº %1.")
        .arg(fmt::formatNumber(nas.toDouble(), QStringLiteral("#,##0")));
}

QString Clave(qint64 nas, qint64 nap) { return QString::number(nas) + QLatin1Char('/') + QString::number(nap); }

}  // namespace

// Builds the grid, then the menu, then the connections, and reads the lines last, since llenar
// needs the columns and the picture list in place. An error while reading is shown and the window
// still opens.
Form86::Form86(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Punteo y Casación]"));
    setObjectName(QStringLiteral("Form86"));
    setWindowFlags(Qt::Window);
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Punteo y Casación"), 240, 120, 4500, 570);

    VSF1 = new DataGrid(C1Elastic1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    VSF1->setCols(kColumnas);
    VSF1->setFixedRows(1);
    VSF1->setFixedCols(0);
    VSF1->setRows(1);
    // One title per column in the order of the column enum. The loop below reads kColumnas of
    // them, so a column added to the enum needs its title here too, or the loop runs past the
    // array.
    const char* titulos[] = {"P",      "C",       "CasaH", "ASIENTO", "Apunte",         "FECHA",  "SUBCUENTA", "CONCEPTO",
                             "DEBE",   "HABER",   "NCuenta", "Ini de NCuenta", "Cuenta", "NAS", "DOCUMENTO", "CasaN"};
    for (int c = 0; c < kColumnas; ++c) {
        VSF1->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        VSF1->setFixedAlignment(c, DataGrid::flexAlignCenterCenter);
    }
    VSF1->setCell(DataGrid::flexcpFontBold, 0, 0, true, 0, cNAS);
    // Hidden is not unused: the handlers read the line number, the account, the matching key and
    // the state back from these cells.
    for (int c : {cCasaH, cApunte, cNCuenta, cIni, cCuenta, cNAS, cCasaN}) VSF1->setColHidden(c, true);
    VSF1->setColFormat(cAsiento, QStringLiteral("#,###"));
    for (int c : {cP, cC, cAsiento, cFecha}) VSF1->setColAlignment(c, DataGrid::flexAlignCenterCenter);
    for (int c : {cSubcuenta, cConcepto, cDocumento}) VSF1->setColAlignment(c, DataGrid::flexAlignLeftCenter);
    for (int c : {cDebe, cHaber}) VSF1->setColAlignment(c, DataGrid::flexAlignRightCenter);
    VSF1->setColWidth(cDocumento, 1110);
    VSF1->setSelectByRow(true);
    VSF1->setEditable(true);
    VSF1->setSortOnHeadingClick(true);
    VSF1->setBackColor(Qt::white);
    VSF1->setBackColorFixed(QColor(149, 255, 149));
    VSF1->setBackColorAlternate(QColor(223, 255, 228));
    // The order is bound to the state kept in cCasaN: state n shows picture n + 1, and picture 0
    // is none. So 0 is an open start, 1 a member of a complete matching, 2 the start of a complete
    // one and 3 a member of an open one.
    VSF1->setImageList({Pieza(true, false), Pieza(false, true), Pieza(true, true), Pieza(false, false)});
    // Designed in "Arial Narrow" 9, rows at least 300 twips; it scales
    // with the window, whatever the window font.
    VSF1->setRowHeightMin(300);
    C1Elastic1->Place(VSF1, 240, 840, 12960, 7920, 9);
    C1Elastic1->SetControlFont(VSF1, QStringLiteral("Arial Narrow"), 9);
    // Lets eventFilter see the grid's own resizes, which is when the column shares have to be
    // worked out again.
    VSF1->installEventFilter(this);
    anchos();

    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("Ay&uda"), 5160, 8940, 1320, 375);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Salir"), 6720, 8940, 1320, 375);
    connect(Command1, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1880); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    mnuContexto = new QMenu(this);
    mnuMarcar = mnuContexto->addMenu(QStringLiteral("Marcar Casación"));
    mnuInicio = mnuMarcar->addAction(QStringLiteral("Como Inicio"));
    mnuFinal = mnuMarcar->addAction(QStringLiteral("Como Final"));
    mnuCasarDoc = mnuContexto->addMenu(QStringLiteral("Casar por Documento"));
    mnuDocSel = mnuCasarDoc->addAction(QStringLiteral("El registro seleccionado"));
    mnuDocTodos = mnuCasarDoc->addAction(QStringLiteral("Todos los registros"));
    mnuAnular = mnuContexto->addAction(QStringLiteral("Anular Casación"));
    mnuComprobar = mnuContexto->addAction(QStringLiteral("Verificar Casaciones existentes"));
    mnuContexto->addSeparator();
    mnuVerAs = mnuContexto->addAction(QStringLiteral("Ver Asiento"));
    mnuVerCas = mnuContexto->addAction(QStringLiteral("Ver Casación"));
    mnuContexto->addSeparator();
    mnuSeleccionar = mnuContexto->addMenu(QStringLiteral("Seleccionar registros"));
    mnuVerTodos = mnuSeleccionar->addAction(QStringLiteral("Ver todos los registros"));
    mnuSeleccionar->addSeparator();
    mnuVerPunteados = mnuSeleccionar->addAction(QStringLiteral("Ver Punteados"));
    mnuVerNoPunte = mnuSeleccionar->addAction(QStringLiteral("Ver no Punteados"));
    mnuSeleccionar->addSeparator();
    mnuVerCasadosT = mnuSeleccionar->addAction(QStringLiteral("Ver Casados totalmente"));
    mnuVerCasadosP = mnuSeleccionar->addAction(QStringLiteral("Ver Casados parcialmente"));
    mnuVerNoCasados = mnuSeleccionar->addAction(QStringLiteral("Ver no Casados"));
    connect(mnuInicio, &QAction::triggered, this, &Form86::mnuInicio_Click);
    connect(mnuFinal, &QAction::triggered, this, &Form86::mnuFinal_Click);
    connect(mnuAnular, &QAction::triggered, this, &Form86::mnuAnular_Click);
    connect(mnuDocSel, &QAction::triggered, this, &Form86::mnuDocSel_Click);
    connect(mnuDocTodos, &QAction::triggered, this, &Form86::mnuDocTodos_Click);
    connect(mnuComprobar, &QAction::triggered, this, &Form86::mnuComprobar_Click);
    connect(mnuVerAs, &QAction::triggered, this, &Form86::mnuVerAs_Click);
    connect(mnuVerCas, &QAction::triggered, this, &Form86::mnuVerCas_Click);
    connect(mnuVerTodos, &QAction::triggered, this, &Form86::mnuVerTodos_Click);
    connect(mnuVerPunteados, &QAction::triggered, this, [this] { VerPunteados(-1); });
    connect(mnuVerNoPunte, &QAction::triggered, this, [this] { VerPunteados(0); });
    connect(mnuVerCasadosT, &QAction::triggered, this, [this] { VerCasado(1, 2); });
    connect(mnuVerCasadosP, &QAction::triggered, this, [this] { VerCasado(0, 3); });
    connect(mnuVerNoCasados, &QAction::triggered, this, &Form86::mnuVerNoCasados_Click);

    // Only the tick column can be edited. The connection must be direct because cancel is a
    // reference the grid reads as soon as the signal returns; a queued call would set it too late.
    connect(
        VSF1, &DataGrid::BeforeEdit, this, [](int, int col, bool& cancel) { cancel = col != cP; }, Qt::DirectConnection);
    connect(VSF1, &DataGrid::AfterEdit, this, [this](int row, int col) {
        if (col == cP) Puntear(row);
    });
    connect(VSF1, &DataGrid::MouseDown, this,
            [this](int boton, int, int, int) { Pulsar(VSF1->MouseRow(), VSF1->MouseCol(), boton); });

    // Loading fills it.
    try {
        LlenarFlex();
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return releer(); });
}

vinculo::Recuento Form86::releer() {
    // The row pressed is no control: it is counted beside the window's own.
    vinculo::Campos campos = vinculo::CamposDe(this);
    // An empty text stands for no row, so a press on the heading (0) or below the rows (-1) counts
    // as nothing chosen.
    campos.push_back({QStringLiteral("Apunte elegido"), [this] { return Fila > 0 ? QString::number(Fila) : QString(); }});
    // The same view, of what is open: a row pressed before is no row now.
    return vinculo::Recontar(campos, [this] {
        Fila = 0;
        vista(vista_);
    });
}

// The shown columns in hundredths of the grid's width; the concept takes the rest.
void Form86::anchos() {
    const int ancho = VSF1->width() * DataGrid::kTwipsPerPixel;
    // Adding 50 rounds the hundredth to the nearest twip. With a width of 12960, u is 130, the
    // seven shares add up to 70 hundredths or 9100, and the concept gets 12960 - 10 - 9100 = 3850,
    // less the scroll bar if it shows.
    const int u = (ancho + 50) / 100;
    const std::pair<int, int> partes[] = {{cP, 3}, {cC, 4}, {cAsiento, 7}, {cFecha, 9}, {cSubcuenta, 25}, {cDebe, 11}, {cHaber, 11}};
    int usado = 0;
    for (const auto& [col, n] : partes) {
        VSF1->setColShare(col, n * u);
        usado += n * u;
    }
    int resto = ancho - 10 - usado;
    if (VSF1->verticalScrollBar()->isVisible()) resto -= VSF1->verticalScrollBar()->width() * DataGrid::kTwipsPerPixel;
    // The concept keeps at least 300 twips, however narrow the window gets.
    VSF1->setColRest(cConcepto, std::max(300, resto));
}

bool Form86::eventFilter(QObject* o, QEvent* e) {
    // The event is only watched: the base class result is returned, so the grid still handles its
    // resize.
    if (o == VSF1 && e->type() == QEvent::Resize) anchos();
    return QWidget::eventFilter(o, e);
}

void Form86::showEvent(QShowEvent* e) {
    // Maximizes at the first showing only. The window can be hidden and shown again, and then it
    // keeps the state the user left it in.
    if (!cargado_) {
        cargado_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QWidget::showEvent(e);
}

// ------------------------------------------------------------------ views

bool Form86::alDia() { return vinculo_.PuestaAlDia([this] { return releer(); }); }

// Appends the lines of the view below the rows already there, so the caller must first cut the
// grid back to its heading. Lines are read in file order, sorted by key, appended in one go, and
// only then get ticks and pictures. The view is noted before the year is opened, so releer repeats
// it even if this reading failed.
void Form86::llenar(Vista v) {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    vista_ = v;
    db::Connection c;
    if (!Module1::AbrirEjercicio(c)) return;
    QStringList filas;
    std::vector<char> punteos;
    std::vector<std::pair<int, int>> pictures;  // row, picture
    GridRowTexts textos;
    // Dates and amounts repeat: each text is made once.
    QHash<QString, QString> fechas;
    QHash<quint64, QString> importes;
    qint64 ultimoNAs = -1;
    QString nas;
    const QString sinClave = journal::TextoClave(0);
    std::vector<QString> numeros;
    // Line numbers start again in each entry, so the texts of 0 to 999 are kept in a vector
    // indexed by the number, which grows as needed. Other numbers are converted each time.
    const auto numero = [&](qint64 n) {
        if (n < 0 || n >= 1000) return QString::number(n);
        if (size_t(n) >= numeros.size()) numeros.resize(size_t(n) + 1);
        if (numeros[size_t(n)].isEmpty()) numeros[size_t(n)] = QString::number(n);
        return numeros[size_t(n)];
    };
    const QString cero = journal::editor::Estandar(0);
    const auto importe = [&](double v) {
        // Most lines have one empty side, so zero skips the table. Negative zero also compares
        // equal to 0 and gets the same text, though its bits differ.
        if (v == 0) return cero;
        if (importes.size() > 100000) importes.clear();  // a year of amounts all different
        // The bit pattern serves as an exact key. The lambda returns the text by value, so
        // emptying the table while the credit is converted leaves the debit already obtained
        // intact.
        auto i = importes.constFind(std::bit_cast<quint64>(v));
        if (i == importes.cend()) i = importes.insert(std::bit_cast<quint64>(v), journal::editor::Estandar(v));
        return *i;
    };
    // Row where the first appended line will land: 1 when only the heading is left.
    const int primera = VSF1->Rows();
    QString t;
    std::vector<std::pair<Orden, int>> orden;
    LeerVistaSinOrden(c, v, [&](const Apunte& a) {
        auto f = fechas.find(a.fecha);
        if (f == fechas.end()) f = fechas.insert(a.fecha, Corta(a.fecha));
        // The lines of an entry lie together in the file.
        if (a.NAs != ultimoNAs) {
            ultimoNAs = a.NAs;
            nas = QString::number(a.NAs);
        }
        // The tick shows as its check box alone. The row is written in one
        // go: a million rows of fourteen cells each.
        const QString clave = a.clave == 0 ? sinClave : journal::TextoClave(a.clave);
        const QString nap = numero(a.NAp), debe = importe(a.debe), haber = importe(a.haber);
        const QStringView area = QStringView(a.NCuenta).left(1);
        // Same order as the enum from cCasaH to cDocumento. These are views, so the strings behind
        // them must stay alive and unchanged until the row text has been copied.
        const QStringView celdas[] = {clave,      nas,        nap,    *f,        a.cuenta, a.concepto, debe,
                                      haber,      a.NCuenta,  area,   a.cuenta,  nas,      a.documento};
        // Exact length, since the copy below writes through a bare pointer with no check: two tabs
        // for the empty P and C cells, thirteen texts with a tab after each, and the state last
        // without one. That makes 15 tabs for 16 columns.
        qsizetype largo = 2 + a.estado.size();
        for (const QStringView c : celdas) largo += c.size() + 1;
        t.resize(largo);
        QChar* p = t.data();
        *p++ = u'\t';
        *p++ = u'\t';
        for (const QStringView c : celdas) {
            p = std::copy_n(c.data(), c.size(), p);
            *p++ = u'\t';
        }
        std::copy_n(a.estado.constData(), a.estado.size(), p);
        // The second value is the position in reading order, taken before the element is added; it
        // is also the line's index in filas and punteos, so the three must grow together.
        orden.push_back({OrdenDe(v, a), int(orden.size())});
        filas << textos.make(t);
        punteos.push_back(a.punteo);
        // orden has grown by now, hence the - 1 to get this line's index. The + 1 turns the state
        // into its picture number.
        if (!a.estado.isEmpty()) pictures.push_back({int(orden.size()) - 1, a.estado.toInt() + 1});
    });
    // Only the view's key is compared; being stable, the sort leaves lines with equal keys in the
    // order they were read.
    std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Where each line read went in the view's order.
    std::vector<int> puesto(orden.size());
    {
        QStringList ordenadas;
        reserveGridRows(ordenadas, filas.size());
        for (size_t i = 0; i < orden.size(); ++i) {
            ordenadas << filas[orden[i].second];
            puesto[size_t(orden[i].second)] = int(i);
        }
        // Drops the list in reading order before the grid takes the sorted one, so a large year
        // does not keep both through the append.
        filas = {};
        VSF1->appendRows(ordenadas);
    }
    // punteos is in reading order and the grid in view order, and puesto translates. If the third
    // line read (i = 2) sorts first, puesto[2] is 0 and its tick goes to row primera.
    for (size_t i = 0; i < punteos.size(); ++i)
        VSF1->setCell(DataGrid::flexcpChecked, primera + puesto[i], cP,
                      punteos[i] ? DataGrid::flexChecked : DataGrid::flexUnchecked);
    // Fresh rows carry no picture yet: only the matched ones get theirs.
    for (const auto& [r, n] : pictures) VSF1->setCell(DataGrid::flexcpPicture, primera + puesto[size_t(r)], cC, n);
}

void Form86::LlenarFlex() { llenar(Vista::Todos); }

// Common path of the filtered views and of releer. A choice made while a reading runs is ignored.
// The grid is emptied and painted before the reading starts, so old rows do not linger under the
// new view.
void Form86::vista(Vista v) {
    if (window::isBusy(this)) return;
    VSF1->setRows(1);
    window::DoEvents();
    try {
        llenar(v);
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
}

// Any value but 0 means ticked; the menu passes -1 and 0.
void Form86::VerPunteados(int PP) { vista(PP != 0 ? Vista::Punteados : Vista::NoPunteados); }

// The arguments are the two states wanted: 1 and 2 belong to complete matchings, 0 and 3 to open
// ones. A 1 in either place is enough to pick the complete view.
void Form86::VerCasado(int Cas1, int Cas2) {
    vista((Cas1 == 1 || Cas2 == 1) ? Vista::CasadosTotalmente : Vista::CasadosParcialmente);
}

void Form86::mnuVerNoCasados_Click() { vista(Vista::NoCasados); }

// Also the closing step of mnuComprobar_Click and mnuVerAs_Click. It does not go through vista and
// its busy test, and it leaves the view on all lines whatever filter was shown before.
void Form86::mnuVerTodos_Click() {
    VSF1->setRows(1);
    try {
        LlenarFlex();
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
}

// Draws what the hidden state cell says, so cCasaN has to be written before the call, as aplicar
// does.
void Form86::imagen(int r) {
    const QString e = VSF1->TextMatrix(r, cCasaN);
    // Rows that never had a picture are left alone: most lines match nothing.
    if (!e.isEmpty())
        VSF1->setCell(DataGrid::flexcpPicture, r, cC, e.toInt() + 1);
    else if (VSF1->Cell(DataGrid::flexcpPicture, r, cC).toInt() != 0)
        VSF1->setCell(DataGrid::flexcpPicture, r, cC, 0);
}

void Form86::AdImagen() {
    for (int r = 1; r < VSF1->Rows(); ++r) imagen(r);
}

// --------------------------------------------------------------- the mouse

void Form86::Pulsar(int fila, int col, int boton) {
    // Kept even when the press was on the heading or below the rows: filaDeDatos then turns the
    // line commands off, where an older row would still be acted on.
    Fila = fila;
    if (fila >= 1 && fila < VSF1->Rows()) {
        VSF1->setRow(fila);
        if (col >= 0) VSF1->setCol(col);
    }
    if (boton != 2) return;
    // popup returns at once, so the entries must be enabled or disabled before it.
    PrepararMenu();
    mnuContexto->popup(QCursor::pos());
}

// Tested at each use, since a reload may have left fewer rows than when the mouse was pressed.
bool Form86::filaDeDatos() const { return Fila >= 1 && Fila < VSF1->Rows(); }

void Form86::PrepararMenu() {
    const bool fila = filaDeDatos();
    // Any state text counts as matched, "0" included, so an open start can be cancelled but not
    // marked a second time.
    const bool casada = fila && !VSF1->TextMatrix(Fila, cCasaN).isEmpty();
    mnuMarcar->setEnabled(fila && !casada);
    mnuAnular->setEnabled(casada);
    mnuVerCas->setEnabled(casada);
    mnuVerAs->setEnabled(fila);
    mnuDocSel->setEnabled(fila && !casada && !VSF1->TextMatrix(Fila, cDocumento).trimmed().isEmpty());
}

void Form86::Puntear(int fila) {
    if (fila < 1 || fila >= VSF1->Rows()) return;
    // alDia comes before the cell is read: when it answers true the rows may have been read anew,
    // and this row number may belong to another line.
    if (alDia()) return;
    const bool punteado = VSF1->Cell(DataGrid::flexcpChecked, fila, cP).toInt() == DataGrid::flexChecked;
    // Turns true only after the write has found its line. If the year does not open or the line is
    // gone it stays false, and the tick is put back below.
    bool guardado = false;
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        if (!matching::Puntear(c, VSF1->TextMatrix(fila, cAsiento).toLongLong(),
                               VSF1->TextMatrix(fila, cApunte).toLongLong(), punteado)) {
            MsgBox(NoEncontrado(VSF1->TextMatrix(fila, cAsiento)), msgbox::vbInformation);
            return;
        }
        guardado = true;
    });
    // The cell shows what is stored.
    if (!guardado)
        VSF1->setCell(DataGrid::flexcpChecked, fila, cP, punteado ? DataGrid::flexUnchecked : DataGrid::flexChecked);
}

// ---------------------------------------------------------------- matching

void Form86::aplicar(const std::vector<Cambio>& cambios) {
    // Indexes the changes by line and walks the grid once, so a long list of changes does not mean
    // one search of the grid for each. Changes to lines outside the view find no row and are
    // skipped; a changed row stays listed even if its new state no longer fits the view.
    if (cambios.empty()) return;
    QHash<QString, const Cambio*> porLinea;
    // Pointers into cambios, good for this call only. When a line appears twice, the later change
    // replaces the earlier and is the one shown.
    for (const Cambio& k : cambios) porLinea.insert(Clave(k.NAs, k.NAp), &k);
    for (int r = 1; r < VSF1->Rows(); ++r) {
        const auto it = porLinea.constFind(Clave(VSF1->TextMatrix(r, cAsiento).toLongLong(),
                                                 VSF1->TextMatrix(r, cApunte).toLongLong()));
        if (it == porLinea.constEnd()) continue;
        VSF1->setTextMatrix(r, cCasaN, (*it)->estado);
        VSF1->setTextMatrix(r, cCasaH, journal::TextoClave((*it)->clave));
        imagen(r);
    }
}

void Form86::mnuInicio_Click() {
    // alDia stands last because it may read the rows anew and set Fila to 0; it is not reached
    // while the window is busy or no line is chosen.
    if (window::isBusy(this) || !filaDeDatos() || alDia()) return;
    // The row shows the start only once it is stored: marked first, a year
    // that does not open or a line gone would leave a start on screen that
    // the journal does not hold, and the menu would then offer only its
    // cancellation.
    const QString nas = VSF1->TextMatrix(Fila, cAsiento);
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        const auto k = Inicio(c, nas.toLongLong(), VSF1->TextMatrix(Fila, cApunte).toLongLong(),
                              QDateTime::currentDateTime());
        if (!k) {
            MsgBox(NoEncontrado(nas), msgbox::vbInformation);
            return;
        }
        aplicar({*k});
    });
}

bool Form86::elegir(const std::vector<Candidato>& v, bool mostrarConUno) {
    // Form87 sets Hay only when a start is taken and never clears it, so an earlier answer would
    // otherwise pass for this one.
    Hay = false;
    Form87& f = forms::form<Form87>();
    f.Llenado(vinculo_);
    f.VSF1->setRows(1);
    f.Label2->setText(VSF1->TextMatrix(Fila, cSubcuenta));
    QStringList filas;
    // Cells in the column order set by PrepararListaCasacion. The line number and the key are
    // hidden there, but the chooser needs both to answer.
    for (const Candidato& k : v)
        filas << QStringList{QString::number(k.NAs),      QString::number(k.NAp),
                             Corta(k.fecha),              k.concepto,
                             journal::editor::Estandar(k.debe), journal::editor::Estandar(k.haber),
                             journal::TextoClave(k.clave)}
                     .join(QLatin1Char('\t'));
    f.VSF1->appendRows(filas);
    // A single candidate is taken by running the chooser's own double click on row 1, so it passes
    // the same checks as one picked by hand.
    if (v.size() == 1 && !mostrarConUno) {
        f.VSF1->setRow(1);
        f.Fila = 1;
        f.VSF1_DblClick();
    } else {
        // With no row set, accepting without a press on a line gives no answer.
        f.Fila = 0;
        window::ShowModal(&f);
    }
    // The answer is already in this window's Hay and CasaH; f must not be used from here on.
    forms::unload<Form87>();
    return Hay;
}

void Form86::mnuFinal_Click() {
    if (window::isBusy(this) || !filaDeDatos() || alDia()) return;
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        // An amount other than zero in HABER puts the line on the credit side; this tells
        // Candidatos which side is being matched.
        const bool alHaber = fmt::parseNumber(VSF1->TextMatrix(Fila, cHaber)) != 0;
        const auto v = Candidatos(c, VSF1->TextMatrix(Fila, cNCuenta), alHaber);
        if (v.empty()) {
            MsgBox(QStringLiteral("No hay Inicio para esta casación."), msgbox::vbInformation);
            return;
        }
        // The list is shown even with one candidate, so the user confirms the start; by document a
        // single one is taken at once.
        if (elegir(v, true)) unir(c);
    });
}

// Joins the line at Fila to the matching whose key the chooser left in CasaH. The join may change
// other lines besides this one, so the whole list of changes goes to aplicar.
void Form86::unir(db::Connection& c) {
    aplicar(Unir(c, VSF1->TextMatrix(Fila, cAsiento).toLongLong(), VSF1->TextMatrix(Fila, cApunte).toLongLong(), CasaH)
                .cambios);
}

void Form86::mnuAnular_Click() {
    if (window::isBusy(this) || !filaDeDatos() || alDia()) return;
    if (MsgBox(QStringLiteral("Está seguro de que desea anular esta partida de la casación?"),
               msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    const QString nas = VSF1->TextMatrix(Fila, cAsiento);
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        const auto k = Anular(c, nas.toLongLong(), VSF1->TextMatrix(Fila, cApunte).toLongLong());
        // No value means the line was not found. A list without changes is a valid answer, and
        // aplicar then does nothing.
        if (!k) {
            MsgBox(NoEncontrado(nas), msgbox::vbInformation);
            return;
        }
        aplicar(*k);
    });
}

void Form86::mnuDocSel_Click() {
    if (window::isBusy(this) || !filaDeDatos() || alDia()) return;
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        const QString documento = VSF1->TextMatrix(Fila, cDocumento);
        const bool alHaber = fmt::parseNumber(VSF1->TextMatrix(Fila, cHaber)) != 0;
        // Same search as mnuFinal_Click, narrowed by the document of the line.
        const auto v = Candidatos(c, VSF1->TextMatrix(Fila, cNCuenta), alHaber, &documento);
        if (v.empty()) {
            MsgBox(QStringLiteral("No hay Inicio para esta casación."), msgbox::vbInformation);
            return;
        }
        if (elegir(v, false)) unir(c);
    });
}

void Form86::mnuDocTodos_Click() {
    if (window::isBusy(this) || alDia()) return;
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        // Only rows in no matching with a document take part, and only open
        // starts can be taken: the pass reads no more of a large view.
        const auto id = [](qint64 nas, qint64 nap) { return (nas << 20) ^ nap; };
        std::vector<FilaDoc> filas;
        std::unordered_map<qint64, int> filaDe;
        std::unordered_set<qint64> inicios;
        for (int r = 1; r < VSF1->Rows(); ++r) {
            const QString clave = VSF1->TextMatrix(r, cCasaH);
            const bool libre = journal::ClaveDeTexto(clave) == 0;
            // State "0" is an open start. Other lines with a key are already members or belong to
            // complete matchings, and drop out here.
            if (!libre && VSF1->TextMatrix(r, cCasaN) != QLatin1String("0")) continue;
            const QString documento = VSF1->TextMatrix(r, cDocumento);
            if (libre && documento.trimmed().isEmpty()) continue;
            const qint64 nas = VSF1->TextMatrix(r, cAsiento).toLongLong(), nap = VSF1->TextMatrix(r, cApunte).toLongLong();
            if (!libre) {
                inicios.insert(id(nas, nap));
                continue;
            }
            filaDe[id(nas, nap)] = r;
            // Lines are queued in the grid's present order, so a sort on a heading also decides
            // the order in which they are matched.
            filas.push_back({nas, nap, VSF1->TextMatrix(r, cNCuenta), documento,
                             fmt::parseNumber(VSF1->TextMatrix(r, cHaber)), 0});
        }
        PasoDoc paso;
        paso.enVista = [&](qint64 nas, qint64 nap) { return inicios.count(id(nas, nap)) > 0; };
        // The grid's selection follows the pass, chooser or not.
        paso.alPasar = [&](const FilaDoc& f) {
            // elegir takes the subaccount for its label from the row Fila, so this also keeps the
            // chooser on the line being matched.
            if (const auto it = filaDe.find(id(f.NAs, f.NAp)); it != filaDe.end()) Fila = it->second;
            VSF1->setRow(Fila);
        };
        // The chooser hands back only a key, so the candidate is looked up again by it. Cancelling
        // gives no value, and so does a key not found in the list.
        paso.elegir = [&](const FilaDoc&, const std::vector<Candidato>& v) -> std::optional<Candidato> {
            if (!elegir(v, true)) return std::nullopt;
            for (const Candidato& k : v)
                if (journal::MismaClave(k.clave, CasaH)) return k;
            return std::nullopt;
        };
        // The rows are updated once the whole pass is over; until then the grid still shows the
        // states from before it.
        aplicar(CasarPorDocumento(c, filas, paso));
        // The pass went down to the last row.
        if (VSF1->Rows() > 1) {
            Fila = VSF1->Rows() - 1;
            VSF1->setRow(Fila);
        }
    });
}

void Form86::CompCasa() {
    try {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        Verificar(c);
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
}

void Form86::mnuComprobar_Click() {
    if (window::isBusy(this) || alDia()) return;
    {
        // The block ends this guard before the list is reloaded, where llenar sets one of its own.
        window::BusyGuard reloj(this);
        CompCasa();
    }
    mnuVerTodos_Click();
    MsgBox(QStringLiteral("Proceso terminado."), msgbox::vbInformation | msgbox::vbOKOnly);
}

void Form86::mnuVerAs_Click() {
    if (!filaDeDatos() || alDia()) return;
    // The entry number travels in this global, so it must be set before VMAsiento runs. The editor
    // is shown only if that call left it loaded.
    Module1::AsientoSeleccionado = VSF1->TextMatrix(Fila, cAsiento).toInt();
    journal::VMAsiento();
    if (forms::isLoaded<Form7>()) window::ShowModal(&forms::form<Form7>());
    // The entry may have been changed in the editor, so the lines are read again.
    mnuVerTodos_Click();
}

void Form86::mnuVerCas_Click() {
    if (!filaDeDatos() || alDia()) return;
    try {
        Form88& v = forms::form<Form88>();
        v.Llenado(vinculo_);
        v.VSF1->setRows(1);
        v.Label2->setText(VSF1->TextMatrix(Fila, cSubcuenta));
        const double clave = journal::ClaveDeTexto(VSF1->TextMatrix(Fila, cCasaH));
        QStringList filas;
        for (int r = 1; r < VSF1->Rows(); ++r) {
            // Key 0 means no matching. Without this test a line with no key would gather all the
            // other lines that have none.
            if (clave == 0 || !journal::MismaClave(journal::ClaveDeTexto(VSF1->TextMatrix(r, cCasaH)), clave)) continue;
            QStringList celdas;
            // The members come from this grid, not from the file, so the list holds those that the
            // present view shows.
            for (int col : {cAsiento, cApunte, cFecha, cConcepto, cDebe, cHaber, cNCuenta}) celdas << VSF1->TextMatrix(r, col);
            filas << celdas.join(QLatin1Char('\t'));
        }
        v.VSF1->appendRows(filas);
        if (v.VSF1->Rows() > 2) v.VSF1->SortRows(DataGrid::flexSortNumericAscending, {1});
        forms::show<Form88>();
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
}
