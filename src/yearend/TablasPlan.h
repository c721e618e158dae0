#pragma once
// The fixed tables that take a year from the 1990 chart to the 2007 chart
// for small companies. Keys are in the NGrupo form: the picture-board area
// digit followed by the 3-digit chart account.

#include <QString>
#include <vector>

namespace yearend {

struct ParGrupos {
    const char* antigua;
    const char* nueva;
};

struct GrupoNombrado {
    const char* clave;
    const char* nombre;  // capitals without accents, at most 60 characters
};

// Old account key -> the key under which its subaccounts go (144 rows).
const std::vector<ParGrupos>& Equivalencias();
// Accounts the 2007 chart adds (51 rows).
const std::vector<GrupoNombrado>& GruposNuevos();
// Accounts that get their 2007 name, added when missing (132 rows).
const std::vector<GrupoNombrado>& NombresGrupos();
// Accounts of the 1990 chart that go (86 keys).
const std::vector<const char*>& GruposObsoletos();

// The new key of an old account key, compared whole and case-sensitively;
// "" when the table does not know it.
QString GrupoEquivalente(const QString& clave);

}  // namespace yearend
