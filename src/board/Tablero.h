#pragma once
// The picture board of the main window: seven category pictures with their
// account lists; an account dragged out of one list and dropped on an
// account of a list starts or extends an entry in the posting window.

#include "board/Soltar.h"
#include "platform/elastic.h"
#include "platform/grid.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

class Form1;

namespace board {

// What a dragged account carries: the number of the list it left.
inline const QString kFormatoCuenta = QStringLiteral("application/x-norvalta-cuenta");

class Board : public QWidget {
    Q_OBJECT
public:
    explicit Board(QWidget* parent = nullptr);
    ~Board() override;

    elastic::Elastic C1Elastic1;
    QLabel* Picture1[7] = {};
    QLabel* Label1[7] = {};  // captions: area 0 is Label1(6), area i is Label1(i-1)
    DataGrid* MSFlexGrid1[7] = {};
    QToolButton* Command1[7] = {};  // up
    QToolButton* Command2[7] = {};  // down
    QWidget* Picture2[7] = {};      // panel beside the list
    QLabel Text1;                   // the floating label of a drag
    QTimer Timer1, Timer2;          // scroll up, down

    int Indice = 0;
    int Indice2 = 0;
    bool Entrar = true;
    QString CuentaL, CuentaN;
    QString Tecla;

    // The caption label of an area.
    QLabel* Etiqueta(int area) const { return Label1[area == 0 ? 6 : area - 1]; }

    // Empties and refills the seven lists (all left hidden).
    void Llenar(const ListasTablero& t);
    // A new subaccount at the end of its area's list, which is not sorted again.
    void Anadir(const QString& nombre, const QString& numero);

    // Gestures, as the mouse and the keys raise them.
    void Picture1_Click(int i);           // opens list i
    void Flecha_Pulsar(int i, bool arriba);
    void Flecha_Soltar(int i, bool arriba);
    void Timer1_Timer();
    void Timer2_Timer();
    void Saltar(int i, QChar c, bool tecleada);
    void Recoger(int i, int fila);        // the pick-up at the start of a drag
    void SobreLista(int i, const QPoint& enLista);
    void SobreImagen(int i, const QPoint& enImagen);
    void SobreFlecha(int i, bool arriba, const QPoint& enFlecha);
    void Mover(QWidget* w, const QPoint& en);
    void Reiniciar();                     // a drop or click off the lists
    void SoltarEnLista(int Index);        // the drop that posts

    void CerrarLista(int i);
    // The board's colour on its container, the seven arrow panels and the
    // seven lists' background outside their cells.
    void AplicarColor(const QColor& c);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrarLista(int i, bool foco);
    void anchoNombre(int i);
    void ajustarAlto(int i);
    bool noCaben(int i) const;
    int area(QObject* o, int* parte) const;
    void arrastrar(int i, const QPoint& at);
    void textoEn(const QPoint& enTablero);
    int espacioFlechas(int i) const;
    QList<QWidget*> superficies();
    QObject* teclas_ = nullptr;
};

// Fills the board from the open year's Cuentas and recomputes
// MaxSerieSubcuenta; "No hay Cuentas creadas." when it has none.
void LlenarImagenes(Board& b, db::Connection& c);

// The picture of an area the board was designed with.
QPixmap ImagenArea(int area);
// The file of an area's default picture in the program folder ("Chalet.jpg" ...).
QString ArchivoPredeterminado(int area);
// Writes the default pictures that the folder lacks, from the design pictures.
void EscribirImagenesPredeterminadas(const QString& carpeta);
// The board's colour on the main window, its board area and the board.
void AplicarColor(Form1& f, const QColor& c);

// Puts the board into the main window's board area and wires its refill.
Board& InstalarTablero(Form1& f);

}  // namespace board
