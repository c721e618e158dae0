#include "platform/printer.h"
#include "platform/printer_layout.h"

#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>

using namespace printer;

namespace {

TextFont arial(double size, bool bold = false) {
    TextFont f;
    f.name = "Arial";
    f.size = size;
    f.bold = bold;
    return f;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page objects of a PDF ("/Type /Page", not "/Type /Pages").
int pdfPages(const QByteArray& pdf) {
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(re));
}

}  // namespace

TEST(PrinterSurface, PrintPlacesTextAndAdvancesByLines) {
    RecordingSurface p;
    p.setFont(arial(9));
    const double line = p.TextHeight();
    ASSERT_GT(line, 150);  // about 207 twips for a 9-point Arial line
    ASSERT_LT(line, 260);

    p.setCurrentX(600);
    p.setCurrentY(500);
    p.Print("Nº As.", false);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 600 + p.TextWidth("Nº As."));
    EXPECT_DOUBLE_EQ(p.CurrentY(), 500);
    p.Print("FECHA");  // follows on the same line, then ends it
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 500 + line);
    p.Print();  // an empty line draws nothing
    EXPECT_DOUBLE_EQ(p.CurrentY(), 500 + 2 * line);

    p.setFontSize(15);  // bigger letters, taller lines
    const double big = p.TextHeight();
    EXPECT_GT(big, line * 1.5);
    p.Print("LIBRO DIARIO\nsegunda");  // a break inside the text ends a line
    EXPECT_DOUBLE_EQ(p.CurrentY(), 500 + 2 * line + 2 * big);
    EXPECT_DOUBLE_EQ(p.TextHeight("a\nb"), 2 * big);

    p.Line(600, 3000, 11306, 3050);  // the classic Line leaves the position at its end
    EXPECT_DOUBLE_EQ(p.CurrentX(), 11306);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 3050);
    p.FilledBox(600, 3100, 800, 3300, Qt::red);
    p.EndDoc();

    const RecordedDocument& doc = p.document();
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& items = doc.pages[0].items;
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, "Nº As.");
    EXPECT_DOUBLE_EQ(items[0].x, 600);
    EXPECT_DOUBLE_EQ(items[0].y, 500);
    EXPECT_EQ(items[0].font, arial(9));
    EXPECT_EQ(items[1].text, "FECHA");
    EXPECT_DOUBLE_EQ(items[1].x, 600 + textWidth(arial(9), "Nº As."));
    EXPECT_DOUBLE_EQ(items[1].y, 500);
    EXPECT_EQ(items[2].text, "LIBRO DIARIO");
    EXPECT_DOUBLE_EQ(items[2].y, 500 + 2 * line);
    EXPECT_EQ(items[2].font.size, 15);
    EXPECT_EQ(items[3].text, "segunda");
    EXPECT_DOUBLE_EQ(items[3].x, 0);
    EXPECT_DOUBLE_EQ(items[3].y, 500 + 2 * line + big);
    EXPECT_EQ(items[4].kind, Item::Line);
    EXPECT_EQ(items[4].color, QColor(Qt::black));
    EXPECT_EQ(items[5].kind, Item::FilledBox);
    EXPECT_EQ(items[5].color, QColor(Qt::red));
}

TEST(PrinterSurface, NewPageCountsPagesAndAddsNoBlankLastPage) {
    RecordingSurface p;
    EXPECT_EQ(p.Page(), 1);
    p.setCurrentY(16000);
    p.Print("Suma y sigue . . .");
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);
    p.setCurrentY(500);
    p.Print("Sumas anteriores . . .");
    p.NewPage();  // the last page is full: EndDoc right after adds no blank page
    EXPECT_EQ(p.Page(), 3);
    p.EndDoc();
    EXPECT_EQ(p.Page(), 1);  // ready for the next document

    const RecordedDocument& doc = p.document();
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].number, 1);
    EXPECT_EQ(doc.pages[0].texts(), QStringList{"Suma y sigue . . ."});
    EXPECT_EQ(doc.pages[1].number, 2);
    ASSERT_NE(doc.pages[1].find("anteriores"), nullptr);
    EXPECT_DOUBLE_EQ(doc.pages[1].find("anteriores")->y, 500);

    // A page left empty between two breaks is still a page.
    RecordingSurface q;
    q.Print("uno");
    q.NewPage();
    q.NewPage();
    q.Print("tres");
    q.EndDoc();
    ASSERT_EQ(q.document().pages.size(), 3u);
    EXPECT_TRUE(q.document().pages[1].items.empty());
    EXPECT_EQ(q.document().pages[2].number, 3);
}

TEST(PrinterSurface, DocumentsThatGetNothingOrAreKilledAreNotSent) {
    std::vector<RecordedDocument> sent;
    {
        RecordingSurface p;
        p.setSink([&](const RecordedDocument& d) { sent.push_back(d); });
        p.setCurrentY(700);
        p.Print("");   // moves, draws nothing
        p.EndDoc();    // nothing to send
        EXPECT_TRUE(sent.empty());
        EXPECT_DOUBLE_EQ(p.CurrentY(), 0);

        p.Print("borrador");
        p.KillDoc();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].killed);
        EXPECT_FALSE(sent[0].ended);
        p.EndDoc();  // nothing left to end
        EXPECT_EQ(sent.size(), 1u);

        p.Print("a medias");  // the surface goes away unfinished: abandoned, not sent
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].killed);
}

TEST(PrinterSurface, OrientationSwapsThePageAndAppliesFromTheNextPage) {
    RecordingSurface p;  // A4 without margins
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 11906);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 16838);
    p.setOrientation(Orientation::Landscape);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 16838);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 11906);
    p.Print("VENCIMIENTOS");
    p.setOrientation(Orientation::Portrait);
    p.Print("sigue en la misma hoja");
    p.NewPage();
    p.Print("hoja vertical");
    p.EndDoc();
    ASSERT_EQ(p.document().pages.size(), 2u);
    EXPECT_EQ(p.document().pages[0].orientation, Orientation::Landscape);
    EXPECT_EQ(p.document().pages[1].orientation, Orientation::Portrait);
}

TEST(PrinterSurface, TextWidthIsTheWidthOnThePrinter) {
    // Arial's "M" advances 1706/2048 of the em; at 9 points (180 twips) that is 149.9 twips.
    EXPECT_NEAR(textWidth(arial(9), "M"), 180.0 * 1706 / 2048, 0.5);
    // The classic faces measure as their metric twins.
    TextFont twin = arial(9);
    twin.name = "Liberation Sans";
    const QString sample = "Sumas anteriores . . . 1.234.567,89";
    EXPECT_DOUBLE_EQ(textWidth(arial(9), sample), textWidth(twin, sample));
    TextFont narrow = arial(9);
    narrow.name = "Arial Narrow";
    EXPECT_LT(textWidth(narrow, sample), textWidth(arial(9), sample) * 0.9);
    EXPECT_GT(textWidth(arial(9, true), sample), textWidth(arial(9), sample));
    EXPECT_NEAR(textWidth(arial(18), sample), 2 * textWidth(arial(9), sample), 0.01 * textWidth(arial(9), sample));
    EXPECT_NEAR(textWidth(arial(9), "ab"), textWidth(arial(9), "a") + textWidth(arial(9), "b"), 1e-6);
    EXPECT_DOUBLE_EQ(textWidth(arial(9), "largo\ncorto"), textWidth(arial(9), "largo"));

    // The same text measured by Qt on a 1200-dot PDF printer, in twips.
    QTemporaryDir dir;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath("m.pdf"));
    for (const char* face : {"Arial", "Arial Narrow"}) {
        QFont f(face == QString("Arial") ? "Liberation Sans" : "Liberation Sans Narrow");
        f.setPointSize(9);
        const double onPrinter = QFontMetricsF(f, &pdf).horizontalAdvance(sample) * kTwipsPerInch / pdf.resolution();
        TextFont tipo = arial(9);
        tipo.name = face;
        EXPECT_NEAR(textWidth(tipo, sample), onPrinter, onPrinter * 0.01) << face;
    }

    // Every surface measures alike.
    RecordingSurface rec;
    auto real = QPrinterSurface::toPdf(dir.filePath("w.pdf"));
    rec.setFontName("Arial Narrow");
    real->setFontName("Arial Narrow");
    EXPECT_DOUBLE_EQ(rec.TextWidth(sample), real->TextWidth(sample));
    EXPECT_DOUBLE_EQ(rec.TextHeight(), real->TextHeight());
}

TEST(PrinterJobs, EachCopyIsADocumentOfItsOwn) {
    Recorder rec;
    rec.answerDialog(3);
    int draws = 0;
    auto report = [&](PageSurface& p) {
        ++draws;
        p.Print("LIBRO DIARIO");
        p.NewPage();
        p.Print("Página nº " + QString::number(p.Page()));
        // left to the helper to end
    };
    EXPECT_TRUE(printWithDialog(nullptr, report));
    EXPECT_EQ(rec.dialogsShown(), 1);
    EXPECT_EQ(draws, 3);
    ASSERT_EQ(rec.documents().size(), 3u);
    for (const RecordedDocument& d : rec.documents()) {
        EXPECT_TRUE(d.ended);
        ASSERT_EQ(d.pages.size(), 2u);  // every copy numbered from its first page
        EXPECT_EQ(d.pages[1].texts(), QStringList{"Página nº 2"});
    }

    rec.clear();
    rec.answerDialog(0);  // cancelled: nothing drawn, nothing printed
    EXPECT_FALSE(printWithDialog(nullptr, report));
    EXPECT_EQ(draws, 3);
    EXPECT_TRUE(rec.documents().empty());

    printDirect(report);  // no dialog, one copy
    EXPECT_EQ(rec.dialogsShown(), 2);
    EXPECT_EQ(rec.documents().size(), 1u);

    // A draw that stops (a year that does not open) prints no further copies.
    rec.clear();
    EXPECT_EQ(printCopies(4, [](PageSurface&) { return false; }), 1);
    EXPECT_TRUE(rec.documents().empty());

    // An error abandons that copy; the copies before it were sent.
    int n = 0;
    EXPECT_THROW(printCopies(3,
                             [&](PageSurface& p) {
                                 p.Print("copia");
                                 if (++n == 2) throw std::runtime_error("falla");
                             }),
                 std::runtime_error);
    ASSERT_EQ(rec.documents().size(), 2u);
    EXPECT_TRUE(rec.documents()[0].ended);
    EXPECT_TRUE(rec.documents()[1].killed);
}

// A settings store of its own for the test.
class Store {
public:
    Store() { settings::setStoreFolder(dir.path()); }
    ~Store() { settings::setStoreFolder(QString()); }

private:
    QTemporaryDir dir;
};

// The PDF's printable area starts where a printer's would: the PDF margin
// (a setting in millimetres) inside the A4 sheet on every side.
TEST(PrinterPdf, ThePrintableAreaLiesThePdfMarginInsideTheSheet) {
    Store store;
    QTemporaryDir dir;
    const struct {
        const char* setting;  // nullptr: none
        double width, height;
    } cases[] = {{nullptr, 11339, 16271},  // 5 mm: 200 x 287 mm
                 {"10", 10772, 15704},     {"2,5", 11622, 16554}, {" 2.5 ", 11622, 16554}, {"0", 11906, 16838},
                 {"-1", 11339, 16271},     {"51", 11339, 16271},  {"cinco", 11339, 16271}};
    for (const auto& c : cases) {
        if (c.setting)
            settings::SaveSetting("NorvaltaPro", "Valores", "MargenPDF", c.setting);
        else
            settings::DeleteSetting("NorvaltaPro", "Valores", "MargenPDF");
        auto p = QPrinterSurface::toPdf(dir.filePath("m.pdf"));
        EXPECT_DOUBLE_EQ(p->ScaleWidth(), c.width) << (c.setting ? c.setting : "none");
        EXPECT_DOUBLE_EQ(p->ScaleHeight(), c.height) << (c.setting ? c.setting : "none");
        p->setOrientation(Orientation::Landscape);
        EXPECT_DOUBLE_EQ(p->ScaleWidth(), c.height);
    }
}

// On a printer the page's margins are the device's own, so that a printer
// whose printable area is the whole sheet prints where the PDF does.
TEST(PrinterQueue, TheMarginsAreTheDevicesPrintableArea) {
    const QPageLayout wholeSheet(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(printableLayout(wholeSheet).margins(), QMarginsF(0, 0, 0, 0));
    const QPageLayout laser(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20),
                            QPageLayout::Point, QMarginsF(12, 12, 12, 14));
    const QPageLayout l = printableLayout(laser);
    EXPECT_EQ(l.margins(), QMarginsF(12, 12, 12, 14));
    EXPECT_EQ(l.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(l.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
}

TEST(PrinterPdf, WritesARealPdfAndRemovesAnAbandonedOne) {
    Store store;
    QTemporaryDir dir;
    const QString path = dir.filePath("diario.pdf");
    {
        auto p = QPrinterSurface::toPdf(path);
        EXPECT_DOUBLE_EQ(p->ScaleWidth(), 11339);
        EXPECT_DOUBLE_EQ(p->ScaleHeight(), 16271);
        p->setFontName("Arial Narrow");
        p->setFontSize(15);
        p->setFontBold(true);
        p->setCurrentX(600);
        p->setCurrentY(500);
        p->Print("LIBRO DIARIO");
        p->Line(600, p->CurrentY(), 11306, p->CurrentY());
        p->FilledBox(600, 1200, 800, 1400, Qt::blue);
        p->NewPage();
        p->setOrientation(Orientation::Landscape);
        p->setFontUnderline(true);
        p->Print("Página nº 2");
        p->NewPage();
        p->EndDoc();
        EXPECT_TRUE(p->outputFile() == path);
    }
    const QByteArray pdf = readAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).constData();
    EXPECT_EQ(pdfPages(pdf), 2);
    // The second page is landscape A4.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595") || pdf.contains("/MediaBox [0 0 596"));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 841") || pdf.contains("/MediaBox [0 0 842"));

    const QString killed = dir.filePath("killed.pdf");
    {
        auto p = QPrinterSurface::toPdf(killed);
        p->Print("a medias");
        p->KillDoc();
    }
    EXPECT_FALSE(QFileInfo::exists(killed));
}

// The text objects of a PDF's streams, inflated, in file order.
QList<QByteArray> pdfTextStreams(const QByteArray& pdf) {
    QList<QByteArray> out;
    static const QRegularExpression re(QStringLiteral("/FlateDecode[^>]*>>\\s*stream\\r?\\n"));
    for (auto it = re.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const qsizetype from = m.capturedEnd();
        const qsizetype to = pdf.indexOf("endstream", from);
        if (to < 0) break;
        QByteArray z = QByteArray::fromHex("00400000") + pdf.mid(from, to - from);  // 4 MB at most
        const QByteArray page = qUncompress(z);
        if (page.contains("BT\n")) out << page;
    }
    return out;
}

// A report's texts come out of the PDF surface as the toolkit's painter
// draws them itself: the same glyphs at the same places, whether a text is
// drawn for the first time or again, and for texts the surface must leave
// to the painter (another script, a tab, an underline).
TEST(PrinterPdf, TextsComeOutAsThePainterDrawsThem) {
    Store store;
    QTemporaryDir dir;
    struct Texto {
        double x, y;
        const char* text;
        bool underline;
    };
    const Texto textos[] = {
        {600, 500, "Factura 12 de la operación del día", false},
        {600, 800, "Factura 12 de la operación del día", false},
        {4000.5, 800.25, "Factura 12 de la operación del día", false},
        {600, 1100, "oficina, fletes y afinidad: 1.234,56 €", false},
        {600, 1400, "Año 日本語 ÑANDÚ", false},
        {600, 1700, "columna\tsiguiente", false},
        {600, 2000, "Total Ingresos", true},
        {600, 2300, "Total Ingresos", false},
    };
    const QString ours = dir.filePath("ours.pdf");
    {
        auto p = QPrinterSurface::toPdf(ours);
        p->setFontName("Arial");
        p->setFontSize(9);
        for (const Texto& t : textos) {
            p->setFontUnderline(t.underline);
            p->setCurrentX(t.x);
            p->setCurrentY(t.y);
            p->Print(QString::fromUtf8(t.text));
        }
        p->EndDoc();
    }
    const QString theirs = dir.filePath("theirs.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(theirs);
        const double m = pdfMarginMillimetres();
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                                          QPageLayout::Millimeter));
        printer.setFullPage(false);
        QPainter painter(&printer);
        painter.scale(printer.resolution() / 1440.0, printer.resolution() / 1440.0);
        for (const Texto& t : textos) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPixelSize(9 * 20);
            f.setUnderline(t.underline);
            f.setKerning(false);
            f.setHintingPreference(QFont::PreferNoHinting);
            f.setStyleStrategy(QFont::PreferOutline);
            painter.setFont(f);
            painter.setPen(QColor(Qt::black));
            painter.drawText(QPointF(t.x, t.y + QFontMetricsF(f).ascent()), QString::fromUtf8(t.text));
        }
    }
    const QList<QByteArray> a = pdfTextStreams(readAll(ours));
    const QList<QByteArray> b = pdfTextStreams(readAll(theirs));
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    // Each text object from BT to ET, in order.
    auto textos_de = [](const QByteArray& page) {
        QList<QByteArray> t;
        for (qsizetype i = page.indexOf("BT\n"); i >= 0; i = page.indexOf("BT\n", i + 1))
            t << page.mid(i, page.indexOf("ET\n", i) - i);
        return t;
    };
    EXPECT_EQ(textos_de(a.front()), textos_de(b.front()));
    EXPECT_GE(textos_de(a.front()).size(), qsizetype(std::size(textos)));
}

class NoPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!installedPrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
        paths::setDocumentsFolder(dir.path());
        msgbox::setAnswerer([this](const msgbox::Shown& s) {
            shown << s.text;
            return int(msgbox::vbOK);
        });
    }
    void TearDown() override {
        paths::setDocumentsFolder(QString());
        msgbox::setAnswerer({});
    }
    Store store;
    QTemporaryDir dir;
    QStringList shown;
};

TEST_F(NoPrinterTest, TheDocumentGoesToAPdfInTheDocumentsFolderNamedByItsTitleAndYear) {
    int copies = 0;
    EXPECT_TRUE(ShowPrinterDialog(nullptr, &copies));  // nothing to choose: no dialog
    EXPECT_EQ(copies, 1);
    int year = 2024;
    setDocumentYear([&] { return year; });
    printDirect([](PageSurface& p) { p.Print("  LISTADO DE CUENTAS"); p.Print("Empresa"); });
    printDirect([](PageSurface& p) { p.Print("LISTADO DE CUENTAS"); });
    printDirect([](PageSurface& p) { p.Line(0, 0, 100, 100); p.Print("Balance a 31/12/2024: <final>?"); });
    printDirect([](PageSurface& p) { p.Line(0, 0, 100, 100); });
    {
        // A report that begins with the company's name names itself.
        const DocumentName name("Presupuesto Ventas");
        printDirect([](PageSurface& p) { p.Print("Empresa de pruebas, S.L."); });
    }
    year = 0;
    printDirect([](PageSurface& p) { p.Print("otra vez"); });
    setDocumentYear({});

    const QString stamp = R"( \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d)";
    const QStringList files = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    // The second list of the same second does not go over the first.
    // A heading that names the year already is not given it again.
    const QStringList expected = {"Balance a 31 12 2024 final" + stamp + "\\.pdf",
                                  "LISTADO DE CUENTAS 2024" + stamp + "\\.pdf",
                                  "LISTADO DE CUENTAS 2024" + stamp + "( \\(2\\))?\\.pdf",
                                  "Norvalta" + stamp + "\\.pdf",  // no text to name it by
                                  "Presupuesto Ventas 2024" + stamp + "\\.pdf",
                                  "otra vez" + stamp + "\\.pdf"};
    ASSERT_EQ(files.size(), expected.size()) << files.join(", ").toStdString();
    QStringList left = files;
    for (const QString& e : expected) {
        const QRegularExpression re("^" + e + "$");
        const auto it = std::find_if(left.begin(), left.end(), [&](const QString& f) { return re.match(f).hasMatch(); });
        ASSERT_TRUE(it != left.end()) << e.toStdString() << " in " << files.join(", ").toStdString();
        left.erase(it);
    }
    ASSERT_EQ(shown.size(), files.size());
    for (const QString& f : files) {
        const QString full = QDir::toNativeSeparators(QDir(dir.path()).filePath(f));
        EXPECT_TRUE(shown.filter("El documento se ha guardado en " + full).size() == 1) << shown.join(" | ").toStdString();
        EXPECT_TRUE(readAll(full).startsWith("%PDF"));
    }

    // A document that receives nothing makes no file and says nothing.
    printDirect([](PageSurface&) {});
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files).size(), files.size());
    EXPECT_EQ(shown.size(), files.size());
}

// A printout whose first text is its page number, or a date, is named by
// its heading: the first text in the largest letters of its first page,
// bold before plain at one size.
TEST_F(NoPrinterTest, APrintoutIsNamedByItsHeadingNotByItsFirstText) {
    setDocumentYear([] { return 2026; });
    printDirect([](PageSurface& p) {
        p.setFontSize(9);
        p.Print("Página nº 1");
        p.setFontSize(15);
        p.Print("Listado");
        p.setFontBold(true);
        p.Print("  VENCIMIENTOS ");
        p.Print("Otro título");
        p.setFontBold(false);
        p.setFontSize(12);
        p.Print("Empresa de pruebas, S.L.");
        p.NewPage();
        p.setFontSize(20);
        p.Print("Página nº 2");  // only the first page holds the heading
    });
    setDocumentYear({});
    const QStringList files = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^VENCIMIENTOS 2026 \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.pdf$)")
                    .match(files[0])
                    .hasMatch())
        << files[0].toStdString();

    RecordedDocument d;
    d.pages.resize(1);
    for (const auto& [texto, puntos, negrita] : {std::tuple{"Fecha: 01/02/2026", 9.0, false},
                                                 std::tuple{"Diario", 12.0, false}, std::tuple{"", 14.0, true},
                                                 std::tuple{"Diario", 12.0, true}}) {
        Item it;
        it.text = QString::fromUtf8(texto);
        it.font.size = puntos;
        it.font.bold = negrita;
        d.pages[0].items.push_back(it);
    }
    EXPECT_EQ(documentTitle(d), QStringLiteral("Diario"));
    EXPECT_EQ(documentTitle(RecordedDocument()), QString());
    d.pages[0].items.resize(1);
    d.pages[0].items[0].text = QStringLiteral("Página nº 1");  // a list with no rows
    EXPECT_EQ(documentTitle(d), QString());
}

// A printout of another year than the open one carries that year in its
// name: the year in force when the document began, also when what set it
// ends before the document does; 0 leaves the open year.
TEST_F(NoPrinterTest, APrintoutOfAnotherYearIsNamedByThatYear) {
    setDocumentYear([] { return 2025; });
    struct Caso {
        const char* titulo;
        std::function<void()> imprimir;
        const char* año;
    };
    auto texto = [](const char* t) { return [t](PageSurface& p) { p.Print(QString::fromUtf8(t)); }; };
    const Caso casos[] = {
        {"Abierto", [&] { printDirect(texto("Abierto")); }, "2025"},
        {"Siguiente", [&] {
             const DocumentYear año(2026);
             printDirect(texto("Siguiente"));
         }, "2026"},
        {"Dentro", [&] {
             const DocumentYear año(2026);
             const DocumentYear otro(2023);
             printDirect(texto("Dentro"));
         }, "2023"},
        {"Fuera", [&] {
             {
                 const DocumentYear año(2026);
                 { const DocumentYear otro(2023); }
                 printDirect(texto("Fuera"));  // the inner one is gone
             }
         }, "2026"},
        {"Empezado", [&] {
             printDirect([](PageSurface& p) {
                 {
                     const DocumentYear año(2026);
                     p.Print("Empezado");
                 }
                 p.Print("y seguido");  // ended after the year it began under
             });
         }, "2026"},
        {"Cero", [&] {
             const DocumentYear año(0);
             printDirect(texto("Cero"));
         }, "2025"},
        {"Después", [&] { printDirect(texto("Después")); }, "2025"},
    };
    for (const Caso& c : casos) c.imprimir();
    setDocumentYear({});
    EXPECT_EQ(DocumentYear::current(), 0);

    const QStringList files = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), qsizetype(std::size(casos))) << files.join(", ").toStdString();
    for (const Caso& c : casos) {
        const QRegularExpression re(QStringLiteral("^%1 %2 \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.pdf$")
                                        .arg(QString::fromUtf8(c.titulo), QString::fromLatin1(c.año)));
        EXPECT_EQ(files.filter(re).size(), 1) << c.titulo << " in " << files.join(", ").toStdString();
    }
}

// The year stands once in a file's name: a heading that names it keeps it
// where it stands, one that names another year, or the year inside a longer
// number, is given it at its end.
TEST_F(NoPrinterTest, AFileNameNamesItsYearOnce) {
    const QDateTime begun(QDate(2026, 3, 31), QTime(10, 15));
    const struct {
        const char* titulo;
        int año;
        const char* nombre;
    } casos[] = {
        {"BALANCE DE PYMES AL CIERRE DEL EJERCICIO 2026", 2026, "BALANCE DE PYMES AL CIERRE DEL EJERCICIO 2026"},
        {"2026 Mayor", 2026, "2026 Mayor"},
        {"Diario del 01/01/2026 al 31/12/2026", 2026, "Diario del 01 01 2026 al 31 12 2026"},
        {"EJERCICIO 2025", 2026, "EJERCICIO 2025 2026"},
        {"Lote 120265", 2026, "Lote 120265 2026"},
        {"Sumas y Saldos", 2026, "Sumas y Saldos 2026"},
        {"EJERCICIO 2026", 0, "EJERCICIO 2026"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QFileInfo(documentPdfPath(QString::fromUtf8(c.titulo), begun, c.año)).fileName(),
                  QString::fromUtf8(c.nombre) + QStringLiteral(" 2026-03-31 10.15.00.pdf"))
            << c.titulo;
}
