#pragma once
// What the four tax-book windows share: the period and sector lines over
// the grid, the buttons, the pop-up menu, the hand-over from the book
// options, the drill-down to a subaccount's movements and the print
// command with its options. Each book says its columns, fill and printout.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"

#include <QDate>
#include <functional>
#include <vector>
#include <QWidget>

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
namespace db {
class Connection;
}
namespace elastic {
class Elastic;
}
namespace printer {
class PageSurface;
}
namespace books {
struct FilasRejilla;
}

namespace tax {

struct OpcionesLibro;

class Libro : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    QDate Fecha1, Fecha2;
    QString ST;
    bool VerAsiento = true;   // the entry column (invoice books); the printed one (line books)
    bool VerNIF = true;       // the NIF column (invoice books)
    bool ImpAsiento = false;  // the printed entry column (invoice books)
    int PagIni = 0;

    elastic::Elastic* C1E1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // the title
    QLabel* Label1 = nullptr;  // "Desde"
    QLabel* Label2 = nullptr;  // first day
    QLabel* Label3 = nullptr;  // "hasta"
    QLabel* Label4 = nullptr;  // last day
    QLabel* Label5 = nullptr;  // "Sector:"
    QComboBox* Combo1 = nullptr;
    DataGrid* VSF1 = nullptr;
    QLabel* Label6 = nullptr;  // "TOTAL" (line books)
    QLabel* Label7 = nullptr;  // the total (line books)
    QPushButton* Command4 = nullptr;  // "&Exportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Salir"
    QMenu* mnuLibro = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuMovCta = nullptr;

    // The book's name, as the options dialogs know it.
    QString Titulo() const { return titulo_; }
    bool Facturas() const { return facturas_; }

    // The sector list's choice: the grid back to its heading, ST from the
    // list, then the fill.
    void Combo1_Click();
    virtual void Llenar() = 0;
    // "&Imprimir": the print options, the printer dialog, each copy.
    void Imprimir();
    // A press (button 1 left, 2 right) or a double-click on a grid row.
    void ElegirFila(int fila, int boton);
    void DobleClic(int fila);
    // "Ver movimientos": the subaccount of the chosen row, by its number.
    void MovimientosCuenta();
    int FilaElegida() const { return fila_; }

    // The book belongs to the year and company it was filled from. AlDia:
    // when those are no longer the open ones, the book takes the open
    // year's sectors and range, is refilled, the user is told and it
    // answers true. Vincula: the same without the fill or the word, for a
    // hand-over from the options of the open year.
    bool AlDia();
    void Vincula();

protected:
    // numeroCuenta: the column of the account number; dato: a column that
    // only data rows fill.
    Libro(QWidget* parent, const QString& titulo, bool facturas, int ayuda, const QColor& fondoPeriodo, int numeroCuenta, int dato);

    virtual void Columnas() = 0;
    virtual void Dibuja(const books::FilasRejilla& f, const OpcionesLibro& o, printer::PageSurface& p) = 0;

    // Widths in hundredths of the grid (rounded each), the rest to one
    // column less the margin and, when it shows, the scroll bar.
    void Reparte(const std::vector<double>& centesimas, int resto, int margen, bool unidadRedondeada);
    // The total under the amount column, its caption before it.
    void ColocaTotales(int importe);
    void Sectores();
    // The heading texts, alignments and formats of the columns; the heading
    // cells but the last bold.
    void Disena(const QStringList& titulos, const std::vector<int>& alineaciones,
                const std::vector<std::pair<int, QString>>& formatos);
    // A fill: the hourglass here and on the main window, the year file
    // opened (nothing read when it does not open). A failure puts the
    // pointers back, says "Error: " + its description and answers false.
    bool Rellena(const std::function<void(db::Connection&)>& lee);
    // The data check's VAT pass, as the invoice books run it before a fill;
    // not in the refill after a switch, which writes nothing and says only
    // what is open (the rows shown are the same without it).
    void ComprobarIVA();

    void resizeEvent(QResizeEvent* e) override;

private:
    void Reencuadra();
    // The open year's lists and range, then the fill.
    void Rehace();
    // Rehace, saying what became of each field and of the period.
    vinculo::Recuento Recuenta();
    void RellenarAlActivar();
    vinculo::Vinculo vinculo_;
    QString titulo_;
    bool facturas_;
    int numeroCuenta_, dato_;
    int fila_ = 0;
    int barra_ = 0;  // the scroll bar's width when it shows, in twips
    bool rehaciendo_ = false;  // within the refill after a switch
};

}  // namespace tax
