#include "app/Comandos.h"

#include "shell/Form1.h"

#include "accounts/Comandos.h"
#include "analysis/Comandos.h"
#include "board/Comandos.h"
#include "books/Comandos.h"
#include "budgets/Comandos.h"
#include "calculator/Comandos.h"
#include "companies/Comandos.h"
#include "journal/ComandosEditor.h"
#include "statements/plan1990/Comandos.h"
#include "statements/sme2007/Comandos.h"
#include "treasury/Comandos.h"
#include "journal/ComandosMantenimiento.h"
#include "matching/Comandos.h"
#include "templates/Comandos.h"
#include "treasury/CajaComandos.h"
#include "yearend/Comandos.h"
#include "shell/Form71.h"
#include "tax/Comandos.h"
#include "notes/Comandos.h"
#include "assets/Comandos.h"
#include "companies/Seleccion.h"
#include "platform/combos.h"
#include "platform/dialogs.h"
#include "platform/inputs.h"
#include "platform/printer_layout.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Claves.h"
#include "shell/Module1.h"
#include "yearend/Recuperacion.h"

// One line per subsystem that has windows of its own.
void RegistrarComandos(Form1& f) {
    RegistrarComandosEmpresas(f);
    RegistrarComandosCuentas(f);
    RegistrarComandosEditor(f);
    RegistrarComandosTablero(f);
    RegistrarComandosLibros(f);
    RegistrarComandosAnuales(f);
    RegistrarComandosAnuales1990(f);
    RegistrarComandosMantenimiento(f);
    RegistrarComandosPlantillas(f);
    RegistrarComandosEjercicios(f);
    RegistrarComandosTesoreria(f);
    RegistrarComandosAnalisis(f);
    RegistrarComandosCalculadora(f);
    RegistrarComandosFiscales(f);
    RegistrarComandosCasacion(f);
    RegistrarComandosCaja(f);
    RegistrarComandosMemoria(f);
    RegistrarComandosPresupuestos(f);
    RegistrarComandosActualizacion(f);
    RegistrarComandosInventario(f);
}

void EnlazarComandos() { Form1::RegistrarSubsistemas = RegistrarComandos; }

void PreparaPrograma(QApplication& app) {
    dialogs::CargaTraduccionesQt();
    // The year end's operations are known to the start-up recovery.
    yearend::RegistraRecuperaciones();
    // What a kill cut short is finished or undone before anything reads it.
    arranque::RecuperaOperaciones();
    combos::install(app);
    // Every box shows the start of its text once it is left.
    inputs::ShowTextsFromStart(app);
    // No window opens larger than its screen or off it.
    window::KeepWindowsOnScreen();
    claves::Inicia();
    EnlazarComandos();
    companies::EnlazarElegirYConfigurar();
    printer::setDocumentYear([] { return Module1::EjercicioActual; });
}
