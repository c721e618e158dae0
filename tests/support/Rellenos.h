#pragma once
// Two companies whose rows differ, and windows filled in the first as a user
// fills them: what the tables over the windows' registry switch under.

#include "accounts/Form73.h"
#include "books/Form10.h"
#include "books/Form11.h"
#include "budgets/Form47.h"
#include "platform/grid.h"
#include "companies/Form75.h"
#include "companies/Seleccion.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/SegundaEmpresa.h"
#include "templates/Form62.h"
#include "templates/Form63.h"
#include "templates/Form74.h"
#include "templates/Plantillas.h"
#include "treasury/Form60.h"
#include "treasury/Form89.h"
#include "treasury/Selector.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

namespace testsupport {
namespace dosempresas {

using namespace templates;

inline constexpr const char* kUno = "Empresa UNOSOLO";
inline constexpr const char* kDos = "Empresa DOSSOLO";
inline const QString kComun = QStringLiteral("443000011");   // the same number and name in both
inline const QString kBanco = QStringLiteral("157200011");   // likewise
inline const QString kDeudor = QStringLiteral("443000012");  // the same number, another name
inline const QString kSoloUno = QStringLiteral("443000019");  // the first company's alone; the second has 443000017
inline const QString kSolo2024 = QStringLiteral("443000018");  // the first year's alone
inline const QString kVentas = QStringLiteral("370000111");

// Windows shown only through window::ShowModal: no switch can happen while
// one shows (the chooser, the report options of the analyses, the closing,
// the journal's options, a template's variable fields, the sector chooser of
// the analyses, the charts' options, the VAT dialog, a periodic entry's
// question).
inline const std::set<QString> kModales = {"Form12", "Form23", "Form6", "Form70", "Form76",
                                    "Form15", "Form2",  "Form41", "Form3", "Form61"};

inline void abrirEmpresa(const char* carpeta, const char* nombre, int anio) {
    // The main window names the company open, as in the program.
    if (!forms::isLoaded<Form1>()) testsupport::PrincipalParaCambios(anio);
    companies::AbrirEmpresa(QString::fromLatin1(carpeta), QString::fromLatin1(nombre), anio, {"2024", "2025"}, false);
}

inline LineaEditor lineaPlantilla(const QString& etiqueta, const QString& dh, const QString& ncuenta, const QString& nombre,
                           const QString& importe) {
    LineaEditor l;
    l[eEtiqueta] = etiqueta;
    l[eDH] = dh;
    l[eFecha] = QStringLiteral("DEL DIA");
    l[eSubcuenta] = nombre;
    l[eConcepto] = QStringLiteral("Cobro");
    l[eImporte] = importe;
    l[eIVA] = QStringLiteral("0");
    l[e347] = QStringLiteral("0");
    l[eNCuenta] = ncuenta;
    return l;
}

// A window filled as a user fills it before the switch, and what must hold
// of it after the switch's first message: what still fits is kept, what
// was replaced is named so ("" when it holds).
struct Relleno {
    std::function<void(QWidget*)> llenar;
    std::function<QString(QWidget*, const QStringList& dicho)> despues;
};

inline const std::map<QString, Relleno>& rellenos() {
    static const std::map<QString, Relleno> r = {
        {"Form74",
         {[](QWidget*) {
              Form74& f = forms::form<Form74>();
              f.Command5_Click();
              f.Text9->setText("009");
              f.Text10->setText("Cobro");
              f.PonLineas({lineaPlantilla("C1", "D", kComun, "Cliente Comun", "100"),
                           lineaPlantilla("C2", "H", kBanco, "Banco Comun", "CUADRE")});
          },
          [](QWidget*, const QStringList&) {
              Form74& f = forms::form<Form74>();
              return f.Text9->text() == "009" ? QString() : QStringLiteral("the code typed went");
          }}},
        // The ledger of a subaccount only the first company has, and the trial
        // balance of the year: rows that are the first company's alone.
        {"Form10",
         {[](QWidget*) {
              Form10& f = forms::form<Form10>();
              f.NoCue = kSoloUno;
              f.FOrden1 = QDate(2024, 1, 1);
              f.FOrden2 = QDate(2024, 12, 31);
              f.LlenarMayor();
          },
          {}}},
        {"Form11",
         {[](QWidget*) {
              Form11& f = forms::form<Form11>();
              f.Fecha1 = QDate(2024, 1, 1);
              f.Fecha2 = QDate(2024, 12, 31);
              f.LlenarSyS();
          },
          {}}},
        {"Form89",
         {[](QWidget*) {
              Form89& f = forms::form<Form89>();
              f.DTP1->SetValue(QDate(2024, 6, 30));
              f.DTP2->SetValue(QDate(2024, 6, 1));
              f.ElegirTipo("Cobro");
              f.Combo9->setCurrentIndex(0);
              f.PickerEditor().ElegirCuenta(kComun);
              f.Text1->setText("Venta tecleada");
              f.ElegirCaja(kBanco);
              f.TDBN2->SetValue(250.5);
          },
          {}}},
        {"Form60",
         {[](QWidget*) {
              Form60& f = forms::form<Form60>();
              f.Option1->setChecked(true);
              f.ElegirCuenta(true, kBanco);
              f.ElegirCuenta(false, kComun);
              f.DTP1->SetValue(QDate(2024, 3, 4));
              f.Text2->setText("20");
          },
          {}}},
        {"Form47",
         {[](QWidget*) {
              Form47& e = forms::form<Form47>();
              e.Combo1[0]->setCurrentIndex(e.Combo1[0]->findText("Ventas Comun"));
              e.Combo1_Click(0);
              e.Text1[0]->setText("1200");
              e.Marcar(0);
              e.RepartirPorIgual(0);
              e.Command1_Click(0);
              e.Text2->setText("2024");
              e.Text3->setText("BETA");
          },
          {}}},
        {"Form63",
         {[](QWidget*) {
              Form62& l = forms::show<Form62>();
              l.FilaElegida = 1;
              l.MSFlexGrid1_DblClick();
              Form63& f = forms::form<Form63>();
              f.show();
              f.Combo4->setCurrentIndex(5);
          },
          {}}},
        {"Form73",
         {[](QWidget*) {
              Form73& f = forms::form<Form73>();
              f.Combo1->setCurrentIndex(4);
              f.Option2->click();
              f.Combo1_Click();
              f.Combo2->setCurrentIndex(f.Combo2->findData(QStringLiteral("4430")));
              f.Text1->setText("CLIENTE TECLEADO");
          },
          [](QWidget*, const QStringList&) {
              Form73& f = forms::form<Form73>();
              if (f.Combo2->currentData().toString() != "4430") return QStringLiteral("the account chosen went");
              return f.Text1->text() == "CLIENTE TECLEADO" ? QString() : QStringLiteral("the name typed went");
          }}},
        {"Form75",
         {[](QWidget*) { forms::form<Form75>().Text3->setText("X99999999"); },
          [](QWidget*, const QStringList& dicho) {
              return dicho.join('|').contains("NIF") ? QString() : QStringLiteral("the NIF replaced unnamed");
          }}},
    };
    return r;
}

// Any other window: the first row of each of its grids chosen.
inline void elegirFilas(QWidget* w) {
    for (DataGrid* g : w->findChildren<DataGrid*>())
        if (g->isVisibleTo(w) && g->Rows() > g->FixedRows()) {
            g->setRow(g->FixedRows());
            g->setCol(g->FixedCols() < g->Cols() ? g->FixedCols() : 0);
        }
}

// A fixture with the two companies: Emp001 as the first (its years 2024 and
// 2025), Emp002 made from it.
template <class Base>
class ConDosEmpresas : public Base {
protected:
    // The first company: rows that the second has under the same codes with
    // other contents (UNOSOLO), a code it alone has, a year that has rows
    // the other lacks; the second company made from it.
    void dosEmpresas() {
        this->createYear(2025);
        for (int anio : {2024, 2025}) {
            this->addAccount(kComun, "Cliente Comun", anio);
            this->addAccount(kBanco, "Banco Comun", anio);
            this->addAccount(kDeudor, "Deudor UNOSOLO", anio);
            this->addAccount(kSoloUno, "Cliente UNOSOLO", anio);
            this->addAccount(kVentas, "Ventas Comun", anio);
            this->openYear(anio).execute("UPDATE Empresa SET Nombre = ?, NIF = 'A11111111'", {kUno});
            this->postEntry(QDate(anio, 3, 1),
                            {{kSoloUno, 100, 0, "Venta UNOSOLO"}, {kBanco, 0, 100, "Venta UNOSOLO"}}, 0, anio);
            this->postEntry(QDate(anio, 3, 2),
                            {{kDeudor, 50, 0, "Cargo UNOSOLO"}, {kComun, 0, 50, "Cargo UNOSOLO"}}, 0, anio);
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
        otra_ = testsupport::CopiarEmpresa(this->dataRoot(), this->companyFolder());
        testsupport::Reescribir(otra_, this->key(),
                                {{"UNOSOLO", "DOSSOLO"}, {kSoloUno, "443000017"}, {"A11111111", "B22222222"}});
    }
    QString otra_;
};

}  // namespace dosempresas

}  // namespace testsupport
