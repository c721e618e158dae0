/*
 * Follows one matching key from the posting of an entry through the editor's load and save to a
 * join and its cancel. The key is read back from Diario after each step and compared as a double
 * without tolerance, so any rounding on the way through text fails the test.
 */
#include "journal/ClaveCasacion.h"
#include "journal/Editor.h"
#include "journal/Posting.h"
#include "matching/Casacion.h"
#include "support/Fixture.h"

#include <QDateTime>

namespace {

class ClaveTest : public testsupport::NorvaltaTest {};

// A start marked at posting keeps its key, to the bit, through two re-saves
// in the editor, and its matching joins, completes and cancels by it.
TEST_F(ClaveTest, OneKeyThroughPostingTwoResavesAJoinAndACancel) {
    const QString cli = QStringLiteral("443000004"), banco = QStringLiteral("157200003");
    db::Connection c = openYear();
    journal::Lineas l;
    journal::Linea a{}, b{};
    a[journal::kNCuenta] = cli;
    a[journal::kDebe] = QStringLiteral("121,00");
    a[journal::kConcepto] = QStringLiteral("Factura");
    // State 0 makes this line a start, and posting then gives it a key taken from ahora.
    a[journal::kNCasacion] = QStringLiteral("0");
    b[journal::kNCuenta] = banco;
    b[journal::kHaber] = QStringLiteral("121,00");
    b[journal::kConcepto] = QStringLiteral("Factura");
    l.anadir(a);
    l.anadir(b);
    journal::Campos campos;
    campos.fechaTexto = QStringLiteral("02/05/2024");
    campos.fecha = QDate(2024, 5, 2);
    campos.importe = 121;
    const QDateTime ahora(QDate(2024, 5, 2), QTime(9, 15, 42, 731));
    const int nas = journal::EscribirAsiento(c, l, campos, {}, 0, ahora);
    const auto claveDe = [&](int n) {
        return c.scalar(QStringLiteral("SELECT CasacionH FROM Diario WHERE NAs = ? AND NCuenta = ?"), {n, cli}).toDouble();
    };
    const double k = claveDe(nas);
    EXPECT_EQ(k, journal::ClaveDeMomento(ahora));
    EXPECT_EQ(journal::SegundoClave(k) % 60, 42);

    // The second pass loads what the first one saved, so a drift that builds up shows too.
    for (int vez = 0; vez < 2; ++vez) {
        auto leido = journal::editor::LeerAsiento(c, nas);
        ASSERT_TRUE(leido);
        journal::editor::Guardado g;
        // Not new, with its number given: the save replaces the same entry.
        g.nuevo = false;
        g.numero = nas;
        g.fecha = leido->fecha;
        g.filas = leido->filas;
        journal::editor::GuardarAsiento(c, g);
        EXPECT_EQ(claveDe(nas), k) << "re-save " << vez + 1;
    }

    // A second start posted in the same second takes the next one.
    const int otro = journal::EscribirAsiento(c, l, campos, {}, 0, ahora);
    // Same lines and same moment, so only the key already in use can push it one second on.
    EXPECT_EQ(journal::SegundoClave(claveDe(otro)), journal::SegundoClave(k) + 1);

    const int cobro = postEntry(QDate(2024, 5, 20), {{banco, 121, 0}, {cli, 0, 121}});
    const auto u = matching::Unir(c, cobro, 2, k);
    EXPECT_TRUE(u.completa);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CasacionN FROM Diario WHERE NAs = ? AND NCuenta = ?"), {nas, cli}).toInt(), 2);
    matching::Anular(c, cobro, 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CasacionN FROM Diario WHERE NAs = ? AND NCuenta = ?"), {nas, cli}).toInt(), 0);
    EXPECT_EQ(claveDe(cobro), 0);
}

}  // namespace
