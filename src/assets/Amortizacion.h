#pragma once
// Straight-line depreciation of the fixed assets kept in the company file,
// posted into the open year's journal. No window here: Form101 and the
// register's cell button call these on the year connection with the company
// file attached.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace assets {

// The schema name the company file is attached under.
inline const QString kBavar = QStringLiteral("bavar");

// Attaches the open company's Bavar.mdb (or the file given) to the year
// connection for the life of the object.
class ConBavar {
public:
    explicit ConBavar(db::Connection& c, const QString& ruta = QString());
    ~ConBavar();
    ConBavar(const ConBavar&) = delete;
    ConBavar& operator=(const ConBavar&) = delete;

private:
    db::Connection& c_;
};

// What the amount of one element is computed from.
struct Elemento {
    qint64 NElemento = 0;
    QDate FechaAdq;
    double Importe = 0;
    double Porcentaje = 0;
    double Amortizado = 0;
    QDate UltimaAmort;  // invalid: never depreciated
    QString SubctaAmort;
    QString SubctaDota;
};

// The depreciation of the days after the start (the latest of the day before
// the year's first day, the acquisition day and the last depreciated day) up
// to and including fin, at Porcentaje a whole fiscal year, rounded to cents
// and kept within Importe - Amortizado. 0 or less: nothing to post.
double ImporteElemento(const Elemento& e, const QDate& inicioEjercicio, const QDate& finEjercicio, const QDate& fin);

struct Opciones {
    QDate fecha;                // the date depreciated up to
    std::optional<qint64> centro;  // only the elements of this location
    bool agrupar = true;        // one entry per accumulated-depreciation subaccount
    QDate inicioEjercicio;
    QDate finEjercicio;
};

struct Resultado {
    std::vector<int> asientos;  // entry numbers written, in order
    QStringList omitidos;       // element numbers skipped for their subaccounts
    bool sinElementos = false;  // per element: nothing selected
    bool sinAcumuladas = false; // grouped: no 028 subaccount
    int sinDotacion = 0;        // grouped: times there was no 668 subaccount
};

// The run, all or nothing in one transaction (entries, balances and the
// elements' Amortizado and UltimaAmort). Throws db::Error and leaves the
// files as they were; an element whose Importe or Amortizado lies past
// fmt::kMaxAmount is refused so, by its number, and so is a date outside
// the year (inicioEjercicio to finEjercicio). Sets UltimoAsiento when it
// wrote an entry.
Resultado Amortizar(db::Connection& c, const Opciones& o);

// Closing words for elements left out, "" when none.
QString MensajeOmitidos(const QStringList& omitidos);

// The register's one-element posting, checked from its row's cells.
struct Fila {
    bool amortizable = true;  // the cell does not read "NO"
    double Importe = 0;
    double Amortizado = 0;
    QDate FechaBaja;
    QDate UltimaAmort;
};
// Before the date is asked: the refusal, or "".
QString ComprobarFila(const Fila& f, const QDate& inicioEjercicio, const QDate& finEjercicio);
// The typed answer: the refusal, or "" with *fin the date to post up to.
// *callar is set (and "" returned) when the answer is empty.
QString FechaUno(const Fila& f, const QString& respuesta, const QDate& inicioEjercicio, const QDate& finEjercicio,
                 QDate* fin, bool* callar);

struct ResultadoUno {
    bool encontrado = false;
    double importe = 0;  // posted, 0 when nothing
    int asiento = 0;
    bool sinSubcuentas = false;  // a subaccount missing or not in the chart
};
// Posts one element up to fin as one two-line entry, in one transaction.
ResultadoUno AmortizarElemento(db::Connection& c, qint64 NElemento, const QDate& fin, const QDate& inicioEjercicio,
                               const QDate& finEjercicio);

// The closing message of the one-element posting.
QString MensajeUno(const ResultadoUno& r, const QString& numero);

}  // namespace assets
