// The tax books' headings are bold "Arial" over rows in the grid's "Arial Narrow".

#include "platform/grid.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/Form18.h"
#include "tax/Form25.h"
#include "tax/Form26.h"
#include "tax/Form34.h"
#include "tax/Form51.h"

#include <QPushButton>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// QString; without it a failed comparison would not show the text in readable form.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testsupport::Line;

namespace {

class CabecerasLibros : public testsupport::NorvaltaTest {
protected:
    // Forms and the modal driver outlive a single test, so both are cleared here, before the base
    // fixture takes down what the forms may still use.
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

TEST_F(CabecerasLibros, LasCabecerasSonArialNegritaYLasFilasArialNarrow) {
    addAccount("570000001", "Ventas");
    addAccount("157200001", "Banco");
    postEntry(QDate(kYear, 2, 1), {Line("157200001", 100, 0), Line("570000001", 0, 100)});

    const struct {
        tax::Libro* libro;
        int ultima;  // the last heading made bold "Arial"; the hidden column after it is not
    } libros[] = {
        {&forms::form<Form18>(), 5},
        {&forms::form<Form34>(), 5},
        {&forms::form<Form26>(), 8},
        {&forms::form<Form51>(), 8},
    };
    for (const auto& l : libros) {
        const DataGrid& g = *l.libro->VSF1;
        SCOPED_TRACE(l.libro->windowTitle().toStdString());
        // Columns count from 0, so a last bold heading of 5 means 6 visible headings plus the
        // hidden column: 7 in all.
        ASSERT_EQ(g.Cols(), l.ultima + 2);
        for (int c = 0; c <= l.ultima; ++c) {
            EXPECT_EQ(g.Cell(DataGrid::flexcpFontName, 0, c).toString(), "Arial") << c;
            EXPECT_TRUE(g.Cell(DataGrid::flexcpFontBold, 0, c).toBool()) << c;
        }
        EXPECT_EQ(g.Cell(DataGrid::flexcpFontName, 0, l.ultima + 1).toString(), "Arial Narrow");
    }

    // The income book filled from its options: its rows keep the grid's face.
    Form25::Origen = QStringLiteral("Libro de Ingresos");
    Form25& o = forms::form<Form25>();
    o.show();
    o.Command1->click();
    // The options are accepted in Form25, but the rows land in the grid of Form18, which is the
    // one to read.
    const DataGrid& g = *forms::form<Form18>().VSF1;
    // One heading row plus the single line that the posted entry gives this book.
    ASSERT_EQ(g.Rows(), 2);
    for (int c = 0; c < g.Cols(); ++c) {
        EXPECT_EQ(g.Cell(DataGrid::flexcpFontName, 1, c).toString(), "Arial Narrow") << c;
        EXPECT_FALSE(g.Cell(DataGrid::flexcpFontBold, 1, c).toBool()) << c;
    }
}

}  // namespace
