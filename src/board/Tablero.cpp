/*
 * Builds the seven-area account board and turns mouse, key and drag events into an entry in the
 * posting window. Board::eventFilter receives the events of the board's surfaces and passes them
 * to the gesture methods: a press on a list row starts a drag, moves over other surfaces open,
 * scroll and select, and a drop on a list runs SoltarEnLista once the drag has ended. The gestures
 * share Indice (area of the picture last pressed), Indice2 (list being scrolled), Entrar (a
 * pick-up is still due), CuentaL and CuentaN (the account carried) and Tecla (a typed initial
 * waiting for a list). InstalarTablero creates the board and gives the main window its two ways to
 * refill it.
 */
#include "board/Tablero.h"

#include "board/Form64.h"
#include "journal/Form4.h"
#include "journal/Form4Ventana.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Colores.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

namespace board {

namespace {

struct Rect {
    int x, y, w, h;
};
// The layout of one area. The grid does not take its height from list: the constructor places it
// with height 0 and ajustarAlto derives the height from the rows and from the gap between up and
// down.
struct Diseno {
    const char* caption;
    Rect picture, label, list, up, down, panel;
};
// Design places (twips) of the seven areas.
const Diseno kAreas[7] = {
    {"(0) - Capital", {4500, 3600, 2850, 1125}, {4395, 4740, 2865, 375}, {4800, 3720, 2775, 1125},
     {4785, 3480, 2535, 255}, {4785, 4845, 2535, 270}, {7320, 3480, 330, 1635}},
    {"(1) - Cuentas y Efectivo", {8250, 855, 1590, 1410}, {7530, 2340, 3030, 345}, {7815, 990, 2880, 2235},
     {7785, 735, 2535, 270}, {7785, 3225, 2535, 270}, {10320, 750, 345, 2745}},
    {"(2) - SE DEBE", {4155, 855, 1350, 1275}, {3390, 2205, 2820, 345}, {4020, 990, 2865, 2205},
     {4020, 735, 2520, 270}, {4020, 3225, 2520, 270}, {6540, 750, 360, 2745}},
    {"(3) - Ingresos/Ganancias", {750, 3495, 1530, 1260}, {135, 4905, 2850, 375}, {390, 1365, 2850, 2370},
     {390, 1125, 2520, 255}, {390, 3735, 2520, 270}, {2910, 1125, 330, 2850}},
    {"(4) - NOS DEBEN", {2640, 5640, 1770, 1215}, {2280, 6945, 2640, 360}, {1530, 4860, 2880, 2520},
     {1530, 4605, 2535, 270}, {1530, 7365, 2535, 255}, {4065, 4605, 360, 3015}},
    {"(5) - Bienes e Inversiones", {6450, 5490, 1635, 1260}, {5595, 6945, 3255, 360}, {5670, 5265, 2850, 2085},
     {5670, 4995, 2520, 270}, {5670, 7350, 2520, 255}, {8190, 4995, 330, 2535}},
    {"(6) - Gastos/Pérdidas", {9300, 3720, 1590, 1215}, {8895, 4995, 2655, 435}, {8805, 4845, 2880, 2505},
     {8805, 4590, 2520, 270}, {8805, 7350, 2520, 255}, {11325, 4590, 360, 3015}},
};

// The hexadecimal form holds its bytes as blue, green, red, so FE DD D8 becomes red D8, green DD,
// blue FE here.
const QColor kPanel(0xD8, 0xDD, 0xFE);  // &H00FEDDD8&

}  // namespace

// Draws the picture on each call; nothing is cached. The area indexes the tables unchecked, so it
// must be 0 to 6. The frame is inset by 4 pixels because the 3-pixel pen is centred on the path
// and would be cut off at the edge.
QPixmap ImagenArea(int area) {
    static const QColor colores[7] = {QColor(0x8E, 0x5B, 0x3A), QColor(0x2E, 0x8B, 0x57), QColor(0xB2, 0x3A, 0x48),
                                      QColor(0x2F, 0x6D, 0xB5), QColor(0xD9, 0x8C, 0x1F), QColor(0x6A, 0x4C, 0x9C),
                                      QColor(0x5F, 0x6B, 0x73)};
    static const char* signos[7] = {"⌂", "€", "✎", "▲", "⇦", "▦", "▼"};
    QPixmap p(200, 150);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient lg(0, 0, 0, 150);
    lg.setColorAt(0, colores[area].lighter(150));
    lg.setColorAt(1, colores[area]);
    QPainterPath path;
    path.addRoundedRect(QRectF(4, 4, 192, 142), 18, 18);
    g.fillPath(path, lg);
    g.setPen(QPen(colores[area].darker(140), 3));
    g.drawPath(path);
    QFont f(QStringLiteral("DejaVu Sans"), 60, QFont::Bold);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(4, 4, 192, 142), Qt::AlignCenter, QString::fromUtf8(signos[area]));
    return p;
}

// An area outside 0 to 6 gives an empty name.
QString ArchivoPredeterminado(int area) {
    static const char* archivos[7] = {"Chalet.jpg", "dinero.jpg", "Tarjetas2.jpg", "Oficina.jpg",
                                      "Manos.jpg", "edificio.jpg", "gasolinera2.jpg"};
    return area >= 0 && area < 7 ? QString::fromLatin1(archivos[area]) : QString();
}

void EscribirImagenesPredeterminadas(const QString& carpeta) {
    const QDir d(carpeta);
    for (int i = 0; i < 7; ++i) {
        const QString ruta = d.filePath(ArchivoPredeterminado(i));
        // A file already there is kept, whatever it contains, so a picture replaced by hand
        // survives the next start.
        if (QFileInfo::exists(ruta)) continue;
        // Drawn on white: the file format has no transparency.
        QImage im(ImagenArea(i).size(), QImage::Format_RGB32);
        im.fill(Qt::white);
        QPainter g(&im);
        g.drawPixmap(0, 0, ImagenArea(i));
        // The painter must finish with the image before it is encoded.
        g.end();
        QSaveFile f(ruta);
        // Without commit() QSaveFile throws its temporary file away, so a failed open or encoding
        // leaves no half-written picture. The failure is silent, and the file is tried again at
        // the next call because it still does not exist.
        if (f.open(QIODevice::WriteOnly) && im.save(&f, "JPG", 92)) f.commit();
    }
}

namespace {

QPixmap flecha(bool arriba) {
    QPixmap p(16, 10);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x1F, 0x4E, 0x9A));
    g.setPen(Qt::NoPen);
    QPolygonF t;
    if (arriba)
        t << QPointF(8, 1) << QPointF(15, 9) << QPointF(1, 9);
    else
        t << QPointF(1, 1) << QPointF(15, 1) << QPointF(8, 9);
    g.drawPolygon(t);
    return p;
}

int px(int twips) { return window::ToPixels(twips); }

// Changes one role in a copy of the widget's palette, so the other colours stay. The Window role
// shows only on a widget that fills its own background, hence the setAutoFillBackground calls in
// the constructor.
void fondo(QWidget* w, QPalette::ColorRole rol, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(rol, c);
    w->setPalette(p);
}

// The main window sees every key before its controls: the board notes the
// character typed anywhere in its window.
class Teclas : public QObject {
public:
    // The board is the parent and so deletes this object; b_ stays valid for as long as the filter
    // exists.
    explicit Teclas(Board* b) : QObject(b), b_(b) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // While a drag runs, the keys reach the window only: the drag eats them there.
        const bool nuestra = o->isWidgetType() ? static_cast<QWidget*>(o)->window() == b_->window()
                                               : o == b_->window()->windowHandle();
        // The same press can pass here twice, once for the window and once for the control with
        // the focus; both times it stores the same character. The result is false in either case,
        // so the key still reaches its control.
        if (e->type() == QEvent::KeyPress && nuestra && b_->isVisible()) {
            const QString txt = static_cast<QKeyEvent*>(e)->text();
            // Keys without printable text, such as Enter, Esc or the arrows, leave the waiting
            // initial as it was. A new character replaces the old one; they do not add up to a
            // search word.
            if (!txt.isEmpty() && txt.at(0).isPrint()) b_->Tecla = txt.left(1);
        }
        return false;
    }

private:
    Board* b_;
};

}  // namespace

// C1Elastic1 and Text1 are members as well as children: they are destroyed before the QWidget
// base, and leave its child list by then, so they are not deleted twice. The controls made with
// new belong to C1Elastic1.
Board::Board(QWidget* parent) : QWidget(parent), C1Elastic1(this), Text1(this) {
    setObjectName(QStringLiteral("Tablero"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(&C1Elastic1);
    C1Elastic1.setObjectName(QStringLiteral("C1Elastic1"));
    // The coordinates in kAreas are measured in this design space.
    C1Elastic1.SetDesignSize(12000, 7900);
    C1Elastic1.ApplyWindowFont();
    C1Elastic1.setAutoFillBackground(true);
    QPalette pal = C1Elastic1.palette();
    pal.setColor(QPalette::Window, QColor(0xD8, 0xE6, 0xF5));
    C1Elastic1.setPalette(pal);

    for (int i = 0; i < 7; ++i) {
        const Diseno& d = kAreas[i];
        auto* pic = new QLabel(&C1Elastic1);
        pic->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        pic->setScaledContents(true);
        const QString file = settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Imagen"), QString::number(i));
        QPixmap chosen;
        if (!file.isEmpty() && QFileInfo::exists(file)) chosen.load(file);
        // A chosen file that is missing or cannot be decoded leaves the pixmap null, and the drawn
        // picture takes its place.
        pic->setPixmap(chosen.isNull() ? ImagenArea(i) : chosen);
        pic->setCursor(Qt::PointingHandCursor);
        C1Elastic1.Place(pic, d.picture.x, d.picture.y, d.picture.w, d.picture.h);
        Picture1[i] = pic;

        // The same mapping as in Etiqueta, so the two must change together: area 0 gives label 6,
        // area 3 gives label 2.
        const int li = i == 0 ? 6 : i - 1;
        auto* lab = new QLabel(QString::fromUtf8(d.caption), &C1Elastic1);
        lab->setObjectName(QStringLiteral("Label1(%1)").arg(li));
        lab->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont bf = lab->font();
        bf.setBold(true);
        lab->setFont(bf);
        C1Elastic1.Place(lab, d.label.x, d.label.y, d.label.w, d.label.h, 10);
        Label1[li] = lab;

        auto* panel = new QWidget(&C1Elastic1);
        panel->setObjectName(QStringLiteral("Picture2(%1)").arg(i));
        panel->setAutoFillBackground(true);
        QPalette pp = panel->palette();
        pp.setColor(QPalette::Window, kPanel);
        panel->setPalette(pp);
        C1Elastic1.Place(panel, d.panel.x, d.panel.y, d.panel.w, d.panel.h);
        panel->hide();
        Picture2[i] = panel;

        auto* g = new DataGrid(&C1Elastic1);
        g->setObjectName(QStringLiteral("MSFlexGrid1(%1)").arg(i));
        // Column 0 is the account's name, column 1 its number. The number has width 0 but is read
        // back with TextMatrix when an account is picked up or dropped on.
        g->setCols(2);
        g->setFixedRows(0);
        g->setFixedCols(0);
        g->setRows(0);
        g->setColRest(0, d.list.w);
        g->setColWidth(1, 0);
        g->setSelectByRow(true);
        // With no scroll bars, the list is scrolled by setTopRow from the arrows, the timers and
        // the typed initials.
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setFocusRect(1);
        // Without tracking, moves arrive only while a button is down, and an initial typed while
        // the pointer rests on the list would not be applied at the next move.
        g->viewport()->setMouseTracking(true);
        // A typed character jumps the list to that initial; the grid's own
        // search by typed text would move the row again.
        connect(
            g, &DataGrid::KeyPress, this,
            [this, i](int& ascii) {
                if (ascii == 13) return;  // Enter is no initial
                Saltar(i, QChar(ascii), true);
                // ascii is a reference to the emitter's variable, so the connection has to be
                // direct: a queued call would change it too late for the grid to see.
                ascii = 0;
            },
            Qt::DirectConnection);
        C1Elastic1.Place(g, d.list.x, d.list.y, d.list.w, 0);
        g->hide();
        MSFlexGrid1[i] = g;

        for (bool arriba : {true, false}) {
            auto* b = new QToolButton(&C1Elastic1);
            b->setObjectName(QStringLiteral("%1(%2)").arg(arriba ? QStringLiteral("Command1") : QStringLiteral("Command2")).arg(i));
            b->setIcon(flecha(arriba));
            const Rect& r = arriba ? d.up : d.down;
            C1Elastic1.Place(b, r.x, r.y, r.w, r.h);
            b->hide();
            // Pressed and released are used instead of clicked because scrolling lasts for as long
            // as the button is held.
            connect(b, &QToolButton::pressed, this, [this, i, arriba] { Flecha_Pulsar(i, arriba); });
            connect(b, &QToolButton::released, this, [this, i, arriba] { Flecha_Soltar(i, arriba); });
            (arriba ? Command1 : Command2)[i] = b;
        }
    }
    // Comes after the loop because AplicarColor uses the panels and lists of the seven areas. With
    // no stored colour, the defaults set above remain.
    if (const auto c = colores::ColorTablero()) AplicarColor(*c);
    // Lists above the pictures they open over, arrows and panels above the
    // lists; open only for a while, they leave the captions as they are.
    for (int i = 0; i < 7; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(MSFlexGrid1[i]), Picture2[i], static_cast<QWidget*>(Command1[i]),
                           static_cast<QWidget*>(Command2[i])})
            elastic::SetPassing(w);
        MSFlexGrid1[i]->raise();
        Picture2[i]->raise();
        Command1[i]->raise();
        Command2[i]->raise();
    }

    Text1.setObjectName(QStringLiteral("Text1"));
    Text1.setAutoFillBackground(true);
    QPalette tp = Text1.palette();
    tp.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    tp.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
    Text1.setPalette(tp);
    Text1.resize(px(3720), std::max(px(220), Text1.fontMetrics().height() + 2));
    // The label floats right beside the pointer, so it must let mouse and drag events through to
    // the surface beneath it.
    Text1.setAttribute(Qt::WA_TransparentForMouseEvents);
    Text1.hide();

    // One row per tick, so a held arrow scrolls about ten rows a second.
    Timer1.setInterval(100);
    Timer2.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &Board::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &Board::Timer2_Timer);

    // Every surface of the board takes part in a drag.
    for (QWidget* w : superficies()) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
    teclas_ = new Teclas(this);
    qApp->installEventFilter(teclas_);
}

Board::~Board() {
    // The controls go after this body, each sending events as it goes, while
    // the filter would look up controls already deleted: stop watching first.
    if (qApp) qApp->removeEventFilter(teclas_);
    for (QWidget* w : superficies()) w->removeEventFilter(this);
}

void Board::AplicarColor(const QColor& c) {
    fondo(&C1Elastic1, QPalette::Window, c);
    for (int i = 0; i < 7; ++i) {
        fondo(Picture2[i], QPalette::Window, c);
        fondo(MSFlexGrid1[i], QPalette::Base, c);  // the list's background outside its cells
    }
}

void AplicarColor(Form1& f, const QColor& c) {
    fondo(&f, QPalette::Window, c);
    fondo(f.Tablero, QPalette::Window, c);
    // With no board installed yet, only the window and its board area are coloured.
    if (auto* b = f.Tablero->findChild<Board*>()) b->AplicarColor(c);
}

// The surfaces watched by eventFilter. Lists are represented by their viewport, since that is the
// widget that gets a grid's mouse and drag events. The controls must exist before this is called.
QList<QWidget*> Board::superficies() {
    QList<QWidget*> s{this, &C1Elastic1};
    for (int i = 0; i < 7; ++i)
        s << Picture1[i] << Label1[i] << Picture2[i] << Command1[i] << Command2[i] << MSFlexGrid1[i]->viewport();
    return s;
}

// Which area a control belongs to, and which part it is: 0 picture,
// 1 caption, 2 panel, 3 up, 4 down, 5 list; -1 none.
int Board::area(QObject* o, int* parte) const {
    for (int i = 0; i < 7; ++i) {
        // The position in this array is the part number eventFilter tests, so reordering it
        // changes what the events do. The board and C1Elastic1 are not in it and give -1 for area
        // and part; that area must not be used as an index.
        QObject* parts[] = {Picture1[i], Etiqueta(i), Picture2[i], Command1[i], Command2[i], MSFlexGrid1[i]->viewport()};
        for (int p = 0; p < 6; ++p)
            if (parts[p] == o) {
                *parte = p;
                return i;
            }
    }
    *parte = -1;
    return -1;
}

// Refills each list in turn: close, empty, append, measure, sort. The height is measured after the
// rows are in because it depends on their number and on the height of the first one.
void Board::Llenar(const ListasTablero& t) {
    for (int i = 0; i < 7; ++i) {
        DataGrid* g = MSFlexGrid1[i];
        CerrarLista(i);
        g->setRows(0);
        g->setColAlignment(0, DataGrid::flexAlignLeftTop);
        QStringList rows;
        for (const Fila& f : t.areas[size_t(i)]) rows << f.nombre + QLatin1Char('\t') + f.numero;
        g->appendRows(rows);
        ajustarAlto(i);
        g->hide();
        if (g->Rows() > 1) g->Sort(DataGrid::flexSortGenericAscending, 0);
    }
}

void Board::Anadir(const QString& nombre, const QString& numero) {
    // The first digit of the number names the area: 4300 goes to list 4. An empty number, a first
    // character that is no digit, or a first digit of 7 to 9 adds nothing.
    const int i = numero.isEmpty() ? -1 : numero.at(0).digitValue();
    if (i < 0 || i > 6) return;
    MSFlexGrid1[i]->AddItem(nombre + QLatin1Char('\t') + numero);
    // One row higher while the arrows leave it room, measured at the list's
    // own row height (the designed 230 twips at the board's scale).
    if (MSFlexGrid1[i]->isVisible())
        mostrarLista(i, false);
    else
        ajustarAlto(i);
}

void Board::ajustarAlto(int i) {
    // As tall as the rows need, capped by the arrows. The rows follow the
    // font, which scales with the smaller of the two scales while the
    // height scales with the vertical one: measured again at each scale.
    DataGrid* g = MSFlexGrid1[i];
    const int space = espacioFlechas(i);
    const double sy = C1Elastic1.ScaleY() > 0 ? C1Elastic1.ScaleY() : 1;
    // Place scales the height again, so the current row height is first taken back to design
    // units: 460 twips at a vertical scale of 2 count as 230.
    const int fila = g->Rows() > 0 ? qRound(g->RowHeight(0) / sy) : 0;
    int h = 0;
    // Adds rows until the space is used up, so the last one may go past it by less than a row. In
    // area 2 the space is 2220: with rows of 230, three rows give 693, while twenty stop at the
    // tenth with 2310.
    for (int r = 0; r < g->Rows() && space > h; ++r) h += fila + 1;
    const Rect& d = kAreas[i].list;
    // Placed again only when the design rectangle really changes; mostrarLista calls this on every
    // opening and after each resize.
    if (C1Elastic1.Designed(g) != QRect(d.x, d.y, d.w, h)) C1Elastic1.Place(g, d.x, d.y, d.w, h);
}

// The room between the arrows in design twips, for area 0: 4845 - 3480 - 270 = 1095.
int Board::espacioFlechas(int i) const { return kAreas[i].down.y - kAreas[i].up.y - kAreas[i].down.h; }

// Compares in pixels and takes the first row's height for the whole list. An empty list needs 0
// and so always fits.
bool Board::noCaben(int i) const {
    const DataGrid* g = MSFlexGrid1[i];
    return g->height() < g->rowHeight(0) * g->Rows();
}

// Only hides. The rows and the current row remain, and SoltarEnLista can read them from a closed
// list.
void Board::CerrarLista(int i) {
    MSFlexGrid1[i]->hide();
    Command1[i]->hide();
    Command2[i]->hide();
    Picture2[i]->hide();
}

void Board::anchoNombre(int i) {
    // The name fills the list's width, the number stays hidden.
    DataGrid* g = MSFlexGrid1[i];
    g->setColRest(0, window::ToTwips(g->width()));
    g->setColWidth(1, 0);
}

// The order matters: the height and the name column are settled first, because noCaben compares
// the rows with the height the list really has. The focus moves to the list only if the caller
// asks for it and the arrows are needed.
void Board::mostrarLista(int i, bool foco) {
    DataGrid* g = MSFlexGrid1[i];
    ajustarAlto(i);
    anchoNombre(i);
    g->show();
    const bool flechas = noCaben(i);
    Command1[i]->setVisible(flechas);
    Command2[i]->setVisible(flechas);
    Picture2[i]->setVisible(flechas);
    if (flechas && foco) g->setFocus();
}

void Board::Picture1_Click(int i) {
    // An initial typed before the click must not make the newly opened list jump.
    Tecla.clear();
    for (int k = 0; k < 7; ++k)
        if (k != i) {
            CerrarLista(k);
            MSFlexGrid1[k]->setFocusRect(1);
        }
    DataGrid* g = MSFlexGrid1[i];
    if (g->Rows() > 0) {
        g->setFocusRect(1);
        mostrarLista(i, false);
        // Accounts appended by Anadir since the last sort find their alphabetical place here.
        g->Sort(DataGrid::flexSortGenericAscending, 0);
        g->setFocus();
    }
    Timer1.stop();
    Timer2.stop();
}

// Moves one row at once and leaves the rest to the timer, whose first tick comes 100 ms later, so
// a short click still scrolls by one. Indice2 tells the tick handlers which list to move.
void Board::Flecha_Pulsar(int i, bool arriba) {
    Entrar = true;
    Indice2 = i;
    DataGrid* g = MSFlexGrid1[i];
    if (arriba) {
        Timer1.start();
        if (g->TopRow() > 0) g->setTopRow(g->TopRow() - 1);
    } else {
        Timer2.start();
        if (g->TopRow() < g->Rows() - 1) g->setTopRow(g->TopRow() + 1);
    }
}

void Board::Flecha_Soltar(int i, bool arriba) {
    if (!arriba) Indice2 = i;
    (arriba ? Timer1 : Timer2).stop();
}

// At the first row a tick changes nothing; the timer itself runs on until a release or another
// gesture stops it.
void Board::Timer1_Timer() {
    DataGrid* g = MSFlexGrid1[Indice2];
    if (g->TopRow() > 0) g->setTopRow(g->TopRow() - 1);
}

void Board::Timer2_Timer() {
    DataGrid* g = MSFlexGrid1[Indice2];
    if (g->TopRow() < g->Rows() - 1) g->setTopRow(g->TopRow() + 1);
}

// Goes to the first row whose initial is equal to or beyond the character, which relies on the
// list being sorted. With Banco, Caja and Luz, "c" finds Caja and "d" finds Luz; "z" finds
// nothing, so the row and Tecla stay as they were. Initials compare by character code, so an
// accented capital counts as beyond Z.
void Board::Saltar(int i, QChar c, bool tecleada) {
    DataGrid* g = MSFlexGrid1[i];
    if (g->Rows() == 0 || c.isNull()) return;
    const QChar u = c.toUpper();
    for (int r = 0; r < g->Rows(); ++r) {
        const QString n = g->TextMatrix(r, 0);
        if (!n.isEmpty() && n.at(0).toUpper() >= u) {
            g->setRow(r);
            g->setTopRow(r);
            // A character that came through Tecla is used up once it has found a row; otherwise
            // each later move of the pointer would jump again.
            if (tecleada)
                g->setFocusRect(0);
            else
                Tecla.clear();
            return;
        }
    }
}

// Picks an account up only from list Indice, and once per drag: the first successful call clears
// Entrar, and Reiniciar, SoltarEnLista or a pressed arrow sets it again. The row is selected even
// when the pick-up has already been made.
void Board::Recoger(int i, int fila) {
    DataGrid* g = MSFlexGrid1[i];
    if (i != Indice || fila < 0 || fila >= g->Rows()) return;
    g->setRow(fila);
    if (!Entrar) return;
    Entrar = false;
    CuentaL = g->TextMatrix(fila, 0);
    CuentaN = g->TextMatrix(fila, 1);
    Text1.setText(QStringLiteral("   ") + CuentaL);
    Text1.show();
    Text1.raise();
}

void Board::textoEn(const QPoint& enTablero) { Text1.move(enTablero + QPoint(px(50), 0)); }

// Text1 is a child of the board, so the point is converted from the surface's coordinates to the
// board's.
void Board::Mover(QWidget* w, const QPoint& en) { textoEn(w->mapTo(this, en)); }

// Over list Indice the current row follows the pointer, and a pick-up still due is made here; over
// another list the row followed becomes the target of the drop. Below the last row rowAt gives -1
// and the current row stays.
void Board::SobreLista(int i, const QPoint& en) {
    Timer1.stop();
    Timer2.stop();
    DataGrid* g = MSFlexGrid1[i];
    const int fila = g->rowAt(en.y());
    if (i == Indice) {
        if (fila >= 0) g->setRow(fila);
        if (Entrar) Recoger(i, fila);
    }
    if (g->Rows() > 0) {
        Mover(g->viewport(), en);
        g->setFocusRect(0);
        if (i != Indice && fila >= 0) g->setRow(fila);
        // Runs last, so that for this move the typed initial wins over the row under the pointer.
        if (!Tecla.isEmpty()) Saltar(i, Tecla.at(0), false);
    }
}

// Opens the list of the picture the drag passes over, from its first row. The other lists close,
// except that of Indice, so source and target can be open together.
void Board::SobreImagen(int i, const QPoint& en) {
    Tecla.clear();
    for (int k = 0; k < 7; ++k)
        if (k != i && k != Indice) CerrarLista(k);
    DataGrid* g = MSFlexGrid1[i];
    if (g->Rows() > 0) {
        g->setTopRow(0);
        mostrarLista(i, true);
    }
    Mover(Picture1[i], en);
}

// No button press arrives during a drag, so hovering over an arrow stands for holding it down.
// Scrolling goes on until the drag reaches the other arrow or a list.
void Board::SobreFlecha(int i, bool arriba, const QPoint& en) {
    Indice2 = i;
    Mover(arriba ? Command1[i] : Command2[i], en);
    if (arriba) {
        Timer1.start();
        Timer2.stop();
    } else {
        Timer1.stop();
        Timer2.start();
    }
}

// Returns the board to rest. CuentaL and CuentaN keep their text, but with Entrar set the next
// successful Recoger overwrites them.
void Board::Reiniciar() {
    for (int i = 0; i < 7; ++i) CerrarLista(i);
    Text1.hide();
    Entrar = true;
    Timer1.stop();
    Timer2.stop();
}

// The drag begins with the press itself, without a minimum distance, and exec() does not return
// until it ends. A press below the last row starts none.
void Board::arrastrar(int i, const QPoint& at) {
    DataGrid* g = MSFlexGrid1[i];
    const int fila = g->rowAt(at.y());
    if (fila < 0) return;
    Recoger(i, fila);
    auto* drag = new QDrag(g->viewport());
    auto* mime = new QMimeData;
    // The drop side checks only that this format is present; the account itself travels in CuentaL
    // and CuentaN.
    mime->setData(kFormatoCuenta, QByteArray::number(i));
    drag->setMimeData(mime);
    // Text1 is the label the user sees, so the drag's own picture is a single transparent pixel.
    QPixmap nada(1, 1);
    nada.fill(Qt::transparent);
    drag->setPixmap(nada);
    // The drag watches the keys first and eats them; ours go in front of it
    // once it runs, so that an initial typed while dragging still counts.
    QTimer::singleShot(0, teclas_, [this] { qApp->installEventFilter(teclas_); });
    // A drag that ends off the board (over the toolbar, outside the window,
    // or with Esc) leaves no account picked up and no label behind.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction) Reiniciar();
}

bool Board::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (!o->isWidgetType()) return false;

    int parte = -1;
    const int i = area(o, &parte);
    auto* w = static_cast<QWidget*>(o);

    switch (t) {
    case QEvent::Resize:
        // Once the container has laid its controls out at the new scale.
        if (o == &C1Elastic1)
            QTimer::singleShot(0, this, [this] {
                for (int k = 0; k < 7; ++k)
                    if (MSFlexGrid1[k]->isVisible()) mostrarLista(k, false);
            });
        break;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (parte == 0) {
            Indice = i;
        } else if (parte == 5 && (m->button() == Qt::LeftButton)) {
            arrastrar(i, m->position().toPoint());
            // The whole drag is already over at this point, and the grid must not treat the old
            // press as a new one.
            return true;
        } else if (o == &C1Elastic1 || o == this) {
            Reiniciar();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // Only a release inside the same picture counts as a click; sliding off it before letting
        // go cancels.
        if (parte == 0 && Picture1[i]->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
            Picture1_Click(i);
        break;
    case QEvent::MouseMove:
        if (parte == 0) {
            Timer1.stop();
            Timer2.stop();
        } else if (parte == 5 && !Tecla.isEmpty()) {
            Saltar(i, Tecla.at(0), false);
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves the two
        // cases.
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(kFormatoCuenta)) return false;
        d->setDropAction(Qt::MoveAction);
        d->accept();
        const QPoint at = d->position().toPoint();
        if (parte == 5)
            SobreLista(i, at);
        else if (parte == 0)
            SobreImagen(i, at);
        else if (parte == 3 || parte == 4)
            SobreFlecha(i, parte == 3, at);
        else
            Mover(w, at);
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(kFormatoCuenta)) return false;
        // This action becomes the result of exec() in arrastrar. If it came back as IgnoreAction,
        // the drop would be taken for one off the board and reset before SoltarEnLista could run.
        d->setDropAction(Qt::MoveAction);
        d->accept();
        if (parte == 5) {
            // The account dropped on is the list's current row, which the drag
            // over it keeps under the pointer, or a typed initial moved on.
            // Once the drag has ended: the drop may open windows and boxes.
            QTimer::singleShot(0, this, [this, i] { SoltarEnLista(i); });
        } else {
            // A drop off the lists (labels and panels too) resets the board.
            Reiniciar();
        }
        return true;
    }
    default:
        break;
    }
    return false;
}

// Collects the state of the drop in a Soltada, lets Soltar decide, and then carries out the
// returned Efecto on the board and in Form4. Index is the list dropped on, Indice the list of
// origin.
void Board::SoltarEnLista(int Index) {
    auto fila = [this](int i) {
        DataGrid* g = MSFlexGrid1[i];
        const int r = g->Row();
        // With no valid current row, the account is passed on as an empty Fila.
        return r >= 0 && r < g->Rows() ? Fila{g->TextMatrix(r, 0), g->TextMatrix(r, 1)} : Fila{};
    };
    Soltada s;
    s.Index = Index;
    s.Indice = Indice;
    s.objetivo = fila(Index);
    s.filaOrigen = fila(Indice);
    s.CuentaL = CuentaL;
    s.CuentaN = CuentaN;
    s.CSigue = journal::CSigue;
    s.NCSigue = journal::NCSigue;
    s.cerrado = Module1::EjercicioCerrado;
    // Lines of another company or year are not added to.
    if (forms::isLoaded<Form4>()) forms::form<Form4>().PonerAlDia();
    // Read after PonerAlDia, so it describes the form as that call leaves it. When false, Soltar
    // starts from no lines and an empty DH.
    s.cargado = Module1::CargadoForm4 && forms::isLoaded<Form4>();

    Text1.hide();
    Timer1.stop();
    Timer2.stop();
    // The gesture ends before any message or window appears, so the early returns and errors below
    // still leave the board ready for the next drag. The accounts were copied into s beforehand.
    Entrar = true;

    try {
        journal::Lineas l = s.cargado ? forms::form<Form4>().Lineas() : journal::Lineas();
        QString DH = s.cargado ? forms::form<Form4>().DH : QString();
        const Efecto e = Soltar(s, l, DH, [] { MostrarAviso(); });
        if (e.cerrarTodo) Reiniciar();
        if (e.olvidar) {
            CuentaN.clear();
            CuentaL.clear();
        }
        if (!e.mensaje.isEmpty()) msgbox::MsgBox(e.mensaje, msgbox::vbInformation);
        // Soltar worked on local copies, so leaving here does not write lines or DH to Form4.
        if (!e.mostrar) return;

        // Held in an optional so that it can end before the form is shown; an exception releases
        // it as well.
        std::optional<window::BusyGuard> reloj(window());
        Form4& f = forms::form<Form4>();
        if (e.ensanchar) {
            QRect r = f.C1Elastic1.Current(&f.MSFlexGrid1);
            // The scroll bar's extent is in pixels and the rectangle in twips, hence the
            // conversion.
            r.setWidth(r.width() + window::ToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
            f.C1Elastic1.SetCurrent(&f.MSFlexGrid1, r);
        }
        f.PonerLineas(l);
        f.DH = DH;
        if (e.nueva) {
            // The label announces the next number: with 41 as the highest entry it shows 42.
            Module1::UltimoAsiento = Module1::MaxAsiento();
            f.Label9.setText(fmt::formatNumber(Module1::UltimoAsiento + 1, QStringLiteral("#,##0")));
        }
        const int n = l.n();
        if (e.anadidas) {
            f.TDBN1.SetValue(0);
            f.TDBN1.setFocus();
        }
        if (!e.nueva) f.MSFlexGrid1.setRow(n);
        for (int k = 0; k < 2; ++k) f.Label6[k].setText(n - 1 + k >= 1 ? l(n - 1 + k, journal::kSubcuenta) : QString());
        db::Connection c;
        if (Module1::AbrirEjercicio(c)) {
            for (int k = 0; k < 2; ++k)
                if (n - 1 + k >= 1)
                    f.Label7[k].setText(journal::Estandar(SaldoCuenta(c, l(n - 1 + k, journal::kNCuenta))));
        }
        CerrarLista(Indice);
        CerrarLista(Index);
        // Lets the closed lists disappear from the screen before the posting window comes up.
        QCoreApplication::processEvents();
        reloj.reset();
        forms::show(f);
    } catch (const std::exception& ex) {
        // This runs from a timer callback, and an exception must not travel on through Qt's event
        // loop.
        msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(ex.what()), msgbox::vbInformation);
    }
}

// The accounts are read before anything is changed, so an exception from the read leaves the lists
// and MaxSerieSubcuenta as they were.
void LlenarImagenes(Board& b, db::Connection& c) {
    const ListasTablero t = LeerCuentasTablero(c, Module1::EjercicioActual);
    Module1::MaxSerieSubcuenta = t.maxSerie;
    b.Llenar(t);
    if (t.vacia) msgbox::MsgBox(QStringLiteral("No hay Cuentas creadas."), msgbox::vbInformation);
}

Board& InstalarTablero(Form1& f) {
    EscribirImagenesPredeterminadas(paths::programFolder());
    auto* b = new Board(f.Tablero);
    b->setObjectName(QStringLiteral("Board"));
    auto* lay = f.Tablero->layout() ? f.Tablero->layout() : new QVBoxLayout(f.Tablero);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(b);
    // The focus given to the board area goes to the picture of area 1 (after
    // a year switch, before "C" and "P" open the due dates).
    f.Tablero->setFocusProxy(b->Picture1[1]);
    // The two functions are stored in the main window and may outlive the board; the QPointer then
    // turns null and they do nothing.
    QPointer<Board> p(b);
    f.AnadirAlTablero = [p](const QString& nombre, const QString& numero) {
        if (p) p->Anadir(nombre, numero);
    };
    f.LlenarImagenes = [p] {
        if (!p) return;
        p->Reiniciar();
        // Emptied first: a year that cannot be read shows no lists of the last one.
        Module1::MaxSerieSubcuenta = 0;
        p->Llenar(ListasTablero{});
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        try {
            // Calls the function of this namespace, not the main window's member of the same name
            // that is being set here.
            LlenarImagenes(*p, c);
        } catch (const std::exception& e) {
            journal::MuestraError(e);
        }
    };
    return *b;
}

}  // namespace board
