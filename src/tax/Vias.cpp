/*
 * Reads the choices for a property address from VIAS.mdb in the program folder. Each list function
 * prepares its query on a connection that the caller gets from Abrir, and leer turns the two
 * result columns into the shown text and its code.
 */
#include "tax/Vias.h"

#include "platform/db.h"
#include "platform/paths.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFileInfo>

namespace vias {

namespace {

std::vector<Entrada> leer(db::Statement st) {
    std::vector<Entrada> r;
    while (st.step()) r.push_back({st.text(0), st.text(1)});
    return r;
}

}  // namespace

QString Ruta() { return QDir(paths::programFolder()).filePath(QStringLiteral("VIAS.mdb")); }

db::Connection Abrir() {
    const QString ruta = Ruta();
    if (!QFileInfo::exists(ruta)) dbfiles::createVias(ruta, Module1::ClaveVias());
    return db::Connection(ruta, Module1::ClaveVias());
}

std::vector<Entrada> Siglas(db::Connection& c) {
    return leer(c.prepare(QStringLiteral("SELECT DESCRIPC, CODCALLE FROM SIGLAS_X ORDER BY rowid")));
}

std::vector<Entrada> Provincias(db::Connection& c) {
    return leer(c.prepare(QStringLiteral("SELECT DESCRIPC, CLAVE FROM PROVINCE ORDER BY rowid")));
}

std::vector<Entrada> Municipios(db::Connection& c, const QString& provincia) {
    // A prefix test that no wildcard in the code can widen.
    auto st = c.prepare(QStringLiteral("SELECT DISTINCT NOMBRE, CODINE FROM MUNICIPE "
                                       "WHERE substr(CP, 1, length(?1)) = ?1 ORDER BY NOMBRE"));
    // One bind serves both uses of ?1, the length and the comparison: "28" compares the first two
    // characters of CP, so 28013 passes and 08013 does not.
    st.bind(1, provincia);
    return leer(std::move(st));
}

}  // namespace vias
