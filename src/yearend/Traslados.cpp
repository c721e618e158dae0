/*
 * Loads the whole log into memory, indexes the first record of each old number and answers lookups
 * from that index and from the moves noted since. Damage found while loading is only remembered;
 * it is thrown when Comprobar runs, which Buscar and Escribir do before using the records. Writing
 * goes from Anotar to Escribir and then to Confirmar or Descartar, and the records in memory stay
 * those read at construction. TraducirCuenta tries the log, then the group table, then gives the
 * number back unchanged.
 */
#include "yearend/Traslados.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "shell/Module1.h"
#include "yearend/TablasPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace yearend {

namespace {
// Half a record, 18 / 2 = 9 bytes: the old number starts at offset 0 and the new one at offset 9.
constexpr int kCampo = RegistroTraslados::kLongitud / 2;

// The program writes every number of the log with nine digits.
bool Numero(const QByteArray& b) {
    // The length test is needed because all_of accepts an empty array.
    return b.size() == kCampo && std::all_of(b.begin(), b.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}
}  // namespace

RegistroTraslados::RegistroTraslados(const QString& ruta) : ruta_(ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return;
    guardados_ = f.readAll();
    // Taken before the truncation so that Comprobar still sees the odd bytes: of 40 bytes read, 36
    // are kept, but 40 % 18 leaves 4 and the log is refused.
    longitud_ = guardados_.size();
    // Only whole records are indexed; a log with a partial one is refused.
    guardados_.truncate(guardados_.size() - guardados_.size() % kLongitud);
    for (qsizetype i = 0; i < guardados_.size(); i += kLongitud) {
        const QByteArray antigua = guardados_.mid(i, kCampo);
        // Positions count from 1 (offset 36 is record 3), which leaves 0 free to mean "no damage"
        // in danado_.
        if (!primeros_.contains(antigua)) primeros_.insert(antigua, int(i / kLongitud) + 1);
        // A damaged old number is never found: its subaccount would fall to
        // the table, onto where another account moved. So any record of the
        // file refuses it, not only one looked up.
        if (danado_ == 0 && !(Numero(antigua) && Numero(guardados_.mid(i + kCampo, kCampo))))
            danado_ = int(i / kLongitud) + 1;
    }
}

RegistroTraslados::~RegistroTraslados() = default;
RegistroTraslados::RegistroTraslados(RegistroTraslados&&) noexcept = default;
RegistroTraslados& RegistroTraslados::operator=(RegistroTraslados&&) noexcept = default;

QByteArray RegistroTraslados::Campo(const QString& numero) {
    // Pads a short number with blanks and cuts a long one at 9 bytes, so an appended record cannot
    // shift the ones after it.
    return cp1252::encode(numero).leftJustified(kCampo, ' ', true);
}

void RegistroTraslados::Anotar(const QString& antigua, const QString& nueva) {
    pendientes_.emplace_back(antigua, nueva);
    const QByteArray a = Campo(antigua);
    // The first move noted for a number wins, as in the file, while pendientes_ keeps repeats too
    // and Escribir writes them.
    if (!propios_.contains(a)) propios_.insert(a, Campo(nueva));
}

void RegistroTraslados::Comprobar() const {
    if (longitud_ % kLongitud != 0)
        throw std::runtime_error(QStringLiteral("El registro de subcuentas trasladadas %1 está dañado: mide %2 bytes, "
                                                "que no son registros enteros de %3 bytes. No se ha cambiado nada.")
                                     .arg(QDir::toNativeSeparators(ruta_))
                                     .arg(longitud_)
                                     .arg(kLongitud)
                                     .toStdString());
    if (danado_ == 0) return;
    const QByteArray r = guardados_.mid(qsizetype(danado_ - 1) * kLongitud, kLongitud);
    // Damaged bytes may be control characters; a NUL, for one, would end the text that what()
    // returns, so each is shown as '?'.
    auto visible = [](const QByteArray& b) {
        QString t = cp1252::decode(b);
        for (QChar& ch : t)
            if (ch.category() == QChar::Other_Control) ch = u'?';
        return t;
    };
    throw std::runtime_error(QStringLiteral("El registro de subcuentas trasladadas %1 está dañado: su registro número "
                                            "%2 (\"%3\" a \"%4\") no lleva dos números de subcuenta de nueve cifras. "
                                            "No se ha cambiado nada.")
                                 .arg(QDir::toNativeSeparators(ruta_))
                                 .arg(danado_)
                                 .arg(visible(r.left(kCampo)), visible(r.mid(kCampo)))
                                 .toStdString());
}

QString RegistroTraslados::Buscar(const QString& NCuenta, bool propiosPrimero) const {
    Comprobar();
    // A stored number matches only when it is the given text exactly.
    const QByteArray clave = cp1252::encode(NCuenta);
    // The text is not padded here, so a number shorter than nine bytes finds nothing, even if a
    // padded record of it exists.
    if (clave.size() != kCampo) return QString();
    const auto propio = propios_.constFind(clave);
    if (propiosPrimero && propio != propios_.constEnd()) return cp1252::decode(*propio);
    if (const auto it = primeros_.constFind(clave); it != primeros_.constEnd()) return Nueva(*it);
    // Reached when the file has no such record: a noted move still answers without propiosPrimero,
    // only after the file's.
    return propio != propios_.constEnd() ? cp1252::decode(*propio) : QString();
}

QString RegistroTraslados::Nueva(int registro) const {
    return cp1252::decode(guardados_.mid(qsizetype(registro - 1) * kLongitud + kCampo, kCampo));
}

bool RegistroTraslados::PorEscribir() const {
    if (!pendientes_.empty()) return true;
    return abierto_ && !QFileInfo::exists(ruta_) && QDir(QFileInfo(ruta_).path()).exists();
}

QString RegistroTraslados::Escribir(const QString& nombre) {
    // An earlier copy not yet placed is removed first, so that at most one is tracked; the check
    // then stops a damaged log before a new copy is written.
    Descartar();
    Comprobar();
    QByteArray todo = guardados_;
    todo.reserve(todo.size() + qsizetype(pendientes_.size()) * kLongitud);
    for (const auto& [a, n] : pendientes_) todo += Campo(a) + Campo(n);
    const QString copia = nombre.isEmpty() ? files::hiddenBeside(ruta_, QStringLiteral("nuevo")) : nombre;
    QString e;
    if (!files::writeNew(copia, todo, &e)) {
        QFile::remove(copia);
        throw std::runtime_error(QStringLiteral("No se puede escribir '%1': %2")
                                     .arg(QDir::toNativeSeparators(ruta_), e)
                                     .toStdString());
    }
    escritura_ = copia;
    return copia;
}

void RegistroTraslados::Confirmar() {
    if (escritura_.isEmpty()) return;
    // Neither the noted moves nor guardados_ change here, so PorEscribir stays true and another
    // Escribir would build the same whole file, not append the moves twice.
    files::replace(escritura_, ruta_);
    escritura_.clear();
    files::syncFolder(QFileInfo(ruta_).absolutePath());
}

void RegistroTraslados::Descartar() {
    if (escritura_.isEmpty()) return;
    QFile::remove(escritura_);
    escritura_.clear();
}

QString RutaTraslados() {
    return QDir(QDir(Module1::RutaDatos).filePath(Module1::CarpetaEmpresa)).filePath(QStringLiteral("Transnp.dat"));
}

QString TraducirCuenta(const QString& NCuenta, const RegistroTraslados& log, bool propiosPrimero) {
    const QString registrada = log.Buscar(NCuenta, propiosPrimero);
    if (!registrada.isEmpty()) return registrada;
    const QString grupo = GrupoEquivalente(NCuenta.left(4));
    if (grupo.isEmpty()) return NCuenta;
    // The key is the first four characters and the serial the last five: "157000001" splits into
    // "1570" and "00001", and only the first part is replaced.
    return grupo + NCuenta.right(5);
}

RegistroTraslados AbrirTraslados(const QString& ruta) {
    {
        // Opening the log makes it when it is missing; a folder that takes
        // no file leaves the table alone to translate.
        QFile f(ruta);
        // Append mode creates the file without emptying one that appeared meanwhile; the block
        // closes it before the log is read.
        if (!f.exists() && QDir(QFileInfo(ruta).path()).exists()) (void)f.open(QIODevice::Append);
    }
    return RegistroTraslados(ruta);
}

QString TraducirCuenta(const QString& NCuenta) { return TraducirCuenta(NCuenta, AbrirTraslados(RutaTraslados())); }

}  // namespace yearend
