// The journal's upkeep: periodic entries due at start-up (the run and its
// confirmation dialog), the data check and the renumbering.

#include "journal/ContAsPer.h"
#include "journal/Form16.h"
#include "journal/Form20.h"
#include "journal/Form4.h"
#include "journal/Form59.h"
#include "journal/Form59Periodico.h"
#include "journal/Form61.h"
#include "journal/Periodicos.h"
#include "journal/Reorganizar.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include "support/Fixture.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>

using namespace journal;

namespace {

// These four accounts are created again in SetUp for each test, so the lines posted below have
// accounts to go to.
const QString kBanco = QStringLiteral("157200001");
const QString kLocal = QStringLiteral("662100001");
const QString kSeguro = QStringLiteral("662500001");
const QString kIvaSop = QStringLiteral("447200001");

// Works on two databases: openBavar holds the table Periodicos, with the entries still to come,
// and openYear holds Diario, Mayor and DatosIVA, with what is posted. The tests fill the tables,
// let the code under test run and read the tables back as short strings. The message boxes shown
// are read through boxes and boxTexts(), and answers queues the replies to them.
class Upkeep : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, QStringLiteral("Banco"));
        addAccount(kLocal, QStringLiteral("Alquiler del local"));
        addAccount(kSeguro, QStringLiteral("Seguros"));
        addAccount(kIvaSop, QStringLiteral("IVA soportado"));
    }
    // The modal driver goes first, so that no window closed by unloadAll can reach a driver left
    // by the test. The forms outlive a test body, since forms::form gives the same one from
    // several places, and so they are unloaded here while the fixture still stands.
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }

    // One line of a periodic entry as the table stores it. The amounts are plain doubles and
    // nothing here makes the two sides agree, which lets a test store an unbalanced entry.
    struct Linea {
        QString cuenta;
        double debe, haber;
        QString documento;
    };
    // Writes one row per line, with the name, periodicity and both dates repeated on each row. It
    // inserts directly instead of calling GuardarPeriodico, so that names which that function
    // refuses can be stored too. The concept is put between blanks on purpose: a later test
    // expects it to reach Diario as "Alquiler", without them.
    void periodico(const QString& nombre, int per, const QDate& ini, const QDate& prox, const std::vector<Linea>& lineas) {
        db::Connection b = openBavar();
        for (const Linea& l : lineas)
            b.execute(QStringLiteral("INSERT INTO Periodicos (Nombre, Periodicidad, FechaIni, FechaProx, NCuenta, "
                                     "Concepto, Debe, Haber, Documento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {nombre, per, ini.toString(Qt::ISODate), prox.toString(Qt::ISODate), l.cuenta,
                       QStringLiteral(" ") + nombre + QStringLiteral(" "), l.debe, l.haber, l.documento});
    }
    // A balanced monthly entry of 500. Its first date is the 15th, so a date moved on from
    // 2024-10-15 goes to 2024-11-15 and stays on that day of the month.
    void alquiler(const QDate& prox) {
        periodico(QStringLiteral("Alquiler"), 12, QDate(2024, 1, 15), prox,
                  {{kLocal, 500, 0, QString()}, {kBanco, 0, 500, QString()}});
    }
    QStringList proximas() {
        db::Connection b = openBavar();
        // FechaProx is neither grouped nor aggregated, so SQLite may take it from any row of the
        // name. That is sound as long as all the lines of an entry carry the same next date.
        db::Statement s = b.prepare(QStringLiteral("SELECT Nombre, FechaProx FROM Periodicos GROUP BY Nombre"));
        QStringList out;
        while (s.step()) out << s.text(0) + u' ' + s.text(1);
        return out;
    }
    // Each entry of the journal: its number, date and total debit.
    QStringList asientos() {
        db::Connection c = openYear();
        // An entry reads as "1 2024-10-15 500/2": number 1, earliest date, 500 of debit, two
        // lines. The count of lines is there to show an entry that lost a line or was joined with
        // another; the debit alone would not tell.
        db::Statement s = c.prepare(
            QStringLiteral("SELECT NAs, MIN(Fecha), TOTAL(Debe), COUNT(*) FROM Diario GROUP BY NAs ORDER BY NAs"));
        QStringList out;
        while (s.step())
            out << QStringLiteral("%1 %2 %3/%4").arg(s.integer(0)).arg(s.text(1)).arg(s.real(2)).arg(s.integer(3));
        return out;
    }

    // Runs the start-up pass; each proposal is answered by the function of
    // its turn, which receives the dialog.
    QStringList ejecutar(const QDate& hoy, const std::vector<std::function<void(Form61&)>>& respuestas) {
        QStringList propuestas;
        size_t turno = 0;
        // The driver stands in for the user on each modal window, told apart by its type: a
        // proposal takes the next answer, an input box gets "F-9", and the posting window goes to
        // enPantalla or is accepted. It captures locals by reference, so it must not outlive this
        // call.
        window::setModalDriver([&](QWidget* w) {
            if (auto* d = qobject_cast<Form61*>(w)) {
                propuestas << d->Label4->text() + u' ' + d->Label5->text() +
                                  (d->Command2->isEnabled() ? QString() : QStringLiteral(" (sin todos)"));
                // More proposals than answers is a failure, and the message lists all those seen
                // so far. The assertion returns from the driver alone, not from ejecutar, so the
                // run goes on with that dialog unanswered.
                ASSERT_LT(turno, respuestas.size()) << propuestas.join(u'|').toStdString();
                // The turn is moved on before the answer runs, so a proposal opened from inside an
                // answer would already take the next one.
                respuestas[turno++](*d);
            } else if (auto* ib = qobject_cast<window::InputBoxDialog*>(w)) {
                ib->Text1.setText(QStringLiteral("F-9"));
                ib->Command1.click();
            } else if (auto* f4 = qobject_cast<Form4*>(w)) {
                // A function set in enPantalla replaces the acceptance altogether, so it has to
                // accept the window itself if the entry is to be posted.
                if (enPantalla)
                    enPantalla(*f4);
                else
                    f4->Command1_Click();
            }
        });
        // Today's date is passed in rather than taken from the clock, which keeps the due dates of
        // the tests fixed.
        journal::ContAsPer(forms::form<Form1>(), hoy);
        window::setModalDriver({});
        return propuestas;
    }
    // What the user does in the posting window when it shows; unset, he accepts it.
    std::function<void(Form4&)> enPantalla;
};

const auto todos = [](Form61& d) { d.Command2_Click(); };
const auto no = [](Form61& d) { d.Command3_Click(); };

}  // namespace

// The periodicity is the number of times a year: 12 steps one month, 4 three months and 1 a year.
// After such a step the day is taken again from the first date, cut to the length of the month.
// From 29 February with a first date on the 31st, one month gives 29 March and then 31 March; from
// 31 March it gives 30 April. Without the first date, the 31st would be lost for good after
// February.
TEST(FechaProx, StepsThenTheDayOfTheFirstDate) {
    struct Caso {
        QDate prox;
        int per;
        QDate ini, esperada;
    };
    const QDate d31(2024, 1, 31);
    // The periods of days keep their plain distance and ignore the day of the first date: 52 adds
    // 7 days, 29 February to 7 March; 26 adds 14, to 14 March; 365 adds one, to 1 March. A
    // periodicity that has no step, such as 3, gives back the same date, so a caller that repeats
    // until the date passes today has to allow for that.
    const Caso casos[] = {
        {QDate(2024, 2, 29), 12, d31, QDate(2024, 3, 31)},
        {QDate(2024, 3, 31), 12, d31, QDate(2024, 4, 30)},
        {QDate(2024, 4, 30), 12, d31, QDate(2024, 5, 31)},
        {QDate(2024, 3, 15), 12, QDate(2024, 1, 15), QDate(2024, 4, 15)},
        {QDate(2024, 2, 29), 4, d31, QDate(2024, 5, 31)},
        {QDate(2024, 2, 28), 1, QDate(2023, 2, 28), QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 52, d31, QDate(2024, 3, 7)},
        {QDate(2024, 2, 29), 26, d31, QDate(2024, 3, 14)},
        {QDate(2024, 2, 29), 365, d31, QDate(2024, 3, 1)},
        {QDate(2024, 2, 29), 3, d31, QDate(2024, 2, 29)},  // no step: stays
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AvanzarFechaProx(c.prox, c.per, c.ini), c.esperada) << c.prox.toString().toStdString() << " " << c.per;
}

// Three months overdue, "C&ontabilizar todos" at the first proposal: the
// other two post unasked, the next entry is asked again.
TEST_F(Upkeep, PostAllPostsEveryDueOccurrenceThenAsksTheNextEntry) {
    // Due on 15 October, 15 November and 15 December. The next date, 15 January 2025, is past
    // today, 20 December, and that ends the entry.
    alquiler(QDate(2024, 10, 15));
    periodico(QStringLiteral("Seguro"), 12, QDate(2024, 11, 1), QDate(2024, 11, 1),
              {{kSeguro, 80, 0, QString()}, {kBanco, 0, 80, QString()}});
    periodico(QStringLiteral("Tarde"), 12, QDate(2024, 12, 21), QDate(2024, 12, 21),
              {{kSeguro, 1, 0, QString()}, {kBanco, 0, 1, QString()}});  // tomorrow
    // Two answers for four due occurrences: if November or December of "Alquiler" were asked as
    // well, the answers would run out and the driver would fail.
    const QStringList p = ejecutar(QDate(2024, 12, 20), {todos, no});
    EXPECT_EQ(p, (QStringList{"Alquiler 15/10/2024", "Seguro 01/11/2024"}));
    EXPECT_EQ(asientos(), (QStringList{"1 2024-10-15 500/2", "2 2024-11-15 500/2", "3 2024-12-15 500/2"}));
    // "Alquiler" has moved three months on, while "Seguro", which was declined, keeps its date and
    // so will be proposed again at the next run.
    EXPECT_EQ(proximas(), (QStringList{"Alquiler 2025-01-15", "Seguro 2024-11-01", "Tarde 2024-12-21"}));
    EXPECT_EQ(Module1::UltimoAsiento, 3);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
}

// A second name that differs only in case or accents is refused when it is
// saved, so the run proposes the first entry alone, with its own lines.
TEST_F(Upkeep, NamesThatDifferInCaseOrAccentsAreNeverMerged) {
    db::Connection b = openBavar();
    Periodico p;
    p.Nombre = QStringLiteral("Alquiler");
    p.FechaIni = QDate(2024, 1, 15);
    p.FechaProx = QDate(2024, 12, 15);
    p.lineas = {{kLocal, "Alquiler", 500, 0, ""}, {kBanco, "Alquiler", 0, 500, ""}};
    GuardarPeriodico(b, p);
    p.lineas = {{kSeguro, "Seguro", 80, 0, ""}, {kBanco, "Seguro", 0, 80, ""}};
    for (const char* n : {"ALQUILER", "alquilér"}) {
        p.Nombre = QString::fromUtf8(n);
        EXPECT_THROW(GuardarPeriodico(b, p), db::Error) << n;
    }
    b.close();
    // The posting window is already loaded with the entry when the proposal shows, so its grid can
    // be counted from inside the answer. Had the lines of another entry been merged in, there
    // would be more than three rows.
    const QStringList propuestas = ejecutar(QDate(2024, 12, 20), {[](Form61& d) {
        EXPECT_EQ(forms::form<Form4>().MSFlexGrid1.Rows(), 3);  // heading and the two lines of "Alquiler"
        d.Command3_Click();
    }});
    EXPECT_EQ(propuestas, QStringList{"Alquiler 15/12/2024"});
    EXPECT_EQ(proximas(), QStringList{"Alquiler 2024-12-15"});
}

// A name is stored trimmed and refused beside one equal but for blanks,
// case or accents; two that an earlier build stored so ("Alquiler" and
// "alquiler ") are two entries: each is proposed, posted and moved on once.
TEST_F(Upkeep, NamesAlikeButForBlanksAreStoredTrimmedAndRunApart) {
    {
        db::Connection b = openBavar();
        Periodico p;
        p.Nombre = QStringLiteral("  Luz ");
        // Due after the 20 December of the run below, so "Luz" serves for the name checks and is
        // not proposed.
        p.FechaIni = p.FechaProx = QDate(2025, 1, 1);
        p.lineas = {{kLocal, "Luz", 5, 0, ""}, {kBanco, "Luz", 0, 5, ""}};
        GuardarPeriodico(b, p);
        // The brackets make any blank left at either end of the stored name visible.
        EXPECT_EQ(b.scalar(QStringLiteral("SELECT group_concat(DISTINCT '[' || Nombre || ']') FROM Periodicos")).toString(),
                  "[Luz]");
        for (const char* n : {"Luz ", " luz", "LÚZ  "})
            EXPECT_EQ(ComprobarNombrePeriodico(b, QString::fromUtf8(n)),
                      "Ya existe un Asiento periódico con ese nombre. Por favor ponga otro.")
                << n;
    }
    alquiler(QDate(2024, 12, 15));
    // Inserted straight into the table, because the name check would refuse it beside "Alquiler".
    // The different amounts, 500 and 80, tell the two apart once posted.
    periodico(QStringLiteral("alquiler "), 12, QDate(2024, 1, 15), QDate(2024, 12, 15),
              {{kSeguro, 80, 0, QString()}, {kBanco, 0, 80, QString()}});
    const QStringList p = ejecutar(QDate(2024, 12, 20), {todos, todos});
    // The second name is shown without its final blank, yet the query below expects the blank
    // still in the table: the run must move the date of the row under its exact stored name.
    EXPECT_EQ(p, (QStringList{"Alquiler 15/12/2024", "alquiler 15/12/2024"}));
    EXPECT_EQ(asientos(), (QStringList{"1 2024-12-15 500/2", "2 2024-12-15 80/2"}));
    db::Connection b = openBavar();
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT group_concat(Nombre || '|' || FechaProx, ';') FROM (SELECT DISTINCT "
                                      "Nombre, FechaProx FROM Periodicos WHERE Nombre <> 'Luz' ORDER BY IdLinea)"))
                  .toString(),
              "Alquiler|2025-01-15;alquiler |2025-01-15");
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
}

TEST_F(Upkeep, EntriesOutsideTheYearAreNotProposed) {
    alquiler(QDate(2025, 1, 15));  // after the year, though before today
    periodico(QStringLiteral("Viejo"), 12, QDate(2023, 12, 1), QDate(2023, 12, 1),
              {{kSeguro, 80, 0, QString()}, {kBanco, 0, 80, QString()}});  // before the year
    // With no answers given, a single proposal would already fail in the driver.
    EXPECT_TRUE(ejecutar(QDate(2025, 2, 1), {}).isEmpty());
    EXPECT_EQ(proximas(), (QStringList{"Alquiler 2025-01-15", "Viejo 2023-12-01"}));
    // With nothing due, the run must not even load the posting window.
    EXPECT_FALSE(forms::isLoaded<Form4>());
}

// "&Contabilizar": the document asked, the posting window accepted, the
// date moved on; the close box counts as "&No contabilizar".
TEST_F(Upkeep, PostAfterALookAsksTheDocumentAndTheCloseBoxSkips) {
    // The document "R-1" on the first line is what makes the run ask for one. The driver replies
    // "F-9", and that is what the posted line carries instead of the stored text.
    periodico(QStringLiteral("Alquiler"), 12, QDate(2024, 1, 15), QDate(2024, 12, 15),
              {{kLocal, 500, 0, QStringLiteral("R-1")}, {kBanco, 0, 500, QString()}});
    // The entry with a line on the input VAT account is proposed with the button that posts all
    // disabled, so it cannot be posted unseen.
    periodico(QStringLiteral("Compra"), 12, QDate(2024, 12, 1), QDate(2024, 12, 1),
              {{kLocal, 100, 0, QString()}, {kIvaSop, 21, 0, QString()}, {kBanco, 0, 121, QString()}});
    const QStringList p = ejecutar(QDate(2024, 12, 20), {[](Form61& d) { d.Command1_Click(); },
                                                         [](Form61& d) { d.close(); }});
    EXPECT_EQ(p, (QStringList{"Alquiler 15/12/2024", "Compra 01/12/2024 (sin todos)"}));
    EXPECT_EQ(asientos(), (QStringList{"1 2024-12-15 500/2"}));
    db::Connection c = openYear();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Documento FROM Diario WHERE NCuenta = ?"), {kLocal}).toString(), "F-9");
    EXPECT_EQ(proximas(), (QStringList{"Alquiler 2025-01-15", "Compra 2024-12-01"}));
    // FF follows the entry proposed last, even though that one was skipped and not posted.
    EXPECT_EQ(forms::form<Form1>().FF, QDate(2024, 12, 1));  // the last entry in hand
}

// Shown for a look, the posting window keeps the entry's concept, amount,
// document and sector: those boxes are locked, yet Enter goes through each
// of them from the date to "&Aceptar", and Enter there posts.
TEST_F(Upkeep, ThePostingWindowOfADueEntryLocksItsBoxesAndEnterGoesThroughThem) {
    {
        db::Connection c = openYear();
        // With two sectors in the list, a key or a turn of the wheel has another value to move to;
        // with one, the checks below could pass without any lock.
        c.exec(QStringLiteral("INSERT INTO Sectores (Sector) VALUES ('Norte'), ('Sur')"));
    }
    periodico(QStringLiteral("Alquiler"), 12, QDate(2024, 1, 15), QDate(2024, 12, 15),
              {{kLocal, 500, 0, QString()}, {kBanco, 0, 500, QStringLiteral("R-1")}});
    {
        db::Connection b = openBavar();
        // The helper periodico does not write a sector, so it is set here on both lines.
        b.exec(QStringLiteral("UPDATE Periodicos SET Sector = 'Norte'"));
    }
    QStringList recorrido;
    enPantalla = [&](Form4& f) {
        // Keyboard focus is given to widgets of the active window, and the activation has to be
        // processed first; otherwise setFocus would not show in focusWidget below.
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        QComboBox* listas[] = {&f.Combo1, &f.Combo2};
        for (QComboBox* l : listas) {
            EXPECT_TRUE(l->isEnabled()) << l->objectName().toStdString();  // drawn as it is, not greyed
            // Neither keys, nor the wheel, nor the mouse change what it holds.
            l->setFocus();
            const QString antes = l->currentText();
            const int indice = l->currentIndex();
            const QKeyEvent::Type pulsar = QEvent::KeyPress;
            // These are the ways a combo box changes from the keyboard: arrows, paging, Home and
            // End move the choice, F4 and Alt+Down open the list, and a letter, Space, Backspace
            // or Delete edit or search the text.
            const std::pair<int, Qt::KeyboardModifiers> teclas[] = {
                {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier},     {Qt::Key_PageDown, Qt::NoModifier},
                {Qt::Key_End, Qt::NoModifier},  {Qt::Key_Home, Qt::NoModifier},   {Qt::Key_F4, Qt::NoModifier},
                {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_S, Qt::NoModifier},     {Qt::Key_Backspace, Qt::NoModifier},
                {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}};
            for (const auto& [tecla, mod] : teclas) {
                // A key event inserts its text, not its key code, so the two keys that would type
                // something must carry it or they would test nothing.
                const QString texto = tecla == Qt::Key_S ? QStringLiteral("s") : tecla == Qt::Key_Space ? QStringLiteral(" ") : QString();
                QKeyEvent e(pulsar, tecla, mod, texto);
                QApplication::sendEvent(l, &e);
                EXPECT_EQ(l->currentText(), antes) << l->objectName().toStdString() << " key " << tecla;
                EXPECT_EQ(l->currentIndex(), indice) << l->objectName().toStdString() << " key " << tecla;
            }
            const QPointF centro = QPointF(l->rect().center());
            // An angle of -120 is one notch of the wheel towards the user, which in an unlocked
            // combo box goes to the next item.
            QWheelEvent rueda(centro, l->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(l, &rueda);
            // Four pixels from the right edge falls on the arrow of the combo box, where a press
            // would drop the list down. Hence the check below that the list's view is not visible,
            // besides the unchanged text.
            const QPointF flecha(l->width() - 4, l->height() / 2);
            QMouseEvent clic(QEvent::MouseButtonPress, flecha, l->mapToGlobal(flecha), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(l, &clic);
            QApplication::processEvents();
            EXPECT_EQ(l->currentText(), antes) << l->objectName().toStdString();
            EXPECT_EQ(l->currentIndex(), indice) << l->objectName().toStdString();
            EXPECT_FALSE(l->view()->isVisible()) << l->objectName().toStdString();
        }
        EXPECT_EQ(f.Combo1.currentText(), QStringLiteral("Alquiler"));
        EXPECT_EQ(f.Combo2.currentText(), QStringLiteral("Norte"));

        f.Date1.setFocus();
        // Five presses of Enter, each sent to whatever has the focus at that moment, and the
        // control reached is noted after each. The walk is thus the real chain of focus, not a
        // list of controls visited by the test.
        for (int i = 0; i < 5; ++i) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(w, &intro);
            QWidget* ahora = QApplication::focusWidget();
            ASSERT_NE(ahora, nullptr);
            // An editable combo box can have the focus itself or in its inner line edit, so both
            // go by the name Combo1. A control outside this list would be noted as "?" and spoil
            // the comparison.
            const std::pair<QWidget*, const char*> nombres[] = {{&f.Date1, "Date1"}, {&f.Combo1, "Combo1"},
                                                                {f.Combo1.lineEdit(), "Combo1"}, {&f.TDBN1, "TDBN1"},
                                                                {&f.Text2, "Text2"}, {&f.Combo2, "Combo2"},
                                                                {&f.Command1, "Command1"}};
            QString nombre = QStringLiteral("?");
            for (const auto& [control, n] : nombres)
                if (control == ahora) nombre = QString::fromLatin1(n);
            recorrido << nombre;
        }
        // Enter on "&Aceptar" presses it.
        QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&f.Command1, &intro);
    };
    const QStringList p = ejecutar(QDate(2024, 12, 20), {[](Form61& d) { d.Command1_Click(); }});
    EXPECT_EQ(p, QStringList{"Alquiler 15/12/2024"});
    EXPECT_EQ(recorrido.join(" > ").toStdString(), "Combo1 > TDBN1 > Text2 > Combo2 > Command1");
    EXPECT_EQ(asientos(), (QStringList{"1 2024-12-15 500/2"}));
    db::Connection c = openYear();
    // A single distinct value means that both posted lines took the sector, not just the first
    // one.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(DISTINCT Sector) FROM Diario")).toString(), "Norte");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(DISTINCT Concepto) FROM Diario")).toString(), "Alquiler");
}

TEST_F(Upkeep, DeletingAnEntryRestartsTheRun) {
    alquiler(QDate(2024, 12, 15));
    periodico(QStringLiteral("Seguro"), 12, QDate(2024, 11, 1), QDate(2024, 12, 1),
              {{kSeguro, 80, 0, QString()}, {kBanco, 0, 80, QString()}});
    // Replies to the two confirmations in order: the first attempt to delete is refused, the
    // second is confirmed.
    answers = {msgbox::vbNo, msgbox::vbYes};
    const QStringList p = ejecutar(QDate(2024, 12, 20), {no,
                                                         [](Form61& d) {
                                                             d.Command4_Click();  // No: nothing happens
                                                             ASSERT_TRUE(forms::isLoaded<Form61>());
                                                             d.Command4_Click();
                                                         },
                                                         no});
    // Once "Seguro" is deleted the run starts again from the beginning, so "Alquiler", declined
    // before, is proposed a second time. That is why three answers are needed for two entries.
    EXPECT_EQ(p, (QStringList{"Alquiler 15/12/2024", "Seguro 01/12/2024", "Alquiler 15/12/2024"}));
    EXPECT_EQ(proximas(), (QStringList{"Alquiler 2024-12-15"}));
    EXPECT_EQ(boxTexts(), (QStringList(2, "Está seguro de que desea eliminar definitivamente este asiento periódico?")));
    EXPECT_TRUE(asientos().isEmpty());
}

// A posting refused by the writer, or one whose date cannot be moved on,
// posts nothing, leaves the date and ends that entry's run.
TEST_F(Upkeep, ARefusedPostingLeavesEverythingAndEndsTheEntrysRun) {
    // Out by one cent, 100 against 99.99, which is enough for the writer to refuse it.
    periodico(QStringLiteral("Descuadre"), 12, QDate(2024, 1, 15), QDate(2024, 11, 15),
              {{kLocal, 100, 0, QString()}, {kBanco, 0, 99.99, QString()}});
    alquiler(QDate(2024, 11, 15));
    {
        db::Connection b = openBavar();
        // Makes the move of the date fail for "Alquiler" alone. Since no entry may then be left in
        // Diario, the posting and the move of the date have to stand or fall together; otherwise
        // the same occurrence would be posted twice at the next run.
        b.exec(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF FechaProx ON Periodicos WHEN OLD.Nombre = 'Alquiler' "
                              "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    }
    const QStringList p = ejecutar(QDate(2024, 12, 20), {todos, todos});
    // "Descuadre" is stored first but "Alquiler" is proposed first. Both also have 15 December
    // due, yet there is just one message for each: a failure ends the posting of all for that
    // entry without trying the next date.
    EXPECT_EQ(p, (QStringList{"Alquiler 15/11/2024", "Descuadre 15/11/2024"}));
    EXPECT_TRUE(asientos().isEmpty());
    EXPECT_EQ(proximas(), (QStringList{"Alquiler 2024-11-15", "Descuadre 2024-11-15"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Error: disco lleno");
    EXPECT_EQ(boxes[1].text, "El asiento está descuadrado. La suma de las partidas del Debe tienen que ser iguales a las "
                             "del Haber.");
    EXPECT_EQ(Module1::UltimoAsiento, 0);
}

TEST_F(Upkeep, AClosedYearRefusesToPost) {
    alquiler(QDate(2024, 12, 15));
    Module1::EjercicioCerrado = true;
    // The proposal still appears in a closed year; the refusal comes when the user tries to post,
    // and the date stays as it was.
    const QStringList p = ejecutar(QDate(2024, 12, 20), {[](Form61& d) { d.Command1_Click(); }});
    EXPECT_EQ(p.size(), 1);
    EXPECT_EQ(boxTexts(), QStringList("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."));
    EXPECT_EQ(proximas(), QStringList("Alquiler 2024-12-15"));
}

// At the window font 10 the caption of the next date still fits beside the
// date, and the dialog keeps its fixed size.
TEST_F(Upkeep, ThePeriodicityDialogIsFixedAndItsCaptionsFitAtFont10) {
    // Saved before the dialog is built, so that the larger font is in force when its controls are
    // laid out.
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", "10");
    Form59 d;
    d.Label3->setText(QStringLiteral("30/06/2009"));
    d.show();
    QApplication::processEvents();
    // Joined into one text so that a failure prints the captions that overlap, not just how many.
    EXPECT_EQ(testsupport::CaptionsOverControls(&d).join(" | ").toStdString(), "");
    EXPECT_LT(d.Label2->geometry().right(), d.Label3->geometry().left());
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// The framed title of the confirmation shows whole at the designed size.
TEST_F(Upkeep, TheConfirmationTitleShowsWhole) {
    Form61& d = forms::form<Form61>();
    d.show();
    QCoreApplication::processEvents();
    QLabel* t = d.Label1;
    const QRect libre = t->contentsRect();
    // Measures the text with the label's own alignment and word wrap, inside the area its frame
    // leaves free. The width alone would not do: a title that wraps onto one line too many fits in
    // width but goes over the height.
    const QRect texto = t->fontMetrics().boundingRect(libre, int(t->alignment()) | (t->wordWrap() ? Qt::TextWordWrap : 0),
                                                      t->text());
    EXPECT_TRUE(t->font().bold());
    EXPECT_LE(texto.width(), libre.width());
    EXPECT_LE(texto.height(), libre.height());
    // Inside the window, in letters of their full width.
    EXPECT_LE(t->mapTo(&d, QPoint(t->width(), t->height())).x(), d.width());
    // In Qt a stretch of 0 means that none was asked for and 100 is the normal width; any other
    // value would mean letters narrowed or widened to fit.
    EXPECT_TRUE(t->font().stretch() == 0 || t->font().stretch() == 100) << t->font().stretch();
    forms::unload<Form61>();
}

// ------------------------------------------------------------ data check

TEST_F(Upkeep, DataCheckReportsRebuildsAndRemovesOrphans) {
    using testsupport::Line;
    postEntry(QDate(2024, 2, 1), {Line(kLocal, 100, 0), Line(kBanco, 0, 100)});         // 1
    postEntry(QDate(2024, 2, 2), {Line(kLocal, 100, 0), Line(kBanco, 0, 99.99)});       // 2: unbalanced
    postEntry(QDate(2024, 2, 3), {Line(kSeguro, 10.0005, 0), Line(kBanco, 0, 10)});     // 3: within 0,001
    postEntry(QDate(2024, 2, 4), {Line(kSeguro, 50, 0), Line(kSeguro, 0, 50)}, 5);      // 5 (4 is a gap)
    postEntry(QDate(2024, 2, 5), {Line(kLocal, 1, 0)}, 9);                              // above UltimoAsiento
    // The check of balances stops at this number, so entry 9, with a single line of 1, gives no
    // message. The missing number 4 gives none either.
    Module1::UltimoAsiento = 5;
    db::Connection c = openYear();
    // Spoils the ledger in two ways: wrong debit balances on the accounts in use, and a row for an
    // account that has no postings. The rebuild has to correct the first and drop the second.
    c.exec(QStringLiteral("UPDATE Mayor SET SaldoD = 12345; INSERT OR REPLACE INTO Mayor VALUES ('447200001', 7, 7)"));
    // Of these three VAT records only 13 gets a line pointing to it, so 11 and 12 are orphans. The
    // second line of entry 5 has the reverse problem: it points to 14, which has no record, and
    // that is reported rather than repaired.
    c.exec(QStringLiteral("INSERT INTO DatosIVA (IdIVA, Base) VALUES (11, 1), (12, 2), (13, 3)"));
    c.exec(QStringLiteral("UPDATE Diario SET IdIVA = 13 WHERE NAs = 1 AND NAp = 1; "
                          "UPDATE Diario SET IdIVA = 14 WHERE NAs = 5 AND NAp = 2"));
    c.close();

    Form20& f = forms::form<Form20>();
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), (QStringList{"El asiento número 2 está descuadrado y debe modificarlo.",
                                       "Por favor, revise el Asiento nº 5. Compruebe los datos de IVA del mismo.",
                                       "Proceso terminado."}));
    EXPECT_EQ(f.Label2->text(), QString());
    EXPECT_EQ(f.Barra(), 1.0);

    c = openYear();
    db::Statement m = c.prepare(QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor ORDER BY NCuenta"));
    QStringList mayor;
    while (m.step()) mayor << QStringLiteral("%1 %2 %3").arg(m.text(0)).arg(m.real(1)).arg(m.real(2));
    // The ledger is rebuilt from all of Diario, entry 9 included: the premises add up to 100 + 100
    // + 1 = 201 and the bank to 100 + 99.99 + 10 = 209.99. The insurance comes to 60, without the
    // 0.0005 of entry 3.
    EXPECT_EQ(mayor, (QStringList{"157200001 0 209.99", "662100001 201 0", "662500001 60 50"}));
    db::Statement v = c.prepare(QStringLiteral("SELECT IdIVA FROM DatosIVA"));
    QStringList iva;
    while (v.step()) iva << v.text(0);
    EXPECT_EQ(iva, QStringList("13"));
}

// The VAT check by keys: a record of key 0 stays while lines carry 0, a
// negative key counts like any other, a key on two lines names both, and
// every orphan goes in the one transaction.
TEST_F(Upkeep, VatCheckByKeys) {
    using testsupport::Line;
    postEntry(QDate(2024, 2, 1), {Line(kLocal, 100, 0), Line(kBanco, 0, 100)});  // 1
    postEntry(QDate(2024, 2, 2), {Line(kLocal, 100, 0), Line(kBanco, 0, 100)});  // 2
    postEntry(QDate(2024, 2, 3), {Line(kLocal, 100, 0), Line(kBanco, 0, 100)});  // 3
    db::Connection c = openYear();
    // Leaves 7 and 9 without any line, and both lines of entry 3 pointing to 6, which has no
    // record. The other lines stay on 0, except one on -5 and one on 8.
    c.exec(QStringLiteral("INSERT INTO DatosIVA (IdIVA, Base) VALUES (0, 1), (-5, 2), (7, 3), (8, 4), (9, 5); "
                          "UPDATE Diario SET IdIVA = -5 WHERE NAs = 1 AND NAp = 1; "
                          "UPDATE Diario SET IdIVA = 6 WHERE NAs = 3; "
                          "UPDATE Diario SET IdIVA = 8 WHERE NAs = 2 AND NAp = 2"));
    // One number is returned per line at fault, so entry 3 comes twice. The same call has removed
    // the orphans 7 and 9, as the next query shows.
    EXPECT_EQ(ComprobarRegistrosIVA(c), (std::vector<int>{3, 3}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(IdIVA) FROM (SELECT IdIVA FROM DatosIVA ORDER BY IdIVA)"))
                  .toString(),
              QStringLiteral("-5,0,8"));
    // With no line left on 0, the record of key 0 is an orphan too.
    c.exec(QStringLiteral("UPDATE Diario SET IdIVA = 8 WHERE IdIVA = 0"));
    // Just the record of key 0 goes this time, since -5 and 8 still have lines. Removing orphans
    // does not touch the lines of entry 3, which are still reported afterwards.
    EXPECT_EQ(BorrarIVASinApunte(c), 1);
    EXPECT_EQ(ApuntesSinIVA(c), (std::vector<int>{3, 3}));
}

TEST_F(Upkeep, ARebuildFailingHalfWayLeavesTheBalancesAsTheyWere) {
    using testsupport::Line;
    postEntry(QDate(2024, 2, 1), {Line(kLocal, 100, 0), Line(kBanco, 0, 100)});
    db::Connection c = openYear();
    // Gives the two ledger rows recognisable values, then makes the rebuild fail on inserting one
    // of the accounts. Reading back two rows with totals 1 + 1 and 2 + 2 proves that the old
    // balances were restored and not left half replaced.
    c.exec(QStringLiteral("UPDATE Mayor SET SaldoD = 1, SaldoH = 2; "
                          "CREATE TRIGGER falla BEFORE INSERT ON Mayor WHEN NEW.NCuenta = '662100001' "
                          "BEGIN SELECT RAISE(ABORT, 'fallo a medias'); END"));
    c.close();
    Module1::UltimoAsiento = 1;
    forms::form<Form20>().Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList("Error: fallo a medias"));
    c = openYear();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) || ' ' || TOTAL(SaldoD) || ' ' || TOTAL(SaldoH) FROM Mayor")).toString(),
              QStringLiteral("2 2.0 4.0"));
}

// ------------------------------------------------------------ renumbering

TEST_F(Upkeep, RenumberingFollowsTheDatesAndNeverSplitsAnEntry) {
    using testsupport::Line;
    // The debits 1, 2 and 5 identify the entries once their numbers change. Two share a date, and
    // then the old number decides: 2 becomes 1, 5 becomes 2, and the March entry goes from 1 to 3.
    // The new numbers overlap the old ones, so a careless update would join two entries.
    postEntry(QDate(2024, 3, 15), {Line(kLocal, 1, 0), Line(kBanco, 0, 1)}, 1);
    postEntry(QDate(2024, 1, 2), {Line(kLocal, 2, 0), Line(kBanco, 0, 2)}, 2);
    postEntry(QDate(2024, 1, 2), {Line(kLocal, 5, 0), Line(kBanco, 0, 5)}, 5);
    Form16& f = forms::form<Form16>();
    f.Command1_Click();
    EXPECT_EQ(asientos(), (QStringList{"1 2024-01-02 2/2", "2 2024-01-02 5/2", "3 2024-03-15 1/2"}));
    EXPECT_EQ(Module1::UltimoAsiento, 3);
    EXPECT_EQ(boxTexts(), QStringList("Proceso finalizado."));
    EXPECT_FALSE(forms::isLoaded<Form16>());

    // An entry whose lines carry two dates goes by its earliest one, whole.
    db::Connection c = openYear();
    // Moves one line of the March entry to 1 January. The whole entry must become number 1 and
    // keep its two lines.
    c.exec(QStringLiteral("UPDATE Diario SET Fecha = '2024-01-01' WHERE NAs = 3 AND NAp = 2"));
    EXPECT_EQ(RenumerarDiario(c), 3);
    c.close();
    EXPECT_EQ(asientos(), (QStringList{"1 2024-01-01 1/2", "2 2024-01-02 2/2", "3 2024-01-02 5/2"}));
}

TEST_F(Upkeep, MovingOneEntry) {
    using testsupport::Line;
    for (int n : {7, 8, 10}) postEntry(QDate(2024, 5, n), {Line(kLocal, n, 0), Line(kBanco, 0, n)}, n);
    // One attempt to move an entry: the two numbers as typed, the messages expected, whether the
    // form stays open, the last number afterwards and the journal that results.
    struct Caso {
        const char *desde, *hasta;
        QStringList mensajes;
        bool abierta;
        int ultimo;
        QStringList numeros;
    };
    const QStringList antes{"7 2024-05-07 7/2", "8 2024-05-08 8/2", "10 2024-05-10 10/2"};
    // The cases share one journal, so the one that really moves an entry has to come last. The
    // last number tells how far each got: 3, the stale value, when the typed numbers are refused
    // at once; 10 when the highest was read but nothing moved; 12 after the move.
    const Caso casos[] = {
        // 0 is a number: it is looked for, and no entry carries it.
        {"0", "5", {"No se encontró el asiento '0'.", "Proceso finalizado."}, false, 10, antes},
        {"", "5", {"El número de asiento introducido no es válido."}, true, 3, antes},
        {"7", "", {"El número de asiento introducido no es válido."}, true, 3, antes},
        {"7", "0", {"El número de asiento introducido no es válido."}, true, 3, antes},
        {"11", "12", {"El número de Asiento más alto que hay es el 10."}, true, 10, antes},
        {"9", "12", {"No se encontró el asiento '9'.", "Proceso finalizado."}, false, 10, antes},
        {"7", "8",
         {"No se puede hacer el cambio porque ya existe el número de asiento '8'.", "Proceso finalizado."},
         false, 10, antes},
        // Past our limit the next posting would find no number left.
        {"7", "1000000000", {"El número de asiento más alto que se admite es el 999.999.999."}, true, 3, antes},
        {"7", "12", {"Proceso finalizado."}, false, 12,
         {"8 2024-05-08 8/2", "10 2024-05-10 10/2", "12 2024-05-07 7/2"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.desde) + " -> " + k.hasta);
        boxes.clear();
        Module1::UltimoAsiento = 3;  // stale: the move reads the highest number itself
        Form16& f = forms::form<Form16>();
        // Chooses the move of one entry instead of the whole renumbering, and with it the first
        // box becomes writable.
        f.Option2->click();
        EXPECT_FALSE(f.Text1->isReadOnly());
        f.Text1->setText(QString::fromLatin1(k.desde));
        f.Text2->setText(QString::fromLatin1(k.hasta));
        f.Command1_Click();
        EXPECT_EQ(boxTexts(), k.mensajes);
        // Refusals and the final notice all use the information style.
        for (const msgbox::Shown& b : boxes) EXPECT_EQ(b.style, msgbox::vbInformation) << b.text.toStdString();
        EXPECT_EQ(forms::isLoaded<Form16>(), k.abierta);
        EXPECT_EQ(Module1::UltimoAsiento, k.ultimo);
        EXPECT_EQ(asientos(), k.numeros);
        // Some cases close the form and others leave it open; unloading it gives the next case a
        // fresh one.
        forms::unload<Form16>();
    }
}

TEST_F(Upkeep, RenumberingFailingHalfWayOrInAClosedYearChangesNothing) {
    using testsupport::Line;
    postEntry(QDate(2024, 3, 1), {Line(kLocal, 1, 0), Line(kBanco, 0, 1)}, 4);
    postEntry(QDate(2024, 2, 1), {Line(kLocal, 2, 0), Line(kBanco, 0, 2)}, 6);
    const QStringList antes = asientos();
    {
        db::Connection c = openYear();
        // By date, entry 6 of February goes before entry 4 of March, so both would change number.
        // The failure on entry 4 must also undo whatever was already done to entry 6.
        c.exec(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF NAs ON Diario WHEN OLD.NAs = 4 "
                              "BEGIN SELECT RAISE(ABORT, 'fallo a medias'); END"));
    }
    Module1::UltimoAsiento = 6;
    Form16& f = forms::form<Form16>();
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList("Error: fallo a medias"));
    // After an error the form stays open, which is why the same reference can be used again below;
    // a successful run would have unloaded it.
    EXPECT_TRUE(forms::isLoaded<Form16>());
    EXPECT_EQ(asientos(), antes);
    EXPECT_EQ(Module1::UltimoAsiento, 6);

    boxes.clear();
    // The trigger is still in place, so the single message about the closed year shows that the
    // refusal comes before any number is touched.
    Module1::EjercicioCerrado = true;
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."));
    EXPECT_EQ(asientos(), antes);
}
