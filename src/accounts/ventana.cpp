/*
 * Gives an empty name while the main window is not loaded.
 */
#include "accounts/ventana.h"

#include "shell/Form1.h"
#include "shell/forms.h"

namespace accounts {

QString NombreEmpresa() { return forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString(); }

}  // namespace accounts
