#include "books/Comun.h"
#include "shell/Redimension.h"

#include "books/Impresos.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "platform/printer.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/OpcionesImpresion.h"
#include "shell/forms.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <stdexcept>

namespace books {

void AlRedimensionar(QWidget* w, std::function<void()> f) {
    // A grid's columns are laid out again when its vertical scroll bar comes
    // or goes, which its rows decide only once they are laid out.
    if (auto* g = qobject_cast<DataGrid*>(w))
        QObject::connect(g->verticalScrollBar(), &QScrollBar::rangeChanged, g, [f] { f(); });
    ventana::AlRedimensionar(w, std::move(f));
}

bool NoCabenFilas(const DataGrid* g, int filas) {
    const double fila = g->RowHeight(0) / 1.5;
    if (g->height() * window::kTwipsPerPixel < fila * filas) return true;
    // The rule takes every row as high as the heading's ordinary row, but
    // the data rows grow with the scaled font while the heading keeps its
    // height from the load: the bar then shows rows before the rule counts
    // it, and columns laid out without it run under a horizontal bar. So it
    // counts whenever the grid shows it too.
    return ConBarra(g);
}

QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                   int height) {
    auto* b = new QPushButton(texto, c);
    b->setObjectName(nombre);
    b->setAutoDefault(true);  // Enter on the focused button presses it, in windows too
    c->Place(b, left, top, width, height);
    return b;
}

namespace {

Eliminacion Pregunta(int NAs, bool ceroPara) {
    if (Module1::EjercicioCerrado) {
        msgbox::MsgBox(QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."),
                       msgbox::vbInformation);
        return Eliminacion::NoPedida;
    }
    if (NAs == 0 && ceroPara) return Eliminacion::NoPedida;
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el Asiento número ") + QString::number(NAs) +
                           u'?',
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return Eliminacion::NoPedida;
    if (NAs == 0) return Eliminacion::Hecha;  // no entry has that number
    if (!EliminarAsiento) {
        msgbox::MsgBox(QStringLiteral("Error: la eliminación de asientos no está disponible."), msgbox::vbOKOnly);
        return Eliminacion::NoPedida;
    }
    return EliminarAsiento(NAs) != 0 ? Eliminacion::Hecha : Eliminacion::Fallida;
}

}  // namespace

Eliminacion Elimina(int NAs) { return Pregunta(NAs, true); }

Eliminacion EliminaNombrado(int NAs) { return Pregunta(NAs, false); }

void AbreEnEditor(int NAs) {
    if (NAs == 0) return;
    Module1::AsientoSeleccionado = NAs;
    if (VerAsiento) VerAsiento();
}

void ColumnasMovimientos(DataGrid* g) {
    Columnas(g, {QStringLiteral("Nº As."), QStringLiteral("Fecha"), QStringLiteral("Concepto"), QStringLiteral("Debe"),
                 QStringLiteral("Haber"), QStringLiteral("Saldo")});
    const int alineacion[] = {4, 4, 1, 7, 7, 7};
    for (int i = 0; i < 6; ++i) g->setColAlignment(i, alineacion[i]);
    g->setColFormat(0, QStringLiteral("#,###"));
    g->setColFormat(1, QStringLiteral("Short Date"));
    for (int i = 3; i < 6; ++i) g->setColFormat(i, QStringLiteral("#,##0.00"));
}

void FondoBlanco(std::initializer_list<QLabel*> etiquetas) {
    for (QLabel* l : etiquetas) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
    }
}

OpcionesImpreso OpcionesDe(const impresion::Opciones& o) {
    OpcionesImpreso r;
    r.NFuente = o.NFuente;
    r.TFuente = o.TFuente;
    r.MargenIz = o.MargenIz;
    r.FTrabajo = o.FTrabajo;
    r.Empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    return r;
}

FilasRejilla FilasDe(DataGrid* g, int colNegrita) {
    FilasRejilla f;
    f.filas = std::max(0, g->Rows() - 1);
    f.texto = [g](qsizetype fila, int col) { return g->TextShown(int(fila) + 1, col); };
    f.negrita = [g, colNegrita](qsizetype fila) {
        return g->Cell(DataGrid::flexcpFontBold, int(fila) + 1, colNegrita).toBool();
    };
    f.alImprimir = [g](qsizetype fila) { g->setRow(int(fila) + 1); };
    return f;
}

}  // namespace books
