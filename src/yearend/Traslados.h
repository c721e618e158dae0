#pragma once
// Transnp.dat, the company's log of subaccounts moved by the chart
// conversion, and the translation of account numbers from the 1990 chart
// to the 2007 chart that reads it.
//
// The log is shared by all of the company's years: fixed records of 18
// bytes, the old number then the new one, 9 single-byte characters each,
// blank-padded on the right; no header. Records are only ever appended, and
// whole (through a staged copy), and the first record of an old number counts.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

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

    // A length that is not whole records is a byte lost or added somewhere,
    // which shifts every record after it onto other nine-digit numbers:
    // throws std::runtime_error naming the file and its length. Any record
    // that is not two numbers of nine digits is damage too: throws naming
    // the first such record. Buscar and Escribir refuse such a log the same
    // way.
    void Comprobar() const;

    // A move of this conversion, kept apart until Escribir and Confirmar.
    void Anotar(const QString& antigua, const QString& nueva);
    const std::vector<std::pair<QString, QString>>& pendientes() const { return pendientes_; }

    // A pass of the conversion opened the log, as the translation opens
    // it: the conversion leaves it on disk, an empty one where there was
    // none.
    void Abrir() { abierto_ = true; }
    // The conversion has the log to write: moves noted, or the log opened
    // and missing (in a folder that exists).
    bool PorEscribir() const;

    // The new number of the first record of the file whose old number is
    // exactly that one (9 stored characters, padding included); with
    // propiosPrimero the moves noted here are looked up before the file's.
    // Empty when no record has it. Refuses a damaged log as Comprobar does.
    QString Buscar(const QString& NCuenta, bool propiosPrimero = false) const;

    // The log with the noted moves after its own records, written whole and
    // on disk under a hidden name beside it (returned), which listings and
    // backups skip; Confirmar puts it in place in one step, Descartar
    // removes it. A copy neither placed nor discarded stays (a conversion's
    // recovery places it). Throws std::runtime_error.
    // copia: the hidden name to write it under (one of files::hiddenBeside),
    // chosen by the caller when it must name it before it is written.
    QString Escribir(const QString& copia = QString());
    void Confirmar();
    void Descartar();

private:
    static QByteArray Campo(const QString& numero);
    // The new number of the file's record of that number (from 1).
    QString Nueva(int registro) const;
    QString ruta_;
    QByteArray guardados_;  // the file's whole records
    qint64 longitud_ = 0;   // the file's length as read
    QHash<QByteArray, int> primeros_;  // the first record of each old number
    int danado_ = 0;                   // the first record that is not two numbers
    QHash<QByteArray, QByteArray> propios_;
    std::vector<std::pair<QString, QString>> pendientes_;
    QString escritura_;  // the copy written, until placed or discarded
    bool abierto_ = false;
};

// Path of the open company's log.
QString RutaTraslados();

// The log at that path read as the translation opens it: an empty file is
// left there when there was none (and the folder exists).
RegistroTraslados AbrirTraslados(const QString& ruta);

// The number an account of the 1990 chart takes in the 2007 chart: the log
// first, else the group table with the serial kept, else unchanged. Reads
// the open company's log afresh at every call and leaves an empty one when
// there was none. A log with a damaged record, or one that is not whole
// records, is refused: throws std::runtime_error naming it, and the caller,
// inside its transaction, writes nothing.
QString TraducirCuenta(const QString& NCuenta);
// The same against a log already read.
QString TraducirCuenta(const QString& NCuenta, const RegistroTraslados& log, bool propiosPrimero = false);

}  // namespace yearend
