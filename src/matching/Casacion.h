#pragma once
// Ticking and matching of journal lines. A matching is the set of lines of
// one subaccount that carry one key (journal/ClaveCasacion.h); its start has
// state 0 (open) or 2 (complete), its members 3 (open) or 1 (complete); it
// is complete when its debits and credits agree to the cent. Every command
// here is one transaction and returns the lines it changed, so the window
// shows what was stored.

#include "platform/db.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace matching {

// A journal line as the ticking window lists it.
struct Apunte {
    qint64 NAs = 0;
    qint64 NAp = 0;
    QString fecha;  // ISO
    QString cuenta;
    QString concepto;
    double debe = 0, haber = 0;
    QString NCuenta;
    QString documento;
    bool punteo = false;
    QString estado;  // CasacionN as text, "" for none
    double clave = 0;
    qint64 rango = 0;  // the account's place: area digit, then name
};

enum class Vista { Todos, Punteados, NoPunteados, CasadosTotalmente, CasadosParcialmente, NoCasados };

// The lines of a view in the window's order: by area digit, account name and
// entry number (the filtered views keep the lines of one account in entry
// order too); complete matchings then by key, latest first.
void LeerVista(db::Connection& c, Vista v, const std::function<void(const Apunte&)>& fila);

// A line's place in its view's order, compared as a whole.
struct Orden {
    qint64 clave, rango, NAs, NAp;
    bool operator<(const Orden& o) const {
        return std::tie(clave, rango, NAs, NAp) < std::tie(o.clave, o.rango, o.NAs, o.NAp);
    }
};
Orden OrdenDe(Vista v, const Apunte& a);
// The lines of a view as they lie in the file, for a caller that sorts what
// it makes of them by OrdenDe: a million lines sort far faster in memory
// than in the engine.
void LeerVistaSinOrden(db::Connection& c, Vista v, const std::function<void(const Apunte&)>& fila);

// A line's state after a command.
struct Cambio {
    qint64 NAs, NAp;
    QString estado;  // "" none
    double clave;    // 0 none
};

// The tick of one line; false when the line is gone.
bool Puntear(db::Connection& c, qint64 NAs, qint64 NAp, bool punteado);

// "Como Inicio": the line becomes an open start with a new unused key.
// Empty when the line is gone.
std::optional<Cambio> Inicio(db::Connection& c, qint64 NAs, qint64 NAp, const QDateTime& ahora);

// Open starts a line may join: same subaccount, the other side (a credit
// line takes starts without credit, any other line starts without debit);
// with a document, only starts of that document (letter case ignored).
struct Candidato {
    qint64 NAs, NAp;
    QString fecha, concepto;
    double debe, haber;
    double clave;
};
std::vector<Candidato> Candidatos(db::Connection& c, const QString& NCuenta, bool lineaAlHaber,
                                  const QString* documento = nullptr);

// The joining step: the line becomes a member of the key's matching, which
// is completed (0 to 2, 3 to 1, any other state to 3) when it balances.
// A line that is gone is not written; the matching is still examined.
struct Union {
    bool completa = false;
    std::vector<Cambio> cambios;
};
Union Unir(db::Connection& c, qint64 NAs, qint64 NAp, double clave);

// "Anular Casación" on a line: it leaves its matching; a start takes every
// line of it out, a member reopens a complete matching (2 to 0, 1 to 3).
// Empty when the line is gone.
std::optional<std::vector<Cambio>> Anular(db::Connection& c, qint64 NAs, qint64 NAp);

// "Verificar Casaciones existentes": complete matchings that no longer
// balance go back to open, matchings with members but no start are
// dissolved. Open matchings are never completed. Returns the changes.
std::vector<Cambio> Verificar(db::Connection& c);

// Matching by document of every eligible row of a view, in its order: a row
// with no key and a document that is not blank joins an open start of the
// same subaccount and document on the other side. alPasar hears of each
// eligible row as the pass reaches it, before its start is taken. With
// several candidates elegir picks one (or none); a start that the view does
// not list (enVista) is not taken. One transaction for the whole pass.
struct FilaDoc {
    qint64 NAs, NAp;
    QString NCuenta, documento;
    double haber;
    double clave;
};
struct PasoDoc {
    std::function<void(const FilaDoc&)> alPasar;
    std::function<std::optional<Candidato>(const FilaDoc&, const std::vector<Candidato>&)> elegir;
    std::function<bool(qint64 NAs, qint64 NAp)> enVista;
};
std::vector<Cambio> CasarPorDocumento(db::Connection& c, const std::vector<FilaDoc>& filas, const PasoDoc& paso);

}  // namespace matching
