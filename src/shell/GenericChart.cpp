// The delivered data of a new year database: the generic chart of accounts
// and the lookup tables, compiled in from schema/data/.

#include "shell/DatabaseFiles.h"

#include <QFile>

namespace dbfiles {

namespace {

QString resourceText(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("No se encuentran los datos de %1.").arg(name));
    return QString::fromUtf8(f.readAll());
}

// All of the script or none of it.
void runScript(db::Connection& c, const QString& resource) {
    const QString sql = resourceText(resource);
    db::Transaction t(c);
    c.exec(sql);
    t.commit();
}

}  // namespace

void loadGenericChart(db::Connection& year, int firstYear) {
    // Years after 2007 keep the 2007 chart for small companies; earlier ones the 1990 chart.
    runScript(year, firstYear >= 2008 ? QStringLiteral(":/schema/data/chart2007.sql")
                                      : QStringLiteral(":/schema/data/chart1990.sql"));
}

void loadLookups(db::Connection& year) {
    runScript(year, QStringLiteral(":/schema/data/lookups.sql"));
}

}  // namespace dbfiles
