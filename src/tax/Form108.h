#pragma once
// "Datos del inmueble": the address of one property row of the 347 return,
// with the street type, province and municipality chosen from VIAS.mdb.
// Modeless; Accept hands the address to the return window and unloads.

#include "shell/Vinculo.h"

#include <QWidget>
#include <functional>

namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}
class QComboBox;
class QPushButton;

// The address boxes of a property row, as the dialog reads and writes them.
struct DireccionInmueble {
    QString Situacion;  // "1" to "4"; on Accept "" when no situation was chosen
    QString TipoVia, NombreVia, TipoNumeracion, NumeroCasa, Calificador, Bloque, Portal, Escalera, Planta, Puerta;
    QString Complemento, Localidad, Municipio, CodMunicipio, Provincia, CodProvincia, CodPostal;
};

class Form108 : public QWidget {
    Q_OBJECT
public:
    explicit Form108(QWidget* parent = nullptr);

    // The row (0 to 3) of the property sheet the dialog writes into.
    int Origen = 0;
    // Set by the return window: writes the address into row Origen and
    // stores it into the property lists.
    static inline std::function<void(int fila, const DireccionInmueble&)> Aceptar;

    // A row button: the tenant's NIF must be there first; then the dialog
    // (loaded when needed) takes the row, and the binding of the window the
    // row is of, and shows.
    static void Abrir(int fila, const QString& nifArrendatario, const DireccionInmueble& actual,
                      const vinculo::Vinculo& deLaVentana = vinculo::Vinculo());

    elastic::Elastic* C1Elastic1 = nullptr;
    QComboBox* Combo9 = nullptr;  // situation
    QComboBox* Combo1 = nullptr;  // street types; Combo2 their codes
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;  // kind of number
    QComboBox* Combo4 = nullptr;  // qualifier
    QComboBox* Combo5 = nullptr;  // provinces; Combo6 their codes
    QComboBox* Combo6 = nullptr;
    QComboBox* Combo7 = nullptr;  // municipalities; Combo8 their codes
    QComboBox* Combo8 = nullptr;
    inputs::TextBox* TDBT20[1] = {};
    inputs::TextBox* TDBT21[8] = {};  // 1 house number, 3 block ... 7 door
    inputs::TextBox* TDBT30[1] = {};
    inputs::TextBox* TDBT31[1] = {};
    inputs::TextBox* TDBT34[2] = {};  // 0 province code, 1 municipality code
    inputs::TextBox* TDBT35[1] = {};
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    // Rebuilds the municipalities of the province chosen.
    void Combo7_GotFocus();
    void Rellenar(const DireccionInmueble& d);
    DireccionInmueble Leer() const;
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Cargar();
    // The row is of the return filled from this company and year: accepted
    // after a switch, nothing is handed over, the dialog closes and says so.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
