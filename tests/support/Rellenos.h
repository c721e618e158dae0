#pragma once
// Two companies whose rows differ, and windows filled in the first as a user
// fills them: what the tables over the windows' registry switch under. Each
// window's fill is written here once; a window without one is filled as
// each table fills any window.

#include "accounts/Form21.h"
#include "accounts/Form73.h"
#include "books/Form10.h"
#include "books/Form11.h"
#include "books/Form55.h"
#include "books/Form5.h"
#include "budgets/Form47.h"
#include "companies/Form75.h"
#include "journal/Form16.h"
#include "journal/Form57.h"
#include "journal/Form7.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/DosEmpresas.h"
#include "support/Usuario.h"
#include "templates/Form62.h"
#include "templates/Form63.h"
#include "templates/Form74.h"
#include "templates/Plantillas.h"
#include "treasury/Form60.h"
#include "treasury/Form89.h"
#include "treasury/Selector.h"

#include <QCheckBox>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <utility>

namespace testsupport {
namespace dosempresas {

using namespace templates;

using empresas::abrirEmpresa;
using empresas::kBanco;
using empresas::kComun;
using empresas::kDeudor;
using empresas::kDos;
using empresas::kSolo2024;
using empresas::kSoloUno;
using empresas::kUno;
using empresas::kVentas;
inline const QString kVentas2024 = QStringLiteral("370000118");  // the first year's alone

// The shared two companies, with the rows the fills use besides: a
// first-year sales account and a cost centre of the first company's.
template <class Base>
class ConDosEmpresas : public testsupport::ConDosEmpresas<Base> {
protected:
    void dosEmpresas() {
        testsupport::ConDosEmpresas<Base>::dosEmpresas([this] {
            this->addAccount(kVentas2024, "Ventas EN2024SOLO");
            this->openBavar().execute("INSERT INTO Centros (Localizacion) VALUES ('Taller UNOSOLO')");
        });
    }
};

inline LineaEditor lineaPlantilla(const QString& etiqueta, const QString& dh, const QString& ncuenta,
                                  const QString& nombre, const QString& importe) {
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
    // Filled from its caller's rows: it holds what its caller read.
    bool deSuLlamador = false;
};

inline const std::map<QString, Relleno>& rellenos() {
    static const std::map<QString, Relleno> r = {
        {"Form74",
         {[](QWidget*) {
              Form74& f = forms::form<Form74>();
              f.Command5_Click();
              f.Text9->setText("009");
              f.Text10->setText("Cobro");
              f.PonLineas({lineaPlantilla("C1", "D", kSolo2024, "Cliente EN2024SOLO", "100"),
                           lineaPlantilla("C2", "H", kBanco, "Banco Comun", "CUADRE")});
          },
          [](QWidget*, const QStringList&) {
              Form74& f = forms::form<Form74>();
              return f.Text9->text() == "009" ? QString() : QStringLiteral("the code typed went");
          }}},
        // The ledger of the bank, whose lines the other company and year
        // hold under other concepts and dates, and the trial balance of the
        // year: rows that are the first company's and year's alone, and
        // rows left to press after the switch.
        {"Form10",
         {[](QWidget*) {
              Form10& f = forms::form<Form10>();
              f.NoCue = kBanco;
              f.FOrden1 = QDate(2024, 1, 1);
              f.FOrden2 = QDate(2024, 12, 31);
              f.LlenarMayor();
          },
          {}}},
        // The ledger of the accounts from 157 to 443, as its options give it.
        {"Form55",
         {[](QWidget*) {
              Form55& f = forms::form<Form55>();
              f.NoCue1 = QStringLiteral("157");
              f.NoCue2 = QStringLiteral("443");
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
              // The overdue ones shown, and the first picked.
              if (!f.Check1->isChecked()) testsupport::Clic(f.Check1, f.Check1->rect().center());
              testsupport::Clic(f.Command1, f.Command1->rect().center());
              testsupport::ElegirFilas(&f);
          },
          {}}},
        {"Form60", {[](QWidget*) { empresas::llenarCaja(); }, {}}},
        // The transfer of a stored cash line, from the cash book's "Al Diario".
        {"Form68",
         {[](QWidget*) {
              Form60& f = forms::show<Form60>();
              empresas::llenarCaja();
              f.Command5_Click();
              f.Command1_Click();
          },
          {},
          true}},
        {"Form47",
         {[](QWidget*) {
              Form47& e = forms::form<Form47>();
              e.Combo1[0]->setCurrentIndex(e.Combo1[0]->findText("Ventas EN2024SOLO"));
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
        // A subaccount's row picked: its tick parks it.
        {"Form21",
         {[](QWidget*) {
              Form21& f = forms::form<Form21>();
              DataGrid* g = f.MSFlexGrid1;
              for (int r = g->FixedRows(); r < g->Rows(); ++r)
                  if (g->TextMatrix(r, 3) == kComun) testsupport::Clic(g->viewport(), testsupport::PuntoDeFila(g, r));
          },
          {}}},
        // A new entry of two lines, as typed, ready for its main button.
        {"Form7",
         {[](QWidget*) {
              Form7& f = forms::form<Form7>();
              f.Date1->clear();
              testsupport::Teclear(f.Date1, "15/03/2024");
              for (const auto& [cuenta, importe] :
                   {std::pair{kComun, f.TDBN2}, std::pair{kBanco, f.TDBN3}}) {
                  testsupport::Escoger(f.Combo5, f.Combo5->findText(cuenta.left(1)));
                  testsupport::Escoger(f.Combo1, f.Combo2->findText(cuenta));
                  f.TDBN2->clear();
                  f.TDBN3->clear();
                  testsupport::Teclear(importe, "100");
                  testsupport::Clic(f.Command1, f.Command1->rect().center());
              }
          },
          {}}},
        // "Renumerar un asiento": 1 becomes 7.
        {"Form16",
         {[](QWidget*) {
              Form16& f = forms::form<Form16>();
              testsupport::Clic(f.Option2, f.Option2->rect().center());
              f.Text1->clear();
              f.Text2->clear();
              testsupport::Teclear(f.Text1, "1");
              testsupport::Teclear(f.Text2, "7");
          },
          {}}},
        // The journal's search, from the journal's own "Buscar", for a
        // concept the journal shows.
        {"Form57",
         {[](QWidget*) {
              Form5& d = forms::form<Form5>();
              d.Asto = false;
              d.FOrden1 = Module1::InicioEjercicio;
              d.FOrden2 = Module1::FinEjercicio;
              d.LlenarDiario();
              d.show();
              d.Buscar();
              Form57& b = forms::form<Form57>();
              b.Text1->clear();
              testsupport::Teclear(b.Text1, "Venta");
          },
          {},
          true}},
        {"Form75",
         {[](QWidget*) { forms::form<Form75>().Text3->setText("X99999999"); },
          [](QWidget*, const QStringList& dicho) {
              return dicho.join('|').contains("NIF") ? QString() : QStringLiteral("the NIF replaced unnamed");
          }}},
    };
    return r;
}

}  // namespace dosempresas
}  // namespace testsupport
