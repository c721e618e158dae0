#pragma once
// What the company windows share.

#include "companies/Empresas.h"
#include "shell/Ventana.h"

#include <QString>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
class TextBox;
}  // namespace inputs

namespace companies {

// The window pieces shared with the other subsystems.
using ventana::Banda;
using ventana::Boton;
using ventana::ConReloj;
using ventana::Contenedor;
using ventana::Etiqueta;
using ventana::MuestraError;

// A load that failed: "Error: " + the failure's description + "." with the
// information icon.
void MuestraErrorCarga(const std::exception& e);
// The information box with that text, then the focus in the box.
void AvisoEn(QWidget* caja, const QString& texto);
// The folder chooser of the backup and the restore windows: the chosen
// folder, or "" after the notice that none was chosen (focus in caja) or
// after the chooser's own failure.
QString EligeCarpeta(QWidget* ventana, QWidget* caja);

// The boxes of a company's data, as the new-company and the company-data
// windows lay them out.
class CamposEmpresa {
public:
    inputs::TextBox* Text1 = nullptr;  // "Código"
    inputs::TextBox* Text2 = nullptr;  // "Nombre"
    inputs::TextBox* Text3 = nullptr;  // "NIF/CIF"
    inputs::TextBox* Text4 = nullptr;  // street
    inputs::TextBox* Text8 = nullptr;  // street number
    inputs::TextBox* Text5 = nullptr;  // "Ciudad"
    inputs::TextBox* Text6 = nullptr;  // "C.Postal"
    inputs::TextBox* Text7 = nullptr;  // "Provincia"
    inputs::DatePicker* DTP1 = nullptr;  // "Fecha inicial periodo contable"
    QLabel* Label2 = nullptr;          // the last day of the period

    // What the boxes hold, as typed.
    DatosEmpresa Datos() const;
    void MuestraDatos(const DatosEmpresa& d);
    // Label2 shows the picker's date plus one year less one day.
    void MuestraFin();

protected:
    // Places boxes and labels from top (twips) down: the street labelled
    // domicilio, its number numero. Enter runs Text1, Text2, Text3, Text4,
    // Text8, Text5, Text6, Text7, then the picker when fechaEnCadena, then
    // siguiente; the key itself is dropped. Text1 takes digits only.
    void ColocaCampos(elastic::Elastic* c, int top, const QString& domicilio, const QString& numero,
                      bool fechaEnCadena, QWidget* siguiente);
};

}  // namespace companies
