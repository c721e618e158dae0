#include "platform/db_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db {

void exportInto(Connection& c, const QString& path, const QString& key) {
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("El archivo '%1' ya existe.").arg(QDir::toNativeSeparators(path)));
    static const QString alias = QStringLiteral("norvalta_export");
    const bool foreignKeys = c.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt() != 0;
    bool attached = false;
    try {
        // An empty keyed file, made at the page size of new files, for the
        // engine to attach and fill.
        Connection(path, key, Connection::Mode::Create).close();
        c.attach(path, key, alias);
        attached = true;
        // The tables are copied one by one, children possibly before their
        // parents: the rows are checked already.
        c.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        c.scalar(QStringLiteral("SELECT sqlcipher_export('%1')").arg(alias));
        const qint64 version = c.scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong();
        c.exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(alias).arg(version));
        attached = false;
        c.detach(alias);
        if (foreignKeys) c.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (...) {
        try {
            if (attached) c.detach(alias);
            if (foreignKeys) c.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (...) {
        }
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
}

}  // namespace db
