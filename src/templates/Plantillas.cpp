/*
 * Stores templates of journal entries in the table AsPredi, one row per line, and turns a stored
 * template into the rows of a real entry. A cell holds either a value or an instruction: a mode
 * word, "V=" for a question with a proposed text, or "F=" for a formula over other cells. For
 * posting, Componer loads the lines and ResolverPlantilla replaces the instructions in a fixed
 * order, after which FilasDelAsiento and FechaDelAsiento read the result. For editing,
 * ComprobarLinea has to accept the panel before CodificarLinea encodes it. The last functions
 * supply the account lists.
 */
#include "templates/Plantillas.h"

#include "platform/format.h"
#include "platform/formula.h"
#include "platform/inputs.h"
#include "shell/Aparcada.h"

#include <cmath>
#include <stdexcept>

using Module1::TablaPredi;
using journal::editor::CuentaLista;

namespace templates {

namespace {

// These words are stored in the cells themselves and compared exactly, so changing one would leave
// saved templates with a word that is no longer recognised.
const QString kVariable = QStringLiteral("VARIABLE");
const QString kAnterior = QStringLiteral("ANTERIOR");
const QString kCuadre = QStringLiteral("CUADRE");
const QString kDelDia = QStringLiteral("DEL DIA");
// A mode of the editor panel; CodificarLinea stores such a formula as "F=" and its text, not as
// this word.
const QString kFormula = QStringLiteral("FORMULA");

// Being noreturn, it lets the functions that end in it go without a return value on that path.
[[noreturn]] void falla(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// The line labelled "C" + digit; -1 when none is.
int lineaDe(const TablaPredi& lp, QChar digito) {
    // Lines are found by their label, not by their position: C3 is the line labelled "C3",
    // wherever it stands in the template.
    const QString etiqueta = QStringLiteral("C") + digito;
    for (int k = 0; k < lp.Lineas(); ++k)
        if (lp(pEtiqueta, k) == etiqueta) return k;
    return -1;
}

// A cell has exactly three characters. One cut short at the end of an expression, such as "C1", is
// refused here just like an unknown label.
int lineaDeCelda(const TablaPredi& lp, const QString& celda) {
    const int k = celda.size() == 3 ? lineaDe(lp, celda.at(1)) : -1;
    if (k < 0) falla(QStringLiteral("La celda %1 no corresponde a ningún apunte").arg(celda));
    return k;
}

// The text of a cell "C" + line digit + field digit.
const QString& valorCelda(const TablaPredi& lp, const QString& celda) {
    const int k = lineaDeCelda(lp, celda);
    // Digits 0 to 8 run from the date to the invoice, which are columns 3 to 11 of the table. So
    // "C16" is column 9, the tax base, of line C1, and 3 would be its amount. The reference
    // returned points into the table itself.
    const int campo = celda.at(2).digitValue();
    if (campo < 0 || campo > 8) falla(QStringLiteral("La celda %1 no corresponde a ningún campo").arg(celda));
    return lp(campo + 3, k);
}

QString estandar(double v) { return fmt::formatNumber(v, QStringLiteral("Standard")).trimmed(); }

// Formula errors are rethrown as the same exception type as the other failures here, with the
// expression added to the message.
double calcular(const QString& expresion) {
    try {
        return formula::evaluate(Module1::NormalizaFormula(expresion));
    } catch (const formula::Error& e) {
        falla(QStringLiteral("La fórmula %1 no se puede calcular (%2)").arg(expresion, e.message()));
    }
}

bool empiezaF(const QString& v) { return v.startsWith(u"F="); }
// Drops the two characters of the "F=" prefix.
QString resto(const QString& v) { return v.mid(2); }

}  // namespace

// Accepts one to three digits 0-9 after trimming: " 007 " gives 7, while an empty text, "-1" and
// "1234" give nothing. With at most 999, the conversion cannot overflow.
std::optional<int> CodigoPlantilla(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 3) return std::nullopt;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    return t.toInt();
}

QString CodigoTexto(int codigo) { return fmt::formatNumber(codigo, QStringLiteral("00#")); }

// Takes either language's word for true in any case, or a number other than zero: "1", "-1" and
// "Verdadero" are true, while "0", an empty text and other words are false.
bool Verdadero(const QString& texto) {
    const QString t = texto.trimmed().toLower();
    if (t == u"true" || t == u"verdadero") return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0;
}

// ------------------------------------------------------------- the table

std::vector<Resumen> ListaPlantillas(db::Connection& bavar) {
    // Code and name are repeated in each row of a template, so grouping by both gives one entry
    // per template.
    auto st = bavar.prepare(QStringLiteral("SELECT Codigo, Nombre FROM AsPredi GROUP BY Codigo, Nombre ORDER BY Codigo"));
    std::vector<Resumen> out;
    while (st.step()) out.push_back({int(st.integer(0)), st.text(1)});
    return out;
}

bool ExistePlantilla(db::Connection& bavar, int codigo) {
    return bavar.scalar(QStringLiteral("SELECT COUNT(*) FROM AsPredi WHERE Codigo = ?"), {codigo}).toInt() > 0;
}

// Returns the lines in the order of IdLinea. An unknown code gives an empty list and leaves
// *nombre as it was.
LineasEditor LeerPlantilla(db::Connection& bavar, int codigo, QString* nombre) {
    auto st = bavar.prepare(QStringLiteral(
        "SELECT Etiqueta, DH, Fecha, Subcuenta, Concepto, Importe, Sector, Documento, BaseImp, CliPro, Factura, "
        "LibroIVA, Mod347, NCuenta, NCliPro, Coment, Nombre FROM AsPredi WHERE Codigo = ? ORDER BY IdLinea"));
    st.bind(1, codigo);
    LineasEditor out;
    while (st.step()) {
        if (out.empty() && nombre) *nombre = st.text(16);
        LineaEditor l;
        l[eEtiqueta] = st.text(0);
        l[eDH] = st.text(1);
        const QString fecha = st.text(2).trimmed();
        const QDate d = inputs::ParseDate(fecha);
        // Only a text that parses as a date is reformatted; a mode word such as "DEL DIA" stays as
        // stored.
        l[eFecha] = d.isValid() ? fmt::formatDate(d, QStringLiteral("Short Date")) : fecha;
        // The query does not read the grid's Ap. column, so each of these fields stands one place
        // earlier in the result than in the grid.
        for (int col = eSubcuenta; col <= eFactura; ++col) l[col] = st.text(col - 1).trimmed();
        l[eIVA] = st.integer(11) ? QStringLiteral("1") : QStringLiteral("0");
        l[e347] = st.integer(12) ? QStringLiteral("1") : QStringLiteral("0");
        l[eNCuenta] = st.text(13);
        l[eNCliPro] = st.text(14);
        l[eComent] = st.text(15).trimmed();
        out.push_back(l);
    }
    return out;
}

// Replaces the whole template: the old rows are deleted and the new ones inserted within one
// transaction, committed after the last insert. Saving no lines therefore leaves no template under
// that code. The code is checked before anything is deleted.
void GuardarPlantilla(db::Connection& bavar, const QString& codigo, const QString& nombre, const LineasEditor& lineas) {
    const auto n = CodigoPlantilla(codigo);
    if (!n) throw db::Error(QStringLiteral("El código %1 no es un número").arg(codigo));
    db::Transaction t(bavar);
    bavar.execute(QStringLiteral("DELETE FROM AsPredi WHERE Codigo = ?"), {*n});
    // IdLinea is not given, so the order in which the lines are read back rests on the values the
    // database assigns as they are inserted one after another.
    auto st = bavar.prepare(QStringLiteral(
        "INSERT INTO AsPredi (Codigo, Nombre, Etiqueta, DH, Fecha, Subcuenta, Concepto, Importe, Sector, Documento, "
        "BaseImp, CliPro, Factura, LibroIVA, Mod347, NCuenta, NCliPro, Coment) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const LineaEditor& l : lineas) {
        st.reset();
        // The values must follow the column list above: three here, ten from DH to Factura, then
        // the two marks as 1 or 0, the two account numbers and the comment, eighteen in all.
        QVariantList v{*n, nombre, l[eEtiqueta]};
        for (int col = eDH; col <= eFactura; ++col) v << l[col];
        v << (Verdadero(l[eIVA]) ? 1 : 0) << (Verdadero(l[e347]) ? 1 : 0) << l[eNCuenta] << l[eNCliPro] << l[eComent];
        st.bindAll(v);
        st.step();
    }
    t.commit();
}

// Returns the number of rows deleted, which is the number of lines the template had; 0 means that
// the code did not exist.
int EliminarPlantilla(db::Connection& bavar, int codigo) {
    db::Transaction t(bavar);
    const int n = bavar.execute(QStringLiteral("DELETE FROM AsPredi WHERE Codigo = ?"), {codigo});
    t.commit();
    return n;
}

// ------------------------------------------------------- posting a template

bool CargarLineasPredi(db::Connection& bavar, int codigo, TablaPredi& lp) {
    // The order of these columns has to match the p... constants, because the loops below use the
    // same index for the result and for the table.
    auto st = bavar.prepare(QStringLiteral(
        "SELECT Codigo, Nombre, DH, Fecha, Subcuenta, Concepto, Importe, Sector, Documento, BaseImp, CliPro, Factura, "
        "LibroIVA, Mod347, NCuenta, NCliPro, Etiqueta, Coment FROM AsPredi WHERE Codigo = ? ORDER BY IdLinea"));
    st.bind(1, codigo);
    std::vector<std::array<QString, TablaPredi::kColumnas>> filas;
    while (st.step()) {
        std::array<QString, TablaPredi::kColumnas> f;
        f[pCodigo] = QString::number(st.integer(0));
        f[pNombre] = st.text(1);
        f[pDH] = st.text(2);
        for (int col = pFecha; col <= pFactura; ++col) f[col] = st.text(col).trimmed();
        f[pLibroIVA] = st.integer(12) ? QStringLiteral("1") : QStringLiteral("0");
        f[pMod347] = st.integer(13) ? QStringLiteral("1") : QStringLiteral("0");
        for (int col = pNCuenta; col <= pComent; ++col) f[col] = st.text(col).trimmed();
        filas.push_back(f);
    }
    // lp is replaced only when rows were found; for an unknown code it keeps its former content.
    if (filas.empty()) return false;
    lp.lineas = std::move(filas);
    return true;
}

// A line needs the dialog when some field from DH to Mod347 is the word VARIABLE or starts with
// "V=". Label, account numbers and comment are not looked at.
bool TienePreguntas(const TablaPredi& lp, int k) {
    for (int col = pDH; col <= pMod347; ++col) {
        const QString& v = lp(col, k);
        if (v == kVariable || v.startsWith(u"V=")) return true;
    }
    return false;
}

void ResolverDelDia(TablaPredi& lp, const QDate& hoy) {
    for (int k = 0; k < lp.Lineas(); ++k)
        if (lp(pFecha, k) == kDelDia) lp(pFecha, k) = fmt::formatDate(hoy, QStringLiteral("Short Date"));
}

void ResolverAnteriores(TablaPredi& lp) {
    for (int k = 0; k < lp.Lineas(); ++k)
        for (int col = pDH; col <= pMod347; ++col) {
            if (lp(col, k) != kAnterior) continue;
            if (k == 0) falla(QStringLiteral("El primer apunte no tiene apunte anterior del que tomar el valor"));
            lp(col, k) = lp(col, k - 1);
        }
}

// Replaces each cell by its value and calculates the resulting text: "C13+C23" with amounts 100
// and 50 becomes "100+50" and gives 150. Only a capital C starts a cell, which is why
// CodificarLinea stores formulas in upper case.
double EvaluarExpresion(const TablaPredi& lp, const QString& expresion) {
    QString texto;
    for (qsizetype i = 0; i < expresion.size(); ++i) {
        if (expresion.at(i) == u'C') {
            // A copy, so the table keeps its text whatever FormatoNumero does with its argument.
            QString valor = valorCelda(lp, expresion.mid(i, 3));
            texto += Module1::FormatoNumero(valor);
            // With the loop's own step this passes over the three characters of the cell.
            i += 2;
        } else {
            texto += expresion.at(i);
        }
    }
    return calcular(texto);
}

// Works down the lines and, within each, from left to right, writing every result back at once. A
// formula that points to an earlier line therefore finds a value there and not another formula.
void ResolverFormulas(TablaPredi& lp) {
    for (int k = 0; k < lp.Lineas(); ++k)
        for (int col = pDH; col <= pMod347; ++col) {
            // Copied because the cell is overwritten below while its formula is still in use.
            const QString v = lp(col, k);
            if (!empiezaF(v)) continue;
            switch (col) {
            case pSubcuenta:
            case pCliPro: {
                const QString celda = resto(v);
                const int n = lineaDeCelda(lp, celda);
                const QString& valor = valorCelda(lp, celda);
                // An account is a name and a number, and both must be taken from the same field.
                // "F=C17" in Subcuenta copies the customer or supplier of C1 and puts its NCliPro
                // into this line's NCuenta; a cell ending in 1 supplies NCuenta instead.
                lp(col == pSubcuenta ? pNCuenta : pNCliPro, k) = celda.endsWith(u'1') ? lp(pNCuenta, n) : lp(pNCliPro, n);
                lp(col, k) = valor;
                break;
            }
            case pConcepto:
            case pFactura:
                // Only the line of the reference counts here; the value comes from the same column
                // as the formula, whatever the last digit says.
                lp(col, k) = lp(col, lineaDeCelda(lp, resto(v)));
                break;
            case pImporte:
            case pBaseImp:
                lp(col, k) = estandar(EvaluarExpresion(lp, resto(v)));
                break;
            default:
                break;  // dates, sectors and documents keep an "F=" as it is
            }
        }
}

// Gives a CUADRE amount the balance of the lines above it, debit minus credit: D 121 followed by H
// 100 gives "+121-100", that is 21. With no line above, the amount is 0. Lines below are not
// counted, and an earlier CUADRE already holds its number when a later one is worked out.
void ResolverCuadre(TablaPredi& lp) {
    for (int k = 0; k < lp.Lineas(); ++k) {
        if (lp(pImporte, k) != kCuadre) continue;
        QString expresion;
        for (int j = 0; j < k; ++j) {
            QString importe = lp(pImporte, j);
            expresion += (lp(pDH, j) == u"D" ? u'+' : u'-') + Module1::FormatoNumero(importe);
        }
        lp(pImporte, k) = estandar(expresion.isEmpty() ? 0.0 : calcular(expresion));
    }
}

// Needs a resolved table. Each line puts its amount in one column and zero in the other: D goes to
// cDebe, anything else to cHaber.
journal::editor::Filas FilasDelAsiento(const TablaPredi& lp, const std::function<QString(const QString&)>& nombreCuenta) {
    using namespace journal::editor;
    Filas out;
    for (int k = 0; k < lp.Lineas(); ++k) {
        bool ok = false;
        // The sign is dropped, because the side comes from pDH alone: a balance of -21 on an H
        // line is posted as 21 in cHaber.
        const double importe = std::abs(fmt::parseNumber(lp(pImporte, k), &ok));
        if (!ok) falla(QStringLiteral("El importe '%1' del apunte %2 no es un número").arg(lp(pImporte, k)).arg(k + 1));
        const bool debe = lp(pDH, k) == u"D";
        Fila f;
        // The name is looked up from the account number, not taken from the text in the Subcuenta
        // column.
        f[cCuenta] = nombreCuenta(lp(pNCuenta, k));
        f[cConcepto] = lp(pConcepto, k).trimmed();
        f[cDebe] = Estandar(debe ? importe : 0);
        f[cHaber] = Estandar(debe ? 0 : importe);
        f[cNCuenta] = lp(pNCuenta, k);
        f[cDocumento] = lp(pDocumento, k).trimmed();
        f[cContrapartida] = lp(pNCliPro, k);
        f[cFactura] = lp(pFactura, k);
        f[cBase] = lp(pBaseImp, k);
        f[cLIVA] = lp(pLibroIVA, k);
        f[cL347] = lp(pMod347, k);
        f[cSector] = lp(pSector, k);
        out.push_back(f);
    }
    return out;
}

// The entry takes the date of its last line. The table must have at least one line, and a text
// that does not parse gives an invalid date.
QDate FechaDelAsiento(const TablaPredi& lp) { return inputs::ParseDate(lp(pFecha, lp.Lineas() - 1)); }

// Three outcomes are returned, while a code that is not a number and errors met in resolving are
// thrown. SinPlantilla leaves lp as it was, Cancelado leaves it without lines, and Compuesto
// leaves it ready for FilasDelAsiento.
Composicion Componer(db::Connection& bavar, const QString& codPer, const std::function<bool(int)>& preguntar,
                     const QDate& hoy, TablaPredi& lp) {
    const auto codigo = CodigoPlantilla(codPer);
    if (!codigo) falla(QStringLiteral("El código %1 no es un número").arg(codPer));
    if (!CargarLineasPredi(bavar, *codigo, lp)) return Composicion::SinPlantilla;
    return ResolverPlantilla(lp, preguntar, hoy) ? Composicion::Compuesto : Composicion::Cancelado;
}

// All questions come first, so that copies and formulas can use the answers. preguntar receives
// only the line index, so the answers must already be in lp when it returns true.
bool ResolverPlantilla(TablaPredi& lp, const std::function<bool(int)>& preguntar, const QDate& hoy) {
    for (int k = 0; k < lp.Lineas(); ++k) {
        if (!TienePreguntas(lp, k)) continue;
        if (!preguntar(k)) {
            lp.Redim(0);
            return false;
        }
    }
    ResolverDelDia(lp, hoy);
    // The copies must be made before the formulas, since a formula pointing to a cell that still
    // says ANTERIOR would read that word instead of a value.
    ResolverAnteriores(lp);
    ResolverFormulas(lp);
    // Comes last because it adds up the amounts above, which have to be numbers by then.
    ResolverCuadre(lp);
    return true;
}

// ----------------------------------------------- a line of the template editor

bool ReferenciaValida(const QString& formula, const QString& digitos, const QStringList& etiquetas) {
    // The third character must be one of the permitted fields and the first two an existing label,
    // in either case: "c17" with digitos "17" passes when some label starts with "C1".
    if (formula.size() != 3 || !digitos.contains(formula.at(2))) return false;
    const QString linea = formula.left(2).toUpper();
    for (const QString& e : etiquetas)
        if (e.startsWith(linea)) return true;
    return false;
}

bool ExpresionValida(const QString& formula, const QStringList& etiquetas) {
    // The step of four covers a cell and the operator after it: in "C13+C26" it stops at positions
    // 0 and 4. Only fields 3 (amount) and 6 (tax base) are accepted, and the label must exist.
    for (qsizetype i = 0; i < formula.size(); i += 4) {
        if (formula.at(i) != u'C') continue;
        const QString ref = formula.mid(i, 3);
        if (!ref.endsWith(u'3') && !ref.endsWith(u'6')) return false;
        const QString linea = ref.left(2).toUpper();
        bool hay = false;
        for (const QString& e : etiquetas) hay = hay || e.startsWith(linea);
        if (!hay) return false;
    }
    return true;
}

// Returns the first objection found, with its message and the name of the control that should get
// the focus, or nothing if the line can be encoded. Adding requires a new label, modifying an
// existing one. *fila is written only when modifying, counts from 1, and is set before the other
// fields are checked.
std::optional<Rechazo> ComprobarLinea(const Panel& p, const QStringList& etiquetas, bool anadiendo, int* fila) {
    int encontrada = 0;
    for (int r = 0; r < etiquetas.size() && !encontrada; ++r)
        if (etiquetas[r].left(2) == p.etiqueta) encontrada = r + 1;
    if (anadiendo && encontrada)
        return Rechazo{QStringLiteral("Ya existe el apunte de Código ") + p.etiqueta +
                           QStringLiteral(". Si lo desea puede modificarlo con el botón Modificar Ap. Si quiere añadir "
                                          "un apunte nuevo utilice antes el boton Nuevo Ap."),
                       QString()};
    if (!anadiendo) {
        if (!encontrada) return Rechazo{QStringLiteral("No existe el Apunte ") + p.etiqueta + u'.', QString()};
        if (fila) *fila = encontrada;
    }
    auto no = [](const char* m, const char* foco) {
        return std::optional<Rechazo>(Rechazo{QString::fromUtf8(m), QString::fromLatin1(foco)});
    };
    bool esNumero = false;
    // Called only for its flag; the number itself is not needed here.
    fmt::parseNumber(p.Text4, &esNumero);
    const bool impuestos = p.Check1 || p.Check2;

    if (p.modoFecha.isEmpty()) return no("Tiene que seleccionar el tipo de Fecha.", "Combo1");
    if (p.modoFecha == u"FIJA" && p.Text1.isEmpty()) return no("Tiene que introducir la Fecha.", "Text1");
    if (p.modoFecha == u"FIJA" && !inputs::ParseDate(p.Text1).isValid())
        return no("La Fecha introducida no es correcta.", "Text1");
    if (!p.debe && !p.haber) return no("Tiene que seleccionar si se contabiliza en el Debe o en el Haber.", "Option1");
    if (p.modoSubcuenta.isEmpty()) return no("Tiene que seleccionar el tipo de Subcuenta.", "Combo2");
    if (p.modoSubcuenta == u"FIJA" && p.Combo4.isEmpty()) return no("Tiene que seleccionar la Subcuenta.", "Combo4");
    if (p.modoSubcuenta == kFormula) {
        if (p.Text2.isEmpty()) return no("Tiene que introducir los datos de la fórmula en la Subcuenta.", "Text2");
        if (!ReferenciaValida(p.Text2, QStringLiteral("7"), etiquetas))
            return no("La fórmula sólo puede referirse al Cliente/Proveedor de un Apunte anterior.", "Text2");
    }
    if (p.modoConcepto.isEmpty()) return no("Tiene que seleccionar el tipo de Concepto.", "Combo5");
    if (p.modoConcepto == u"FIJO" && p.Text3.isEmpty()) return no("Tiene que introducir el Concepto.", "Combo5");
    if (p.modoConcepto == kFormula) {
        if (p.Text3.isEmpty()) return no("Tiene que introducir los datos de la fórmula en el Concepto.", "Text3");
        if (!ReferenciaValida(p.Text3, QStringLiteral("2"), etiquetas))
            return no("La fórmula sólo puede referirse al Concepto de un Apunte anterior.", "Text3");
    }
    if (p.modoImporte.isEmpty()) return no("Tiene que seleccionar el tipo de Importe.", "Combo6");
    if (p.modoImporte == u"FIJO" && p.Text4.isEmpty())
        return no("Tiene que introducir el Importe.", anadiendo ? "Text4" : "Combo6");
    if (p.modoImporte == u"FIJO" && !esNumero) return no("El Importe introducido no es correcto.", "Text4");
    if (p.modoImporte == kFormula) {
        if (p.Text4.isEmpty()) return no("Tiene que introducir los datos de la fórmula en el Importe.", "Text4");
        if (!ExpresionValida(p.Text4, etiquetas))
            return no("La fórmula sólo puede referirse al Importe o Base Imponible de IVA de un Apunte anterior.", "Text4");
    }
    // Base, customer or supplier and invoice count only when one of the two tax boxes is ticked;
    // otherwise their contents are not checked, and CodificarLinea does not store them.
    if (impuestos) {
        if (p.modoBase.isEmpty()) return no("Tiene que seleccionar el tipo de Base Imponible de IVA.", "Combo9");
        if (p.modoBase == u"FIJA" && p.Text6.isEmpty()) return no("Tiene que introducir la Base Imponible de IVA.", "Text6");
        if (p.modoBase == kFormula) {
            if (p.Text6.isEmpty())
                return no("Tiene que introducir los datos de la fórmula en la Base Imponible de IVA.", "Text6");
            if (!ExpresionValida(p.Text6, etiquetas))
                return no("La fórmula sólo puede referirse al Importe o Base Imponible de IVA de un Apunte anterior.",
                          "Text6");
        }
        if (p.modoCliPro.isEmpty()) return no("Tiene que seleccionar el tipo de Cliente/Proveedor.", "Combo13");
        if (p.modoCliPro == u"FIJO" && p.Combo11.isEmpty()) return no("Tiene que introducir el Cliente/Proveedor.", "Combo11");
        if (p.modoCliPro == kFormula) {
            if (p.Text7.isEmpty()) return no("Tiene que introducir los datos de la fórmula en Cliente/Proveedor.", "Text7");
            if (!ReferenciaValida(p.Text7, QStringLiteral("17"), etiquetas))
                return no("La fórmula sólo puede referirse a la Subcuenta o Cliente/Proveedor de un Apunte anterior.",
                          "Text7");
        }
        // Unlike the modes above, an empty invoice mode is accepted.
        if (p.modoFactura == u"FIJA" && p.Text8.isEmpty()) return no("Tiene que introducir el número de Factura.", "Text8");
        if (p.modoFactura == kFormula) {
            if (p.Text8.isEmpty()) return no("Tiene que introducir los datos de la fórmula en la Factura.", "Text8");
            if (!ReferenciaValida(p.Text8, QStringLiteral("8"), etiquetas))
                return no("La fórmula sólo puede referirse a la Factura de un Apunte anterior.", "Text8");
        }
    }
    return std::nullopt;
}

// Expects a panel that ComprobarLinea has accepted. A fixed mode stores the value, FORMULA stores
// "F=" and the text in capitals, and other modes store their own word. For example, FORMULA with
// "c13*2" in Text4 becomes "F=C13*2".
LineaEditor CodificarLinea(const Panel& p) {
    LineaEditor l;
    l[eEtiqueta] = p.etiqueta;
    l[eDH] = p.debe ? QStringLiteral("D") : QStringLiteral("H");
    l[eFecha] = p.modoFecha == u"FIJA" ? fmt::formatDate(inputs::ParseDate(p.Text1), QStringLiteral("Short Date"))
                                       : p.modoFecha;
    if (p.modoSubcuenta == u"FIJA")
        l[eSubcuenta] = p.Combo4;
    else if (p.modoSubcuenta == kFormula)
        l[eSubcuenta] = QStringLiteral("F=") + p.Text2.toUpper();
    else
        l[eSubcuenta] = p.modoSubcuenta;
    if (p.modoConcepto == u"FIJO")
        l[eConcepto] = p.Text3;
    else if (p.modoConcepto == kFormula)
        l[eConcepto] = QStringLiteral("F=") + p.Text3.toUpper();
    else if (p.modoConcepto == kVariable)
        l[eConcepto] = QStringLiteral("V=") + p.Text3;
    else
        l[eConcepto] = p.modoConcepto;
    if (p.modoImporte == u"FIJO")
        l[eImporte] = p.Text4;
    else if (p.modoImporte == kFormula)
        l[eImporte] = QStringLiteral("F=") + p.Text4.toUpper();
    else
        l[eImporte] = p.modoImporte;
    l[eSector] = p.modoSector == u"FIJO" ? p.Combo8 : p.modoSector;
    if (p.modoDocumento == u"FIJO")
        l[eDocumento] = p.Text5;
    else if (p.modoDocumento == kVariable)
        l[eDocumento] = QStringLiteral("V=") + p.Text5;
    else
        l[eDocumento] = p.modoDocumento;
    const bool impuestos = p.Check1 || p.Check2;
    if (impuestos) {
        if (p.modoBase == u"FIJA")
            l[eBaseImp] = p.Text6;
        else if (p.modoBase == kFormula)
            l[eBaseImp] = QStringLiteral("F=") + p.Text6.toUpper();
        else
            l[eBaseImp] = p.modoBase;
        if (p.modoCliPro == u"FIJO")
            l[eCliPro] = p.Combo11;
        else if (p.modoCliPro == kFormula)
            l[eCliPro] = QStringLiteral("F=") + p.Text7.toUpper();
        else
            l[eCliPro] = p.modoCliPro;
        if (p.modoFactura == kFormula)
            l[eFactura] = QStringLiteral("F=") + p.Text8.toUpper();
        else if (p.modoFactura == kVariable)
            l[eFactura] = QStringLiteral("V=") + p.Text8;
        else
            l[eFactura] = p.Text8;
    }
    l[eIVA] = p.Check1 ? QStringLiteral("1") : QStringLiteral("0");
    l[e347] = p.Check2 ? QStringLiteral("1") : QStringLiteral("0");
    // Combo15 holds the number belonging to the name in Combo4; with no name chosen, no number is
    // stored either.
    l[eNCuenta] = p.Combo4.isEmpty() ? QString() : p.Combo15;
    // The number of the customer or supplier needs both a ticked tax box and a chosen name.
    l[eNCliPro] = impuestos && !p.Combo11.isEmpty() ? p.Combo16 : QString();
    l[eComent] = p.Text11;
    return l;
}

// ----------------------------------------------------------- account lists

namespace {

// The rows of a query of Cuenta, NCuenta, Aparcada and Desde, the parked
// ones left out; hay tells whether the query found any row.
std::vector<CuentaLista> NoAparcadas(db::Statement& st, int anio, bool* hay) {
    // alguna is set before the filter, so a caller can tell a query without accounts from one
    // whose accounts are all parked.
    std::vector<CuentaLista> out;
    bool alguna = false;
    while (st.step()) {
        alguna = true;
        if (!Module1::SubcuentaAparcada(st.integer(2) != 0, st.integer(3), anio))
            out.push_back({st.text(0).trimmed(), st.text(1)});
    }
    if (hay) *hay = alguna;
    return out;
}

// NoAparcadas reads these four columns by position. COALESCE turns a missing mark or year into 0,
// and the final space lets the callers append their WHERE.
const QString kColumnas = QStringLiteral("SELECT Cuenta, NCuenta, COALESCE(Aparcada, 0), COALESCE(Desde, 0) FROM Cuentas ");

}  // namespace

// An empty clase lists all accounts. Otherwise one digit of the number is compared: the first, or
// the second with modoPlan, so clase "3" finds numbers like 3... or, in that mode, 43... instead.
std::vector<CuentaLista> CuentasDeClase(db::Connection& ejercicio, const QString& clase, bool modoPlan, int anio,
                                        bool* hay) {
    auto st = ejercicio.prepare(kColumnas +
                                QStringLiteral("WHERE (? = '' OR substr(NCuenta, ?, 1) = ?) ORDER BY Cuenta"));
    // In the order of the placeholders: the test for an empty class, the position of the digit,
    // and the class to compare.
    st.bindAll({clase, modoPlan ? 2 : 1, clase});
    return NoAparcadas(st, anio, hay);
}

// Any clase other than "C" means suppliers. With dialogo the list is narrowed to certain prefixes
// of three or four digits; without it the first digit decides, 4 for customers and 2 for
// suppliers.
std::vector<CuentaLista> ClientesProveedores(db::Connection& ejercicio, const QString& clase, bool dialogo, int anio,
                                             bool* hay) {
    const bool clientes = clase == u"C";
    QString filtro;
    if (!dialogo)
        filtro = clientes ? QStringLiteral("substr(NCuenta, 1, 1) = '4'") : QStringLiteral("substr(NCuenta, 1, 1) = '2'");
    else if (clientes)
        filtro = QStringLiteral("substr(NCuenta, 1, 3) IN ('443', '444')");
    else
        filtro = QStringLiteral("(substr(NCuenta, 1, 3) IN ('240', '241') OR substr(NCuenta, 1, 4) IN ('2164', '2165', '2173'))");
    // filtro is one of the fixed texts above, so it can be joined to the query without parameters.
    auto st = ejercicio.prepare(kColumnas + QStringLiteral("WHERE ") + filtro + QStringLiteral(" ORDER BY Cuenta"));
    return NoAparcadas(st, anio, hay);
}

}  // namespace templates
