/*
 * Connects the main window's template and periodic-entry commands to their windows, and hands
 * accounts chosen in the account picker to the template windows. RegistrarComandosPlantillas fills
 * the command slots of Form1 and ends by registering the picker codes. Each code pairs a test that
 * its window is loaded with a handler that writes the choice through escribir.
 */
#include "templates/Comandos.h"

#include "accounts/selector.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "templates/Controles.h"
#include "templates/Form62.h"
#include "templates/Form67.h"
#include "templates/Form69.h"
#include "templates/Form74.h"
#include "templates/Form76.h"

#include <QComboBox>
#include <stdexcept>

namespace {

// The chosen account into an area list, its name list and number list; the
// account is found by number. Throws when the refilled list lacks it.
void escribir(QComboBox* clase, QComboBox* nombres, QComboBox* numeros, const QString& texto, const QString& numero) {
    // A miss leaves the class list without a selection, because Elige sets index -1 before it
    // returns false.
    if (!templates::ui::Elige(clase, texto))
        throw std::runtime_error(QStringLiteral("'%1' no está en la lista").arg(texto).toStdString());
    // Has to come after the class, since the number is searched in the lists as refilled for it. A
    // miss throws with the class already changed.
    if (!templates::ui::EligeNumero(nombres, numeros, numero))
        throw std::runtime_error(QStringLiteral("La cuenta %1 no está en la lista").arg(numero).toStdString());
}

}  // namespace

void RegistrarSelectorPlantillas() {
    using accounts::selector::Eleccion;
    using accounts::selector::Registrar;
    FORM90::Enlaza<Form74>(QStringLiteral("Form74"));
    // F74A and F74B write to two separate sets of lists in the same window; the first takes its
    // class text from e.Area, the second from e.Clase.
    Registrar(QStringLiteral("F74A"), {[] { return forms::isLoaded<Form74>(); }, [](const Eleccion& e) {
                  Form74& f = forms::form<Form74>();
                  escribir(f.Combo3, f.Combo4, f.Combo15, e.Area, e.NCuenta);
              }});
    Registrar(QStringLiteral("F74B"), {[] { return forms::isLoaded<Form74>(); }, [](const Eleccion& e) {
                  Form74& f = forms::form<Form74>();
                  escribir(f.Combo12, f.Combo11, f.Combo16, e.Clase, e.NCuenta);
              }});
    Registrar(QStringLiteral("F76A"), {[] { return forms::isLoaded<Form76>(); }, [](const Eleccion& e) {
                  Form76& f = forms::form<Form76>();
                  escribir(f.Combo3, f.Combo4, f.Combo15, e.Area, e.NCuenta);
              }});
    Registrar(QStringLiteral("F76B"), {[] { return forms::isLoaded<Form76>(); }, [](const Eleccion& e) {
                  Form76& f = forms::form<Form76>();
                  escribir(f.Combo12, f.Combo11, f.Combo16, e.Clase, e.NCuenta);
              }});
}

void RegistrarComandosPlantillas(Form1& f) {
    for (const char* nombre : {"mnuContaPredi", "mnuTipo"})
        f.setCommand(QString::fromLatin1(nombre), [] { forms::show<Form67>(); });
    f.setCommand(QStringLiteral("mnuAsPer"), [] { forms::show<Form62>(); });
    f.AsTipo = [](const QString& codigo) { forms::form<Form67>().AsTipo(codigo); };
    f.ListaPredisenados = [] { forms::show<Form69>(); };
    RegistrarSelectorPlantillas();
}
