#pragma once
// The conversion of a year file from the 1990 chart to the 2007 chart for
// small companies, without windows: six steps on the year's connection and
// the driver that runs them in one transaction with the company database
// attached.

#include "platform/db.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace yearend {

class RegistroTraslados;

// The year has the 2007 chart: its group 5219, the mark of a converted year.
bool TienePlan2007(db::Connection& year);
// Adds the subaccount "012100104" (negative results of earlier years) when
// the year lacks it.
void AseguraSubcuenta012100104(db::Connection& year);

struct Traslado {
    QString antigua;
    QString nueva;
};

// The steps, in the order they run; each throws db::Error and writes inside
// the caller's transaction.
// 1. Adds the accounts of the 2007 chart that the year lacks; an account
//    it has keeps its name.
void InsertarGruposNuevoPlan(db::Connection& c);
// 2. Gives the accounts their 2007 names, adding the missing ones.
void ActualizarGruposNuevoPlan(db::Connection& c);
// 3. Moves every subaccount of an account that the 2007 chart files
//    elsewhere to its new account, under its own serial when free there,
//    else the next free one above, with its name marked "(*) "; its
//    journal lines and the VAT records that name it follow (the balance,
//    VAT-type and customer rows follow by their keys). Visits Cuentas in
//    number order and moves each subaccount once (no chains); an account
//    that maps to itself keeps its subaccounts. The moves are noted in the
//    log, in the order made. A chart with subaccounts opens the log, so
//    that it is left even when nothing moves; an empty one does not.
std::vector<Traslado> ReasignarSubcuentas(db::Connection& c, RegistroTraslados& log);
// 4. Both account columns of the daily cash lines, from their old numbers.
//    Returns the values rewritten. Steps 4 and 6 open the log when they
//    translate a number.
int TraducirDelDia(db::Connection& c, RegistroTraslados& log);
// 5. Deletes the accounts of the 1990 chart that no subaccount uses any
//    longer; one that still has subaccounts stays, so none is left
//    without its account.
void EliminarGruposObsoletos(db::Connection& c);
// 6. The account columns of the company database attached under esquema
//    (templates, fixed assets, periodic entries, due dates), unless an
//    earlier conversion of one of the company's years has done them: the
//    company database then bears its mark. True when they were translated.
bool TraducirCuentasAuxiliares(db::Connection& c, RegistroTraslados& log, int ejercicio,
                               const QString& esquema = QStringLiteral("emp"));

struct ResultadoConversion {
    std::vector<Traslado> traslados;
    bool tablasEmpresa = false;  // the company tables were translated
};

// A conversion committed whose new log or formula file could not be put in
// place after the commit: the year has the 2007 chart, and the operations
// journal stays for the next start, which puts them in place
// (RecuperaConversion). Other journalled operations wait for that start.
class ConversionPorCompletar : public std::runtime_error {
public:
    // hecho: what stands ("se ha adaptado al nuevo Plan ..."); falta: what
    // did not and when it will ("no se ha podido poner ..."), as parts of a
    // sentence about the year.
    ConversionPorCompletar(int ejercicio, const QString& hecho, const QString& falta);
    QString hecho, falta;
};

// The six steps on that year file (the daily cash only with conDelDia),
// with the company database attached, all or nothing; a year that has the
// 2007 chart already is left as it is. The log with the new moves (an empty
// one where there was none) is on disk beside the old one, named in the
// operations journal, before the commit, and takes the old one's place
// after it, so that a kill in between is finished by the next start
// (RecuperaConversion). formulas, when given and present, is copied into
// the year's folder under its own name the same way: with the conversion or
// not at all. Throws on failure, with both databases, the log and the
// formula file as they were; throws ConversionPorCompletar when the commit
// was made.
ResultadoConversion ConvertirEjercicio(const QString& rutaEjercicio, const QString& rutaBavar,
                                       const QString& rutaLog, const QString& clave, int ejercicio,
                                       bool conDelDia, const QString& formulas = QString());

// Refuses, as the conversion and the closing would refuse it, a log that a
// year creation is about to need, before the year is made: a log that is
// not whole records; with rutaPlantilla (a year of the 1990 chart), the
// records that converting a new year made from it would read, the company
// tables of rutaBavar looked up as the conversion looks them up; and the
// records the translation of numeros reads from the log as that conversion
// leaves it (the opening of a closing into the new year). Writes no data of
// the year, the company database or the log. Throws std::runtime_error.
void ComprobarTraslados(const QString& rutaLog, const QString& clave, const QString& rutaPlantilla,
                        const QString& rutaBavar, const QStringList& numeros = {});

// The operations journal's kind of a conversion, and its recovery: the new
// log put in place when the year was committed (it bears the mark), else
// taken away. Returns what it did for the user; "" when nothing was left.
inline const QString kConversion = QStringLiteral("conversion");
QString RecuperaConversion(const QString& carpeta, const QJsonObject& registro, const QString& clave);

}  // namespace yearend
