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
#include "support/DosEmpresas.h"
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

using empresas::kBanco;
using empresas::kComun;
using empresas::kDeudor;
using empresas::kDos;
using empresas::kSolo2024;
using empresas::kSoloUno;
using empresas::kUno;
using empresas::kVentas;

// Windows shown only through window::ShowModal: no switch can happen while
// one shows (the chooser, the report options of the analyses, the closing,
// the journal's options, a template's variable fields, the sector chooser of
// the analyses, the charts' options, the VAT dialog, a periodic entry's
// question).
inline const std::set<QString> kModales = {"Form12", "Form23", "Form6", "Form70", "Form76",
                                    "Form15", "Form2",  "Form41", "Form3", "Form61"};

using empresas::abrirEmpresa;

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

using testsupport::ConDosEmpresas;

}  // namespace dosempresas

}  // namespace testsupport
