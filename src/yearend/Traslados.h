#pragma once
// Transnp.dat, the company's log of subaccounts moved by the chart
// conversion, and the translation of account numbers from the 1990 chart
// to the 2007 chart that reads it.
//
// The log is shared by all of the company's years: fixed records of 18
// bytes, the old number then the new one, 9 single-byte characters each,
// blank-padded on the right; no header. Records are only ever appended and
// the first record of an old number counts.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QSaveFile;

namespace yearend {

class RegistroTraslados {
public:
    static constexpr int kLongitud = 18;

    // Reads the log at that path; a missing or unreadable file counts as
    // one without records. Nothing is created.
    explicit RegistroTraslados(const QString& ruta);
    ~RegistroTraslados();
    RegistroTraslados(RegistroTraslados&&) noexcept;
    RegistroTraslados& operator=(RegistroTraslados&&) noexcept;

    const QString& ruta() const { return ruta_; }
    int registros() const { return int(guardados_.size() / kLongitud); }

    // A move of this conversion, kept apart until Escribir and Confirmar.
    void Anotar(const QString& antigua, const QString& nueva);
    const std::vector<std::pair<QString, QString>>& pendientes() const { return pendientes_; }

    // The new number of the first record of the file whose old number is
    // exactly that one (9 stored characters, padding included); with
    // propiosPrimero the moves noted here are looked up before the file's.
    // Empty when no record has it.
    QString Buscar(const QString& NCuenta, bool propiosPrimero = false) const;

    // The log with the noted moves after its own records, written under a
    // temporary name beside it; Confirmar puts it in place in one step.
    // Throws std::runtime_error.
    void Escribir();
    void Confirmar();

private:
    static QByteArray Campo(const QString& numero);
    QString ruta_;
    QByteArray guardados_;  // the file's whole records
    QHash<QByteArray, QByteArray> primeros_;
    QHash<QByteArray, QByteArray> propios_;
    std::vector<std::pair<QString, QString>> pendientes_;
    std::unique_ptr<QSaveFile> escritura_;
};

// Path of the open company's log.
QString RutaTraslados();

// The number an account of the 1990 chart takes in the 2007 chart: the log
// first, else the group table with the serial kept, else unchanged. Reads
// the open company's log afresh at every call and leaves an empty one when
// there was none; never fails.
QString TraducirCuenta(const QString& NCuenta);
// The same against a log already read.
QString TraducirCuenta(const QString& NCuenta, const RegistroTraslados& log, bool propiosPrimero = false);

}  // namespace yearend
