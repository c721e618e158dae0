#pragma once
// The tax agency's module of return 347: a Java program (the jar in ModIP10
// of the program folder) that turns Gen347.txt into the official form
// Gen347.pdf or validates it into ERRORES.RST. It is started and left to
// itself: what it did is read from the files it leaves in its folder.

#include <QString>
#include <functional>

namespace modulo347 {

// ModIP10 of the program folder, the module's jar and the file names there.
QString Carpeta();
QString Jar();
inline constexpr const char* kArchivo = "Gen347.txt";
inline constexpr const char* kPdf = "Gen347.pdf";
inline constexpr const char* kInforme = "ERRORES.RST";
inline constexpr const char* kErrores = "ERRORES.TXT";

// The Java runtime: the setting NorvaltaEmp/Datos/Java when it names a
// program, else java on the search path; "" when there is none.
QString BuscarJava();
void GuardaJava(const QString& ruta);

// How a run waits between two looks at the module folder; empty waits for
// real (tests step it instead).
inline std::function<void(int ms)> Espera;

// Removes the module's output files of an earlier run (ERRORES.TXT too, so
// that its errors are never taken for this run's).
void BorrarSalidas(const QString& carpeta);

struct Resultado {
    bool pdf = false;        // Gen347.pdf came
    bool hayInforme = false; // ERRORES.RST came
    QString informe;         // its text
    bool hayErrores = false; // neither came and ERRORES.TXT is there
    QString errores;         // its text
};
// Starts java -jar <jar> /E:<Gen347.txt> and /P:<Gen347.pdf> (paper) or /V:S
// in the module folder, neither waiting for it nor asking how it ended, and
// looks for the file it is to leave: a second's wait, then a look, at most
// twenty times. A PDF is given one second more to be written whole; a report
// is read at once. Throws std::runtime_error when the program does not start.
Resultado Ejecutar(const QString& java, const QString& carpeta, bool papel);

// Whether a validation report says the file passed: the word in capitals.
bool Valido(const QString& informe);

// "347-<NIF>.txt", or "" when the NIF is not only letters and digits.
QString NombreCopia(const QString& nif);

}  // namespace modulo347
