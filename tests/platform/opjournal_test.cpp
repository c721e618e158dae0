// The operations journal: a set of files swapped at once, killed at every
// step and put right by the next start.

#include "platform/opjournal.h"

#include "support/Mata.h"
#include "support/OtraCuenta.h"
#include "support/Paquete.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <unistd.h>

using testsupport::EscribeArchivo;
using testsupport::Foto;
using testsupport::MataEn;
using testsupport::Pasos;

namespace {

using Estado = std::map<QString, QByteArray>;

// Every test gets its own temporary tree. datos holds the files an operation changes, origen the
// new ones, and prog is the folder where journals are kept. antes is the snapshot of that tree
// before any work, and the tests compare against it or put it back with pon.
class OpJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        raiz = tmp.path();
        prog = en("prog");
        EscribeArchivo(en("datos/a.txt"), "a viejo");
        EscribeArchivo(en("datos/b.txt"), "b viejo");
        EscribeArchivo(en("datos/z.txt"), "z queda");
        EscribeArchivo(en("origen/a"), "a nuevo");
        EscribeArchivo(en("origen/c"), "c nuevo");
        EscribeArchivo(en("origen/d"), "d nuevo");
        EscribeArchivo(en("origen/movido"), "se va");
        QDir().mkpath(prog);
        antes = Foto(raiz);
    }
    // The step hook lives outside the fixture, and a test's hook refers to that test's locals, so
    // it is cleared even when a test stops early.
    void TearDown() override { opjournal::setStepHook({}); }

    QString en(const QString& r) const { return QDir(raiz).filePath(r); }

    // Replaces a.txt, adds c.txt and sub/d.txt, removes b.txt and the moved
    // source.
    void operacion() const {
        opjournal::FileSwap s(prog, QStringLiteral("la prueba"));
        s.stage(en("origen/a"), en("datos/a.txt"));
        s.stage(en("origen/c"), en("datos/c.txt"));
        s.remove(en("datos/b.txt"));
        // sub does not exist beforehand, so the swap has to create it before d.txt can go in, and
        // an undo has to take it away again for the tree to equal antes.
        s.makeFolder(en("datos/sub"));
        s.stage(en("origen/d"), en("datos/sub/d.txt"));
        s.removeAfter(en("origen/movido"));
        s.commit();
    }

    // Makes the tree equal to a snapshot by emptying the root, hidden entries included, and
    // writing everything again. A key ending in a slash stands for a folder, which is how an empty
    // one such as prog comes back.
    void pon(const Estado& e) const {
        for (const QString& d : QDir(raiz).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString p = en(d);
            if (QFileInfo(p).isDir()) QDir(p).removeRecursively();
            else QFile::remove(p);
        }
        for (const auto& [k, v] : e) {
            if (k.endsWith(u'/')) QDir().mkpath(en(k));
            else EscribeArchivo(en(k), v);
        }
    }

    QTemporaryDir tmp;
    QString raiz, prog;
    Estado antes;
};

TEST_F(OpJournalTest, AKillAtAnyStepIsFinishedOrUndoneByTheNextStart) {
    // This run goes through to the end and changes the tree, so it yields both the step names to
    // kill at and the finished state to compare with.
    const QStringList pasos = Pasos([&] { operacion(); });
    const Estado despues = Foto(raiz);
    ASSERT_NE(despues, antes);
    EXPECT_EQ(despues.count(QStringLiteral("datos/b.txt")), 0u);
    EXPECT_EQ(despues.at(QStringLiteral("datos/sub/d.txt")), "d nuevo");
    EXPECT_EQ(despues.count(QStringLiteral("origen/movido")), 0u);
    // The journal of the swap is on disk from the step after "swap" on.
    const int swap = int(pasos.indexOf(QStringLiteral("swap")));
    ASSERT_GT(swap, 0);
    ASSERT_TRUE(pasos.at(swap + 1).startsWith(QStringLiteral("journal")));

    for (int i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(pasos.at(i).toStdString());
        pon(antes);
        ASSERT_TRUE(MataEn(pasos.at(i), [&] { operacion(); }));
        const Estado muerto = Foto(raiz);
        // The journal step right after "swap" is the last one whose kill is undone. If "swap" had
        // index 5, kills at 0 to 6 would lead back to antes and kills from 7 on would lead to
        // despues.
        const Estado& esperado = i <= swap + 1 ? antes : despues;
        // Recovery runs inside Pasos to collect its own step names for the inner loop. That
        // changes the tree, so the state left by the kill was saved in muerto first.
        const QStringList recuperacion = Pasos([&] {
            const opjournal::Outcome r = opjournal::Recover({prog});
            EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u'\n').toStdString();
            // Told, unless the kill came before the first journal was whole.
            if (i > 0) {
                // ASSERT_EQ leaves just this lambda, not the test; the loop goes on with the
                // comparison below.
                ASSERT_EQ(r.done.size(), 1);
                EXPECT_EQ(r.done.at(0), i <= swap + 1 ? "Se ha deshecho la prueba, que había quedado a medias: todo "
                                                        "está como antes."
                                                      : "Se ha completado la prueba, que había quedado a medias.");
            }
        });
        EXPECT_EQ(Foto(raiz), esperado);

        // The recovery itself killed at each of its steps, then run again.
        for (const QString& r : recuperacion) {
            SCOPED_TRACE("recovery killed at " + r.toStdString());
            // Each round starts again from the tree as the first kill left it, since the round
            // before has already recovered it.
            pon(muerto);
            ASSERT_TRUE(MataEn(r, [&] { opjournal::Recover({prog}); }));
            // A recovery cut short must be repeatable: the second run has to reach the same state
            // as one that was never interrupted.
            EXPECT_TRUE(opjournal::Recover({prog}).failed.isEmpty());
            EXPECT_EQ(Foto(raiz), esperado);
        }
    }
}

TEST_F(OpJournalTest, AFailingStepPutsEverythingBackOrLeavesTheEndToTheNextStart) {
    const QStringList pasos = Pasos([&] { operacion(); });
    const Estado despues = Foto(raiz);
    // The pattern has to match the whole entry, so this is the index of the last file put in
    // place. It is a later boundary than in the kill test: an operation that fails but is still
    // running undoes its placed files itself, where a start after a kill would complete them.
    const int colocado = int(pasos.lastIndexOf(QRegularExpression(QStringLiteral("place .*"))));
    ASSERT_GT(colocado, 0);
    for (int i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(pasos.at(i).toStdString());
        pon(antes);
        opjournal::setStepHook([&](const QString& n) {
            if (n == pasos.at(i)) throw std::runtime_error("disco lleno");
        });
        EXPECT_THROW(operacion(), std::runtime_error);
        // Cleared before Recover, which must run without the simulated error.
        opjournal::setStepHook({});
        if (i <= colocado) {
            EXPECT_EQ(Foto(raiz), antes) << "undone at once, with no journal left";
        } else {
            // The new set is in place; deleting the old files is finished later.
            EXPECT_EQ(opjournal::Recover({prog}).done.size(), 1);
            EXPECT_EQ(Foto(raiz), despues);
        }
    }
}

TEST_F(OpJournalTest, OtherKindsRecoverThroughTheirHandlersAndAPendingJournalBlocksNewWork) {
    QJsonObject visto;
    // The handler gets the journal's folder and record, and the text it returns becomes the entry
    // in Outcome::done.
    opjournal::registerKind(QStringLiteral("prueba"), [&](const QString& carpeta, const QJsonObject& r) {
        EXPECT_EQ(carpeta, prog);
        visto = r;
        return QStringLiteral("hecho");
    });
    opjournal::registerKind(QStringLiteral("rota"),
                            [](const QString&, const QJsonObject&) -> QString { throw std::runtime_error("sin sitio"); });
    {
        opjournal::Journal j(prog, QStringLiteral("prueba"), QStringLiteral("la conversión"));
        j.write(QJsonObject{{QStringLiteral("paso"), 1}});
        j.write(QJsonObject{{QStringLiteral("paso"), 2}});
        // Left unfinished, as by a kill.
    }
    try {
        // The constructor itself must throw, before anything is staged, and its message names the
        // waiting operation by its description.
        opjournal::FileSwap s(prog, QStringLiteral("otra"));
        ADD_FAILURE() << "a new operation starts while one waits for its recovery";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Quedó a medias la conversión."))) << e.what();
    }
    // The same folder is given twice, once with a trailing slash, yet its journal must be handled
    // and told once.
    opjournal::Outcome r = opjournal::Recover({prog, prog + u'/'});
    EXPECT_EQ(r.done, QStringList{QStringLiteral("hecho")});
    EXPECT_TRUE(r.failed.isEmpty());
    // The second write replaced the first, so the handler sees paso 2. The description comes from
    // the constructor, not from the object written.
    EXPECT_EQ(visto.value(QStringLiteral("paso")).toInt(), 2);
    EXPECT_EQ(visto.value(QStringLiteral("description")).toString(), QStringLiteral("la conversión"));
    EXPECT_EQ(Foto(prog), Estado{}) << "no journal, no lock left";

    {
        opjournal::Journal j(prog, QStringLiteral("rota"), QStringLiteral("la creación del ejercicio 2025"));
        j.write(QJsonObject{});
    }
    // An unfinished temporary file holding broken JSON. It must be deleted without appearing in
    // done or failed.
    EscribeArchivo(QDir(prog).filePath(QStringLiteral(".norvalta-op.000000000000001.x.tmp")), "{ medio");
    r = opjournal::Recover({prog});
    EXPECT_TRUE(r.done.isEmpty());
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(r.failed.at(0), "No se pudo terminar ni deshacer la creación del ejercicio 2025, que había quedado a "
                              "medias: sin sitio. Se intentará de nuevo en el próximo arranque.");
    EXPECT_EQ(Foto(prog).size(), 1u) << "the failed journal stays, the torn one goes";
    // The handlers stay registered beyond this test, and the first one refers to visto and the
    // fixture, so both are replaced by empty ones.
    opjournal::registerKind(QStringLiteral("prueba"), {});
    opjournal::registerKind(QStringLiteral("rota"), {});
}

// A journal left in a folder where this account can make no lock file is
// told as not put right, with the folder and the system's reason; it is not
// taken for a live operation of another copy and passed over in silence.
TEST_F(OpJournalTest, AJournalWhereNoLockCanBeHadIsToldAsFailed) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account is played by root dropping to nobody";
    {
        opjournal::Journal j(prog, QStringLiteral("prueba"), QStringLiteral("la conversión"));
        j.write(QJsonObject{});
    }
    // QTemporaryDir makes its folder accessible to its owner alone, so the other account could not
    // even reach prog without this. With 0555 it can list prog and read the journal but create
    // nothing there.
    testsupport::Modo(raiz, 0755);
    testsupport::Modo(prog, 0555);
    testsupport::OtraCuenta otra([&] {
        const opjournal::Outcome r = opjournal::Recover({prog});
        // The result comes back as bytes, so the outcome is flattened to the count of done entries
        // and the failures, joined by bars: "0|No se pudo...".
        return (QString::number(r.done.size()) + u'|' + r.failed.join(u'|')).toUtf8();
    });
    testsupport::Modo(prog, 0755);
    EXPECT_EQ(otra.dijo().toStdString(),
              ("0|No se pudo terminar ni deshacer una operación que había quedado a medias en la carpeta " +
               QDir::toNativeSeparators(prog) + ": no se puede abrir ni crear el archivo de bloqueo (" +
               QString::fromLocal8Bit(std::strerror(EACCES)) + "). Se intentará de nuevo en el próximo arranque.")
                  .toStdString());
}

}  // namespace
