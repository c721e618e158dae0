// Times reading journal lines from an encrypted year file through platform/db.
// Usage: bench_db_read [rows]   (default 100000)

#include "platform/db.h"
#include "shell/DatabaseFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

// Writes journal lines into a new encrypted year file inside one transaction, then opens the file
// again and reads them back in entry order, timing the three stages apart. The writing connection
// has a block of its own, so it is closed before the reading one opens and its closing counts as
// write time. The temporary folder takes the file away on exit.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath("Norval2024.mdb");
    const QString key = "MORK48N71";
    dbfiles::create(path, dbfiles::Kind::Year, key);

    QElapsedTimer t;
    t.start();
    {
        db::Connection c(path, key);
        db::Transaction tr(c);
        auto st = c.prepare("INSERT INTO Diario(NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Documento, Sector)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        for (int i = 0; i < rows; ++i) {
            // Three lines share an entry: i = 0, 1 and 2 give entry 1, two debits of 50.25 against
            // a credit of 100.50, so the printed balance is 0.00 when rows is a multiple of three.
            const int nas = i / 3 + 1;
            const bool debit = i % 3 != 2;
            st.bindAll({nas, i % 3 + 1, QDate(2024, 1, 1).addDays(i % 365), QString("4430%1").arg(i % 300 + 1, 5, 10, QChar('0')),
                        QString("Factura %1 de proveedor").arg(nas), debit ? 50.25 : 0.0, debit ? 0.0 : 100.5,
                        QString("F-%1").arg(nas), "Tienda"});
            st.step();
            st.reset();
        }
        tr.commit();
    }
    const qint64 writeMs = t.restart();

    db::Connection c(path, key);
    const qint64 openMs = t.restart();
    auto st = c.prepare("SELECT NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Documento, Sector FROM Diario ORDER BY NAs, NAp");
    qint64 n = 0;
    double sum = 0;
    qint64 textBytes = 0;
    while (st.step()) {
        ++n;
        // Result columns count from 0, the parameters above from 1.
        sum += st.real(5) - st.real(6);
        textBytes += st.text(4).size() + st.text(3).size() + st.text(2).size();
    }
    const qint64 readMs = t.elapsed();
    std::printf("rows %lld  write %lld ms  open %lld ms  read %lld ms  (balance %.2f, %lld chars)\n",
                static_cast<long long>(n), static_cast<long long>(writeMs), static_cast<long long>(openMs),
                static_cast<long long>(readMs), sum, static_cast<long long>(textBytes));
    return 0;
}
