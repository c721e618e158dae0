#include "platform/dialogs.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "platform/xls.h"
#include "platform/xls_reader.h"

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A grid with one heading row and the given columns.
std::unique_ptr<DataGrid> makeGrid(const QStringList& headings) {
    auto g = std::make_unique<DataGrid>();
    g->setCols(int(headings.size()));
    g->setFixedRows(1);
    g->setRows(1);
    for (int c = 0; c < headings.size(); ++c) g->setTextMatrix(0, c, headings[c]);
    return g;
}

QStringList column(const DataGrid& g, int col) {
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) out << g.TextMatrix(r, col);
    return out;
}

void pressAt(QWidget* target, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, pos, target->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, target->mapToGlobal(pos), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void typeInto(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &key);
    }
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

}  // namespace

TEST(DataGrid, RowsFromTabTextAndCellText) {
    auto g = makeGrid({"A", "B", "C"});
    g->AddItem("1\t2\t3");
    g->AddItem("\t\tonly C");  // leading tabs start later columns
    g->AddItem("x", 1);        // before row 1
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(column(*g, 0), QStringList({"x", "1", ""}));
    EXPECT_EQ(g->TextMatrix(3, 2), "only C");
    EXPECT_EQ(g->TextMatrix(1, 2), "");

    g->setTextMatrix(1, 2, "a\tb");  // a cell never holds a tab
    EXPECT_EQ(g->TextMatrix(1, 2), "a b");
    EXPECT_EQ(g->TextMatrix(1, 1), "");
    EXPECT_EQ(g->TextMatrix(9, 0), "");  // outside the grid

    g->RemoveItem(1);
    EXPECT_EQ(column(*g, 0), QStringList({"1", ""}));
    g->RemoveItem(0);  // the heading stays
    EXPECT_EQ(g->Rows(), 3);
    g->setRows(1);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->TextMatrix(0, 1), "B");
    EXPECT_EQ(g->FindRow("nothing"), -1);
    g->AddItem("k\tv");
    g->AddItem("K\tw");
    EXPECT_EQ(g->FindRow("K"), 2);
    EXPECT_EQ(g->FindRow("k", -1, 0, false), 1);
}

TEST(DataGrid, FormatsChangeWhatIsShownNotTheText) {
    struct Case {
        const char* format;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"#,##0.00", "1234.5", "1.234,50"},
        {"#,##0.00", "1.234,56", "1.234,56"},
        {"#,##0.00", "-0,5", "-0,50"},
        {"#,##0.00", "", ""},
        {"#,##0.00", "no es número", "no es número"},
        {"#,###", "1234567", "1.234.567"},
        {"#,###", "0", ""},
        {"#,##0", "0", "0"},
        {"00#", "7", "007"},
        {"Short Date", "2024-03-05", "05/03/2024"},
        {"Short Date", "05/03/2024", "05/03/2024"},
        {"Short Date", "31/02/2024", "31/02/2024"},  // no such day: shown as it is
    };
    auto g = makeGrid({"v"});
    for (const Case& c : cases) {
        g->setColFormat(0, c.format);
        g->setRows(1);
        g->AddItem(QString::fromUtf8(c.stored));
        EXPECT_EQ(g->TextShown(1, 0), QString::fromUtf8(c.shown)) << c.format << " " << c.stored;
        EXPECT_EQ(g->TextMatrix(1, 0), QString::fromUtf8(c.stored));
    }
    // The heading row is never formatted.
    g->setTextMatrix(0, 0, "7");
    EXPECT_EQ(g->TextShown(0, 0), "7");
}

// The grid reads a number as a typed number reads by the separator in
// force; the texts only the house form can be stay the house form.
TEST(DataGrid, TheNumberReaderFollowsTheSeparatorInForce) {
    struct Case {
        const char* stored;
        const char* comma;
        const char* point;
    } cases[] = {
        {"1.500", "1.500", "1,5"},
        {"1,5", "1,5", "1,5"},
        {"12.345", "12.345", "12,35"},
        {"0.5", "0,5", "0,5"},
        {"1.234,56", "1.234,56", "1.234,56"},
        {"1.234.567", "1.234.567", "1.234.567"},
        {"007", "007", "007"},
    };
    auto g = makeGrid({"v"});
    g->setColFormat(0, "#,##0.##");
    for (const Case& c : cases) g->AddItem(QString::fromUtf8(c.stored));
    for (bool point : {false, true}) {
        inputs::SetPuntoDecimal(point);
        for (int i = 0; i < int(std::size(cases)); ++i)
            EXPECT_EQ(g->TextShown(i + 1, 0), QString::fromUtf8(point ? cases[i].point : cases[i].comma))
                << cases[i].stored << " point " << point;
        // Sorting reads the same numbers.
        auto s = makeGrid({"n"});
        for (const char* v : {"1.500", "2"}) s->AddItem(v);
        s->Sort(DataGrid::flexSortNumericAscending, 0);
        EXPECT_EQ(column(*s, 0), point ? QStringList({"1.500", "2"}) : QStringList({"2", "1.500"}));
    }
    inputs::SetPuntoDecimal(false);
}

TEST(DataGrid, EachSortKind) {
    const QStringList values = {"10", "9", "b", "", "A", "1.234,5", "á", "02/01/2024", "01/02/2023", "B", "-3"};
    struct Case {
        int order;
        QStringList expected;
    } cases[] = {
        {DataGrid::flexSortGenericAscending,
         {"", "-3", "9", "10", "1.234,5", "01/02/2023", "02/01/2024", "A", "á", "b", "B"}},
        {DataGrid::flexSortGenericDescending,
         {"b", "B", "A", "á", "02/01/2024", "01/02/2023", "1.234,5", "10", "9", "-3", ""}},
        {DataGrid::flexSortStringAscending,
         {"", "-3", "01/02/2023", "02/01/2024", "1.234,5", "10", "9", "A", "á", "B", "b"}},
        {DataGrid::flexSortStringNoCaseAscending,
         {"", "-3", "01/02/2023", "02/01/2024", "1.234,5", "10", "9", "A", "á", "b", "B"}},
    };
    for (const Case& c : cases) {
        auto g = makeGrid({"k"});
        for (const QString& v : values) g->AddItem(v);
        g->Sort(c.order, 0);
        EXPECT_EQ(column(*g, 0), c.expected) << "order " << c.order;
    }

    // Numeric descending: the largest first; texts count as 0; equal keys keep their order.
    auto g = makeGrid({"n", "tag"});
    for (const char* line : {"5\ta", "x\tb", "1.000,5\tc", "-2\td", "5\te", "0\tf"}) g->AddItem(line);
    g->Sort(DataGrid::flexSortNumericDescending, 0);
    EXPECT_EQ(column(*g, 1), QStringList({"c", "a", "e", "b", "f", "d"}));
}

TEST(DataGrid, SortOnSeveralKeysOverARangeKeepsLooks) {
    auto g = makeGrid({"date", "n", "tag"});
    g->AddItem("head\t\tH");
    for (const char* line : {"5\t10\ta", "5\t9\tb", "4\t20\tc", "5\t9\td"}) g->AddItem(line);
    g->AddItem("foot\t\tF");
    g->setCell(DataGrid::flexcpBackColor, 3, 0, QColor(Qt::red), 3, 2);  // row of "b"
    g->SortRows(DataGrid::flexSortNumericAscending, {0, 1}, 2, 5);
    EXPECT_EQ(column(*g, 2), QStringList({"H", "c", "b", "d", "a", "F"}));
    EXPECT_EQ(g->Cell(DataGrid::flexcpBackColor, 3, 2).value<QColor>(), QColor(Qt::red));
    EXPECT_NE(g->Cell(DataGrid::flexcpBackColor, 5, 2).value<QColor>(), QColor(Qt::red));
}

TEST(DataGrid, HeadingClickSortsAscendingThenDescending) {
    auto g = makeGrid({"k"});
    for (const char* v : {"2", "10", "1"}) g->AddItem(v);
    g->setSortOnHeadingClick(true);
    int sorted = 0;
    QObject::connect(g.get(), &DataGrid::AfterSort, [&](int, int) { ++sorted; });
    emit g->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(*g, 0), QStringList({"1", "2", "10"}));
    emit g->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(*g, 0), QStringList({"10", "2", "1"}));
    EXPECT_EQ(sorted, 2);
}

// The drag of a column's right edge in the heading, with the mouse.
static int dragHeadingEdge(DataGrid& g, int col, int by) {
    QHeaderView* h = g.horizontalHeader();
    QWidget* vp = h->viewport();
    const int y = h->height() / 2;
    const QPoint from(h->sectionViewportPosition(col) + h->sectionSize(col) - 1, y), to = from + QPoint(by, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, vp->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, vp->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
    return h->sectionSize(col) * DataGrid::kTwipsPerPixel;
}

TEST(DataGrid, AGridThatForbidsResizingRefusesTheDragOfItsHeading) {
    auto g = makeGrid({"Fecha", "Concepto", "Haber"});
    g->resize(600, 200);
    g->show();
    for (int c = 0; c < 3; ++c) g->setColWidth(c, 1500);
    QApplication::processEvents();
    EXPECT_TRUE(g->AllowUserResizing());  // the classic default
    EXPECT_GT(dragHeadingEdge(*g, 0, 60), 1500);

    g->setColWidth(0, 1500);
    g->setAllowUserResizing(false);
    EXPECT_EQ(dragHeadingEdge(*g, 0, 60), 1500);
    g->setCols(4);  // columns added later are fixed as well
    g->setColWidth(3, 900);
    EXPECT_EQ(dragHeadingEdge(*g, 3, 60), 900);
    g->setColWidth(1, 3000);  // code still sets the widths
    EXPECT_EQ(g->ColWidth(1), 3000);
}

TEST(DataGrid, RowsAreNeverLowerThanTheLeastRowHeight) {
    auto g = makeGrid({"a"});
    g->AddItem("1");
    const int byFont = g->RowHeight(1);
    ASSERT_LT(byFont, 300);
    g->setRowHeightMin(300);
    EXPECT_EQ(g->RowHeight(1), 300);
    g->AddItem("2");
    EXPECT_EQ(g->RowHeight(2), 300);
    EXPECT_EQ(g->RowHeight(0), 300);
}

TEST(DataGrid, FillOfManyRows) {
    constexpr int kRows = 100000;
    auto g = makeGrid({"Asiento", "Ap.", "Fecha", "Subcuenta", "Concepto", "Debe", "Haber", "NCuenta"});
    g->setColFormat(0, "#,###");
    g->resize(800, 600);
    g->show();
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= kRows; ++i)
        g->AddItem(QString::number(i) + "\t1\t15/03/2024\tBancos c/c\tCobro de la factura " + QString::number(i) +
                   "\t1.234,56\t\t572000001");
    g->setTopRow(kRows);
    const qint64 fill = t.elapsed();
    QApplication::processEvents();
    std::printf("[ fill     ] %d rows in %lld ms\n", kRows, static_cast<long long>(fill));
    EXPECT_EQ(g->Rows(), kRows + 1);
    EXPECT_EQ(g->model()->rowCount(), kRows);
    EXPECT_EQ(g->TextShown(kRows, 0), "100.000");
    EXPECT_GT(g->TopRow(), kRows - 100);
    t.restart();
    g->Sort(DataGrid::flexSortNumericDescending, 0);
    std::printf("[ sort     ] %d rows in %lld ms\n", kRows, static_cast<long long>(t.elapsed()));
    EXPECT_EQ(g->TextMatrix(1, 0), QString::number(kRows));
}

// Rows made in bulk share large blocks; each must still behave as a string
// of its own: equal to what was given, ended by a zero, untouched by a change
// to another row, and alive after its maker and its neighbours are gone.
TEST(DataGrid, RowTextsMadeInBulkActAsStringsOfTheirOwn) {
    QStringList expected, rows;
    {
        GridRowTexts texts;
        for (int i = 0; i < 30000; ++i) {
            const QString t = i % 7 == 0  ? QString()
                              : i == 500 ? QString(100000, u'y')  // longer than a block
                                         : QString::number(i) + QStringLiteral("\t1\tNúñez ") + QString(i % 90, u'x') +
                                               QStringLiteral("\t1.234,56");
            expected << t;
            rows << texts.make(t);
        }
    }
    ASSERT_EQ(rows, expected);
    for (const QString& r : rows) ASSERT_EQ(r.utf16()[r.size()], 0) << r.left(20).toStdString();

    QString copy = rows[5];
    copy += u"\tcambio";
    rows[8].append(u"\tmás");
    rows[9][0] = u'#';
    EXPECT_EQ(rows[5], expected[5]);
    EXPECT_EQ(rows[6], expected[6]);
    EXPECT_EQ(rows[8], expected[8] + QStringLiteral("\tmás"));
    EXPECT_EQ(rows[9].mid(1), expected[9].mid(1));
    EXPECT_EQ(rows[10], expected[10]);

    auto g = makeGrid({"a", "b", "c", "d"});
    g->appendRows(rows);
    g->setTextMatrix(3, 2, "otro");
    EXPECT_EQ(g->TextMatrix(3, 2), "otro");
    EXPECT_EQ(rows[2], expected[2]);
    EXPECT_EQ(g->TextMatrix(4, 2), QStringView(expected[3]).split(u'\t')[2].toString());

    // The last holder of a block may grow in place over its freed neighbours.
    QString last = rows[29999];
    rows.clear();
    g.reset();
    last += QString(50, u'z');
    EXPECT_EQ(last, expected[29999] + QString(50, u'z'));
}

TEST(DataGrid, EditingWithVetoKeyFilterAndAfterEdit) {
    auto g = makeGrid({"Fecha", "Debe"});
    g->AddItem("01/01/2024\t");
    g->setEditable(true);
    g->resize(400, 300);
    g->show();
    std::vector<std::pair<int, int>> after;
    QObject::connect(g.get(), &DataGrid::BeforeEdit, [](int, int col, bool& cancel) { cancel = col != 1; });
    QObject::connect(g.get(), &DataGrid::KeyPressEdit, [](int, int, int& key) {
        if (key == '.') key = ',';                                   // replace
        else if (key != ',' && (key < '0' || key > '9')) key = 0;   // drop
    });
    QObject::connect(g.get(), &DataGrid::AfterEdit, [&](int r, int c) { after.emplace_back(r, c); });

    QApplication::processEvents();  // the view learns of added rows once events run
    g->edit(g->model()->index(0, 0));  // vetoed column
    EXPECT_EQ(g->findChild<QLineEdit*>(), nullptr);

    g->edit(g->model()->index(0, 1));
    QLineEdit* box = g->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    typeInto(box, "12x.5");
    EXPECT_EQ(box->text(), "12,5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QApplication::processEvents();  // the editor commits after the key
    EXPECT_EQ(g->TextMatrix(1, 1), "12,5");
    EXPECT_EQ(after, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST(DataGrid, CellButtonAndCheckBoxCells) {
    auto g = makeGrid({"a", "Vencimiento", "ok"});
    g->AddItem("x\t\t");
    g->AddItem("y\t\t");
    g->setColWidth(1, 1500);
    g->setColComboList(1, "...");
    g->setCell(DataGrid::flexcpChecked, 1, 2, DataGrid::flexUnchecked, 2, 2);
    g->resize(400, 300);
    g->show();
    std::vector<std::pair<int, int>> clicks;
    bool veto = false;
    QObject::connect(g.get(), &DataGrid::CellButtonClick, [&](int r, int c) { clicks.emplace_back(r, c); });
    QObject::connect(g.get(), &DataGrid::BeforeEdit, [&](int, int, bool& cancel) { cancel = veto; });

    g->setRow(2);
    g->setCol(1);
    EXPECT_TRUE(g->cellButtonRect(2, 1).isEmpty());  // a read-only grid shows no button
    g->setEditable(true);
    const QRect button = g->cellButtonRect(2, 1);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_TRUE(g->cellButtonRect(1, 1).isEmpty());  // only on the current cell
    g->setCol(2);
    EXPECT_TRUE(g->cellButtonRect(2, 1).isEmpty());
    pressAt(g->viewport(), button.center());  // no button there now: a press on the cell only
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(g->Col(), 1);
    ASSERT_EQ(g->cellButtonRect(2, 1), button);
    pressAt(g->viewport(), button.center());
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 1}}));
    veto = true;
    pressAt(g->viewport(), button.center());
    EXPECT_EQ(clicks.size(), 1u);

    veto = false;
    pressAt(g->viewport(), g->cellRect(1, 2).center());
    EXPECT_EQ(g->Cell(DataGrid::flexcpChecked, 1, 2).toInt(), DataGrid::flexChecked);
    pressAt(g->viewport(), g->cellRect(1, 2).center());
    EXPECT_EQ(g->Cell(DataGrid::flexcpChecked, 1, 2).toInt(), DataGrid::flexUnchecked);
}

// A window that gives a column its button as a cell goes into editing (the
// first double click on it) gets a button cell, not a text editor.
TEST(DataGrid, ACellMadeAButtonCellAsItsEditBeginsOpensNoEditor) {
    auto g = makeGrid({"Nº", "Nombre"});
    g->AddItem("1\tTorno");
    g->AddItem("2\tMesa");
    g->setEditable(true);
    g->resize(300, 200);
    g->show();
    QObject::connect(g.get(), &DataGrid::BeforeEdit, [&](int, int col, bool&) {
        if (col == 0) g->setColComboList(0, "...");
    });
    g->setRow(2);
    const QPoint en = g->cellRect(1, 0).center();
    pressAt(g->viewport(), en);
    QMouseEvent doble(QEvent::MouseButtonDblClick, en, g->viewport()->mapToGlobal(en), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &doble);
    QApplication::processEvents();
    EXPECT_EQ(g->ColComboList(0), "...");
    EXPECT_TRUE(g->viewport()->findChildren<QLineEdit*>().isEmpty());
    EXPECT_FALSE(g->cellButtonRect(1, 0).isEmpty());
}

TEST(DataGrid, MouseRowCurrentRowAndTopRow) {
    auto g = makeGrid({"a", "b"});
    for (int i = 0; i < 50; ++i) g->AddItem(QString::number(i) + "\tz");
    g->setSelectByRow(true);
    g->resize(300, 200);
    g->show();
    std::vector<int> buttons;
    QObject::connect(g.get(), &DataGrid::MouseDown, [&](int b, int, int, int) { buttons.push_back(b); });

    pressAt(g->viewport(), g->cellRect(3, 1).center(), Qt::RightButton);
    EXPECT_EQ(g->MouseRow(), 3);
    EXPECT_EQ(g->MouseCol(), 1);
    pressAt(g->horizontalHeader()->viewport(), QPoint(5, 3));
    EXPECT_EQ(g->MouseRow(), 0);

    g->setRows(4);  // three data rows: the space below them is no row
    QApplication::processEvents();
    pressAt(g->viewport(), QPoint(5, g->viewport()->height() - 3));
    EXPECT_EQ(g->MouseRow(), -1);
    EXPECT_EQ(buttons, (std::vector<int>{2, 1, 1}));

    for (int i = 0; i < 50; ++i) g->AddItem(QString::number(i) + "\tz");
    g->setTopRow(20);
    EXPECT_EQ(g->TopRow(), 20);
    g->setRow(25);
    EXPECT_EQ(g->Row(), 25);
    EXPECT_EQ(g->RowSel(), 25);
    EXPECT_TRUE(g->selectionModel()->isRowSelected(24, QModelIndex()));
}

// The right button tells the grid's handlers where it went down and asks
// for the menu, and leaves the current cell where it was, pressed once or
// twice; the left one makes the pressed cell current.
TEST(DataGrid, RightPressLeavesTheCurrentRow) {
    auto g = makeGrid({"a", "b"});
    for (int i = 0; i < 10; ++i) g->AddItem(QString::number(i) + "\tz");
    g->resize(300, 250);
    g->show();
    QApplication::processEvents();
    g->setRow(1);
    g->setCol(0);
    int pulsadas = 0;
    QObject::connect(g.get(), &DataGrid::MouseDown, [&](int b, int, int, int) { pulsadas += b == 2; });
    const QPoint at = g->cellRect(4, 1).center();
    pressAt(g->viewport(), at, Qt::RightButton);
    QMouseEvent doble(QEvent::MouseButtonDblClick, at, g->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &doble);
    EXPECT_EQ(pulsadas, 1);
    EXPECT_EQ(g->MouseRow(), 4);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 0);
    pressAt(g->viewport(), at);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->Col(), 1);
}

TEST(DataGrid, MergedAndSpilledTextIsPainted) {
    auto g = makeGrid({"a", "b", "c"});
    for (int c = 0; c < 3; ++c) g->setColWidth(c, 40 * DataGrid::kTwipsPerPixel);
    g->AddItem("Subcuenta : Bancos\tSubcuenta : Bancos\tSubcuenta : Bancos");
    g->AddItem("WWWWWWWWWWWWWWW\t\t");
    g->setMergeRow(1, true);
    g->setGridColor(QColor(0, 255, 0));
    g->resize(200, 120);
    g->show();
    QApplication::processEvents();

    auto image = [&] { return g->viewport()->grab().toImage(); };
    auto inkIn = [](const QImage& img, const QRect& r) {
        int n = 0;
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 1; x < r.right() - 1; ++x)
                if (qGray(img.pixel(x, y)) < 100) ++n;
        return n;
    };
    auto gridLineAt = [](const QImage& img, const QRect& cell) {
        return img.pixelColor(cell.right(), cell.center().y()) == QColor(0, 255, 0);
    };

    g->setMergeCells(DataGrid::flexMergeNever);
    QImage plain = image();
    EXPECT_TRUE(gridLineAt(plain, g->cellRect(1, 0)));
    EXPECT_EQ(inkIn(plain, g->cellRect(2, 1)), 0);

    g->setMergeCells(DataGrid::flexMergeFree);
    QImage merged = image();
    EXPECT_FALSE(gridLineAt(merged, g->cellRect(1, 0)));  // one cell across the row
    EXPECT_TRUE(gridLineAt(merged, g->cellRect(2, 0)));   // other rows keep their lines

    g->setMergeCells(DataGrid::flexMergeSpill);
    EXPECT_GT(inkIn(image(), g->cellRect(2, 1)), 0);  // the long text runs on into the empty cell
}

TEST(DataGrid, FixedColumnStaysWhileTheOthersScrollSideways) {
    auto g = makeGrid({"Cuenta", "b", "c", "d", "e", "f"});
    for (int c = 0; c < 6; ++c) g->setColWidth(c, 80 * DataGrid::kTwipsPerPixel);
    g->AddItem("Banco\t1\t2\t3\t4\t5");
    g->setFixedCols(1);
    g->setBackColorFixed(QColor(255, 0, 0));
    g->resize(200, 120);
    g->show();
    QApplication::processEvents();
    auto fijaEnElBorde = [&] {
        const QImage img = g->viewport()->grab().toImage();
        return img.pixelColor(10, g->cellRect(1, 0).center().y()) == QColor(255, 0, 0);
    };
    EXPECT_TRUE(fijaEnElBorde());
    EXPECT_EQ(g->LeftCol(), 1);
    g->setLeftCol(3);
    QApplication::processEvents();
    EXPECT_GT(g->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(fijaEnElBorde());
    // The column asked for is the first one beside the fixed one, not under it.
    EXPECT_EQ(g->columnAt(g->columnWidth(0)), 3);
    EXPECT_EQ(g->LeftCol(), 3);
    g->setFixedCols(0);
    QApplication::processEvents();
    EXPECT_FALSE(fijaEnElBorde());
}

// The column set beside the fixed one is a column: it stays there when the
// grid and its columns are laid out again, until the grid scrolls otherwise.
TEST(DataGrid, TheLeftColumnStaysWhenTheGridIsLaidOutAgain) {
    auto g = makeGrid({"Cuenta", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    g->setFixedCols(1);
    auto anchos = [&](int px) {
        for (int c = 0; c < g->Cols(); ++c) g->setColWidth(c, px * DataGrid::kTwipsPerPixel);
    };
    anchos(60);
    g->AddItem("Banco\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10");
    g->resize(300, 120);
    g->show();
    QApplication::processEvents();
    g->setLeftCol(4);
    QApplication::processEvents();
    ASSERT_EQ(g->LeftCol(), 4);
    // Wider, as when the window is maximised and the columns scale with it.
    g->resize(450, 160);
    anchos(90);
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 4);
    anchos(45);
    g->resize(260, 120);
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 4);
    // Where it cannot scroll that far it goes as far as a grid that scrolls
    // by columns: the first column from which every later one shows whole,
    // none cut beside the fixed one nor at the end.
    g->setLeftCol(10);
    QApplication::processEvents();
    const int primera = g->LeftCol();
    EXPECT_LT(primera, 10);
    EXPECT_EQ(g->columnViewportPosition(primera), g->columnWidth(0));
    const int fin = g->columnViewportPosition(10) + g->columnWidth(10);
    EXPECT_LE(fin, g->viewport()->width());
    EXPECT_GT(fin + g->columnWidth(primera - 1), g->viewport()->width());
    // Scrolled by the keyboard or the bar, the column is no longer held.
    g->setLeftCol(3);
    QApplication::processEvents();
    g->scrollTo(g->model()->index(0, 10));
    QApplication::processEvents();
    const int ahora = g->LeftCol();
    ASSERT_GT(ahora, 3);
    g->resize(270, 120);
    QApplication::processEvents();
    EXPECT_NE(g->LeftCol(), 3);
}

// Enter is a key press of a grid that is not editable: a handler that drops
// it has taken it; left alone it reaches the dialog's default button.
TEST(DataGrid, EnterIsAKeyPressThatGoesOnUnlessDropped) {
    for (bool drop : {true, false}) {
        QDialog d;
        auto* g = new DataGrid(&d);
        g->setCols(1);
        g->AddItem("a");
        auto* ok = new QPushButton("OK", &d);
        ok->setDefault(true);
        int clicks = 0, presses = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
        QObject::connect(g, &DataGrid::KeyPress, g, [&](int& k) {
            if (k != 13) return;
            ++presses;
            if (drop) k = 0;
        }, Qt::DirectConnection);
        d.show();
        g->setFocus();
        g->setRow(1);
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(g, &e);
        }
        EXPECT_EQ(presses, 2) << "drop " << drop;
        EXPECT_EQ(clicks, drop ? 0 : 2) << "drop " << drop;
    }
}

// A cell may name its own face, as it has its own weight; the others keep
// the grid's.
TEST(DataGrid, ACellNamesItsOwnFace) {
    auto g = makeGrid({"a", "b"});
    QFont narrow = g->font();
    narrow.setFamily("Arial Narrow");
    g->setFont(narrow);
    g->AddItem("x\ty");
    g->setCell(DataGrid::flexcpFontName, 0, 0, QStringLiteral("Arial"), 0, 1);
    g->setCell(DataGrid::flexcpFontBold, 0, 0, true, 0, 1);
    EXPECT_EQ(g->Cell(DataGrid::flexcpFontName, 0, 1).toString(), "Arial");
    EXPECT_TRUE(g->Cell(DataGrid::flexcpFontBold, 0, 1).toBool());
    EXPECT_EQ(g->Cell(DataGrid::flexcpFontName, 1, 0).toString(), "Arial Narrow");
    g->setCell(DataGrid::flexcpFontName, 1, 1, QStringLiteral("Courier New"));
    EXPECT_EQ(g->Cell(DataGrid::flexcpFontName, 1, 1).toString(), "Courier New");
    EXPECT_EQ(g->Cell(DataGrid::flexcpFontName, 0, 0).toString(), "Arial");
    g->setCell(DataGrid::flexcpFontName, 0, 0, QString());  // back to the grid's
    EXPECT_EQ(g->Cell(DataGrid::flexcpFontName, 0, 0).toString(), "Arial Narrow");
    g->Sort(DataGrid::flexSortStringDescending, 0);  // the face travels with its row
    g->AddItem("z\tw");
    g->Sort(DataGrid::flexSortStringDescending, 0);
    EXPECT_EQ(g->TextMatrix(2, 1), "y");
    EXPECT_EQ(g->Cell(DataGrid::flexcpFontName, 2, 1).toString(), "Courier New");
    g->Clear();
    EXPECT_EQ(g->Cell(DataGrid::flexcpFontName, 0, 1).toString(), "Arial Narrow");
}

// A cell's own letter size is a designed size: off a container it is drawn
// as given; on one it grows as the container makes the grid's letters grow
// from the size it placed the grid at, or from the window font's designed
// 9 points where the grid follows the window font. The stored size stays.
TEST(DataGrid, ACellsOwnSizeGrowsAsTheGridsLetters) {
    auto suelta = makeGrid({"a"});
    suelta->setCell(DataGrid::flexcpFontSize, 0, 0, 11.0);
    EXPECT_DOUBLE_EQ(suelta->CellFont(0, 0).pointSizeF(), 11);

    elastic::Elastic c;
    c.SetWindowFont(QStringLiteral("Arial"), 12);
    c.SetDesignSize(3000, 3000);
    c.show();
    struct Caso {
        double colocada;  // 0: following the window font
        double alDiseno;  // the cell's letters at the designed size
    };
    for (const Caso k : {Caso{9, 11}, Caso{0, 11.0 * 12 / 9}}) {
        SCOPED_TRACE(k.colocada);
        auto* g = new DataGrid(&c);
        c.Place(g, 0, 0, 3000, 3000, k.colocada);
        g->setCols(1);
        g->setRows(2);
        g->setCell(DataGrid::flexcpFontSize, 0, 0, 11.0);
        for (const int veces : {1, 2}) {
            c.resize(200 * veces, 200 * veces);
            EXPECT_NEAR(g->CellFont(0, 0).pointSizeF(), k.alDiseno * veces, 0.01) << veces;
            EXPECT_NEAR(g->CellFont(1, 0).pointSizeF(), (k.colocada > 0 ? k.colocada : 12) * veces, 0.01) << veces;
            EXPECT_DOUBLE_EQ(g->Cell(DataGrid::flexcpFontSize, 0, 0).toDouble(), 11);
        }
        c.resize(200, 200);
        delete g;
    }
}

// A width shared out among the columns fills the viewport at large letters:
// a column of figures grows as far as what it is given to hold needs, a
// column of words keeps its share, and the column that takes the rest takes
// what they leave, down to its heading, past which the grid scrolls
// sideways. A total kept under a column follows its drawn edge.
TEST(DataGrid, ASharedWidthFillsTheViewportWhateverTheCellsHold) {
    elastic::Elastic c;
    c.SetWindowFont(QStringLiteral("DejaVu Serif"), 12);
    c.SetDesignSize(9000, 3000);
    c.show();
    auto* g = new DataGrid(&c);
    c.Place(g, 0, 0, 9000, 2400);
    auto* total = new QLabel(QStringLiteral("1,00"), &c);
    c.Place(total, 0, 2500, 900, 300);
    g->setCols(4);
    g->setRows(2);
    const QStringList titulos = {"Cuenta", "Concepto", "Debe", "Documento"};
    for (int i = 0; i < 4; ++i) g->setTextMatrix(0, i, titulos[i]);
    const int u = g->width() * DataGrid::kTwipsPerPixel / 100;
    g->setColShare(0, 30 * u);
    g->setColShare(2, 15 * u);
    g->setColShare(3, 12 * u);
    g->setColRest(1, 43 * u);
    g->KeepUnder(total, 2);
    const auto suma = [&] {
        int w = 0;
        for (int i = 0; i < 4; ++i) w += g->columnWidth(i);
        return w;
    };
    const auto cabe = [&](int col, const QString& t) {
        return QFontMetrics(g->font()).horizontalAdvance(t) <= g->columnWidth(col) - 4;
    };
    const auto borde = [&](int col) {
        return g->x() + g->viewport()->geometry().x() + g->horizontalHeader()->sectionPosition(col) + g->columnWidth(col);
    };
    QApplication::processEvents();
    const int cuenta = g->columnWidth(0);
    EXPECT_EQ(cuenta, 30 * u / DataGrid::kTwipsPerPixel);
    EXPECT_EQ(suma(), g->viewport()->width());
    for (const QString& t : titulos) EXPECT_TRUE(cabe(int(titulos.indexOf(t)), t)) << t.toStdString();

    // An amount and a document wider than their shares; a name wider than its.
    g->setTextMatrix(1, 2, QStringLiteral("12.345.678,90"));
    g->setTextMatrix(1, 3, QStringLiteral("FRA-2026/000123"));
    g->setTextMatrix(1, 0, QStringLiteral("Hacienda Pública, acreedora por IVA repercutido"));
    QApplication::processEvents();
    EXPECT_TRUE(cabe(2, QStringLiteral("12.345.678,90")));
    EXPECT_TRUE(cabe(3, QStringLiteral("FRA-2026/000123")));
    EXPECT_EQ(g->columnWidth(0), cuenta);
    EXPECT_EQ(suma(), g->viewport()->width());
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(total->geometry().x() + total->geometry().width(), borde(2));

    // Shares that alone outgrow the viewport: the rest keeps its heading, and the grid scrolls.
    g->setTextMatrix(1, 3, QStringLiteral("FRA-2026/000123-000456-000789-A"));
    QApplication::processEvents();
    EXPECT_TRUE(cabe(1, QStringLiteral("Concepto")));
    EXPECT_GT(suma(), g->viewport()->width());
    EXPECT_GT(g->horizontalScrollBar()->maximum(), 0);
}

// The area beyond the last row and column takes its own colour; the cells
// keep theirs.
TEST(DataGrid, TheAreaBeyondTheCellsHasItsOwnColour) {
    auto g = makeGrid({"a", "b"});
    for (int c = 0; c < 2; ++c) g->setColWidth(c, 60 * DataGrid::kTwipsPerPixel);
    g->AddItem("1\t2");
    g->resize(300, 200);
    g->show();
    QApplication::processEvents();
    auto beyond = [&] {
        const QImage img = g->viewport()->grab().toImage();
        const QImage head = g->horizontalHeader()->viewport()->grab().toImage();
        const QRect cell = g->cellRect(1, 1);
        return std::tuple{img.pixelColor(cell.center().x(), cell.bottom() + 20), img.pixelColor(cell.right() + 20, cell.center().y()),
                          head.pixelColor(cell.right() + 20, head.height() / 2), img.pixelColor(cell.center())};
    };
    const QColor white = g->palette().color(QPalette::Base);
    EXPECT_EQ(std::get<0>(beyond()), white);  // as the data until set
    g->setBackColorBkg(QColor(200, 10, 10));
    QApplication::processEvents();
    const auto [below, right, heading, cell] = beyond();
    EXPECT_EQ(below, QColor(200, 10, 10));
    EXPECT_EQ(right, QColor(200, 10, 10));
    EXPECT_EQ(heading, QColor(200, 10, 10));
    EXPECT_EQ(cell, white);
    EXPECT_EQ(g->BackColorBkg(), QColor(200, 10, 10));
}

TEST(DataGrid, CopiesGridAndSelection) {
    auto g = makeGrid({"Código", "Importe"});
    g->setColFormat(0, "00#");
    g->AddItem("7\t1.234,5");
    g->AddItem("12\t3");
    g->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Código\tImporte\n007\t1.234,5\n012\t3");
    g->Select(2, 0, 2, 1);
    g->CopyToClipboard(true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "012\t3");
}

TEST(DataGrid, SavesTabSeparatedUtf8) {
    QTemporaryDir dir;
    auto g = makeGrid({"Año", "Código", "Importe"});
    g->setColFormat(1, "00#");
    g->AddItem("2024\t7\t1.234,56");
    g->AddItem("\t\tñ€");
    const QString path = dir.filePath("informe.txt");
    ASSERT_TRUE(g->SaveGrid(path, DataGrid::flexFileTabText));
    EXPECT_EQ(readAll(path), QByteArray("A\xC3\xB1o\tC\xC3\xB3""digo\tImporte\r\n2024\t007\t1.234,56\r\n\t\t\xC3\xB1\xE2\x82\xAC\r\n"));

    // Hidden columns (hidden, or of width 0) stay out of the file.
    g->setColHidden(0, true);
    g->setColWidth(2, 0);
    ASSERT_TRUE(g->SaveGrid(path, DataGrid::flexFileTabText));
    EXPECT_EQ(readAll(path), QByteArray("C\xC3\xB3""digo\r\n007\r\n\r\n"));

    QString error;
    EXPECT_FALSE(g->SaveGrid(dir.filePath("no/such/folder/x.txt"), DataGrid::flexFileTabText, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A heading on two lines keeps its line break in the cell; the text file
// and the clipboard keep one line per row, the workbook breaks the cell.
TEST(DataGrid, ALineBreakStaysInItsCell) {
    QTemporaryDir dir;
    auto g = makeGrid({"Cuenta", "x"});
    g->setTextMatrix(0, 1, "Notas\rMemoria");
    g->setTextMatrix(0, 0, "a\tb");  // a tab would split the cell
    g->AddItem("Bancos\t7");
    EXPECT_EQ(g->TextMatrix(0, 1), "Notas\rMemoria");
    EXPECT_EQ(g->TextMatrix(0, 0), "a b");
    const QString txt = dir.filePath("dos.txt");
    ASSERT_TRUE(g->SaveGrid(txt, DataGrid::flexFileTabText));
    EXPECT_EQ(readAll(txt), QByteArray("a b\tNotas Memoria\r\nBancos\t7\r\n"));
    g->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a b\tNotas Memoria\nBancos\t7");
    const QString xls = dir.filePath("dos.xls");
    ASSERT_TRUE(g->SaveGrid(xls, DataGrid::flexFileExcel));
    EXPECT_EQ(xlsread::workbook(readAll(xls)).at(0).at(0, 1)->text, "Notas\nMemoria");
}

// A small report with each kind of cell, saved as a workbook.
QString saveSampleWorkbook(const QTemporaryDir& dir) {
    auto g = makeGrid({"Asiento", "Fecha", "Concepto", "Debe", "Código", "NCuenta"});
    g->setColFormat(0, "#,###");
    g->setColFormat(3, "#,##0.00");
    g->setColWidth(5, 0);
    g->AddItem("1\t15/03/2024\tCobro Ñandú\t1.234,56\t007\t430000001");
    g->AddItem("2\t16/03/2024\tΣ griego\t12.5\t\t-7");
    g->setCell(DataGrid::flexcpFontBold, 2, 2, true);
    const QString path = dir.filePath("informe.xls");
    EXPECT_TRUE(g->SaveGrid(path, DataGrid::flexFileExcel));
    return path;
}

TEST(DataGrid, SavesWorkbookWithNumbersAsNumbers) {
    QTemporaryDir dir;
    const QString path = saveSampleWorkbook(dir);

    const auto sheets = xlsread::workbook(readAll(path));
    ASSERT_EQ(sheets.size(), 1u);
    const xlsread::Sheet& s = sheets[0];
    ASSERT_NE(s.at(0, 2), nullptr);
    EXPECT_EQ(s.at(0, 2)->text, "Concepto");
    EXPECT_TRUE(s.at(0, 2)->bold);
    EXPECT_TRUE(s.at(1, 0)->number);
    EXPECT_EQ(s.at(1, 0)->value, 1);
    EXPECT_EQ(s.at(1, 0)->format, "#,###");
    EXPECT_TRUE(s.at(1, 1)->number);
    EXPECT_EQ(s.at(1, 1)->value, 45366);  // 15/03/2024
    EXPECT_EQ(s.at(1, 1)->format, "dd/mm/yyyy");
    EXPECT_EQ(s.at(1, 2)->text, "Cobro Ñandú");
    EXPECT_FALSE(s.at(1, 2)->number);
    EXPECT_DOUBLE_EQ(s.at(1, 3)->value, 1234.56);
    EXPECT_EQ(s.at(1, 3)->format, "#,##0.00");
    EXPECT_EQ(s.at(1, 4)->text, "007");  // a code with a leading zero stays text
    EXPECT_EQ(s.at(2, 2)->text, "Σ griego");
    EXPECT_TRUE(s.at(2, 2)->bold);
    EXPECT_DOUBLE_EQ(s.at(2, 3)->value, 12.5);
    EXPECT_EQ(s.at(2, 4), nullptr);
    // The hidden account number is not written at all.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(s.at(r, 5), nullptr) << r;
    EXPECT_TRUE(s.hiddenCols.empty());
}

TEST(DataGrid, WorkbookOpensInLibreOffice) {
    QTemporaryDir dir;
    const QString path = saveSampleWorkbook(dir);
    const QString office = !QStandardPaths::findExecutable("soffice").isEmpty()
                               ? QStandardPaths::findExecutable("soffice")
                               : QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    QProcess p;
    p.start(office, {"--headless", "-env:UserInstallation=file://" + dir.filePath("profile"), "--convert-to",
                     "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false", "--outdir", dir.path(), path});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QList<QByteArray> lines = readAll(dir.filePath("informe.csv")).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains("Cobro Ñandú"));
    EXPECT_TRUE(lines[1].startsWith("1,"));
    EXPECT_TRUE(lines[2].contains("Σ griego"));
}

// A long text is cut to one record's length, never through a character
// that takes two UTF-16 units.
TEST(DataGrid, WorkbookTextCutKeepsWholeCharacters) {
    const QString clave = QString::fromUtf8("\U0001F511");  // two units
    xls::Workbook book;
    book.addSheet(QString(30, u'x') + clave);
    book.text(0, 0, QString(xls::kMaxTextLength - 1, u'a') + clave + QStringLiteral("zz"));
    book.text(1, 0, QString(xls::kMaxTextLength - 2, u'a') + clave + QStringLiteral("zz"));
    const auto sheets = xlsread::workbook(book.bytes());
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, QString(30, u'x'));
    EXPECT_EQ(sheets[0].at(0, 0)->text, QString(xls::kMaxTextLength - 1, u'a'));
    EXPECT_EQ(sheets[0].at(1, 0)->text, QString(xls::kMaxTextLength - 2, u'a') + clave);
}

TEST(DataGrid, WorkbookGoesOnInFurtherSheetsPastTheRowLimit) {
    QTemporaryDir dir;
    constexpr int kRows = 70000;
    auto g = makeGrid({"n", "a", "b", "c", "d", "e", "f", "g"});
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i);
        g->AddItem(n + "\t" + n + "\t" + n + "\t" + n + "\t" + n + "\t" + n + "\t" + n + "\tfin");
    }
    const QString path = dir.filePath("grande.xls");
    ASSERT_TRUE(g->SaveGrid(path, DataGrid::flexFileExcel));
    const QByteArray file = readAll(path);
    ASSERT_GT(file.size(), 109 * 128 * 512);  // past what the header's table of FAT sectors covers
    const auto sheets = xlsread::workbook(file);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].name, "Hoja2");
    EXPECT_EQ(sheets[1].at(0, 0)->text, "n");  // the heading again
    const int carried = xls::kMaxRows - 1;      // data rows on the first sheet
    EXPECT_EQ(sheets[0].at(carried, 0)->value, carried - 1);
    EXPECT_EQ(sheets[1].at(1, 0)->value, carried);
    EXPECT_EQ(sheets[1].at(kRows - carried, 7)->text, "fin");
    EXPECT_EQ(sheets[1].at(kRows - carried + 1, 0), nullptr);
}

TEST(DataGrid, ExportAsksForTheFileAndBeforeReplacingIt) {
    QTemporaryDir dir;
    auto g = makeGrid({"Cuenta", "Saldo"});
    g->AddItem("Bancos\t1.234,56");
    QString answerPath;
    int answerFilter = 1;
    std::vector<dialogs::Asked> dialogsShown;
    dialogs::setAnswerer([&](const dialogs::Asked& a, int* filterIndex) {
        dialogsShown.push_back(a);
        EXPECT_EQ(*filterIndex, 1);  // the spreadsheet type preselected
        *filterIndex = answerFilter;
        return answerPath;
    });
    std::vector<msgbox::Shown> boxes;
    int reply = msgbox::vbNo;
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        boxes.push_back(s);
        return reply;
    });

    EXPECT_FALSE(g->Export());  // cancelled
    ASSERT_EQ(dialogsShown.size(), 1u);
    EXPECT_EQ(dialogsShown[0].kind, "save");
    EXPECT_EQ(dialogsShown[0].filter, dialogs::kExportFilter);

    // The type chosen decides the kind whatever the name ends in, and the
    // file goes under the name as typed.
    const QByteArray text("Cuenta\tSaldo\r\nBancos\t1.234,56\r\n");
    const struct {
        const char* name;
        int filter;
        bool asText;
    } cases[] = {
        {"saldos", 1, false}, {"saldos", 2, true},         {"saldos.xls", 1, false},
        {"saldos.xls", 2, true}, {"saldos.txt", 1, false}, {"saldos.txt", 2, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir out;
        answerPath = out.filePath(c.name);
        answerFilter = c.filter;
        EXPECT_TRUE(g->Export()) << c.name;
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{c.name}) << c.name << " " << c.filter;
        const QByteArray written = readAll(answerPath);
        if (c.asText) EXPECT_EQ(written, text) << c.name;
        else EXPECT_EQ(xlsread::workbook(written).at(0).at(0, 0)->text, "Cuenta") << c.name << " " << c.filter;
    }
    EXPECT_TRUE(boxes.empty());

    answerPath = dir.filePath("saldos.txt");
    answerFilter = 2;
    EXPECT_TRUE(g->Export());
    g->setTextMatrix(1, 1, "0");
    EXPECT_FALSE(g->Export());  // the file exists and the answer is No
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Este archivo ya existe, desea sustiruirlo?");
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo + msgbox::vbQuestion + msgbox::vbDefaultButton2);
    EXPECT_EQ(readAll(dir.filePath("saldos.txt")), text);
    reply = msgbox::vbYes;
    EXPECT_TRUE(g->Export());
    EXPECT_EQ(readAll(dir.filePath("saldos.txt")), QByteArray("Cuenta\tSaldo\r\nBancos\t0\r\n"));

    answerPath = dir.filePath("no/such/folder/x.xls");
    boxes.clear();
    EXPECT_FALSE(g->Export());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: "));
    EXPECT_EQ(boxes[0].style, msgbox::vbOKOnly);

    dialogs::setAnswerer({});
    msgbox::setAnswerer({});
}

// The save dialog itself, as a user fills it in: a name typed without an
// extension and the text type chosen give a text file of exactly that name.
TEST(DataGrid, ExportThroughTheSaveDialogTakesTheNameAsTyped) {
    QTemporaryDir dir;
    const QString documents = paths::documentsFolder();
    paths::setDocumentsFolder(dir.path());
    auto g = makeGrid({"Cuenta", "Saldo"});
    g->AddItem("Bancos\t1.234,56");
    QString preselected, suffix, folder;
    window::setModalDriver([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        preselected = dlg->selectedNameFilter();
        suffix = dlg->defaultSuffix();
        folder = dlg->directory().absolutePath();
        auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dlg->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_TRUE(name && buttons);
        dlg->selectNameFilter("Archivo de texto (*.txt)");
        name->setText("saldos");
        buttons->button(QDialogButtonBox::Save)->click();
    });
    EXPECT_TRUE(g->Export());
    window::setModalDriver({});
    paths::setDocumentsFolder(documents);

    EXPECT_EQ(preselected, "Archivo de Microsoft Excel (*.xls)");
    EXPECT_EQ(suffix, "");
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"saldos"});
    EXPECT_EQ(readAll(dir.filePath("saldos")), QByteArray("Cuenta\tSaldo\r\nBancos\t1.234,56\r\n"));
}
