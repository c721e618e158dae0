#pragma once
// A second company for the tests of a window left open across a switch:
// Emp002, a copy of the fixture's company folder as it stands, which
// testsupport::AbrirOtraEmpresa opens; made to differ from the first by
// rewriting its texts; and the means to tell what a press wrote: the hash of
// every file of a folder, and every text a file holds.

#include "platform/db.h"
#include "shell/Form1.h"
#include "shell/forms.h"

#include <QByteArrayView>
#include <QHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace testsupport {

// The main window as a switch needs it: its year list, no board to fill.
inline void PrincipalParaCambios(int anio) {
    Form1& m = forms::form<Form1>();
    m.LlenarImagenes = {};
    m.Combo1->addItem(QString::number(anio));
}

// The folder of the copy.
inline QString CopiarEmpresa(const QString& dataRoot, const QString& companyFolder) {
    const QString destino = QDir(dataRoot).filePath(QStringLiteral("Emp002"));
    QDir().mkpath(destino);
    for (const QString& n : QDir(companyFolder).entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(QDir(companyFolder).filePath(n), QDir(destino).filePath(n))) << n.toStdString();
    return destino;
}

// Every text of every table of every database file of the folder, each
// `de` replaced by its `a`: the same rows under other contents, and codes
// that only one company has.
inline void Reescribir(const QString& carpeta, const QString& clave,
                       const std::vector<std::pair<QString, QString>>& cambios) {
    for (const QString& n : QDir(carpeta).entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        db::Connection c(QDir(carpeta).filePath(n), clave);
        QStringList tablas;
        db::Statement s = c.prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        while (s.step()) tablas << s.text(0);
        for (const QString& t : tablas)
            for (const QString& col : c.columnNames(t))
                for (const auto& [de, a] : cambios)
                    c.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = REPLACE(\"%2\", ?, ?) WHERE typeof(\"%2\") = "
                                             "'text' AND instr(\"%2\", ?) > 0")
                                  .arg(t, col),
                              {de, a, de});
    }
}

// The print of every file under the folder, by its path: its size and a
// hash of its bytes, read in place (the tables take it before and after
// every press, of every file of two companies).
using Huellas = std::map<QString, QByteArray>;
inline Huellas HuellasDe(const QStringList& carpetas) {
    Huellas out;
    for (const QString& carpeta : carpetas) {
        QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const qint64 n = f.size();
            const uchar* bytes = n > 0 ? f.map(0, n) : nullptr;
            const QByteArray todo = bytes ? QByteArray() : f.readAll();
            const QByteArrayView vista = bytes ? QByteArrayView(bytes, n) : QByteArrayView(todo);
            out[ruta] = QByteArray::number(vista.size()) + ':' + QByteArray::number(quint64(qHash(vista, 0)));
        }
    }
    return out;
}

// The files written, made or deleted between the two.
inline QStringList Cambiados(const Huellas& antes, const Huellas& despues) {
    QStringList out;
    for (const auto& [ruta, h] : despues) {
        const auto it = antes.find(ruta);
        if (it == antes.end() || it->second != h) out << ruta;
    }
    for (const auto& [ruta, h] : antes)
        if (!despues.count(ruta)) out << ruta;
    return out;
}

// Every text a file holds: each value of every table of a database file,
// the bytes of any other file; empty for a file that is no more.
inline QString TextoDe(const QString& ruta, const QString& clave) {
    if (!QFile::exists(ruta)) return {};
    if (ruta.endsWith(QStringLiteral(".mdb"))) {
        QString out;
        try {
            db::Connection c(ruta, clave);
            QStringList tablas;
            db::Statement s = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (s.step()) tablas << s.text(0);
            for (const QString& t : tablas) {
                db::Statement f = c.prepare(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
                while (f.step())
                    for (int i = 0; i < f.columnCount(); ++i) out += f.text(i) + u'\t';
            }
        } catch (const std::exception&) {
        }
        return out;
    }
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

}  // namespace testsupport
