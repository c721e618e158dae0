/*
 * Builds and fills the controls that listings and their printing need: combo boxes, date pickers
 * held to the financial year, and read-only grids. The factories create each control as a Qt child
 * of the Elastic container, which owns it, and place it there. The date limits come from Module1's
 * current year, so that must be set before they are applied. Imprime runs a drawing callback
 * through the print dialog and turns failures into messages.
 */
#include "shell/Informes.h"

#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/Vinculo.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QTextCharFormat>
#include <exception>
#include <stdexcept>

namespace ventana {

QComboBox* Lista(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height) {
    auto* b = new QComboBox(c);
    b->setObjectName(nombre);
    c->Place(b, left, top, width, height);
    return b;
}


inputs::DatePicker* Fecha(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height) {
    auto* p = new inputs::DatePicker(c);
    p->setObjectName(nombre);
    c->Place(p, left, top, width, height);
    return p;
}


void ColoresCalendario(inputs::DatePicker* p) {
    // Qt hands out the calendar widget only while the popup is on, hence the order.
    p->setCalendarPopup(true);
    if (QCalendarWidget* cal = p->calendarWidget()) {
        QPalette pal = cal->palette();
        pal.setColor(QPalette::Base, QColor(255, 255, 192));
        cal->setPalette(pal);
        QTextCharFormat titulo;
        titulo.setBackground(QColor(192, 192, 255));
        cal->setHeaderTextFormat(titulo);
    }
}


void LimitaAlEjercicio(inputs::DatePicker* p, bool alFinal) {
    p->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    p->SetValue(alFinal ? Module1::FinEjercicio : Module1::InicioEjercicio);
}


void PeriodoAlEjercicio(inputs::DatePicker* desde, inputs::DatePicker* hasta) {
    // Read before the new limits bring the dates within them.
    QDate d = desde->Value(), h = hasta->Value();
    // The dates are worth keeping only if both pickers already had a minimum, as they do once
    // limited; otherwise they get the whole year.
    const bool elegido = desde->MinDate().isValid() && hasta->MinDate().isValid() && d.isValid() && h.isValid();
    LimitaAlEjercicio(desde, false);
    LimitaAlEjercicio(hasta, true);
    if (!elegido || vinculo::FechasDelEjercicio(d, h)) return;
    desde->SetValue(d);
    hasta->SetValue(h);
}


DataGrid* Rejilla(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height,
                  const QString& cara, double puntos) {
    auto* g = new DataGrid(c);
    g->setObjectName(nombre);
    g->setEditable(false);
    c->Place(g, left, top, width, height, puntos);
    if (!cara.isEmpty()) c->SetControlFont(g, cara, puntos);
    g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(0);
    return g;
}


void Columnas(DataGrid* g, const QStringList& titulos) {
    g->setCols(int(titulos.size()));
    for (int i = 0; i < titulos.size(); ++i) {
        g->setTextMatrix(0, i, titulos[i]);
        g->setFixedAlignment(i, DataGrid::flexAlignCenterCenter);
    }
    g->setRowHeight(0, qRound(g->RowHeight(0) * 1.5));
}


void EligeTexto(QComboBox* combo, const QString& texto) {
    // A text not in the list gives -1, which leaves nothing selected.
    combo->setCurrentIndex(combo->findText(texto));
}


void Imprime(QWidget* ventana, int estilo, const std::function<bool(printer::PageSurface&)>& dibuja,
             bool cancelarEsError) {
    std::exception_ptr fallo;
    {
        window::BusyGuard reloj(ventana);
        try {
            // With cancelarEsError set, a false result throws into the handler just below and is
            // reported like other failures; without it, the function ends silently.
            if (!printer::printWithDialog(ventana, dibuja) && cancelarEsError)
                throw std::runtime_error("Se ha seleccionado Cancelar.");
        } catch (...) {
            fallo = std::current_exception();
        }
    }
    if (!fallo) return;
    // The pointer is back before the message.
    try {
        std::rethrow_exception(fallo);
    } catch (const std::exception& e) {
        MuestraError(e, estilo);
    }
}


// In twips, without the frame: 400 pixels with a frame of 1 leave 398, times kTwipsPerPixel. A
// vertical scroll bar isn't deducted.
int AnchoInterior(const DataGrid* g) { return (g->width() - 2 * g->frameWidth()) * window::kTwipsPerPixel; }

void CajaSectores(QComboBox* combo) {
    combo->clear();
    combo->addItem(QString());
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        db::Statement q = c.prepare(QStringLiteral("SELECT Sector FROM Sectores ORDER BY Sector, IdSector"));
        // The names are gathered before the combo is touched, so a query failing halfway leaves
        // just the blank entry and not a partial list.
        QStringList s;
        while (q.step()) s << q.text(0);
        combo->addItems(s);
    } catch (const std::exception& e) {
        MuestraError(e);
    }
}

}  // namespace ventana
