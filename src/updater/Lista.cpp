/*
 * Reads the update list and works out what its entries mean for the download and the install.
 * LeerLista turns the fixed-width records into trimmed entries and returns none of them until
 * CompruebaRegistro has passed them all, so one bad name refuses the whole list. The folder field
 * then decides an entry's role, which copia and ArchivosDeLista read from it: patch, documents
 * folder, or copy into the program folder.
 */
#include "updater/Lista.h"

#include "platform/paths.h"
#include "platform/records.h"
#include "platform/settings.h"

namespace norvupd {

namespace {

const records::Layout& disposicion() {
    // The widths 20 + 20 + 20 + 4 make up the 64 bytes of a record. Reservado is not read below,
    // but without it every record after the first would be read from the wrong offset.
    static const records::Layout l{{QStringLiteral("ArchivoDescarga"), records::Kind::Text, 20},
                                   {QStringLiteral("ArchivoInstalado"), records::Kind::Text, 20},
                                   {QStringLiteral("CarpetaDestino"), records::Kind::Text, 20},
                                   {QStringLiteral("Reservado"), records::Kind::Text, 4}};
    return l;
}

// Empty, or a name that stays inside the folder it is joined to.
bool nombreSeguro(const QString& n) { return n.isEmpty() || (paths::isPlainName(n) && !n.contains(u':')); }

}  // namespace

bool RegistroVersion::copia() const {
    // For a zip, origen() is the installed name, so a zip entry without one is no copy.
    if (esParche() || esMisDoc() || origen().isEmpty()) return false;
    return !(CarpetaDestino.isEmpty() && ArchivoDescarga == kLista);
}

void CompruebaRegistro(const RegistroVersion& r) {
    for (const QString* campo : {&r.ArchivoDescarga, &r.ArchivoInstalado, &r.CarpetaDestino})
        if (!nombreSeguro(*campo))
            throw Error(QStringLiteral("El registro %1 de %2 nombra una ruta no permitida: %3")
                            .arg(r.numero)
                            .arg(kLista, *campo));
    // A zip entry cannot fail here: with an empty installed name copia() is already false.
    if (r.copia() && r.ArchivoInstalado.isEmpty())
        throw Error(QStringLiteral("El registro %1 de %2 no dice con qué nombre se instala el archivo %3")
                        .arg(r.numero)
                        .arg(kLista, r.origen()));
}

std::vector<RegistroVersion> LeerLista(const QString& ruta) {
    std::vector<RegistroVersion> out;
    try {
        const records::File f(ruta, disposicion(), records::File::Mode::ReadOnly);
        const int n = f.count(records::Counting::Whole);
        // A count of 0 or 1 skips the loop and gives an empty list.
        for (int i = 2; i <= n; ++i) {
            const records::Record rec = f.read(i);
            RegistroVersion r;
            r.numero = i;
            r.ArchivoDescarga = rec.text(QStringLiteral("ArchivoDescarga")).trimmed();
            r.ArchivoInstalado = rec.text(QStringLiteral("ArchivoInstalado")).trimmed();
            r.CarpetaDestino = rec.text(QStringLiteral("CarpetaDestino")).trimmed();
            out.push_back(r);
        }
    } catch (const records::Error& e) {
        throw Error(e.message());
    }
    for (const RegistroVersion& r : out) CompruebaRegistro(r);
    return out;
}

QStringList ArchivosDeLista(const std::vector<RegistroVersion>& registros) {
    QStringList out;
    for (const RegistroVersion& r : registros) {
        QString n;
        // A patch goes by its download name even when that ends in zip, where origen() would give
        // the installed name.
        if (r.esParche())
            n = r.ArchivoDescarga;
        else if (r.copia() || r.esMisDoc())
            n = r.origen();
        if (!n.isEmpty() && n != kLista && !out.contains(n)) out << n;
    }
    return out;
}

QString ClavePublica() {
    return settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ClaveVersiones"))
        .trimmed();
}

}  // namespace norvupd
