#pragma once
// Two companies whose rows differ, for the tables that leave a window open
// across a switch: the first (Emp001, "Empresa UNOSOLO") with rows that the
// second (Emp002, "Empresa DOSSOLO") has under the same codes with other
// contents, a code it alone has and a year (2024) with rows the other year
// lacks. Mixed into a table's fixture: ConDosEmpresas<Base>.

#include "budgets/Form49.h"
#include "budgets/Form50.h"
#include "budgets/Presupuesto.h"
#include "companies/Seleccion.h"
#include "platform/db.h"
#include "platform/inputs.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/SegundaEmpresa.h"
#include "treasury/Form60.h"

#include <QDate>
#include <functional>
#include <QRadioButton>
#include <QString>

namespace testsupport {
namespace empresas {

constexpr const char* kUno = "Empresa UNOSOLO";
constexpr const char* kDos = "Empresa DOSSOLO";
inline const QString kComun = QStringLiteral("443000011");    // the same number and name in both
inline const QString kBanco = QStringLiteral("157200011");    // likewise
inline const QString kDeudor = QStringLiteral("443000012");   // the same number, another name
inline const QString kSoloUno = QStringLiteral("443000019");  // the first company's alone; the second has 443000017
inline const QString kSolo2024 = QStringLiteral("443000018"); // the first year's alone
inline const QString kVentas = QStringLiteral("370000111");

// Opens a company and year as the chooser does; the main window names it.
inline void abrirEmpresa(const char* carpeta, const char* nombre, int anio) {
    if (!forms::isLoaded<Form1>()) PrincipalParaCambios(anio);
    companies::AbrirEmpresa(QString::fromLatin1(carpeta), QString::fromLatin1(nombre), anio, {"2024", "2025"}, false);
}

// Every window but the main one, which stays as in the program.
inline void cerrarVentanas() {
    for (QWidget* v : forms::loaded())
        if (!qobject_cast<Form1*>(v)) forms::unload(v);
}

// The cash book as a user fills it: the bank as the working account, a
// customer as the other, a date and an amount typed.
inline Form60& llenarCaja() {
    Form60& f = forms::form<Form60>();
    f.Option1->setChecked(true);
    f.ElegirCuenta(true, kBanco);
    f.ElegirCuenta(false, kComun);
    f.DTP1->SetValue(QDate(2024, 3, 4));
    f.Text2->setText("20");
    return f;
}

// A budget of the sales account for 2024, 100 a month, saved under its
// name: the path of its file.
inline QString presupuestoDeVentas(const QString& nombre) {
    presupuestos::PartidaPresupuesto p;
    p.NCuenta = kVentas;
    p.Año = "2024";
    p.ImporteAnual = 1200;
    p.Tipo = "I";
    p.Meses[0] = 12;
    for (int m = 1; m <= 12; ++m) p.Meses[size_t(m)] = 100;
    const QString ruta = presupuestos::RutaPresupuesto(nombre);
    presupuestos::Guardar(ruta, {p});
    return ruta;
}

// That budget compared with what was done, as its "Ver" shows it.
inline Form49* compararPresupuesto(const QString& ruta) {
    Form50& d = forms::form<Form50>();
    d.Nom = ruta;
    d.Llenar();
    d.Command1_Click();
    if (!forms::isLoaded<Form49>()) return nullptr;
    Form49& v = forms::form<Form49>();
    v.Timer1_Timer();
    return &v;
}

}  // namespace empresas

template <class Base>
class ConDosEmpresas : public Base {
protected:
    // Makes both; otra_ is the second's folder. mas adds rows to the first
    // before the second is made from it.
    void dosEmpresas(const std::function<void()>& mas = {}) {
        using namespace empresas;
        this->createYear(2025);
        for (int anio : {2024, 2025}) {
            this->addAccount(kComun, "Cliente Comun", anio);
            this->addAccount(kBanco, "Banco Comun", anio);
            this->addAccount(kDeudor, "Deudor UNOSOLO", anio);
            this->addAccount(kSoloUno, "Cliente UNOSOLO", anio);
            this->addAccount(kVentas, "Ventas Comun", anio);
            this->openYear(anio).execute("UPDATE Empresa SET Nombre = ?, NIF = 'A11111111'", {kUno});
            this->postEntry(QDate(anio, 3, 1), {{kSoloUno, 100, 0, "Venta UNOSOLO"}, {kBanco, 0, 100, "Venta UNOSOLO"}},
                            0, anio);
            this->postEntry(QDate(anio, 3, 2), {{kDeudor, 50, 0, "Cargo UNOSOLO"}, {kComun, 0, 50, "Cargo UNOSOLO"}}, 0,
                            anio);
        }
        this->addAccount(kSolo2024, "Cliente EN2024SOLO");
        this->postEntry(QDate(2024, 4, 1),
                        {{kSolo2024, 10, 0, "Cobro EN2024SOLO"}, {kBanco, 0, 10, "Cobro EN2024SOLO"}});
        this->openYear().execute("INSERT INTO Sectores (Sector) VALUES ('Norte UNOSOLO')");
        db::Connection b = this->openBavar();
        b.execute("INSERT INTO Vencimientos (IdVenc, Tipo, FechaE, FechaV, Forma, NCuenta1, NCuenta2, Concepto, Importe, "
                  "Situacion) VALUES (1, 'Cobro', '2024-05-01', '2024-06-01', 'Efecto', ?, ?, 'Factura UNOSOLO', 75, "
                  "'Pendiente')",
                  {kSoloUno, kBanco});
        b.execute("INSERT INTO Periodicos (Nombre, Periodicidad, FechaIni, FechaProx, NCuenta, Concepto, Debe, Haber) "
                  "VALUES ('Cuota', 12, '2024-01-15', '2024-03-15', ?, 'Recibo', 9, 0), "
                  "('Cuota', 12, '2024-01-15', '2024-03-15', ?, 'Recibo', 0, 9)",
                  {kComun, kBanco});
        if (mas) mas();
        otra_ = CopiarEmpresa(this->dataRoot(), this->companyFolder());
        Reescribir(otra_, this->key(),
                   {{"UNOSOLO", "DOSSOLO"}, {kSoloUno, "443000017"}, {"A11111111", "B22222222"}});
    }
    QString otra_;
};

}  // namespace testsupport
