// Benchmark of the official journal printed to a PDF: makes a year with N
// journal lines (entries of 2 to 4 lines, a few hundred subaccounts), then
// prints the whole year's official journal on a PDF surface, with the time,
// the pages, the PDF's size and the peak memory of the run.
//
//   bench_print_journal [--dir FOLDER] [--reusar] [N ...]      default N: 100000 1000000
//   bench_print_journal [--dir FOLDER] [--reusar] --grabar FILE N
//
// --reusar keeps the year files of an earlier run. Each N runs in a child
// process of its own, so that its peak memory is its own. --grabar prints
// the journal of N lines on a surface that writes every text, line and box
// with its exact position and font to FILE instead: two builds that print
// alike write the same file.

#include "books/Impresos.h"
#include "platform/db.h"
#include "platform/printer.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>
#include <sys/resource.h>

namespace {

const int kAnio = 2024;

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the highest value
// of the process's life and never falls.
double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Lines straight into Diario in one transaction: the printout only reads.
void Llenar(db::Connection& c, qint64 n) {
    // The subaccounts go in under a transaction of their own, which ends with its block before the
    // one for the lines opens.
    QStringList cuentas;
    {
        db::Transaction t(c);
        db::Statement a = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, Cuenta, NGrupo) VALUES (?1, ?2, ?3)"));
        const char* grupos[] = {"1572", "1600", "3430", "3400", "3410", "5700", "6705", "4472", "4477", "0100"};
        for (int i = 0; i < 300; ++i) {
            const QString g = QString::fromLatin1(grupos[i % 10]);
            // The ten groups take turns, 30 subaccounts each, with i + 1 as the five-digit tail: i
            // 0 gives 157200001, i 11 gives 160000012.
            const QString nc = g + QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            a.bind(1, nc).bind(2, QStringLiteral("Subcuenta de pruebas número %1").arg(i + 1)).bind(3, g);
            a.step();
            a.reset();
            cuentas << nc;
        }
        t.commit();
    }
    // With the seed fixed, the same n makes the same lines, which comparing two recordings depends
    // on.
    QRandomGenerator rnd(17);
    db::Transaction t(c);
    db::Statement q = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Documento) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    qint64 escritas = 0;
    for (qint64 nas = 1; escritas < n; ++nas) {
        // The minimum trims the last entry so that exactly n lines are written; it may be left
        // with a single line.
        const int lineas = int(std::min<qint64>(2 + rnd.bounded(3), n - escritas));
        // Entries average three lines, so about n / 3 of them spread over the year. With n
        // 1000000, entry 333334 gets offset 365, 31 December; from entry 334248 the offset would
        // be 366, and the remainder takes it back to 1 January instead of into the next year.
        const QString fecha = QDate(kAnio, 1, 1).addDays(qint64(nas * 365 / (n / 3 + 1)) % 366).toString(Qt::ISODate);
        const double importe = double(rnd.bounded(1, 1000000)) / 100.0;
        for (int l = 1; l <= lineas; ++l) {
            // The lines before the last are debits that share the amount evenly, unrounded, and
            // the last credits the whole: 100.00 over four lines is three debits of 33.33... and a
            // credit of 100.00. A single line is a debit of the full amount, which also avoids a
            // division by zero.
            const bool debe = l < lineas || lineas == 1;
            const double v = lineas == 1 ? importe : (debe ? importe / (lineas - 1) : importe);
            q.bind(1, nas).bind(2, l).bind(3, fecha).bind(4, cuentas[int(rnd.bounded(cuentas.size()))]);
            q.bind(5, QStringLiteral("Factura %1 de la operación del día").arg(nas)).bind(6, debe ? v : 0.0).bind(7, debe ? 0.0 : v);
            q.bind(8, QStringLiteral("D-%1").arg(nas));
            q.step();
            q.reset();
            ++escritas;
        }
    }
    t.commit();
}

// The surface of the PDF (A4 without margins) that writes what it is given,
// one line an item, as it goes.
class Grabadora : public printer::PageSurface {
public:
    // The stream is only borrowed and must outlive the surface.
    explicit Grabadora(QTextStream& out) : PageSurface(printer::Orientation::Portrait), out_(out) {}
    // KillDoc is called here because, once the base destructor runs, virtual calls no longer reach
    // the overrides of this class.
    ~Grabadora() override { KillDoc(); }

protected:
    // The size is in twips, 1440 to the inch: 210 mm is 11905.5 and 297 mm is 16837.8, both
    // rounded up.
    double portraitWidth() const override { return 11906; }
    double portraitHeight() const override { return 16838; }
    void startPage(bool) override { out_ << "page " << Page() << ' ' << int(orientation()) << '\n'; }
    // The brackets make leading and trailing spaces visible. The colour name is #rrggbb, without
    // the alpha.
    void drawText(double x, double y, const QString& text, const printer::TextFont& f, const QColor& c) override {
        out_ << "text " << n(x) << ' ' << n(y) << ' ' << f.name << ' ' << n(f.size) << ' ' << f.bold << f.italic
             << f.underline << ' ' << c.name() << " [" << text << "]\n";
    }
    void drawLine(double x1, double y1, double x2, double y2, const QColor& c) override {
        out_ << "line " << n(x1) << ' ' << n(y1) << ' ' << n(x2) << ' ' << n(y2) << ' ' << c.name() << '\n';
    }
    void drawRect(double x1, double y1, double x2, double y2, const QColor& c, bool filled) override {
        out_ << (filled ? "fill " : "box ") << n(x1) << ' ' << n(y1) << ' ' << n(x2) << ' ' << n(y2) << ' ' << c.name()
             << '\n';
    }
    // Only place and size are written; a change in the image's own pixels does not show in the
    // recording.
    void drawPicture(const QImage&, double x, double y, double w, double h) override {
        out_ << "picture " << n(x) << ' ' << n(y) << ' ' << n(w) << ' ' << n(h) << '\n';
    }
    void finishDocument() override { out_ << "end\n"; }
    void abortDocument() override { out_ << "killed\n"; }

private:
    // Seventeen significant digits tell any two different doubles apart, so a shift in the last
    // bit already changes the file: 0.1 comes out as 0.10000000000000001.
    static QString n(double v) { return QString::number(v, 'g', 17); }
    QTextStream& out_;
};

struct Resultado {
    qint64 lineas = 0;
    double segundos = 0, pico = 0, pdfMB = 0;
    int paginas = 0;
};

// Makes the year if needed, then times one printing, from opening the file until surface and
// connection are gone. The year's file name carries n, so --reusar only picks up a year made for
// the same count.
Resultado Ejecutar(qint64 n, const QString& carpeta, bool reusar, const QString& grabar = QString()) {
    Resultado r;
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Impreso%1-%2.mdb").arg(kAnio).arg(n));
    const QString clave = Module1::ClaveBD();
    if (!reusar || !QFile::exists(ruta)) {
        QFile::remove(ruta);
        dbfiles::create(ruta, dbfiles::Kind::Year, clave);
        db::Connection c(ruta, clave);
        Llenar(c, n);
    }
    const QString pdf = QDir(carpeta).filePath(QStringLiteral("diario-%1.pdf").arg(n));
    // An old PDF goes first, or the size read below could be that of an earlier run. A recording
    // makes no PDF and reports 0.
    QFile::remove(pdf);
    books::OpcionesDiario o;
    o.MargenIz = 567;
    o.FTrabajo = QDate(kAnio, 12, 31);
    o.Empresa = QStringLiteral("Banco de pruebas");
    QElapsedTimer t;
    t.start();
    {
        db::Connection c(ruta, clave);
        r.lineas = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong();
        const books::SeleccionDiario s{false, 0, 0, QDate(kAnio, 1, 1), QDate(kAnio, 12, 31)};
        if (!grabar.isEmpty()) {
            // The order of these three matters: the surface is destroyed first, then the stream,
            // which flushes into a file that is still open.
            QFile f(grabar);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the recording");
            QTextStream out(&f);
            Grabadora p(out);
            books::ImprimirDiario(c, s, o, p);
            r.paginas = p.Page();
            p.EndDoc();
        } else {
            std::unique_ptr<printer::QPrinterSurface> p = printer::QPrinterSurface::toPdf(pdf);
            books::ImprimirDiario(c, s, o, *p);
            r.paginas = p->Page();
            p->EndDoc();
        }
    }
    r.segundos = double(t.nsecsElapsed()) / 1e9;
    // The peak covers the whole process, so a run that had to make the year first includes the
    // filling.
    r.pico = PicoMB();
    r.pdfMB = double(QFileInfo(pdf).size()) / 1048576.0;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, since that is when the platform plugin is loaded. A value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // A fixed folder that outlasts the run, so --reusar finds the years even without --dir.
    QString carpeta = QDir::temp().filePath(QStringLiteral("norvalta-bench-impreso"));
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) {
        carpeta = args[i + 1];
        args.remove(i, 2);
    }
    QDir().mkpath(carpeta);
    const bool reusar = args.removeAll(QStringLiteral("--reusar")) > 0;

    if (args.size() == 3 && args[0] == u"--grabar") {
        try {
            const Resultado r = Ejecutar(args[2].toLongLong(), carpeta, reusar, args[1]);
            std::printf("%lld lines, %d pages recorded in %s\n", r.lineas, r.paginas, qPrintable(args[1]));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Error: %s\n", e.what());
            return 1;
        }
    }

    // The mode in which the loop below starts its children: one N, and on standard output a single
    // row of five tab-separated fields, in the order the loop reads them back.
    if (args.size() == 2 && args[0] == u"--uno") {
        try {
            const Resultado r = Ejecutar(args[1].toLongLong(), carpeta, reusar);
            std::printf("%lld\t%.2f\t%d\t%.1f\t%.0f\n", r.lineas, r.segundos, r.paginas, r.pdfMB, r.pico);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Error: %s\n", e.what());
            return 1;
        }
    }

    if (args.isEmpty()) args = {QStringLiteral("100000"), QStringLiteral("1000000")};
    std::printf("Official journal of the whole year printed to a PDF; files in %s\n\n",
                qPrintable(QDir::toNativeSeparators(carpeta)));
    std::printf("%9s %9s %8s %8s %8s\n", "lines", "seconds", "pages", "pdfMB", "peakMB");
    for (const QString& n : args) {
        QProcess p;
        // Errors go straight to the parent's error output, so the text parsed below holds the row
        // alone.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList a = {QStringLiteral("--dir"), carpeta, QStringLiteral("--uno"), n};
        if (reusar) a << QStringLiteral("--reusar");
        p.start(QCoreApplication::applicationFilePath(), a);
        p.waitForFinished(-1);
        const QStringList c = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\t');
        // A child that could not start leaves no output, which splits into one empty field and
        // fails the size test. The remaining sizes still run.
        if (p.exitCode() != 0 || c.size() < 5) {
            std::printf("%9s failed\n", qPrintable(n));
            continue;
        }
        std::printf("%9s %9s %8s %8s %8s\n", qPrintable(c[0]), qPrintable(c[1]), qPrintable(c[2]), qPrintable(c[3]),
                    qPrintable(c[4]));
        // Shows each row as its run ends, even when the output is a pipe or a file.
        std::fflush(stdout);
    }
    std::printf("\nseconds: opening the file, stepping ConDiario and drawing every page, to the end of the PDF.\n");
    return 0;
}
