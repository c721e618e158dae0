#pragma once
// Where the printable area of a page lies, on a printer and on a PDF, and
// the name of the PDF a document becomes when no printer is installed.

#include <QString>
#include <functional>

class QDateTime;
class QPageLayout;

namespace printer {

// The margin of the PDF sheet around its printable area, in millimetres:
// setting Valores/MargenPDF, a printer's usual margin when missing or wrong.
inline constexpr double kPdfMarginMillimetres = 5;
inline constexpr double kMaxPdfMarginMillimetres = 50;
double pdfMarginMillimetres();

// The layout whose printable area is the device's: margins at the least the
// device allows (not the toolkit's default margin inside them).
QPageLayout printableLayout(QPageLayout layout);

// The name a PDF made for want of a printer takes when its document ends:
// its title, the year it shows and the time it began, e.g.
// "Libro diario 2024 2026-03-31 10.15.00.pdf", in the documents folder;
// "" when the title gives no name (the file keeps the one it began with).
// The title is the DocumentName in force when the document began, else the
// heading of its first page (TitleOfPage); the year is the
// DocumentYear::current() of that moment, none when 0, and none either when
// the title already names it ("BALANCE ... EJERCICIO 2026 2026-03-31 ...").
QString documentPdfPath(const QString& title, const QDateTime& begun, int year);

// The heading of a page, offered its texts in the order printed: the first
// one in the largest letters printed on it, bold before plain at one size.
// Reports number and date their pages in their body letters, often before
// the heading: the first text alone would name a printout "Página nº 1".
// A page's number ("Página nº 1") is never the heading.
class TitleOfPage {
public:
    void offer(const QString& text, double points, bool bold);
    QString title() const { return title_; }

private:
    QString title_;
    double points_ = 0;
    bool bold_ = false;
};
struct RecordedDocument;
// The heading of the first page of a recorded document, as a PDF made for
// want of a printer is named when no DocumentName was in force.
QString documentTitle(const RecordedDocument& document);
// The year those names carry when no DocumentYear says otherwise (the open
// year); none when unset or 0.
void setDocumentYear(std::function<int()> year);

// While alive, the documents that begin carry this year in their names: a
// printout of another year than the open one (a budget of next year, say).
// A year of 0 or less leaves the year in force.
class DocumentYear {
public:
    explicit DocumentYear(int year);
    ~DocumentYear();
    DocumentYear(const DocumentYear&) = delete;
    DocumentYear& operator=(const DocumentYear&) = delete;
    static int current();  // the year the documents that begin now carry; 0 for none

private:
    int previous_;
};

// While alive, the documents that begin are titled so: the name of the
// PDF file and of the printer's job. A report whose first text is not its
// heading (the company's name, say) names itself with one.
class DocumentName {
public:
    explicit DocumentName(const QString& name);
    ~DocumentName();
    DocumentName(const DocumentName&) = delete;
    DocumentName& operator=(const DocumentName&) = delete;
    static QString current();

private:
    QString previous_;
};

}  // namespace printer
