#include "journal/ContAsPer.h"

#include "journal/Form4.h"
#include "journal/Form61.h"
#include "journal/Periodicos.h"
#include "journal/Posting.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QPointer>
#include <optional>

namespace journal {

namespace {

QString corta(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

// The posting window loaded (not shown) with the entry's lines; the header
// fields keep the last row's values. True when a line is on a VAT account.
bool llenarForm4(const std::vector<FilaPeriodica>& filas, db::Connection& anio) {
    Form4& f4 = forms::form<Form4>();
    DataGrid& g = f4.MSFlexGrid1;
    g.setRows(1);
    Module1::UltimoAsiento = Module1::MaxAsiento(anio);
    f4.Label9.setText(Module1::FormatoNumero(QString::number(Module1::UltimoAsiento + 1)));
    const QString sector = filas.front().Sector.trimmed();
    if (sector.isEmpty()) {
        f4.Combo2.setCurrentIndex(-1);
    } else {
        int i = f4.Combo2.findText(sector);
        if (i < 0) {
            f4.Combo2.addItem(sector);
            i = f4.Combo2.count() - 1;
        }
        f4.Combo2.setCurrentIndex(i);
    }
    bool iva = false;
    const QString t = QStringLiteral("\t");
    for (const FilaPeriodica& r : filas) {
        const QString fecha = corta(r.FechaProx);
        g.AddItem(fecha + t + Module1::NombreCuenta(anio, r.NCuenta) + t + r.Concepto.trimmed() + t +
                  (r.Debe > 0 ? Estandar(r.Debe) : QString()) + t + (r.Haber > 0 ? Estandar(r.Haber) : QString()) + t +
                  r.NCuenta + t + t + r.Documento);
        f4.Date1.SetValue(r.FechaProx);
        f4.Combo1.setEditText(r.Concepto.trimmed());
        f4.TDBN1.SetValue(r.Debe == 0 ? r.Haber : r.Debe);
        f4.Text2.SetText(r.Documento);
        const QString plan = CuentaPlan(r.NCuenta);
        if (plan == u"472" || plan == u"477") iva = true;
    }
    return iva;
}

void cancelarForm4() {
    if (forms::isLoaded<Form4>()) forms::form<Form4>().Command2_Click();
}

}  // namespace

void ContAsPer(Form1& f, const QDate& hoy) {
    if (Module1::CarpetaEmpresa.isEmpty() || Module1::EjercicioActual <= 0) return;
    std::optional<window::BusyGuard> reloj(std::in_place, &f);
    try {
        db::Connection bavar;
        if (Module1::AbrirBavar(bavar) != 1) return;
        db::Connection anio;  // opened when the first entry is due
        bool otraVez = true;
        while (otraVez) {  // a deletion starts the whole run again
            otraVez = false;
            const QStringList nombres = NombresPeriodicos(bavar);
            QString recordado;
            bool automatico = false;
            for (int i = 0; i < nombres.size();) {
                const QString& nombre = nombres[i];
                const std::vector<FilaPeriodica> filas = FilasPeriodico(bavar, nombre);
                const QDate prox = filas.empty() ? QDate() : filas.front().FechaProx;
                // Due: on or before today and within the open year; one
                // dated before the year is passed over and stays due.
                if (!prox.isValid() || prox > hoy || prox > Module1::FinEjercicio ||
                    prox < Module1::InicioEjercicio) {
                    ++i;
                    continue;
                }
                f.FF = prox;
                if (!anio.isOpen()) anio = Module1::ConexionEjercicio();
                const bool iva = llenarForm4(filas, anio);
                Form61& d = forms::form<Form61>();
                d.Nombre = nombre;
                d.Label4->setText(nombre.trimmed());
                d.Label5->setText(corta(f.FF));
                if (iva) d.Command2->setEnabled(false);
                QPointer<Form61> p(&d);

                if (nombre != recordado || !automatico) {
                    automatico = false;
                    window::ShowModal(&d);
                    if (p && forms::isLoaded<Form61>()) forms::unload<Form61>();  // left open: "&No contabilizar"
                    if (f.NoCont) {
                        cancelarForm4();
                        ++i;
                        continue;
                    }
                    if (f.NoContEl) {
                        cancelarForm4();
                        EliminarPeriodico(bavar, nombre);
                        otraVez = true;
                        break;
                    }
                } else {
                    d.Command2_Click();
                    if (f.NoCont) {  // refused: this entry's automatic run ends
                        automatico = false;
                        cancelarForm4();
                        ++i;
                        continue;
                    }
                }
                // Read before the window goes (it is deleted once the
                // event loop runs again).
                const bool posted = p && p->Contabilizo;
                if (p && forms::isLoaded<Form61>()) forms::unload<Form61>();
                cancelarForm4();
                if (f.ConfTodos) {
                    recordado = nombre;
                    automatico = true;
                }
                // The same entry again while it is still due; a posting that
                // did not move the date on (a periodicity without a step)
                // ends it, so it is never posted twice for one date.
                if (hoy >= f.FF && !(posted && f.FF <= prox))
                    continue;
                ++i;
            }
        }
    } catch (const std::exception& e) {
        reloj.reset();
        if (forms::isLoaded<Form4>()) forms::unload<Form4>();
        msgbox::MsgBox(QStringLiteral("Error Asiento periódico: ") + QString::fromUtf8(e.what()) + QStringLiteral("."),
                       msgbox::vbInformation);
    }
}

}  // namespace journal
