#pragma once

class Form1;

// The main window's budget commands "&Ver", "&Crear" and "&Modificar", and
// the calculator's return to the editor's amount fields.
void RegistrarComandosPresupuestos(Form1& f);
// "&Crear", "&Modificar" and "&Eliminar" follow the editor: disabled while
// it is loaded.
void ActualizarMenuPresupuestos();
// "F470" and "F471": the calculator writes into the editor's amount fields.
void RegistrarReceptoresPresupuestos();
