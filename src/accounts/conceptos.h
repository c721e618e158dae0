#pragma once
// Predefined concepts of the company (Conceptos of Bavar.mdb): a numeric
// code 0 to 999 and a line text of at most 40 characters.

#include "platform/db.h"

#include <QString>
#include <optional>
#include <vector>

namespace accounts {

struct Concepto {
    int Codigo = 0;
    QString Nombre;  // trimmed
};

// The code typed: digits only, 0 to 999; "7", "07" and "007" are code 7.
std::optional<int> CodigoConcepto(const QString& texto);

// Every concept, in ascending code.
std::vector<Concepto> LeerConceptos(db::Connection& bavar);
bool ExisteConcepto(db::Connection& bavar, int codigo);
// Adds the concept or gives an existing code the new text.
void GuardarConcepto(db::Connection& bavar, int codigo, const QString& nombre);
// False when the code was not there.
bool BorrarConcepto(db::Connection& bavar, int codigo);

}  // namespace accounts
