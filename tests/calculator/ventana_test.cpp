// The calculator and the loan table windows on a test company: keys and
// buttons, the return of the value to the entry editor, the table, its print.

#include "calculator/Comandos.h"
#include "calculator/Form32.h"
#include "calculator/Form33.h"
#include "calculator/Receptores.h"
#include "journal/Form7.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class Calculadora : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        RegistrarReceptoresCalculadora();
        Module1::ValorCalc.fill(0);
        Module1::RegistrosCalc.fill(0);
    }
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    static void tecla(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = QString()) {
        QKeyEvent e(QEvent::KeyPress, key, m, texto);
        QApplication::sendEvent(w, &e);
    }
    // The loan table of 10.000 at 1 % a period over n periods, in euros.
    static Form33& cuadro(double n) {
        MostrarCalculadora();
        Form32& c = forms::form<Form32>();
        c.Command7[0]->click();  // euros
        Module1::RegistrosCalc = {n, 0.01, 0, 10000, 0, 0, 0};
        c.Command7[13]->click();
        EXPECT_TRUE(forms::isLoaded<Form33>());  // "Cua" opened it
        return forms::form<Form33>();
    }
    static void escribe(Form32& c, const QString& s) {
        for (QChar ch : s) tecla(c.Picture1, 0, Qt::NoModifier, QString(ch));
    }
};

TEST_F(Calculadora, CtrlEnterWritesIntoTheEditorWhichThenClosesTheCalculator) {
    Form7& ed = forms::form<Form7>();
    ed.show();
    calculadora::AbrirDesde(QStringLiteral("F7N2"), QStringLiteral("0"), 0);
    Form32& c = forms::form<Form32>();
    EXPECT_EQ(c.Origen, "F7N2");
    for (QPushButton* b : {c.Command1[1], c.Command1[2], c.Command10[0], c.Command1[3], c.Command12}) b->click();
    EXPECT_EQ(c.Label1->text(), "15");  // pesetas: whole units
    tecla(c.Picture1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ed.TDBN2->Value(), 15);
    EXPECT_TRUE(ed.Calcula);
    EXPECT_TRUE(c.Origen.isEmpty());
    ASSERT_TRUE(ed.Timer1.isActive());
    // The editor's timer closes the calculator.
    ed.Timer1.setInterval(0);
    for (int k = 0; k < 20 && forms::isLoaded<Form32>(); ++k) QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Form32>());
}

// With the point as the decimal separator the display still reads back
// right: results are in the house form, typed numbers in the typed one, and
// the field gets the number the display shows.
TEST_F(Calculadora, UnderThePointSeparatorTheFieldGetsTheNumberShown) {
    const bool antes = Module1::PuntoDecimal;
    Module1::PuntoDecimal = true;
    inputs::SetPuntoDecimal(true);
    Form7& ed = forms::form<Form7>();
    ed.show();
    // "+" in the debit box: its content as it stands ("0" in a new entry),
    // and an empty display once the box is emptied.
    ed.TDBN2->setFocus();
    tecla(ed.TDBN2, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    ASSERT_TRUE(forms::isLoaded<Form32>());
    EXPECT_EQ(forms::form<Form32>().Label1->text(), "0");
    forms::unload<Form32>();
    ed.TDBN2->SetNull();
    tecla(ed.TDBN2, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    ASSERT_TRUE(forms::isLoaded<Form32>());
    Form32& c = forms::form<Form32>();
    EXPECT_EQ(c.Origen, "F7N2");
    EXPECT_EQ(c.Label1->text(), "");
    struct Caso {
        const char* teclas;  // "~" is +/-, "<" backspace
        const char* display;
        double campo;
    };
    const Caso casos[] = {
        {"1000x2\r", "2.000", 2000},
        {"1000x2\r~", "-2000", -2000},
        {"1000x2\r<", "200", 200},
        {"1.500", "1.500", 1.5},
        {"1.5x1000\r", "1.500", 1500},
    };
    for (const Caso& k : casos) {
        calculadora::AbrirDesde(QStringLiteral("F7N2"), QString(), 0);
        Form32& f = forms::form<Form32>();
        tecla(f.Picture1, Qt::Key_Escape, Qt::ShiftModifier);
        for (const char* p = k.teclas; *p; ++p) {
            if (*p == '~') f.Command9->click();
            else if (*p == 'x') tecla(f.Picture1, Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*"));
            else if (*p == '<') tecla(f.Picture1, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            else escribe(f, QString(QChar(*p)));
        }
        EXPECT_EQ(f.Label1->text(), QString::fromUtf8(k.display)) << k.teclas;
        tecla(f.Picture1, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(ed.TDBN2->Value(), k.campo) << k.teclas;
        ed.Timer1.stop();
    }
    Module1::PuntoDecimal = antes;
    inputs::SetPuntoDecimal(antes);
}

TEST_F(Calculadora, FromTheMenuNoEarlierFieldReceivesTheValue) {
    Form7& ed = forms::form<Form7>();
    ed.show();
    calculadora::AbrirDesde(QStringLiteral("F7N3"), QStringLiteral("0"), 0);
    // Opened again from the menu while still open, and after a close.
    MostrarCalculadora();
    Form32* c = &forms::form<Form32>();
    escribe(*c, QStringLiteral("9"));
    tecla(c->Picture1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(ed.TDBN3->ValueIsNull() || ed.TDBN3->Value() == 0);
    calculadora::AbrirDesde(QStringLiteral("F7N3"), QStringLiteral("0"), 0);
    forms::form<Form32>().Command4->click();
    EXPECT_FALSE(forms::isLoaded<Form32>());
    MostrarCalculadora();
    c = &forms::form<Form32>();
    escribe(*c, QStringLiteral("8"));
    tecla(c->Picture1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(ed.TDBN3->ValueIsNull() || ed.TDBN3->Value() == 0);
    EXPECT_TRUE(forms::isLoaded<Form32>());
}

TEST_F(Calculadora, KeyboardMapAndFormatKept) {
    MostrarCalculadora();
    Form32& c = forms::form<Form32>();
    escribe(c, QStringLiteral("2"));
    tecla(c.Picture1, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    escribe(c, QStringLiteral("3\r"));
    EXPECT_EQ(c.Label1->text(), "5");
    escribe(c, QStringLiteral("200"));
    tecla(c.Picture1, Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*"));
    escribe(c, QStringLiteral("15"));
    tecla(c.Picture1, Qt::Key_Percent, Qt::ShiftModifier, QStringLiteral("%"));
    tecla(c.Picture1, Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    EXPECT_EQ(c.Label1->text(), "170");
    tecla(c.Picture1, Qt::Key_Escape, Qt::ShiftModifier);
    escribe(c, QStringLiteral("5"));
    tecla(c.Picture1, Qt::Key_N, Qt::ShiftModifier, QStringLiteral("N"));
    EXPECT_EQ(Module1::RegistrosCalc[0], 60);
    // "E-P" switches to euros and the next window opens in euros, at 0.
    c.Command7[0]->click();
    EXPECT_EQ(c.Label2->text(), "E");
    c.Command4->click();
    EXPECT_EQ(Module1::RegistrosCalc[0], 0);
    MostrarCalculadora();
    EXPECT_EQ(forms::form<Form32>().Label2->text(), "E");
    EXPECT_EQ(forms::form<Form32>().Label1->text(), "0,00");
}

TEST_F(Calculadora, LoanTableFromTheRegistersAndItsPrintout) {
    Form33& t = cuadro(12);
    Form32& c = forms::form<Form32>();
    ASSERT_EQ(t.MSFlexGrid1->Rows(), 13);
    EXPECT_EQ(t.MSFlexGrid1->TextMatrix(0, 0), "Vencmtº");
    EXPECT_EQ(t.MSFlexGrid1->TextMatrix(12, 2), "8,82");
    EXPECT_EQ(t.MSFlexGrid1->TextMatrix(12, 3), "879,67");

    printer::Recorder rec;
    t.Command1->click();
    ASSERT_EQ(rec.documents().size(), 1u);
    const printer::RecordedPage& p = rec.documents()[0].pages.at(0);
    const printer::Item* titulo = p.find(QStringLiteral("Cuadro de Amortización"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->x, 600);
    EXPECT_TRUE(titulo->font.bold && titulo->font.underline);
    for (const char* s : {"n = 12", "i = 0,01", "PV = 10.000,00", "Total Pago", "879,67"})
        EXPECT_TRUE(p.find(QString::fromUtf8(s))) << s;
    EXPECT_EQ(p.find(QStringLiteral("Total Pago"))->y, 2400);
    EXPECT_FALSE(rec.documents()[0].texts().join(" ").contains(QStringLiteral("Página")));

    // Unusable registers: "Error" in the calculator and the heading alone.
    forms::unload<Form33>();
    Module1::RegistrosCalc = {12, 0, 0, 10000, 0, 0, 0};
    c.Command7[13]->click();
    EXPECT_EQ(c.Label1->text(), "Error");
    EXPECT_EQ(forms::form<Form33>().MSFlexGrid1->Rows(), 1);
    EXPECT_FALSE(forms::form<Form33>().Command1->isEnabled());
}

// The pop-up buttons stand where the keys that showed them put them, over
// the format and timing labels under the display too: those keep their
// letters and place while the buttons show, and after "Dec" and a digit
// (which leave the help button up).
TEST_F(Calculadora, ThePopUpButtonsLeaveTheLabelsUnderTheDisplayAlone) {
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", "12");
    MostrarCalculadora();
    Form32& c = forms::form<Form32>();
    c.show();
    QApplication::processEvents();
    const double p2 = c.Label2->font().pointSizeF(), p3 = c.Label3->font().pointSizeF();
    const QRect g2 = c.Label2->geometry(), g3 = c.Label3->geometry();
    const auto igual = [&](const char* paso) {
        SCOPED_TRACE(paso);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(c.Label2->font().pointSizeF(), p2);
        EXPECT_DOUBLE_EQ(c.Label3->font().pointSizeF(), p3);
        EXPECT_EQ(c.Label3->geometry(), g3);
        EXPECT_EQ(c.Label2->geometry().height(), g2.height());
    };
    const auto pulsa = [](QWidget* w, Qt::MouseButton b, QPoint en = QPoint(5, 5)) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(en), QPointF(w->mapToGlobal(en)), b, b, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(en), QPointF(w->mapToGlobal(en)), b, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &r);
    };
    // "n", "i" and "VA" show their help over the labels, "P-F" beside them.
    for (QPushButton* tecla : {c.Command17, c.Command18, c.Command7[11], c.Command7[1]}) {
        SCOPED_TRACE(tecla->text().toStdString());
        pulsa(tecla, Qt::RightButton);
        ASSERT_TRUE(c.Command14->isVisible());
        if (tecla != c.Command7[1]) {
            EXPECT_TRUE(c.Command14->geometry().intersects(c.Label2->geometry()) ||
                        c.Command14->geometry().intersects(c.Label3->geometry()));
        }
        igual("help of a function key");
        c.Command14->hide();
    }
    pulsa(c.Label1, Qt::RightButton, QPoint(20, 10));
    ASSERT_TRUE(c.Command15->isVisible());
    igual("copy and paste");
    c.Command13->click();
    pulsa(c.Command13, Qt::LeftButton);
    c.Command1[3]->click();
    ASSERT_TRUE(c.Command14->isVisible());
    EXPECT_EQ(c.Label2->text(), "3");
    igual("Dec and a digit");
}

TEST_F(Calculadora, ThePesetasToEurosKeyIsAPicture) {
    MostrarCalculadora();
    Form32& c = forms::form<Form32>();
    EXPECT_TRUE(c.Command2->text().isEmpty());
    ASSERT_FALSE(c.Command2->icon().isNull());
    const QImage img = c.Command2->icon().pixmap(QSize(32, 32)).toImage();
    int tinta = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) tinta += qAlpha(img.pixel(x, y)) > 128;
    EXPECT_GT(tinta, 40);                            // a sign, not an empty square
    EXPECT_LT(tinta, img.width() * img.height() / 2);
    EXPECT_EQ(c.Command2->toolTip(), "Convierte Ptas a Euros");
}

// On A4 (16838 twips high) a page holds (H - 3990) / 252 = 50,98 rows on the
// first page and (H - 2800) / 252 = 55,71 on the others: full at the count
// that reaches the quotient, 51 and 56.
TEST_F(Calculadora, LoanTableRowsPerPageOnA4) {
    Form33& t = cuadro(200);
    ASSERT_EQ(t.MSFlexGrid1->Rows(), 201);
    const QString pago = t.MSFlexGrid1->TextMatrix(1, 1);
    printer::Recorder rec(11906, 16838);
    t.Command1->click();
    ASSERT_EQ(rec.documents().size(), 1u);
    const auto& paginas = rec.documents()[0].pages;
    std::vector<int> filas;
    QStringList primeras;
    for (const printer::RecordedPage& p : paginas) {
        filas.push_back(int(p.texts().count(pago)));
        const QStringList x = p.texts();
        const int cab = int(x.indexOf(QStringLiteral("Amortización")));
        primeras << (cab >= 0 && cab + 1 < x.size() ? x[cab + 1] : QString());
    }
    EXPECT_EQ(filas, (std::vector<int>{51, 56, 56, 37}));
    EXPECT_EQ(primeras, (QStringList{"1", "52", "108", "164"}));
}

}  // namespace
