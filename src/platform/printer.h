#pragma once
// The printer as a page surface, in the classic terms reports are written in:
// twips (1440 to the inch) from the top-left corner of the printable area,
// a print position (CurrentX, CurrentY), a font, Print, Line, TextWidth,
// NewPage and EndDoc. It draws on a QPrinter (a printer, or a PDF file in
// the documents folder when no printer is installed) or on a recording
// surface that tests read back.
//
// Report code asks printer::beginDocument() for "the printer"; tests install
// a Recorder, which makes that return recording surfaces.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

class QWidget;

namespace printer {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPoint = 20.0;

// A printing failure; windows show it after "Error: ".
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class Orientation { Portrait = 1, Landscape = 2 };

// The font a surface prints with.
struct TextFont {
    QString name = QStringLiteral("Arial");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextFont&) const = default;
};

// Width and line height of texts in a font, in twips, the same for every
// surface: "Arial" and "Arial Narrow" measure as their metric twins.
double textWidth(const TextFont& font, const QString& text);
double lineHeight(const TextFont& font);

class PageSurface {
public:
    virtual ~PageSurface();
    PageSurface(const PageSurface&) = delete;
    PageSurface& operator=(const PageSurface&) = delete;

    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    QString FontName() const { return font_.name; }
    double FontSize() const { return font_.size; }
    bool FontBold() const { return font_.bold; }
    bool FontItalic() const { return font_.italic; }
    bool FontUnderline() const { return font_.underline; }
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool on) { font_.bold = on; }
    void setFontItalic(bool on) { font_.italic = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    const TextFont& font() const { return font_; }
    void setFont(const TextFont& f) { font_ = f; }

    // Colour of texts and of lines drawn without a colour of their own.
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& c) { foreColor_ = c; }

    // Draws the text with its top-left corner at the print position. Ending
    // the line moves CurrentY down one line of the font and CurrentX to 0;
    // otherwise CurrentX moves past the text. Line breaks inside the text
    // end lines. Print("") prints an empty line.
    void Print(const QString& text = QString(), bool endLine = true);

    // In the current font; TextHeight is one line for each line of the text.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = QString()) const;

    // A line from (x1, y1) to (x2, y2); afterwards the print position is
    // (x2, y2), as the classic Line leaves it.
    void Line(double x1, double y1, double x2, double y2, const QColor& color = QColor());
    // Outlined (Line ... B) and filled (Line ... BF) rectangles between two
    // corners; the print position also ends at (x2, y2).
    void Box(double x1, double y1, double x2, double y2, const QColor& color = QColor());
    void FilledBox(double x1, double y1, double x2, double y2, const QColor& color = QColor());
    // A picture scaled into the rectangle of that corner and size (the
    // classic PaintPicture); the print position stays where it was.
    void PaintPicture(const QImage& picture, double x, double y, double width, double height);

    // Takes effect from the next page that receives output.
    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation o);

    // The printable width and height in twips, in the current orientation.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // The page counter: 1 on the first page, one more at each NewPage.
    int Page() const { return page_; }

    // Ends the page; the next one starts when something is drawn on it, so
    // that EndDoc right after NewPage adds no blank page.
    void NewPage();
    // Sends the document and makes the surface ready for another one
    // (page 1, position 0, 0; font and orientation stay). A document that
    // received nothing is not sent.
    // Ending twice is harmless.
    void EndDoc();
    // Abandons the document: nothing of it is printed.
    void KillDoc();

protected:
    explicit PageSurface(Orientation initial);

    // Portrait printable size in twips.
    virtual double portraitWidth() const = 0;
    virtual double portraitHeight() const = 0;
    // A new physical page begins: the first one of the document when
    // first is true.
    virtual void startPage(bool first) = 0;
    virtual void drawText(double x, double y, const QString& text, const TextFont& font, const QColor& color) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor& color) = 0;
    virtual void drawRect(double x1, double y1, double x2, double y2, const QColor& color, bool filled) = 0;
    virtual void drawPicture(const QImage& picture, double x, double y, double width, double height) = 0;
    // The document is complete (started() is true) / abandoned.
    virtual void finishDocument() = 0;
    virtual void abortDocument() = 0;

    bool started() const { return pages_ > 0; }

private:
    void ensurePage();
    void reset();
    void shape(double x1, double y1, double x2, double y2, const QColor& color, int kind);

    double x_ = 0, y_ = 0;
    TextFont font_;
    QColor foreColor_ = Qt::black;
    Orientation orientation_;
    int page_ = 1;
    int pages_ = 0;          // physical pages begun
    bool pageOpen_ = false;  // the page counted by page_ has begun
};

// ---- Recording -----------------------------------------------------------

struct Item {
    enum Kind { Text, Line, Box, FilledBox, Picture };
    Kind kind = Text;
    double x = 0, y = 0;    // text: top-left; shapes: first corner
    double x2 = 0, y2 = 0;  // shapes: second corner; pictures: the far corner
    QString text;
    TextFont font;          // texts only
    QColor color;
    QSize picture;          // pictures: the size in pixels of the image drawn
    QImage imagen;          // pictures: the image drawn
};

struct RecordedPage {
    int number = 1;  // the page counter when the page began
    Orientation orientation = Orientation::Portrait;
    std::vector<Item> items;
    // The texts of the page in the order printed.
    QStringList texts() const;
    // The first text item that contains the given text, or nullptr.
    const Item* find(const QString& text) const;
};

struct RecordedDocument {
    std::vector<RecordedPage> pages;
    bool ended = false;   // EndDoc sent it
    bool killed = false;  // KillDoc (or an unfinished surface) abandoned it
    QStringList texts() const;  // of all pages
};

// A surface that keeps what was drawn. The page is A4 without margins
// unless given, portrait width x height in twips.
class RecordingSurface : public PageSurface {
public:
    explicit RecordingSurface(double width = 11906, double height = 16838, Orientation initial = Orientation::Portrait);
    ~RecordingSurface() override;

    // The document being drawn (after EndDoc, the last one finished).
    const RecordedDocument& document() const { return current_.pages.empty() ? last_ : current_; }
    // Each finished or abandoned document goes here as well.
    void setSink(std::function<void(const RecordedDocument&)> sink) { sink_ = std::move(sink); }

protected:
    double portraitWidth() const override { return width_; }
    double portraitHeight() const override { return height_; }
    void startPage(bool first) override;
    void drawText(double x, double y, const QString& text, const TextFont& font, const QColor& color) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor& color) override;
    void drawRect(double x1, double y1, double x2, double y2, const QColor& color, bool filled) override;
    void drawPicture(const QImage& picture, double x, double y, double width, double height) override;
    void finishDocument() override;
    void abortDocument() override;

private:
    void close(bool killed);
    double width_, height_;
    RecordedDocument current_, last_;
    std::function<void(const RecordedDocument&)> sink_;
};

// ---- QPrinter ------------------------------------------------------------

// A surface on a QPrinter: the named printer, or a PDF file.
class QPrinterSurface : public PageSurface {
public:
    // The printer of that name with the current printer's paper and
    // orientation, its printable area the device's own; one copy per job.
    static std::unique_ptr<QPrinterSurface> toPrinter(const QString& printerName);
    // An A4 PDF file whose printable area lies the PDF margin inside the
    // sheet, where a printer's would (printer_layout.h). When announce is
    // true (no printer is installed), EndDoc names the file by what it holds
    // (documentPdfPath) and tells the user where it went.
    static std::unique_ptr<QPrinterSurface> toPdf(const QString& path, bool announce = false);
    ~QPrinterSurface() override;

    QString outputFile() const;  // the PDF file, or ""

protected:
    double portraitWidth() const override;
    double portraitHeight() const override;
    void startPage(bool first) override;
    void drawText(double x, double y, const QString& text, const TextFont& font, const QColor& color) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor& color) override;
    void drawRect(double x1, double y1, double x2, double y2, const QColor& color, bool filled) override;
    void drawPicture(const QImage& picture, double x, double y, double width, double height) override;
    void finishDocument() override;
    void abortDocument() override;

private:
    struct Impl;
    QPrinterSurface(std::unique_ptr<Impl> d, Orientation initial);
    std::unique_ptr<Impl> d;
};

// ---- The printer of the program ----------------------------------------------

// Names of the installed printers; empty when there is none.
QStringList installedPrinters();
// The printer reports print on: the one chosen last in the printer dialog,
// else the system's default printer; "" when none is installed.
QString currentPrinterName();
void setCurrentPrinterName(const QString& name);

// Where a document goes when no printer is installed: a new PDF file in the
// user's documents folder.
QString fallbackPdfPath();

// "The printer": a new document on the current printer, or on a PDF file
// when no printer is installed, or what the installed factory makes.
std::unique_ptr<PageSurface> beginDocument();
using SurfaceFactory = std::function<std::unique_ptr<PageSurface>()>;
void setSurfaceFactory(SurfaceFactory factory);  // empty: the real printer again

// The printer dialog: no selection, no page range, no printing to a file;
// the user chooses the printer, the paper and the number of copies. Returns
// false when cancelled; *copies gets the number of copies (at least 1).
// With no printer installed it shows nothing and answers one copy.
bool ShowPrinterDialog(QWidget* parent, int* copies);
// Tests answer the dialog: the answerer returns the copies, 0 to cancel.
using DialogAnswerer = std::function<int()>;
void setDialogAnswerer(DialogAnswerer answerer);

// Runs draw once per copy, each on a document of its own that is ended after
// draw returns (draw may end it itself). A draw that returns false stops the
// copies after it. Returns the number of copies drawn. An exception from draw
// abandons that copy's document and goes on to the caller.
int printCopiesImpl(int copies, const std::function<bool(PageSurface&)>& draw);

template <class F>
int printCopies(int copies, F&& draw) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, PageSurface&>>)
        return printCopiesImpl(copies, [&](PageSurface& p) { draw(p); return true; });
    else
        return printCopiesImpl(copies, [&](PageSurface& p) { return static_cast<bool>(draw(p)); });
}

// The printer dialog, then each copy as its own job. Returns false when the
// user cancelled the dialog (nothing printed).
template <class F>
bool printWithDialog(QWidget* parent, F&& draw) {
    int copies = 1;
    if (!ShowPrinterDialog(parent, &copies)) return false;
    printCopies(copies, std::forward<F>(draw));
    return true;
}

// One copy straight on the current printer, without a dialog.
template <class F>
void printDirect(F&& draw) {
    printCopies(1, std::forward<F>(draw));
}

// ---- For tests ---------------------------------------------------------------

// While alive, beginDocument() makes recording surfaces (of the given page
// size) and every document they end or abandon is kept here; the printer
// dialog is answered with the copies given to answerDialog (1 at first,
// 0 = cancel).
class Recorder {
public:
    explicit Recorder(double width = 11906, double height = 16838);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void answerDialog(int copies) { *copies_ = copies; }
    int dialogsShown() const { return *shown_; }
    // Documents in the order they were ended or abandoned.
    const std::vector<RecordedDocument>& documents() const { return *docs_; }
    void clear() { docs_->clear(); }

private:
    std::shared_ptr<std::vector<RecordedDocument>> docs_;
    std::shared_ptr<int> copies_;
    std::shared_ptr<int> shown_;
};

}  // namespace printer
