#pragma once
// Presenting return 347: the checks before presentation, the agency's file
// Gen347.txt and the run of the agency's module on it. Plain functions over
// the declaration and the summary sheet, so that a return is checked and
// written without its window.

#include "tax/Modelo347.h"
#include "tax/Registro.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

namespace modelo347 {

// The summary sheet's boxes that the checks, the file and the draft read.
struct HojaResumen {
    std::optional<int> TDBNL2;  // year
    QString TDBT4;              // declarant's NIF
    QString TDBT5[6];           // 0 telephone, 1 name, 2 representative's NIF, 4 signer, 5 position
    QString TDBT3[5];           // marks: paper, support, complementary (2, 3), substitutive
    QString TDBText8;           // number of the earlier return
    QString TDBText11, TDBText17;
    std::optional<double> TDBN3_1, TDBN3_2;
};

// The one year whose model the system carries.
inline constexpr int kEjercicioModelo = 2010;

// Where a refused check takes the user: a summary box, or the box of a row
// of a declared-party or property sheet.
enum class Panel { Ninguno, Resumen, Declarados, Inmuebles };
struct Fallo {
    QString mensaje;  // "" ends the run without a message
    Panel panel = Panel::Ninguno;
    QString caja;     // "TDBNL2", "TDBT3(2)", "TDBT8" ...
    int hoja = 0;     // the sheet, from 1
    int fila = 0;     // the row index on it, from 0
};

// The presentation marks of the button pressed (0 paper, 1 telematic) and
// the model's year.
std::optional<Fallo> ComprobarEjercicio(HojaResumen& h, int ejercicio, int indice);
// The checks after the Java runtime is known, in their order. An empty last
// party or property is dropped first (and stays dropped).
std::optional<Fallo> Comprobar(Declaracion& d, const HojaResumen& h, int ejercicio, int indice);

// Gen347.txt: the declarant's record, one per party, one per property; each
// 500 characters and CR LF in Windows-1252. Amounts are left rounded to
// cents in the lists. Throws agencia::ErrorRegistro before anything is
// written: NIFLargo for a declared party's NIF of more than 9 characters.
class NIFLargo : public agencia::ErrorRegistro {
public:
    using agencia::ErrorRegistro::ErrorRegistro;
};
QByteArray Registros(Declaracion& d, const HojaResumen& h);

// The Java runtime of the module into RutaJava: the setting or java on the
// search path, else the user is asked for the program. Throws when the user
// cancels that choice (the run ends in the failure report).
void BuscaJava(QString& RutaJava, QWidget* owner);

// Writes Gen347.txt in the module folder, runs the module on it (paper: the
// official form opens; otherwise the validated file is copied as
// 347-<NIF>.txt into a folder the user chooses) and tells the user.
void ImprimirMod347(Declaracion& d, const HojaResumen& h, const QString& RutaJava, int destino, QWidget* owner);

}  // namespace modelo347
