#pragma once
// Making, changing and deleting companies: the company folder with its first
// fiscal year, its company database and its year list; the company row of a
// year; the removal of a whole company folder.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <optional>

namespace companies {

// The company row (Empresa) of a year database, as the company windows show it.
struct DatosEmpresa {
    QString Codigo;
    QString Nombre;
    QString NIF;
    QString Domicilio;
    QString Numero;  // column "Nº"
    QString Ciudad;
    QString CPostal;
    QString Provincia;
    QDate FechaIni;
};

// The last day of a fiscal year that starts on inicio.
QDate FinPeriodo(const QDate& inicio);

// The number kept for the demo company "De Pruebas".
inline constexpr const char* kEmpresaPruebas = "100";
QString AvisoReservado();  // "Por favor utilice otro código. ..."

// Why a company number cannot be used, or "" when it can; numero gets its
// three-digit form (a shorter number is completed with leading zeros).
QString RechazoCodigo(const QString& rutaDatos, const QString& codigo, QString* numero = nullptr);

// Where a new company's chart and master data come from: another company,
// with the tables to copy.
struct Copia {
    QString NEmpresa;  // the company copied from
    bool Conceptos = false;
    bool Periodicos = false;
    bool AsPredi = false;
    bool Inventario = false;  // with the locations (Centros) it refers to
    bool Sectores = false;
    bool Vencimientos = false;
};

// Creates the company in the data root: folder Emp<nnn>, its first year
// database Norval<yyyy>.mdb (yyyy = the start date's year) with the generic
// chart or the copied one and its Empresa row, Bavar.mdb, the year list, and
// its record appended to the company list rutaNemp. All or nothing: on any
// failure the folder is removed, the company list is left as it was, and
// db::Error says why. Returns the folder name.
QString CrearEmpresa(const QString& rutaDatos, const QString& rutaNemp, const DatosEmpresa& datos,
                     const std::optional<Copia>& copia = std::nullopt);

// The company row of the year: the first one, nullopt when there is none.
std::optional<DatosEmpresa> LeerDatosEmpresa(db::Connection& year);
// Writes the identity columns and FechaIni into the first row (adding one when
// there is none), every text trimmed but the number, which is written only when
// not empty; the closing columns are left alone.
void GuardarDatosEmpresa(db::Connection& year, const DatosEmpresa& datos);

// Deletes the folder Emp<numero> of the data root with everything in it, then
// rewrites the company list without that number. Only a real folder directly
// under the data root is ever removed. Throws db::Error; a failure while
// deleting leaves the company list as it was.
void EliminarEmpresa(const QString& rutaDatos, const QString& rutaNemp, const QString& numero);

}  // namespace companies
