/*
 * Checks return 347, lays it out as records of 500 characters and passes the file to the agency's
 * module for printing or validation. ComprobarEjercicio sets the mark for paper or internet that
 * Registros later writes, so it has to run before it. Comprobar gives back the first fault with
 * the panel, box, sheet and row it belongs to. BuscaJava obtains the Java path that ImprimirMod347
 * needs, and ImprimirMod347 takes the return from records to printed form or saved copy. The
 * Declaracion passed along is changed on the way: Comprobar may drop a blank last row, and
 * Registros rounds the amounts.
 */
#include "tax/Presentacion347.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "shell/Module1.h"
#include "tax/Agencia.h"
#include "tax/Modulo347.h"
#include "tax/Registro.h"

#include <QDir>
#include <QFileInfo>

namespace modelo347 {

namespace {

// Takes the place of the plain full stop that EnFila puts at the end, which is why it begins with
// one.
const QString kLargo = QStringLiteral(". Debe consignarse el código de la provincia, con dos dígitos, seguido de tres "
                                      "ceros. Si es extranjero se consignará 99 seguido del código del país.");

// Only a capital "X" counts as a mark. LlenarMod347 writes a space for an unmarked box, so testing
// for a non-empty text would not do.
bool X(const QString& s) { return s == u"X"; }

// A message about row r of sheet p, with the ending given.
Fallo EnFila(const QString& texto, Panel panel, const QString& caja, int i, int porHoja,
             const QString& final = QStringLiteral(".")) {
    // Turns the list index, from 1, into sheet and row. Index 7 at 5 to a sheet gives p = 6 / 5 +
    // 1 = 2 and r = 7 - 5 = 2; the text says row 2 of page 2, while the Fallo carries row 1
    // because its rows count from 0.
    const int p = (i - 1) / porHoja + 1;
    const int r = i - porHoja * (p - 1);
    return Fallo{texto + QString::number(r) + QStringLiteral(" de la página ") + QString::number(p) + final, panel, caja, p,
                 r - 1};
}

// The summary has no numbered sheets or rows, so both go as 0 and the box name alone tells the
// place.
Fallo EnResumen(const QString& texto, const QString& caja) { return Fallo{texto, Panel::Resumen, caja, 0, 0}; }
Fallo Solo(const QString& texto) { return Fallo{texto, Panel::Ninguno, QString(), 0, 0}; }

// A summary count as a number: an empty box is 0; a text that is no number
// ends the run in the failure report.
int Cuenta(const QString& t, const char* de) {
    if (t.trimmed().isEmpty()) return 0;
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    // toInt gives 0 for a text that is no number, so without this throw such a text would match a
    // return with no rows.
    if (!ok)
        throw std::runtime_error(QStringLiteral("El número de %1 de la Hoja resumen, '%2', no es un número.")
                                     .arg(QString::fromUtf8(de), t)
                                     .toStdString());
    return n;
}

bool MismoTotal(const std::optional<double>& caja, double total) {
    // The amounts are compared as formatted text because the sum is made in doubles: 0.1 + 0.2 is
    // held as 0.30000000000000004 and would not equal a box of 0.3. An empty box is accepted
    // whatever the total.
    return !caja || fmt::formatNumber(*caja, QStringLiteral("Standard")) == fmt::formatNumber(total, QStringLiteral("Standard"));
}

}  // namespace

// Index 0 is paper and any other is internet. The marks are set before the year is tested, so they
// are right in the sheet even when a Fallo is returned.
std::optional<Fallo> ComprobarEjercicio(HojaResumen& h, int ejercicio, int indice) {
    h.TDBT3[0] = indice == 0 ? QStringLiteral("X") : QString();
    h.TDBT3[1] = indice == 0 ? QString() : QStringLiteral("X");
    if (ejercicio != kEjercicioModelo)
        return Solo(QStringLiteral("No está incorporado el modelo del ejercicio ") + QString::number(ejercicio) +
                    QStringLiteral("."));
    return std::nullopt;
}

// Stops at the first fault, going from the summary sheet to the parties and then to the
// properties. The counts and totals of each kind are compared after its rows, so a faulty row is
// reported before a sum it may have spoilt. A blank last row that was dropped stays dropped when a
// later check fails.
std::optional<Fallo> Comprobar(Declaracion& d, const HojaResumen& h, int ejercicio, int indice) {
    // An empty year box counts as a wrong year, and it is tested first so that the value is read
    // only when there is one.
    if (!h.TDBNL2 || *h.TDBNL2 != ejercicio)
        return EnResumen(QStringLiteral("El ejercicio debe ser ") + QString::number(ejercicio) + QStringLiteral("."),
                         QStringLiteral("TDBNL2"));
    if (h.TDBT4.isEmpty())
        return EnResumen(QStringLiteral("Debe introducir el NIF, si es persona física, o el CIF si es persona jurídica."),
                         QStringLiteral("TDBT4"));
    // Only a NIF that begins with a digit may go on paper. Reading its first character relies on
    // the test for an empty NIF above.
    if (indice == 0 && !(h.TDBT4[0] >= u'0' && h.TDBT4[0] <= u'9'))
        return Solo(QStringLiteral("Si el declarante es una sociedad mercantil está obligado a presentar el modelo 347 "
                                   "por internet y no se genera en papel. Debe utilizar la opción de Envío telemático."));
    if (h.TDBT5[1].isEmpty())
        return EnResumen(QStringLiteral("Debe introducir los apellidos y nombre, si es persona física, o el nombre o razón "
                                        "social si es persona jurídica."),
                         QStringLiteral("TDBT5(1)"));
    // Once this has passed, at most one of the two marks is set, so only one of the next two
    // checks can apply.
    if (X(h.TDBT3[2]) && X(h.TDBT3[4]))
        return EnResumen(QStringLiteral("Marque si la declaración es Complementaria o Sustitutiva, pero no las dos."),
                         QStringLiteral("TDBT3(2)"));
    if (X(h.TDBT3[2]) && h.TDBText8.isEmpty())
        return EnResumen(QStringLiteral("Si la declaración es complementaria debe consignar el nº de justificante de la "
                                        "declaración anterior."),
                         QStringLiteral("TDBText8(0)"));
    if (X(h.TDBT3[4]) && h.TDBText8.isEmpty())
        return EnResumen(QStringLiteral("Si la declaración es sustitutiva debe consignar el nº de justificante de la "
                                        "declaración anterior."),
                         QStringLiteral("TDBText8(0)"));
    if (h.TDBT5[4].isEmpty())
        return EnResumen(QStringLiteral("Debe consignar nombre y apellidos de la persona que firma la declaración o "
                                        "persona de contacto."),
                         QStringLiteral("TDBT5(4)"));

    // A return without parties has no last party to drop.
    if (d.NDeclarados > 0 && d.NIFDeclarado[d.NDeclarados].isEmpty() && d.NIFRepresentante[d.NDeclarados].isEmpty())
        d.RedimDeclarados(d.NDeclarados - 1);
    // Nor is it presented: the agency's file would declare nobody.
    if (d.NDeclarados == 0)
        return Fallo{QStringLiteral("No hay ningún Declarado. No se puede presentar la declaración sin Declarados."),
                     Panel::Declarados, QStringLiteral("TDBT6"), 1, 0};
    // Added in doubles, unlike the totals of Calculo, and therefore compared through MismoTotal
    // and not with ==.
    double total = 0;
    const auto declarado = [](const char* t, const char* caja, int i) {
        return EnFila(QString::fromUtf8(t), Panel::Declarados, QString::fromLatin1(caja), i, kFilasDeclarados);
    };
    // A blank last row is already gone here, so one that is left between others is reported as a
    // party without NIF.
    for (int i = 1; i <= d.NDeclarados; ++i) {
        // Either NIF is enough, the party's own or that of its representative.
        if (d.NIFDeclarado[i].isEmpty() && d.NIFRepresentante[i].isEmpty())
            return declarado("Falta el NIF del Declarado ", "TDBT6", i);
        if (d.NombreDeclarado[i].isEmpty()) return declarado("Falta el Nombre del Declarado ", "TDBT8", i);
        // Only the length is tested. The fallback "99" of LlenarMod347 passes, and so does a
        // longer code.
        if (d.ProvinciaDeclarado[i].size() < 2)
            return EnFila(QStringLiteral("Es incorrecta la Provincia del Declarado "), Panel::Declarados,
                          QStringLiteral("TDBT9"), i, kFilasDeclarados, kLargo);
        if (d.ClaveOperacion[i].isEmpty()) return declarado("Falta la Clave de Operación del Declarado ", "TDBT10", i);
        // Only an amount of exactly 0 is missing; a negative one passes.
        if (d.ImporteOperaciones[i] == 0) return declarado("Falta el Importe del Declarado ", "TDBN4", i);
        // The year is asked for only with a cash amount above 0, the same condition under which
        // Registros writes it.
        if (d.ImporteMetalico[i] > 0 && d.EjercicioMetalico[i] == 0)
            return declarado("Falta el Año del importe en metálico del Declarado ", "TDBNumber1", i);
        // The gathering cannot set both marks, but the boxes can be edited afterwards.
        if (X(d.OperacionSeguro[i]) && X(d.ArrendamientoLocal[i]))
            return declarado("Marque sólo Operación de Seguro o Arrendamiento de Local en el Declarado ", "TDBT11", i);
        total += d.ImporteOperaciones[i];
    }
    // Compared with the count after a blank last row was dropped: a summary that still says 6 when
    // 5 parties are left is reported here.
    if (Cuenta(h.TDBText11, "Declarados") != d.NDeclarados)
        return EnResumen(QStringLiteral("No coincide el número de Declarados de la Hoja resumen con los Declarados en "
                                        "páginas interiores."),
                         QStringLiteral("TDBText11"));
    if (!MismoTotal(h.TDBN3_1, total))
        return EnResumen(QStringLiteral("No coincide el Importe total de los Declarados en la Hoja resumen con la suma de "
                                        "los importes de los Declarados en páginas interiores."),
                         QStringLiteral("TDBN3(1)"));

    // The same dropping as for the parties, but a return without properties may go on: the loop
    // does not run, and an empty count and total match.
    if (d.NInmuebles > 0 && d.NIFArrendatario[d.NInmuebles].isEmpty() && d.NIFRepresentanteIm[d.NInmuebles].isEmpty())
        d.RedimInmuebles(d.NInmuebles - 1);
    double totalIm = 0;
    const auto inmueble = [](const char* t, const char* caja, int i) {
        return EnFila(QString::fromUtf8(t), Panel::Inmuebles, QString::fromLatin1(caja), i, kFilasInmuebles);
    };
    for (int i = 1; i <= d.NInmuebles; ++i) {
        if (d.NIFArrendatario[i].isEmpty() && d.NIFRepresentanteIm[i].isEmpty())
            return inmueble("Falta el NIF del arrendatario del Inmueble ", "TDBT13", i);
        // The tenant of a property has to be among the parties as a lease with key B. The search
        // ends at the first party that fits, by its own NIF or by its representative's.
        bool arrendador = false;
        for (int j = 1; j <= d.NDeclarados && !arrendador; ++j)
            arrendador = d.ClaveOperacion[j] == u"B" && X(d.ArrendamientoLocal[j]) &&
                         ((!d.NIFArrendatario[i].isEmpty() && d.NIFDeclarado[j] == d.NIFArrendatario[i]) ||
                          (!d.NIFRepresentanteIm[i].isEmpty() && d.NIFRepresentante[j] == d.NIFRepresentanteIm[i]));
        // The tests for an empty NIF above keep two blanks from matching. Without them, a property
        // that has only a representative's NIF would fit any marked party whose own NIF is blank.
        if (!arrendador)
            return inmueble("No hay ningún Declarado con clave 'B' y marca en 'Arrendamiento local negocio' que tenga el "
                            "mismo NIF que el arrendatario del Inmueble ",
                            "TDBT13", i);
        if (d.NombreArrendatario[i].isEmpty()) return inmueble("Falta el Nombre del arrendatario del Inmueble ", "TDBT15", i);
        if (d.ImporteIm[i] == 0) return inmueble("Falta el Importe anual del arrendamiento del Inmueble ", "TDBN5", i);
        bool ok = false;
        // A text that is no number leaves ok false, so an empty box and a letter are reported in
        // the same way as 0 or 5.
        const int s = d.SituacionIm[i].trimmed().toInt(&ok);
        if (!ok || s < 1 || s > 4) return inmueble("Falta la Situación del Inmueble ", "TDBT17", i);
        if (d.ProvinciaIm[i].size() < 2)
            return EnFila(QStringLiteral("Es incorrecta la Provincia del Inmueble "), Panel::Inmuebles,
                          QStringLiteral("TDBT33"), i, kFilasInmuebles, kLargo);
        if (d.MunicipioIm[i].isEmpty()) return inmueble("Falta el Municipio del Inmueble ", "TDBT18", i);
        if (d.NombreViaIm[i].isEmpty()) return inmueble("Falta la vía pública del Inmueble ", "TDBT20", i);
        // Reached only by rows that passed every check, so the total compared below covers all the
        // properties.
        totalIm += d.ImporteIm[i];
    }
    // An empty count box is read as 0, which is what Calculo leaves when there are no properties.
    if (Cuenta(h.TDBText17, "Inmuebles") != d.NInmuebles)
        return EnResumen(QStringLiteral("No coincide el número de Inmuebles declarados de la Hoja resumen con los "
                                        "Inmuebles declarados en páginas interiores."),
                         QStringLiteral("TDBText17"));
    if (!MismoTotal(h.TDBN3_2, totalIm))
        return EnResumen(QStringLiteral("No coincide el Importe total de los Inmuebles declarados en la Hoja resumen con "
                                        "la suma de los importes de los Inmuebles declarados en páginas interiores."),
                         QStringLiteral("TDBN3(2)"));
    return std::nullopt;
}

namespace {

// Year, model and declarant: the head of every record.
void Cabeza(agencia::Registro& r, char tipo, const HojaResumen& h) {
    // The head takes 4 + 4 + 9 = 17 characters in every record, and the blanks at the end of each
    // record are reckoned from there.
    r.texto(QString(QLatin1Char(tipo)) + QStringLiteral("347"), 4, QStringLiteral("Modelo"));
    r.digitos(h.TDBNL2 ? QString::number(*h.TDBNL2) : QString(), 4, QStringLiteral("Ejercicio"));
    r.texto(h.TDBT4, 9, QStringLiteral("N.I.F."));
}

// Both ways fill 15 characters, so the fields that follow keep their place when a total is empty.
// Calculo leaves it so when there are no rows of that kind.
void ImporteOCeros(agencia::Registro& r, const std::optional<double>& v, const QString& campo) {
    if (v) r.importe(*v, 15, campo);
    else r.digitos(QString(), 15, campo);
}

// A representative's NIF of a declarant or party: zeros before it, blanks
// when there is none.
void Representante(agencia::Registro& r, const QString& nif) {
    // The two branches have the same width, 9, for the same reason.
    if (nif.isEmpty()) r.blancos(9);
    else r.digitos(nif, 9, QStringLiteral("N.I.F. del representante"));
}

}  // namespace

// Writes one record of type 1 for the declarant, then one of type 2 for each party and each
// property, in list order. The amounts in d are not touched until all the records are made, so a
// failure on the way leaves them as typed.
QByteArray Registros(Declaracion& d, const HojaResumen& h) {
    QByteArray out;
    {
        agencia::Registro r(QStringLiteral("del declarante"));
        Cabeza(r, '1', h);
        r.texto(h.TDBT5[1], 40, QStringLiteral("APELLIDOS Y NOMBRE, DENOMINACION O RAZON SOCIAL"));
        // Follows the mark that ComprobarEjercicio set; any other content of the box is written as
        // internet, "T".
        r.texto(X(h.TDBT3[0]) ? QStringLiteral("P") : QStringLiteral("T"), 1, QStringLiteral("Modalidad de presentación"));
        r.digitos(h.TDBT5[0], 9, QStringLiteral("TELEFONO DE CONTACTO"));
        r.texto(h.TDBT5[4], 40, QStringLiteral("Fdo.: D/Dª"));
        r.texto(QStringLiteral("3470000000000"), 13, QStringLiteral("Número identificativo de la declaración"));
        r.texto(X(h.TDBT3[2]) ? QStringLiteral("C") : QString(), 1, QStringLiteral("Declaración complementaria"));
        r.texto(X(h.TDBT3[4]) ? QStringLiteral("S") : QString(), 1, QStringLiteral("Declaración sustitutiva"));
        r.digitos(h.TDBText8, 13, QStringLiteral("Número identificativo de la declaración anterior"));
        r.digitos(h.TDBText11, 9, QStringLiteral("Nº total de personas y entidades"));
        ImporteOCeros(r, h.TDBN3_1, QStringLiteral("Importe total de las operaciones"));
        r.digitos(h.TDBText17, 9, QStringLiteral("Nº total de inmuebles"));
        ImporteOCeros(r, h.TDBN3_2, QStringLiteral("Importe total de las operaciones de arrendamiento"));
        // The fields so far take 183 characters, and 183 + 207 + 9 + 101 = 500. A change in the
        // width of one field has to be made up in the blanks, or linea gets a record of another
        // length.
        r.blancos(207);
        Representante(r, h.TDBT5[2]);
        r.blancos(101);
        out += r.linea(500);
    }
    for (int i = 1; i <= d.NDeclarados; ++i) {
        // Tested before the record is begun so that a long NIF has its own message, which
        // ImprimirMod347 catches apart from the other failures.
        if (d.NIFDeclarado[i].size() > 9) throw NIFLargo(QStringLiteral("NIF de Declarado erróneo. Tiene más de 9 dígitos"));
        agencia::Registro r(QStringLiteral("del Declarado %1").arg(i));
        Cabeza(r, '2', h);
        r.texto(d.NIFDeclarado[i], 9, QStringLiteral("N.I.F. del declarado"));
        Representante(r, d.NIFRepresentante[i]);
        r.texto(d.NombreDeclarado[i], 40, QStringLiteral("Apellidos y nombre, razón social o denominación del declarado"));
        // Character 76, after the head of 17 and the fields of 9, 9 and 40. It tells a party, "D",
        // from a property, "I", since both records are of type 2.
        r.texto(QStringLiteral("D"), 1, QString());
        r.digitos(d.ProvinciaDeclarado[i], 2, QStringLiteral("Provincia"));
        r.texto(d.PaisDeclarado[i], 2, QStringLiteral("País"));
        r.blancos(1);
        r.texto(d.ClaveOperacion[i], 1, QStringLiteral("Clave operación"));
        r.importe(d.ImporteOperaciones[i], 15, QStringLiteral("Importe de las operaciones"));
        r.texto(d.OperacionSeguro[i], 1, QStringLiteral("Operación seguro"));
        r.texto(d.ArrendamientoLocal[i], 1, QStringLiteral("Arrendamiento local negocio"));
        r.importe(d.ImporteMetalico[i], 15, QStringLiteral("Importe percibido en metálico"));
        r.importe(d.ImporteTransmisiones[i], 15,
                  QStringLiteral("Importe percibido por transmisiones de inmuebles sujetas a IVA"));
        // A year left in a row without cash is not written. The cast drops decimals, so that only
        // the whole year goes into the 4 characters.
        r.digitos(d.ImporteMetalico[i] > 0 ? QString::number(qint64(d.EjercicioMetalico[i])) : QString(), 4,
                  QStringLiteral("Ejercicio"));
        // The fields before it take 133 characters, and 133 + 367 = 500.
        r.blancos(367);
        out += r.linea(500);
    }
    // A return without properties adds no record here and its file ends with the parties.
    for (int j = 1; j <= d.NInmuebles; ++j) {
        agencia::Registro r(QStringLiteral("del Inmueble %1").arg(j));
        Cabeza(r, '2', h);
        r.texto(d.NIFArrendatario[j], 9, QStringLiteral("N.I.F. del arrendatario"));
        r.texto(d.NIFRepresentanteIm[j], 9, QStringLiteral("N.I.F. del representante"));
        r.texto(d.NombreArrendatario[j], 40,
                QStringLiteral("Apellidos y nombre, razón social o denominación del arrendatario"));
        // The same position, 76, as the "D" of the party record.
        r.texto(QStringLiteral("I"), 1, QString());
        r.blancos(23);
        r.importe(d.ImporteIm[j], 15, QStringLiteral("Importe de la operación"));
        r.texto(d.SituacionIm[j], 1, QStringLiteral("Situación"));
        r.texto(d.ReferenciaCatastral[j], 25, QStringLiteral("Referencia catastral"));
        r.texto(d.TipoViaIm[j], 5, QStringLiteral("Tipo vía"));
        r.texto(d.NombreViaIm[j], 50, QStringLiteral("Nombre de la vía pública"));
        r.texto(d.TipoNumeracionIm[j], 3, QStringLiteral("Tipo Nº"));
        r.digitos(d.NumeroCasaIm[j], 5, QStringLiteral("Nº Casa"));
        r.texto(d.CalificadorIm[j], 3, QStringLiteral("Calif."));
        r.texto(d.BloqueIm[j], 3, QStringLiteral("Bloque"));
        r.texto(d.PortalIm[j], 3, QStringLiteral("Portal"));
        r.texto(d.EscaleraIm[j], 3, QStringLiteral("Escal."));
        r.texto(d.PlantaIm[j], 3, QStringLiteral("Planta"));
        r.texto(d.PuertaIm[j], 3, QStringLiteral("Pta"));
        r.texto(d.ComplementoIm[j], 40, QStringLiteral("Complemento domicilio"));
        r.texto(d.LocalidadIm[j], 30, QStringLiteral("Localidad / Población"));
        r.texto(d.MunicipioIm[j], 30, QStringLiteral("Nombre del Municipio"));
        r.texto(d.CodMunicipioIm[j], 5, QStringLiteral("Cód.municipio"));
        r.digitos(d.CodProvinciaIm[j], 2, QStringLiteral("Cód.provincia"));
        r.digitos(d.CodPostalIm[j], 5, QStringLiteral("Cód. postal"));
        // The fields before it take 333 characters, and 333 + 167 = 500.
        r.blancos(167);
        out += r.linea(500);
    }
    // Written whole: the lists take their amounts in cents only now.
    for (int i = 1; i <= d.NDeclarados; ++i)
        for (double* v : {&d.ImporteOperaciones[i], &d.ImporteMetalico[i], &d.ImporteTransmisiones[i]}) FNum(*v);
    // FNum is called only to round the variable it is given; the text it returns is not used.
    for (int j = 1; j <= d.NInmuebles; ++j) FNum(d.ImporteIm[j]);
    return out;
}

// Leaves in RutaJava the path that ImprimirMod347 is to be given, and asks the user only when
// nothing else supplies one.
void BuscaJava(QString& RutaJava, QWidget* owner) {
    const QString hallado = modulo347::BuscarJava();
    // A Java found now replaces the path the caller had. When none is found the caller's path
    // stays, and only an empty one leads to the question below.
    if (!hallado.isEmpty()) RutaJava = hallado;
    if (!RutaJava.isEmpty()) return;
    msgbox::MsgBox(
        QStringLiteral("Para el ejercicio de 2010 el programa utiliza la versión 1.6 de Java para generar el modelo 347, "
                       "la cual no ha sido encontrado por Norvalta. Por favor busque y seleccione manualmente Java "
                       "(archivo Java.exe), que generalmente se instala en un subdirectorio de c:\\Archivos de "
                       "programa\\Java. Si no lo tiene instalado puede descargarlo de la web de la Agencia Tributaria, ") +
            agencia::Web() +
            QStringLiteral(", Descarga de programas de Ayuda, Descraga e instalación de la Máquina Virtual Java."),
        msgbox::vbInformation | msgbox::vbMsgBoxHelpButton, 1660,
        QDir(paths::programFolder()).filePath(QStringLiteral("Norval Emp.chm")));
    const QString elegido = dialogs::GetOpenFileName(owner, QString(), QStringLiteral("Archivos de programa (*)|*|"),
                                                     shell::specialFolder(shell::Folder::ProgramFiles));
    // Cancelling throws instead of returning, so the caller cannot go on with an empty path.
    if (elegido.isEmpty()) throw std::runtime_error("Se ha seleccionado Cancelar.");
    RutaJava = elegido;
    // Saved in the setting that BuscarJava looks at first, so the question does not come again
    // while that program can be found.
    modulo347::GuardaJava(elegido);
}

namespace {

void Informa(const QString& t) { msgbox::MsgBox(t, msgbox::vbInformation); }

// What the module left when the file it was to make did not come.
void SinResultado(const modulo347::Resultado& r) {
    // Without an error file the user gets a general message, and with one its text. An error file
    // that is empty shows nothing at all.
    if (!r.hayErrores) Informa(QStringLiteral("Errores: No se pudo generar el archivo"));
    else if (!r.errores.isEmpty()) Informa(QStringLiteral("Errores: ") + r.errores);
}

}  // namespace

// Destination 0 prints through the PDF; any other validates the file and saves a copy to be sent.
// Failures thrown as standard exceptions are shown in a message box and do not reach the caller,
// who gets no result back.
void ImprimirMod347(Declaracion& d, const HojaResumen& h, const QString& RutaJava, int destino, QWidget* owner) {
    const bool papel = destino == 0;
    try {
        const QString copia = modulo347::NombreCopia(h.TDBT4);
        // Tested before any file is touched. Paper goes on with such a NIF because it makes no
        // copy and so needs no name.
        if (!papel && copia.isEmpty()) {
            Informa(QStringLiteral("El N.I.F. \"") + h.TDBT4 +
                    QStringLiteral("\" sólo puede tener letras y dígitos: con él se nombra el archivo que se presenta "
                                   "por internet."));
            return;
        }
        // The records are made before the folder is cleared, so a value that does not fit its
        // field leaves the files of the last run in place.
        const QByteArray bytes = Registros(d, h);
        const QString carpeta = modulo347::Carpeta();
        // Has to stay ahead of Escribir, because it also removes Gen347.txt. A folder that does
        // not exist has nothing to clear.
        if (QFileInfo::exists(carpeta)) modulo347::BorrarSalidas(carpeta);
        agencia::Escribir(carpeta, QString::fromLatin1(modulo347::kArchivo), bytes);
        const QDir dir(carpeta);
        const QString archivo = dir.filePath(QString::fromLatin1(modulo347::kArchivo));
        // Looked at only after writing, so that without the module the user still has the file and
        // is told where it is.
        if (!QFileInfo::exists(modulo347::Jar())) {
            Informa(QStringLiteral("Se ha escrito el archivo ") + QDir::toNativeSeparators(archivo) +
                    QStringLiteral(". No está instalado el módulo de la Agencia Tributaria (") +
                    QDir::toNativeSeparators(modulo347::Jar()) + QStringLiteral("), así que el archivo no se ha validado."));
            return;
        }
        // The call returns only when the expected file has come or the looks have run out, which
        // can take some twenty seconds.
        const modulo347::Resultado r = modulo347::Ejecutar(RutaJava, carpeta, papel);
        if (papel) {
            const QString pdf = dir.filePath(QString::fromLatin1(modulo347::kPdf));
            // A PDF that did not come ends here, before an attempt to open a file that is not
            // there.
            if (!r.pdf) return SinResultado(r);
            if (!shell::openDocument(pdf))
                Informa(QStringLiteral("No se puede abrir ") + QDir::toNativeSeparators(pdf) + QStringLiteral("."));
            return;
        }
        if (!r.hayInforme) return SinResultado(r);
        // An empty report lacks the word of success too, but showing it would give a message with
        // no reason, so it gets the general text.
        if (r.informe.isEmpty()) return Informa(QStringLiteral("Errores: No se pudo generar el archivo"));
        // Only a report that Valido accepts goes on to the copy; any other is shown to the user
        // whole.
        if (!modulo347::Valido(r.informe)) return Informa(QStringLiteral("Errores: ") + r.informe);
        Informa(QStringLiteral("Se va a generar el archivo 347-") + h.TDBT4 +
                QStringLiteral(".txt para que posteriormente lo pueda enviar por internet. Por favor seleccione la "
                               "carpeta donde desea guardarlo."));
        const QString destinoCopia = Module1::BuscarCarpeta(owner);
        // No folder chosen ends the run without a message. The validated Gen347.txt stays in the
        // module's folder.
        if (destinoCopia.isEmpty()) return;
        // Copies the very file that the module has validated, under the name worked out at the
        // start, and does not build the records again.
        files::copyOver(archivo, QDir(destinoCopia).filePath(copia));
        Informa(QStringLiteral("Se ha generado correctamente el archivo 347-") + h.TDBT4 +
                QStringLiteral(".txt, que ahora puede transmitir telemáticamente desde la página web de la Agencia "
                               "Tributaria, '") +
                agencia::Web() + QStringLiteral("'."));
    } catch (const NIFLargo& e) {
        // Shown as it is, without the "error: " that goes before the other failures.
        Informa(e.message());
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace modelo347
