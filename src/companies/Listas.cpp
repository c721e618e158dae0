/*
 * Finds the companies and fiscal years on disk and keeps the two list files in step with them.
 * CargarListas reads the year list of each company folder, rewrites the company list from what it
 * found and returns the sorted chooser rows. ReconstruirEjercicios works the other way, making the
 * year lists anew from the year databases. Both take their folders from CarpetasEmpresas or
 * BuscaCarpeta, and both stop at the first year list that another program holds.
 */
#include "companies/Listas.h"

#include "platform/db.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace companies {

namespace {

void informa(const QString& texto) { msgbox::MsgBox(texto, msgbox::vbInformation); }

// True (after the notice) when the year list is held by another program.
bool enUso(const QString& ruta, const Espera& espera) {
    // Only the state EnUso counts as held; with any other result the caller goes on.
    if (Module1::ArchivoEnUso(ruta, espera) != Module1::EstadoArchivo::EnUso) return false;
    informa(QStringLiteral("El archivo está en uso."));
    return true;
}

int comparaTexto(const QString& a, const QString& b) { return db::compareSpanish(a, b); }

// Numbers as numbers when both are numbers, else text.
int comparaGenerico(const QString& a, const QString& b) {
    // "9" sorts before "10" because both convert. An empty text or "Emp001" does not convert, so
    // that pair is compared as text.
    bool na = false, nb = false;
    const double x = a.trimmed().toDouble(&na);
    const double y = b.trimmed().toDouble(&nb);
    if (na && nb) return x < y ? -1 : (x > y ? 1 : 0);
    return comparaTexto(a, b);
}

}  // namespace

QString RutaNemp() { return QDir(paths::programFolder()).filePath(QStringLiteral("Nemp.dat")); }

QString RutaSelan(const QString& rutaDatos, const QString& carpeta) {
    return QDir(QDir(rutaDatos).filePath(carpeta)).filePath(QStringLiteral("Selan.dat"));
}

QStringList CarpetasEmpresas(const QString& rutaDatos) {
    QStringList out;
    // QDir takes an empty path as the working directory, whose folders would otherwise be listed.
    if (rutaDatos.isEmpty()) return out;
    const QDir raiz(rutaDatos);
    for (const QString& n : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (Module1::CarpetaEmpresaValida(n)) out << n;
    // Names that differ only in case, possible on a case-sensitive file system, are put in a fixed
    // order by the second comparison.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QString BuscaCarpeta(const QString& rutaDatos, const QString& carpeta) {
    // Checking the form of the name first keeps a path or an empty text from being looked up. The
    // answer is the spelling on disk: "emp001" may give "EMP001".
    if (!Module1::CarpetaEmpresaValida(carpeta)) return QString();
    for (const QString& n : CarpetasEmpresas(rutaDatos))
        if (n.compare(carpeta, Qt::CaseInsensitive) == 0) return n;
    return QString();
}

std::vector<BaseEjercicio> BasesEjercicio(const QString& carpetaRuta) {
    // The whole name must match, so "NORVAL2023.MDB" gives 2023 while a copy such as
    // "Norval2023b.mdb" is ignored.
    static const QRegularExpression re(QStringLiteral("^norval(\\d{4})\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    std::vector<BaseEjercicio> out;
    for (const QString& n : QDir(carpetaRuta).entryList(QDir::Files)) {
        const auto m = re.match(n);
        if (m.hasMatch()) out.push_back({m.captured(1).toInt(), n});
    }
    std::sort(out.begin(), out.end(), [](const BaseEjercicio& a, const BaseEjercicio& b) {
        return a.Anio != b.Anio ? a.Anio < b.Anio : a.Archivo < b.Archivo;
    });
    return out;
}

void OrdenarFilas(std::vector<FilaEjercicio>& filas) {
    // Stable, so rows equal in all three columns stay in the order they were gathered.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaEjercicio& a, const FilaEjercicio& b) {
        if (int c = comparaGenerico(a.Carpeta, b.Carpeta)) return c < 0;
        if (int c = comparaGenerico(a.Nombre, b.Nombre)) return c < 0;
        return comparaGenerico(a.Anio, b.Anio) < 0;
    });
}

namespace {

// The records of a year list whose company number makes a company folder
// name (three letters or digits as stored). Others (a path, control
// characters, a short number) come from outside: they are left out, and the
// folder is noted once for the notice.
std::vector<fichas::FichaEjercicio> ejerciciosValidos(const QString& selan, const QString& carpeta, QStringList& malas) {
    // The number is tested as stored, without trimming. The records kept stay in file order, which
    // CargarListas relies on when it takes the last one as the company's.
    std::vector<fichas::FichaEjercicio> validas;
    for (auto& a : fichas::LeeEjercicios(selan)) {
        if (Module1::CarpetaEmpresaValida(QStringLiteral("Emp") + a.NEmpresa))
            validas.push_back(std::move(a));
        else if (!malas.contains(carpeta))
            malas << carpeta;
    }
    return validas;
}

}  // namespace

// Works in two passes: the first gathers one company per folder and writes the company list, the
// second gathers the rows. A list held during the first pass therefore returns no rows at all,
// while one held during the second returns the rows read before it.
Carga CargarListas(const QString& rutaDatos, const QString& rutaNemp, const Espera& espera) {
    Carga carga;
    std::vector<fichas::FichaEmpresa> empresas;
    QStringList malas;
    // Also runs when the first pass stops early, so the file then holds just the companies read up
    // to that point. With no companies the file is removed instead of written empty.
    auto guardaLista = [&] {
        if (empresas.empty())
            QFile::remove(rutaNemp);
        else
            fichas::EscribeEmpresas(rutaNemp, empresas);
    };
    auto avisaMalas = [&] {
        if (!malas.isEmpty())
            informa(QStringLiteral("La lista de ejercicios (Selan.dat) de ") + malas.join(QStringLiteral(", ")) +
                    QStringLiteral(" tiene registros que no son válidos; no se han tenido en cuenta."));
    };

    // A year list whose last record names another company sends the chooser
    // to that company's folder: its own years are not listed, so say so.
    QStringList ajenas;
    auto avisaAjenas = [&] {
        if (!ajenas.isEmpty())
            informa(QStringLiteral("La lista de ejercicios (Selan.dat) de ") + ajenas.join(QStringLiteral(", ")) +
                    QStringLiteral(": sus ejercicios no se muestran en esa carpeta. Para rehacer la lista desde las "
                                   "bases de datos de la carpeta utilice Actualizar datos de todas las empresas."));
    };

    for (const QString& carpeta : CarpetasEmpresas(rutaDatos)) {
        const QString selan = RutaSelan(rutaDatos, carpeta);
        if (enUso(selan, espera)) {
            carga.completa = false;
            guardaLista();
            avisaMalas();
            avisaAjenas();
            return carga;
        }
        const auto anios = ejerciciosValidos(selan, carpeta, malas);
        // A folder without a usable record adds no company, so back() below always has a record to
        // read.
        if (anios.empty()) continue;
        empresas.push_back({anios.back().NEmpresa, anios.back().Nombre});
        // If the last record in Emp002 carries number 001, the notice reads "Emp002 nombra la
        // empresa 001".
        if ((QStringLiteral("Emp") + anios.back().NEmpresa).compare(carpeta, Qt::CaseInsensitive) != 0)
            ajenas << carpeta + QStringLiteral(" nombra la empresa ") + anios.back().NEmpresa.trimmed();
    }
    guardaLista();

    for (const auto& e : empresas) {
        // The record names the folder; a number that makes no folder name lists nothing.
        const QString carpeta = BuscaCarpeta(rutaDatos, QStringLiteral("Emp") + e.NEmpresa.trimmed());
        if (carpeta.isEmpty()) continue;
        const QString selan = RutaSelan(rutaDatos, carpeta);
        // Checked again because another program may have taken the list since the first pass.
        // Leaving the loop, not the function, still gets the gathered rows sorted and the notices
        // shown.
        if (enUso(selan, espera)) {
            carga.completa = false;
            break;
        }
        for (const auto& a : ejerciciosValidos(selan, carpeta, malas)) {
            // The row names the folder as it stands on disk ("EMP001"), so
            // that choosing it opens that folder.
            QString fila = QStringLiteral("Emp") + a.NEmpresa;
            // A record may name a company other than the folder it lies in; that company's folder
            // is then looked up. If there is none, the row keeps the name built from the record.
            if (fila.compare(carpeta, Qt::CaseInsensitive) == 0)
                fila = carpeta;
            else if (const QString otra = BuscaCarpeta(rutaDatos, fila); !otra.isEmpty())
                fila = otra;
            carga.filas.push_back({fila, a.Nombre.trimmed(), a.Ejercicio});
        }
    }
    OrdenarFilas(carga.filas);
    avisaMalas();
    avisaAjenas();
    return carga;
}

namespace {

// One company folder; false when its year list is in use.
bool reconstruye(const QString& rutaDatos, const QString& carpeta, QString nombre, const Espera& espera) {
    // True means that the rebuild may go on, not that a list was written: a folder without
    // Bavar.mdb or without year databases also returns true after its notice. In the first case
    // its year list is left alone, in the second it is removed.
    const QString ruta = QDir(rutaDatos).filePath(carpeta);
    if (!QFileInfo::exists(QDir(ruta).filePath(QStringLiteral("Bavar.mdb")))) {
        informa(QStringLiteral("Falta base de datos en la empresa ") + carpeta + u'.');
        return true;
    }
    const QString selan = RutaSelan(rutaDatos, carpeta);
    // A list that does not exist yet cannot be held, and is created below.
    if (QFileInfo::exists(selan) && enUso(selan, espera)) return false;

    const auto bases = BasesEjercicio(ruta);
    if (bases.empty()) {
        QFile::remove(selan);
        informa(QStringLiteral("No está la base de datos de la empresa ") + carpeta + u'.');
        return true;
    }

    std::vector<fichas::FichaEjercicio> lista;
    for (const BaseEjercicio& b : bases) {
        const QString anio = QString::number(b.Anio);
        // Opened for one year at a time and closed at the end of each turn. The schema is brought
        // up before the query reads Empresa.
        db::Connection c(QDir(ruta).filePath(b.Archivo), Module1::ClaveBD());
        dbfiles::ensureSchema(c, dbfiles::Kind::Year);
        auto st = c.prepare(QStringLiteral("SELECT Nombre FROM Empresa ORDER BY rowid LIMIT 1"));
        if (!st.step()) {
            informa(QStringLiteral("Error en base de datos de la empresa ") + carpeta + u'.');
            continue;
        }
        const QString suyo = st.text(0);
        // Names are compared on what a record holds: their first 30 characters.
        const QString corto = suyo.left(30).trimmed();
        // With no name given, the earliest year that has one sets it, since the databases come in
        // ascending order. If 2021 and 2022 say "A" and 2023 says "B", 2023 is left out with a
        // notice.
        if (nombre.isEmpty()) nombre = corto;
        // The record gets the full name, not the shortened one, and the three characters after
        // "Emp": folder "Emp001" gives "001".
        if (corto == nombre.trimmed())
            lista.push_back({anio, carpeta.mid(3, 3), suyo});
        else
            informa(QStringLiteral("La base de datos Norval") + anio +
                    QStringLiteral(" no corresponde a la la actual empresa."));
    }
    // Written only after every database has been read, so an exception above leaves the previous
    // list in place.
    fichas::EscribeEjercicios(selan, lista);
    return true;
}

}  // namespace

bool ReconstruirEjercicios(const QString& rutaDatos, const QString& emp, const QString& nombre, const Espera& espera) {
    // Without a company the name argument is ignored: each folder starts with an empty name and is
    // judged by its own first year.
    if (emp.isEmpty()) {
        for (const QString& carpeta : CarpetasEmpresas(rutaDatos))
            if (!reconstruye(rutaDatos, carpeta, QString(), espera)) return false;
        return true;
    }
    const QString carpeta = BuscaCarpeta(rutaDatos, emp);
    if (carpeta.isEmpty()) throw db::Error(QStringLiteral("No se encuentra la carpeta de la empresa ") + emp + u'.');
    return reconstruye(rutaDatos, carpeta, nombre, espera);
}

}  // namespace companies
