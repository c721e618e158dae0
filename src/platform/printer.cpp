#include "platform/printer.h"
#include "platform/printer_layout.h"
#include "platform/faces.h"

#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace printer {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

// ---- Fonts -------------------------------------------------------------------

namespace {

// The classic faces reports name, and the metric-compatible faces that
// stand in for them.
const struct {
    const char* classic;
    const char* twin;
} kTwins[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

QString resolveFamily(const QString& name) {
    const QString key = name.trimmed();
    for (const auto& t : kTwins)
        if (key.compare(QLatin1String(t.classic), Qt::CaseInsensitive) == 0) return QString::fromLatin1(t.twin);
    return key;
}

// Fonts are sized in "pixels" of one twip each, so that measurements come
// out in twips and the printer's painter only has to scale twips to its
// dots. Hinting and kerning are off so that a text measures the same on
// every surface and at every resolution.
QFont makeFont(const TextFont& face) {
    QFont f(resolveFamily(face.name));
    f.setPixelSize(std::max(1, int(std::lround(face.size * kTwipsPerPoint))));
    f.setBold(face.bold);
    f.setItalic(face.italic);
    f.setUnderline(face.underline);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QStringList splitLines(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t.split(QLatin1Char('\n'));
}

bool hasBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// What was worked out for the texts met last, in two generations: when the
// newer is full it becomes the older, so that texts in use stay and the
// memory stays bounded.
template <class Value, qsizetype kGeneration>
class LastTexts {
public:
    // The value kept for text, or make(text) kept now.
    template <class Make>
    const Value& of(const QString& text, Make make) {
        if (const auto it = newer_.constFind(text); it != newer_.constEnd()) return *it;
        Value v;
        if (const auto it = older_.constFind(text); it != older_.constEnd())
            v = *it;
        else
            v = make(text);
        if (newer_.size() >= kGeneration) {
            older_ = std::move(newer_);
            newer_ = QHash<QString, Value>();
            newer_.reserve(kGeneration);
        }
        return *newer_.insert(text, std::move(v));
    }

private:
    QHash<QString, Value> newer_, older_;
};

// A font with its metrics and the widths of the texts it measured last.
// Making the font anew for every text, and shaping every text each time it
// is measured, cost more than the drawing: a long book measures millions of
// texts in a handful of fonts, most of them again and again (dates, account
// names and the parts of them tried when fitting, an entry's concept on each
// of its lines).
struct Measures {
    TextFont face;
    QFont font;
    QFontMetricsF metrics;
    double lineSpacing;
    double ascent;
    LastTexts<double, 4096> widths;
    explicit Measures(const TextFont& s)
        : face(s), font(makeFont(s)), metrics(font), lineSpacing(metrics.lineSpacing()), ascent(metrics.ascent()) {}

    double lineWidth(const QString& line) {
        return widths.of(line, [this](const QString& t) { return metrics.horizontalAdvance(t); });
    }
};

// What is kept of each of the last few fonts, the last used first.
template <class PerFont>
PerFont& lastUsed(std::vector<std::unique_ptr<PerFont>>& fonts, const TextFont& face, size_t kept) {
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i]->face == face) {
            if (i > 0) std::rotate(fonts.begin(), fonts.begin() + qsizetype(i), fonts.begin() + qsizetype(i) + 1);
            return *fonts.front();
        }
    }
    if (fonts.size() == kept) fonts.pop_back();
    fonts.insert(fonts.begin(), std::make_unique<PerFont>(face));
    return *fonts.front();
}

Measures& measures(const TextFont& face) {
    static std::vector<std::unique_ptr<Measures>> fonts;
    return lastUsed(fonts, face, 16);
}

double width(Measures& m, const QString& text) {
    if (!hasBreak(text)) return m.lineWidth(text);
    double w = 0;
    for (const QString& line : splitLines(text)) w = std::max(w, m.lineWidth(line));
    return w;
}

}  // namespace

QStringList ClassicFacesInstalled() {
    const QStringList installed = QFontDatabase::families();
    QStringList faces;
    for (const auto& t : kTwins)
        if (installed.contains(QString::fromLatin1(t.twin), Qt::CaseInsensitive)) faces << QString::fromLatin1(t.classic);
    return faces;
}

double textWidth(const TextFont& font, const QString& text) { return width(measures(font), text); }

double lineHeight(const TextFont& font) { return measures(font).lineSpacing; }

// ---- The page surface --------------------------------------------------------

PageSurface::PageSurface(Orientation initial) : orientation_(initial) {}
PageSurface::~PageSurface() = default;

void PageSurface::Print(const QString& text, bool endLine) {
    Measures& m = measures(font_);
    auto one = [&](const QString& line, bool ends) {
        if (!line.isEmpty()) {
            ensurePage();
            drawText(x_, y_, line, font_, foreColor_);
        }
        if (ends) {
            y_ += m.lineSpacing;
            x_ = 0;
        } else {
            x_ += width(m, line);
        }
    };
    if (!hasBreak(text)) return one(text, endLine);
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) one(lines[i], i + 1 < lines.size() || endLine);
}

double PageSurface::TextWidth(const QString& text) const { return textWidth(font_, text); }

double PageSurface::TextHeight(const QString& text) const {
    return lineHeight(font_) * (hasBreak(text) ? splitLines(text).size() : 1);
}

void PageSurface::Line(double x1, double y1, double x2, double y2, const QColor& color) {
    shape(x1, y1, x2, y2, color, Item::Line);
}

void PageSurface::Box(double x1, double y1, double x2, double y2, const QColor& color) {
    shape(x1, y1, x2, y2, color, Item::Box);
}

void PageSurface::FilledBox(double x1, double y1, double x2, double y2, const QColor& color) {
    shape(x1, y1, x2, y2, color, Item::FilledBox);
}

void PageSurface::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
    ensurePage();
    drawPicture(picture, x, y, width, height);
}

void PageSurface::shape(double x1, double y1, double x2, double y2, const QColor& color, int kind) {
    ensurePage();
    const QColor c = color.isValid() ? color : foreColor_;
    if (kind == Item::Line)
        drawLine(x1, y1, x2, y2, c);
    else
        drawRect(x1, y1, x2, y2, c, kind == Item::FilledBox);
    x_ = x2;
    y_ = y2;
}

void PageSurface::setOrientation(Orientation o) { orientation_ = o; }

double PageSurface::ScaleWidth() const {
    return orientation_ == Orientation::Portrait ? portraitWidth() : portraitHeight();
}

double PageSurface::ScaleHeight() const {
    return orientation_ == Orientation::Portrait ? portraitHeight() : portraitWidth();
}

void PageSurface::ensurePage() {
    if (pageOpen_) return;
    startPage(pages_ == 0);
    ++pages_;
    pageOpen_ = true;
}

void PageSurface::NewPage() {
    ensurePage();  // a page that got nothing still counts as a printed page
    ++page_;
    pageOpen_ = false;
    x_ = 0;
    y_ = 0;
}

void PageSurface::EndDoc() {
    if (started()) {
        // Reset first: a failure to send leaves the surface ready anyway.
        reset();
        finishDocument();
    } else {
        reset();
    }
}

void PageSurface::KillDoc() {
    const bool wasStarted = started();
    reset();
    if (wasStarted) abortDocument();
}

void PageSurface::reset() {
    x_ = y_ = 0;
    page_ = 1;
    pages_ = 0;
    pageOpen_ = false;
}

// ---- Recording -----------------------------------------------------------

QStringList RecordedPage::texts() const {
    QStringList out;
    for (const Item& it : items)
        if (it.kind == Item::Text) out << it.text;
    return out;
}

const Item* RecordedPage::find(const QString& text) const {
    for (const Item& it : items)
        if (it.kind == Item::Text && it.text.contains(text)) return &it;
    return nullptr;
}

QStringList RecordedDocument::texts() const {
    QStringList out;
    for (const RecordedPage& p : pages) out << p.texts();
    return out;
}

RecordingSurface::RecordingSurface(double width, double height, Orientation initial)
    : PageSurface(initial), width_(width), height_(height) {}

RecordingSurface::~RecordingSurface() { KillDoc(); }

void RecordingSurface::startPage(bool first) {
    if (first) current_ = RecordedDocument();
    RecordedPage page;
    page.number = Page();
    page.orientation = orientation();
    current_.pages.push_back(std::move(page));
}

void RecordingSurface::drawText(double x, double y, const QString& text, const TextFont& font, const QColor& color) {
    current_.pages.back().items.push_back(Item{Item::Text, x, y, 0, 0, text, font, color, QSize(), QImage()});
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, const QColor& color) {
    current_.pages.back().items.push_back(
        Item{Item::Line, x1, y1, x2, y2, QString(), TextFont(), color, QSize(), QImage()});
}

void RecordingSurface::drawRect(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
    current_.pages.back().items.push_back(
        Item{filled ? Item::FilledBox : Item::Box, x1, y1, x2, y2, QString(), TextFont(), color, QSize(), QImage()});
}

void RecordingSurface::drawPicture(const QImage& picture, double x, double y, double width, double height) {
    current_.pages.back().items.push_back(
        Item{Item::Picture, x, y, x + width, y + height, QString(), TextFont(), QColor(), picture.size(), picture});
}

void RecordingSurface::finishDocument() { close(false); }
void RecordingSurface::abortDocument() { close(true); }

void RecordingSurface::close(bool killed) {
    current_.ended = !killed;
    current_.killed = killed;
    last_ = std::move(current_);
    current_ = RecordedDocument();
    if (sink_) sink_(last_);
}

// ---- QPrinter ------------------------------------------------------------

namespace {

// The classic one-dot pen of a 600-dot printer.
constexpr double kPenTwips = kTwipsPerInch / 600.0;

// The printer dialog's choices (paper, orientation, duplex) for the printer
// chosen there; later documents on that printer start from them.
std::unique_ptr<QPrinter>& dialogPrinter() {
    static std::unique_ptr<QPrinter> p;
    return p;
}

QString& chosenPrinterName() {
    static QString name;
    return name;
}

QPageLayout::Orientation toQt(Orientation o) {
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

// The glyphs a font gives to the texts drawn last. Shaping a text costs a
// third of drawing it, and a book draws the same dates, accounts and
// concepts again and again.
struct GlyphCache {
    TextFont face;
    LastTexts<QGlyphRun, 1024> runs;
    explicit GlyphCache(const TextFont& f) : face(f) {}

    // The glyphs of a text that the font draws in one run, placed on its
    // baseline from x 0; null when the painter must lay it out itself
    // (fallback fonts, decorations, breaks, controls).
    const QGlyphRun* runOf(const QString& text, const QFont& font, QPaintDevice* device) {
        const QGlyphRun& run = runs.of(text, [&](const QString& t) { return shape(t, font, device); });
        return run.isEmpty() ? nullptr : &run;
    }

private:
    static QGlyphRun shape(const QString& text, const QFont& font, QPaintDevice* device) {
        if (font.underline() || font.strikeOut() || font.overline() ||
            std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
            return QGlyphRun();
        QTextLayout layout(text, font, device);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
        if (runs.size() != 1 || runs.front().isEmpty()) return QGlyphRun();
        QGlyphRun run = runs.front();
        QList<QPointF> at = run.positions();
        const double baseline = line.ascent();
        for (QPointF& p : at) p.ry() -= baseline;
        run.setPositions(at);
        return run;
    }
};

// The toolkit's PDF writer takes two buffers of 16 MB to compress each page
// and frees them again. With the C library's default thresholds they are
// handed back to the system every page and faulted in anew, which cost a
// fifth of a long printout; kept in the heap they are reused. Set once, for
// the whole program: they only keep what was already in use (and the page
// surface trims it every few pages).
void keepPageBuffers() {
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)kept;
#endif
}

struct QPrinterSurface::Impl {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    QString pdfPath;
    bool announce = false;
    bool nameByTitle = false;  // the file takes its document's title at the end
    QString title;             // the DocumentName it began under
    TitleOfPage heading;       // the heading of its first page
    bool firstPage = false;    // drawing on its first sheet
    int year = 0;              // the year its name carries
    QDateTime begun = QDateTime::currentDateTime();
    // What the painter holds from the last text drawn (penFont: valid).
    bool penFont = false;
    TextFont lastFont;
    QColor lastColor;
    std::vector<std::unique_ptr<GlyphCache>> glyphs;

    GlyphCache& glyphsOf(const TextFont& face) { return lastUsed(glyphs, face, 8); }

    double portraitTwips(bool width) const {
        QPageLayout layout = printer->pageLayout();
        layout.setOrientation(QPageLayout::Portrait);
        // Millimetres keep A4 exact (Qt rounds inches to two decimals).
        const QRectF r = layout.paintRect(QPageLayout::Millimeter);
        return std::round((width ? r.width() : r.height()) * kTwipsPerInch / 25.4);
    }
    QString where() const {
        return pdfPath.isEmpty() ? QStringLiteral("la impresora ") + printer->printerName()
                                 : QStringLiteral("el archivo ") + QDir::toNativeSeparators(pdfPath);
    }
};

QPrinterSurface::QPrinterSurface(std::unique_ptr<Impl> impl, Orientation initial)
    : PageSurface(initial), d(std::move(impl)) {}

QPrinterSurface::~QPrinterSurface() { KillDoc(); }

std::unique_ptr<QPrinterSurface> QPrinterSurface::toPrinter(const QString& printerName) {
    keepPageBuffers();
    auto impl = std::make_unique<Impl>();
    impl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& p = *impl->printer;
    p.setPrinterName(printerName);
    if (const auto& chosen = dialogPrinter(); chosen && chosen->printerName() == printerName) {
        p.setPageLayout(chosen->pageLayout());
        p.setColorMode(chosen->colorMode());
        p.setDuplex(chosen->duplex());
    }
    // The printable area is the device's, as the positions of reports mean
    // it: not a margin of the toolkit's own inside it.
    p.setPageLayout(printableLayout(p.pageLayout()));
    p.setFullPage(false);
    p.setCopyCount(1);  // every copy is a job of its own
    p.setDocName(QStringLiteral("Norvalta"));
    const Orientation o =
        p.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
    return std::unique_ptr<QPrinterSurface>(new QPrinterSurface(std::move(impl), o));
}

std::unique_ptr<QPrinterSurface> QPrinterSurface::toPdf(const QString& path, bool announce) {
    keepPageBuffers();
    auto impl = std::make_unique<Impl>();
    impl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& p = *impl->printer;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(path);
    const double m = pdfMarginMillimetres();
    p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                                QPageLayout::Millimeter));
    p.setFullPage(false);
    p.setDocName(QFileInfo(path).completeBaseName());
    impl->pdfPath = path;
    impl->announce = announce;
    impl->nameByTitle = announce;
    return std::unique_ptr<QPrinterSurface>(new QPrinterSurface(std::move(impl), Orientation::Portrait));
}

QString QPrinterSurface::outputFile() const { return d->pdfPath; }

double QPrinterSurface::portraitWidth() const { return d->portraitTwips(true); }
double QPrinterSurface::portraitHeight() const { return d->portraitTwips(false); }

void QPrinterSurface::startPage(bool first) {
    // The orientation asked for applies from this page on.
    if (d->printer->pageLayout().orientation() != toQt(orientation())) d->printer->setPageOrientation(toQt(orientation()));
    d->firstPage = first;
    if (first) {
        d->title = DocumentName::current();
        d->year = DocumentYear::current();
        if (!d->title.isEmpty()) d->printer->setDocName(d->title);
        if (!d->painter.begin(d->printer.get()))
            throw Error(QStringLiteral("No se ha podido empezar a imprimir en ") + d->where() + QLatin1Char('.'));
    } else if (!d->printer->newPage()) {
        throw Error(QStringLiteral("No se ha podido pasar de página en ") + d->where() + QLatin1Char('.'));
    }
#ifdef __GLIBC__
    // What the kept buffers left touched goes back now and then, so that a
    // long printout holds no more memory than before they were kept.
    if (Page() % 32 == 0) malloc_trim(0);
#endif
    d->penFont = false;
    const double dots = d->printer->resolution() / kTwipsPerInch;
    d->painter.resetTransform();
    d->painter.scale(dots, dots);
}

void QPrinterSurface::drawText(double x, double y, const QString& text, const TextFont& font, const QColor& color) {
    if (d->nameByTitle && d->title.isEmpty() && d->firstPage) d->heading.offer(text, font.size, font.bold);
    const Measures& m = measures(font);
    // Most texts follow one in the same font and colour: setting the font
    // again would only make the painter look it up again.
    if (!d->penFont || d->lastFont != font) {
        d->painter.setFont(m.font);
        d->lastFont = font;
    }
    if (!d->penFont || d->lastColor != color) {
        d->painter.setPen(color);
        d->lastColor = color;
    }
    d->penFont = true;
    // The print position is the top of the text; the painter wants its baseline.
    const QPointF baseline(x, y + m.ascent);
    if (const QGlyphRun* run = d->glyphsOf(font).runOf(text, m.font, d->printer.get()))
        d->painter.drawGlyphRun(baseline, *run);
    else
        d->painter.drawText(baseline, text);
}

void QPrinterSurface::drawLine(double x1, double y1, double x2, double y2, const QColor& color) {
    QPen pen(color);
    pen.setWidthF(kPenTwips);
    d->painter.setPen(pen);
    d->penFont = false;
    d->painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QPrinterSurface::drawRect(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (filled) {
        d->painter.fillRect(r, color);
    } else {
        QPen pen(color);
        pen.setWidthF(kPenTwips);
        d->painter.setPen(pen);
        d->penFont = false;
        d->painter.setBrush(Qt::NoBrush);
        d->painter.drawRect(r);
    }
}

void QPrinterSurface::drawPicture(const QImage& picture, double x, double y, double width, double height) {
    d->painter.drawImage(QRectF(x, y, width, height), picture);
}

void QPrinterSurface::finishDocument() {
    if (!d->painter.end()) throw Error(QStringLiteral("No se ha podido terminar la impresión en ") + d->where() + QLatin1Char('.'));
    if (d->nameByTitle) {
        // Named by what it holds, now that its heading is known; the name it
        // began with stays when the new one cannot be had.
        const QString named = documentPdfPath(d->title.isEmpty() ? d->heading.title() : d->title, d->begun, d->year);
        if (!named.isEmpty() && QFile::rename(d->pdfPath, named)) d->pdfPath = named;
    }
    if (!d->pdfPath.isEmpty() && d->announce)
        msgbox::MsgBox(QStringLiteral("No hay ninguna impresora instalada. El documento se ha guardado en ") +
                           QDir::toNativeSeparators(d->pdfPath),
                       msgbox::vbInformation);
}

void QPrinterSurface::abortDocument() {
    d->printer->abort();
    if (d->painter.isActive()) d->painter.end();
    if (!d->pdfPath.isEmpty()) QFile::remove(d->pdfPath);  // no half document left behind
}

// ---- The printer of the program ----------------------------------------------

namespace {

SurfaceFactory& factory() {
    static SurfaceFactory f;
    return f;
}

DialogAnswerer& dialogAnswerer() {
    static DialogAnswerer a;
    return a;
}

}  // namespace

QStringList installedPrinters() { return QPrinterInfo::availablePrinterNames(); }

QString currentPrinterName() {
    const QStringList installed = installedPrinters();
    if (installed.isEmpty()) return QString();
    if (installed.contains(chosenPrinterName())) return chosenPrinterName();
    const QString def = QPrinterInfo::defaultPrinterName();
    return installed.contains(def) ? def : installed.first();
}

void setCurrentPrinterName(const QString& name) { chosenPrinterName() = name; }

namespace {

std::function<int()>& documentYear() {
    static std::function<int()> year;
    return year;
}

int& shownYear() {  // a DocumentYear's, 0 for none
    static int year = 0;
    return year;
}

// The title as part of a file name: no characters that a file system
// refuses, blanks made single, not too long.
QString fileNamePart(const QString& title) {
    QString t;
    for (const QChar c : title) t += c.isPrint() && !QStringLiteral("\\/:*?\"<>|").contains(c) ? c : QLatin1Char(' ');
    t = t.simplified().left(60);
    while (t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

QString freePath(const QString& base) {
    const QDir folder(paths::documentsFolder());
    QString path = folder.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n) path = folder.filePath(base + QStringLiteral(" (%1).pdf").arg(n));
    return path;
}

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")); }

}  // namespace

double pdfMarginMillimetres() {
    QString v = settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Valores"), QStringLiteral("MargenPDF"))
                    .trimmed();
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double mm = v.toDouble(&ok);
    return ok && mm >= 0 && mm <= kMaxPdfMarginMillimetres ? mm : kPdfMarginMillimetres;
}

void setDocumentYear(std::function<int()> year) { documentYear() = std::move(year); }

DocumentYear::DocumentYear(int year) : previous_(shownYear()) {
    if (year > 0) shownYear() = year;
}
DocumentYear::~DocumentYear() { shownYear() = previous_; }
int DocumentYear::current() {
    if (shownYear() > 0) return shownYear();
    return documentYear() ? documentYear()() : 0;
}

namespace {
QString& documentName() {
    static QString name;
    return name;
}
}  // namespace

DocumentName::DocumentName(const QString& name) : previous_(documentName()) { documentName() = name; }
DocumentName::~DocumentName() { documentName() = previous_; }
QString DocumentName::current() { return documentName(); }

void TitleOfPage::offer(const QString& text, double points, bool bold) {
    const QString t = text.trimmed();
    // A page's number is no heading, whatever its letters: a report that
    // printed nothing else keeps the name its file began with.
    static const QRegularExpression numero(QStringLiteral("^Página nº [0-9.]+$"));
    if (t.isEmpty() || numero.match(t).hasMatch()) return;
    const bool larger = points > points_ + 0.01;
    const bool bolder = std::abs(points - points_) <= 0.01 && bold && !bold_;
    if (!title_.isEmpty() && !larger && !bolder) return;
    title_ = t;
    points_ = points;
    bold_ = bold;
}

QString documentTitle(const RecordedDocument& document) {
    TitleOfPage heading;
    if (!document.pages.empty())
        for (const Item& it : document.pages.front().items)
            if (it.kind == Item::Text) heading.offer(it.text, it.font.size, it.font.bold);
    return heading.title();
}

QString fallbackPdfPath() { return freePath(QStringLiteral("Norvalta ") + stamp(QDateTime::currentDateTime())); }

QString documentPdfPath(const QString& title, const QDateTime& begun, int year) {
    const QString what = fileNamePart(title);
    if (what.isEmpty()) return QString();
    // A heading that names the year already ("... DEL EJERCICIO 2026") is
    // not given it twice.
    const bool named =
        year > 0 && what.contains(QRegularExpression(QStringLiteral("(^|\\D)%1($|\\D)").arg(year)));
    const QString withYear = year > 0 && !named ? QStringLiteral(" %1").arg(year) : QString();
    return freePath(what + withYear + QLatin1Char(' ') + stamp(begun));
}

QPageLayout printableLayout(QPageLayout layout) {
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(layout.minimumMargins());
    return layout;
}

std::unique_ptr<PageSurface> beginDocument() {
    if (factory()) return factory()();
    const QString name = currentPrinterName();
    if (name.isEmpty()) return QPrinterSurface::toPdf(fallbackPdfPath(), true);
    return QPrinterSurface::toPrinter(name);
}

void setSurfaceFactory(SurfaceFactory f) { factory() = std::move(f); }

void setDialogAnswerer(DialogAnswerer a) { dialogAnswerer() = std::move(a); }

bool ShowPrinterDialog(QWidget* parent, int* copies) {
    int n = 1;
    if (dialogAnswerer()) {
        n = dialogAnswerer()();
        if (n <= 0) return false;
    } else if (!installedPrinters().isEmpty()) {
        auto& p = dialogPrinter();
        if (!p) p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setPrinterName(currentPrinterName());
        p->setCopyCount(1);
        QPrintDialog dialog(p.get(), parent);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted) return false;
        chosenPrinterName() = p->printerName();
        n = std::max(1, p->copyCount());
    }
    // With no printer installed there is nothing to choose: one copy, to a PDF file.
    if (copies) *copies = n;
    return true;
}

int printCopiesImpl(int copies, const std::function<bool(PageSurface&)>& draw) {
    int drawn = 0;
    for (int i = 0; i < copies; ++i) {
        std::unique_ptr<PageSurface> surface = beginDocument();
        const bool goOn = draw(*surface);
        surface->EndDoc();
        ++drawn;
        if (!goOn) break;
    }
    return drawn;
}

// ---- For tests ---------------------------------------------------------------

Recorder::Recorder(double width, double height)
    : docs_(std::make_shared<std::vector<RecordedDocument>>()),
      copies_(std::make_shared<int>(1)),
      shown_(std::make_shared<int>(0)) {
    auto docs = docs_;
    setSurfaceFactory([docs, width, height]() -> std::unique_ptr<PageSurface> {
        auto s = std::make_unique<RecordingSurface>(width, height);
        s->setSink([docs](const RecordedDocument& d) { docs->push_back(d); });
        return s;
    });
    auto copies = copies_;
    auto shown = shown_;
    setDialogAnswerer([copies, shown]() {
        ++*shown;
        return *copies;
    });
}

Recorder::~Recorder() {
    setSurfaceFactory({});
    setDialogAnswerer({});
}

}  // namespace printer
