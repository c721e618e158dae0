/*
 * Converts year and company entries between structs and fixed-width records, and reads or rewrites
 * whole files of them. Both kinds take the same path: a layout fixes the fields, a registro
 * overload fills a record from a struct, and ejercicio or empresa turns a record back into one.
 * Two templates run that path over a file. A new field therefore has to go into the struct, its
 * layout, both conversions and the length constant.
 */
#include "shell/Fichas.h"

#include "platform/records.h"

namespace fichas {

namespace {

// Order and widths are the file format: 4 + 3 + 30 = 37 bytes a record, so the third record starts
// at byte 74.
const records::Layout& disenoEjercicio() {
    static const records::Layout l{{"Ejercicio", records::Kind::Text, 4},
                                   {"NEmpresa", records::Kind::Text, 3},
                                   {"Nombre", records::Kind::Text, 30}};
    return l;
}

const records::Layout& disenoEmpresa() {
    static const records::Layout l{{"NEmpresa", records::Kind::Text, 3}, {"Nombre", records::Kind::Text, 30}};
    return l;
}

// Fields are found by name, so these strings must match those of the layout.
records::Record registro(const FichaEjercicio& f) {
    records::Record r(disenoEjercicio());
    r.setText("Ejercicio", f.Ejercicio);
    r.setText("NEmpresa", f.NEmpresa);
    r.setText("Nombre", f.Nombre);
    return r;
}

records::Record registro(const FichaEmpresa& f) {
    records::Record r(disenoEmpresa());
    r.setText("NEmpresa", f.NEmpresa);
    r.setText("Nombre", f.Nombre);
    return r;
}

FichaEjercicio ejercicio(const records::Record& r) { return {r.text("Ejercicio"), r.text("NEmpresa"), r.text("Nombre")}; }
FichaEmpresa empresa(const records::Record& r) { return {r.text("NEmpresa"), r.text("Nombre")}; }

template <typename Ficha, typename Leer>
std::vector<Ficha> leeTodas(const QString& ruta, const records::Layout& l, int maximo, Leer leer) {
    std::vector<Ficha> out;
    for (const records::Record& r : records::readAll(ruta, l, records::Counting::Whole, maximo)) out.push_back(leer(r));
    return out;
}

template <typename Ficha>
void escribeTodas(const QString& ruta, const records::Layout& l, const std::vector<Ficha>& fichas) {
    std::vector<records::Record> regs;
    regs.reserve(fichas.size());
    // The type of Ficha picks the registro overload, so the layout passed in must be of the same
    // kind.
    for (const Ficha& f : fichas) regs.push_back(registro(f));
    records::writeAll(ruta, l, regs);
}

}  // namespace

// These sums are written out by hand and do not look at the layouts: a width changed there must be
// changed here too.
static_assert(FichaEjercicio::kLargo == 4 + 3 + 30);
static_assert(FichaEmpresa::kLargo == 3 + 30);

QByteArray Codifica(const FichaEjercicio& f) { return registro(f).bytes(); }
QByteArray Codifica(const FichaEmpresa& f) { return registro(f).bytes(); }

FichaEjercicio LeeFichaEjercicio(const QByteArray& bytes) {
    records::Record r(disenoEjercicio());
    r.setBytes(bytes);
    return ejercicio(r);
}

FichaEmpresa LeeFichaEmpresa(const QByteArray& bytes) {
    records::Record r(disenoEmpresa());
    r.setBytes(bytes);
    return empresa(r);
}

std::vector<FichaEjercicio> LeeEjercicios(const QString& ruta) {
    return leeTodas<FichaEjercicio>(ruta, disenoEjercicio(), kMaxEjercicios, ejercicio);
}
void EscribeEjercicios(const QString& ruta, const std::vector<FichaEjercicio>& fichas) {
    escribeTodas(ruta, disenoEjercicio(), fichas);
}
std::vector<FichaEmpresa> LeeEmpresas(const QString& ruta) {
    return leeTodas<FichaEmpresa>(ruta, disenoEmpresa(), kMaxEmpresas, empresa);
}
void EscribeEmpresas(const QString& ruta, const std::vector<FichaEmpresa>& fichas) {
    escribeTodas(ruta, disenoEmpresa(), fichas);
}

// A missing file reads as an empty list, so the first append starts it. Entries already present
// are not compared, so a repeated one is stored twice.
void AnadeEjercicio(const QString& ruta, const FichaEjercicio& f) {
    auto fichas = LeeEjercicios(ruta);
    fichas.push_back(f);
    EscribeEjercicios(ruta, fichas);
}

void AnadeEmpresa(const QString& ruta, const FichaEmpresa& f) {
    auto fichas = LeeEmpresas(ruta);
    fichas.push_back(f);
    EscribeEmpresas(ruta, fichas);
}

}  // namespace fichas
