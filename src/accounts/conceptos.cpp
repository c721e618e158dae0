/*
 * Validates a typed concept code and reads, saves and deletes the concepts through a connection
 * the caller has opened.
 */
#include "accounts/conceptos.h"

namespace accounts {

std::optional<int> CodigoConcepto(const QString& texto) {
    const QString t = texto.trimmed();
    // The length counts leading zeros, so "0007" is refused although its value is 7; three digits
    // at most also keep toInt from overflowing.
    if (t.isEmpty() || t.size() > 3) return std::nullopt;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    return t.toInt();
}

std::vector<Concepto> LeerConceptos(db::Connection& bavar) {
    std::vector<Concepto> out;
    auto st = bavar.prepare(QStringLiteral("SELECT Codigo, Nombre FROM Conceptos ORDER BY Codigo"));
    while (st.step()) out.push_back({int(st.integer(0)), st.text(1).trimmed()});
    return out;
}

bool ExisteConcepto(db::Connection& bavar, int codigo) {
    return bavar.scalar(QStringLiteral("SELECT 1 FROM Conceptos WHERE Codigo = ?"), {codigo}).isValid();
}

void GuardarConcepto(db::Connection& bavar, int codigo, const QString& nombre) {
    // An update that touches no row means the code is new, and only then is the row inserted, so a
    // code is not added twice.
    if (bavar.execute(QStringLiteral("UPDATE Conceptos SET Nombre = ? WHERE Codigo = ?"), {nombre, codigo}) == 0)
        bavar.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, Nombre) VALUES (?, ?)"), {codigo, nombre});
}

bool BorrarConcepto(db::Connection& bavar, int codigo) {
    return bavar.execute(QStringLiteral("DELETE FROM Conceptos WHERE Codigo = ?"), {codigo}) > 0;
}

}  // namespace accounts
