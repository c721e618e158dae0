#pragma once
// The agency files of the returns (303, 130, 115) and the agency's
// validating program. The program is Windows-only; here it is whatever the
// setting NorvaltaPro/Datos/ProgramaAgencia names (empty: none), started with
// an argument list and waited for before its report is read.

#include <QByteArray>
#include <QString>

namespace agencia {

// Modtr<yy> of the program folder for a four-digit year; throws
// std::runtime_error for any other year text.
QString Carpeta(const QString& anio);
// The configured program ("" when none) and the agency's web address.
QString Programa();
QString Web();
// The name of the copy for filing, "<model>-<NIF>.txt", or "" when the NIF
// is not only letters and digits (it names a file).
QString NombreCopia(const QString& modelo, const QString& nif);

// Makes the folder when missing, removes the old file and errores.txt
// (any case) and writes the file in one step (a temporary file renamed over).
// Throws std::runtime_error with a message for the user.
void Escribir(const QString& carpeta, const QString& nombre, const QByteArray& bytes);

struct Validacion {
    bool ejecutada = false;  // a program is configured and was started
    bool terminada = false;  // it ended within the time limit
    bool hayErrores = false; // it left errores.txt, even a blank one
    QString errores;         // its text
};
// Runs the program on the file ("/E:" + its path) and, once it has ended,
// reads errores.txt of the folder. Throws std::runtime_error when the
// program does not start.
Validacion Validar(const QString& carpeta, const QString& nombre, int esperaMs = 10 * 60 * 1000);

}  // namespace agencia
