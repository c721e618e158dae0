#pragma once
// Opening a company and fiscal year in the running program, and what every
// choice of company ends with.

#include "platform/db.h"

#include <QString>
#include <QStringList>

namespace companies {

// The chooser, shown modal: at start-up (once the main window shows, before
// any database is opened) and from the menu. 1 when a company and year are
// open when it closes; 0 when the program is to end (the user left with
// "S&alir", cancelled the first company, or rebuilt the year lists). The
// caller ends the program on 0.
int ElegirEmpresa();

// Joins the chooser and the configuration dialog, which open each other,
// and gives the main window the chooser: what the program does at start.
void EnlazarElegirYConfigurar();

// Makes carpeta and anio the open company and year: the program-wide values,
// the main window's name, caption and year selector (given the company's
// years; writing the year into it runs the year switch), and the settings
// Inicio/Año, Inicio/Empresa and Inicio/Nombre. llenarImagenes refills the
// picture board before the settings are saved.
void AbrirEmpresa(const QString& carpeta, const QString& nombre, int anio, const QStringList& anios,
                  bool llenarImagenes = false);

}  // namespace companies
