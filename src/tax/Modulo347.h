#pragma once
// The tax agency's module of return 347: a Java program (the jar in ModIP10
// of the program folder) that turns Gen347.txt into the official form
// Gen347.pdf or validates it into ERRORES.RST. It is started with an
// argument list and waited for, within a time limit, before its files are
// read.

#include <QString>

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
// How long the module may run (setting NorvaltaEmp/Datos/EsperaJava, in
// seconds; 120 by default).
int EsperaMs();

// Removes the module's output files of an earlier run (ERRORES.TXT too, so
// that its errors are never taken for this run's).
void BorrarSalidas(const QString& carpeta);

struct Resultado {
    bool terminado = false;  // ended within the time limit
    bool pdf = false;        // Gen347.pdf is there
    bool hayInforme = false; // ERRORES.RST is there
    QString informe;         // its text
    bool hayErrores = false; // ERRORES.TXT is there
    QString errores;         // its text
};
// Runs java -jar <jar> /E:<Gen347.txt> and /P:<Gen347.pdf> (paper) or /V:S
// in the module folder, then reads what it left. Throws std::runtime_error
// when the program does not start.
Resultado Ejecutar(const QString& java, const QString& carpeta, bool papel);

// Whether a validation report says the file passed: the word in capitals.
bool Valido(const QString& informe);

// "347-<NIF>.txt", or "" when the NIF is not only letters and digits.
QString NombreCopia(const QString& nif);

}  // namespace modulo347
