// The "C" and "P" buttons coloured by the nearest pending due date.

#include "shell/ColorVenc.h"
#include "shell/Form1.h"
#include "shell/forms.h"

#include "support/Fixture.h"

#include <QPushButton>

using venc::Proximidad;

namespace {

// Checks the due-date colours at two levels over rows written into Vencimientos: the first test
// asks the venc functions directly about a fixed day, the second goes through the main window's
// own ColorVenc and reads the button palettes, so its rows are dated from the current day.
class DueColours : public testsupport::NorvaltaTest {
protected:
    // Windows are unloaded first, while the base fixture is still set up.
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // A due date written as the due-date register writes it.
    void vencimiento(db::Connection& b, const char* tipo, const QVariant& fechaV, const QVariant& situacion) {
        b.execute(QStringLiteral("INSERT INTO Vencimientos (IdVenc, Tipo, FechaV, Situacion, Importe) VALUES (?, ?, ?, ?, 1)"),
                  {++id_, QString::fromLatin1(tipo), fechaV, situacion});
    }
    // Raised before each insert, so the first row gets 45001; it runs on through the cases of a
    // test and no number repeats.
    double id_ = 45000;
};

QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

}  // namespace

TEST_F(DueColours, TheNearestPendingDateOfEachKindChoosesTheColour) {
    // A fixed day keeps the limits exact: 7 days on is 17 June, still Semana, and 8 days on is 18
    // June, already Mas.
    const QDate hoy(2024, 6, 10);
    struct Fila {
        const char* tipo;
        int dias;  // from today
        const char* situacion;  // nullptr: null
    };
    struct Caso {
        const char* que;
        std::vector<Fila> filas;
        Proximidad cobro, pago;
    };
    // An empty Situacion counts as pending, a null one does not. In the last case the collections
    // of today (settled) and yesterday (past) drop out, which leaves the one 9 days off: Mas.
    const Caso casos[] = {
        {"none", {}, Proximidad::Ninguno, Proximidad::Ninguno},
        {"collection today, payment in 7 days",
         {{"Cobro", 0, "Pendiente"}, {"Cobro", 30, ""}, {"Pago", 7, ""}},
         Proximidad::Hoy,
         Proximidad::Semana},
        {"payment in 8 days", {{"Pago", 8, "Pendiente"}, {"Pago", 40, ""}}, Proximidad::Ninguno, Proximidad::Mas},
        {"settled, past and null rows count for nothing",
         {{"Cobro", 0, "Cobrado"}, {"Pago", 1, "Pagado"}, {"Cobro", -1, ""}, {"Pago", 2, nullptr}, {"Cobro", 9, ""}},
         Proximidad::Mas,
         Proximidad::Ninguno},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        db::Connection b = openBavar();
        b.exec(QStringLiteral("DELETE FROM Vencimientos"));
        for (const Fila& f : k.filas)
            vencimiento(b, f.tipo, iso(hoy.addDays(f.dias)), f.situacion ? QVariant(QString::fromLatin1(f.situacion)) : QVariant());
        // In the "none" case this is the only row, and Ninguno is still expected.
        vencimiento(b, "Cobro", QVariant(), QStringLiteral(""));  // a null date is never the nearest
        EXPECT_EQ(venc::ProximoVencimiento(b, QStringLiteral("Cobro"), hoy), k.cobro);
        EXPECT_EQ(venc::ProximoVencimiento(b, QStringLiteral("Pago"), hoy), k.pago);
    }
    EXPECT_EQ(venc::ColorDe(Proximidad::Hoy), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(venc::ColorDe(Proximidad::Semana), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(venc::ColorDe(Proximidad::Mas), QColor(0x00, 0xFF, 0x00));
    EXPECT_FALSE(venc::ColorDe(Proximidad::Ninguno).isValid());
}

TEST_F(DueColours, TheMainWindowColoursItsButtonsAndBringsTheFaceBack) {
    Form1& f = forms::form<Form1>();
    // Taken before any colouring and from Command5 alone, yet expected of both buttons at the end,
    // so the two must share one face.
    const QColor cara = f.Command5->palette().color(QPalette::Button);
    db::Connection b = openBavar();
    vencimiento(b, "Cobro", iso(QDate::currentDate()), QStringLiteral(""));
    vencimiento(b, "Pago", iso(QDate::currentDate().addDays(3)), QStringLiteral(""));
    ASSERT_TRUE(f.ColorVenc);
    f.ColorVenc();
    EXPECT_EQ(f.Command4->palette().color(QPalette::Button), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(f.Command5->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0x00));
    // Only Situacion changes and the dates stay, so the second call has to read the table again to
    // drop the colours.
    b.exec(QStringLiteral("UPDATE Vencimientos SET Situacion = 'Cobrado' WHERE Tipo = 'Cobro'; "
                          "UPDATE Vencimientos SET Situacion = 'Pagado' WHERE Tipo = 'Pago'"));
    f.ColorVenc();
    EXPECT_EQ(f.Command4->palette().color(QPalette::Button), cara);
    EXPECT_EQ(f.Command5->palette().color(QPalette::Button), cara);
    EXPECT_TRUE(boxes.empty());
}
