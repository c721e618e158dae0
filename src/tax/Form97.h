#pragma once
// "Norvalta [Modelo 347]": the return of operations with third parties as
// the agency's form, in three panels (summary, declared parties five to a
// sheet, leased properties four to a sheet). The return itself is
// modelo347::Actual(), which outlives the window.

#include "shell/Vinculo.h"

#include <QDate>
#include <QWidget>
#include <functional>

namespace elastic {
class Elastic;
}
namespace inputs {
class AmountBox;
class DateBox;
class NumberBox;
class TextBox;
}
namespace modelo347 {
class Declaracion;
struct HojaResumen;
}
struct DireccionInmueble;
class QLabel;
class QPushButton;
class QScrollBar;

class Form97 : public QWidget {
    Q_OBJECT
public:
    explicit Form97(QWidget* parent = nullptr);

    int Ejercicio = 0;
    QDate Per1, Per2;
    QString RutaJava;
    int FilaDeclarado = 0;
    int FilaInmueble = 0;
    modelo347::Declaracion& D;  // the return shown

    // What the buttons of the later parts do (checks and file, draft
    // print); unset ones are disabled.
    static inline std::function<void(Form97&, int)> Presentar;  // 0 paper, 1 telematic
    static inline std::function<void(Form97&)> Borrador;

    elastic::Elastic* C1Elastic1 = nullptr;  // the window
    QLabel* Label1 = nullptr;                // the hint
    QWidget* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    elastic::Elastic* C1E1 = nullptr;  // summary
    elastic::Elastic* C1E2 = nullptr;  // declared parties
    elastic::Elastic* C1E3 = nullptr;  // properties

    QPushButton* Command1 = nullptr;
    QPushButton* Command4[2] = {};
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    QPushButton *Command8 = nullptr, *Command9 = nullptr, *Command10 = nullptr, *Command11 = nullptr;
    QPushButton *Command2 = nullptr, *Command3 = nullptr;

    // Summary sheet.
    inputs::TextBox* TDBT4 = nullptr;
    inputs::TextBox* TDBT5[6] = {};  // 3 is not used
    inputs::NumberBox* TDBNL2 = nullptr;
    inputs::TextBox* TDBT3[5] = {};
    inputs::TextBox* TDBText8[1] = {};
    inputs::TextBox *TDBText11 = nullptr, *TDBText17 = nullptr;
    inputs::AmountBox* TDBN3[3] = {};  // 1 and 2
    inputs::DateBox* Date1 = nullptr;

    // Declared-party sheet.
    QLabel *Label48 = nullptr, *Label49 = nullptr, *Label50 = nullptr, *Label52 = nullptr, *Label70 = nullptr;
    inputs::TextBox *TDBT6[5] = {}, *TDBT7[5] = {}, *TDBT8[5] = {}, *TDBT9[5] = {}, *TDBT25[5] = {},
                    *TDBT10[5] = {}, *TDBT11[5] = {}, *TDBT12[5] = {};
    inputs::AmountBox *TDBN4[5] = {}, *TDBN6[5] = {}, *TDBN7[5] = {};
    inputs::NumberBox* TDBNumber1[5] = {};

    // Property sheet.
    QLabel *Label74 = nullptr, *Label76 = nullptr, *Label77 = nullptr, *Label78 = nullptr;
    inputs::TextBox *TDBT13[4] = {}, *TDBT14[4] = {}, *TDBT15[4] = {}, *TDBT16[4] = {}, *TDBT17[4] = {},
                    *TDBT18[4] = {}, *TDBT19[4] = {}, *TDBT20[4] = {}, *TDBT21[4] = {}, *TDBT22[4] = {},
                    *TDBT23[4] = {}, *TDBT24[4] = {}, *TDBT26[4] = {}, *TDBT27[4] = {}, *TDBT28[4] = {},
                    *TDBT29[4] = {}, *TDBT30[4] = {}, *TDBT31[4] = {}, *TDBT32[4] = {}, *TDBT33[4] = {},
                    *TDBT34[4] = {}, *TDBT35[4] = {};
    inputs::AmountBox* TDBN5[4] = {};
    QPushButton *Command12[4] = {}, *Command13[4] = {}, *Command14[4] = {};

    // The summary sheet's boxes as values; a box by its name ("TDBT3(2)",
    // "TDBT8(4)"), nullptr when none.
    modelo347::HojaResumen LeerResumen() const;
    QWidget* Campo(const QString& nombre) const;

    void Limpiar();
    void LimpiarIm();
    void NPagIm();
    void NPag();
    void LlenarMod347(const QDate& Fecha1, const QDate& Fecha2, double Lim);
    void Calculo();
    // Brings the user to declared-party sheet p (or property sheet p).
    void IrAHoja(int p);
    void IrAHojaIm(int p);

    void Command1_Click();
    void Command2_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();

    // The focus events of the boxes of a row, as the user moving the focus
    // runs them; the address dialog calls the property ones.
    void GotFocusDeclarado(int Index);
    void GotFocusInmueble(int Index);
    void TDBT13_GotFocus(int Index) { GotFocusInmueble(Index); }
    void TDBT17_GotFocus(int Index) { GotFocusInmueble(Index); }
    void LostFocusInmueble(inputs::TextBox* const (&cajas)[4], int Index);
    void TDBT13_LostFocus(int Index) { LostFocusInmueble(TDBT13, Index); }
    void TDBT14_LostFocus(int Index) { LostFocusInmueble(TDBT14, Index); }
    void TDBT15_LostFocus(int Index) { LostFocusInmueble(TDBT15, Index); }
    void TDBT16_LostFocus(int Index) { LostFocusInmueble(TDBT16, Index); }
    void TDBT17_LostFocus(int Index) { LostFocusInmueble(TDBT17, Index); }
    void TDBT18_LostFocus(int Index) { LostFocusInmueble(TDBT18, Index); }
    void TDBT19_LostFocus(int Index) { LostFocusInmueble(TDBT19, Index); }
    void TDBT20_LostFocus(int Index) { LostFocusInmueble(TDBT20, Index); }
    void TDBT21_LostFocus(int Index) { LostFocusInmueble(TDBT21, Index); }
    void TDBT22_LostFocus(int Index) { LostFocusInmueble(TDBT22, Index); }
    void TDBT23_LostFocus(int Index) { LostFocusInmueble(TDBT23, Index); }
    void TDBT24_LostFocus(int Index) { LostFocusInmueble(TDBT24, Index); }
    void TDBT26_LostFocus(int Index) { LostFocusInmueble(TDBT26, Index); }
    void TDBT27_LostFocus(int Index) { LostFocusInmueble(TDBT27, Index); }
    void TDBT28_LostFocus(int Index) { LostFocusInmueble(TDBT28, Index); }
    void TDBT29_LostFocus(int Index) { LostFocusInmueble(TDBT29, Index); }
    void TDBT30_LostFocus(int Index) { LostFocusInmueble(TDBT30, Index); }
    void TDBT31_LostFocus(int Index) { LostFocusInmueble(TDBT31, Index); }
    void TDBT32_LostFocus(int Index) { LostFocusInmueble(TDBT32, Index); }
    void TDBT33_LostFocus(int Index) { LostFocusInmueble(TDBT33, Index); }
    void TDBT34_LostFocus(int Index) { LostFocusInmueble(TDBT34, Index); }
    void TDBT35_LostFocus(int Index) { LostFocusInmueble(TDBT35, Index); }
    void TDBN5_LostFocus(int Index);
    // The address boxes of a property row, for the address dialog, and its
    // answer written into them and stored.
    DireccionInmueble DireccionFila(int Index) const;
    void PonDireccion(int Index, const DireccionInmueble& d);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Muestra(QWidget* caja);  // scrolls a box that takes the focus into view
    // The address dialog writes into the sheet it was opened on: it closes
    // with that sheet, when the window closes or gathers anew.
    static void CerrarDireccion();
    void Dimensiona();
    void Hoja(QLabel* actual, const QString& texto);
    void Declarado(int fila, size_t k);  // row fila shows party k
    void Inmueble(int fila, size_t k);
    void Siguiente(QLabel* actual, QLabel* total, int filas, int cuenta, void (Form97::*pagina)());
    void Atras(QLabel* actual, void (Form97::*pagina)());
    // Leaving a NIF box that may add a row; false when refused.
    bool AltaNif(inputs::TextBox* caja, bool inmueble);
    // Filled from a year or company that is no longer open: closes and
    // says so. It cannot gather its parties again without its period dialog.
    bool Cerrada();
    // The year and company it was filled from. Its lists hold the declared
    // parties as the user leaves them, no entry number: a rewrite of the
    // journal leaves them to the user.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
