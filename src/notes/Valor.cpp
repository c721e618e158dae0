/*
 * Turns a formula's name into the text to print. Evaluar finds the record, returns plain text as
 * it is, and otherwise has Expandir replace the bracketed references with numbers before the
 * arithmetic is evaluated and formatted. A reference to another formula goes back into Evaluar one
 * level deeper, and the third level follows no more of them, which bounds the recursion even when
 * formulas refer to each other. Balances come from one SaldosEjercicio per year, shared by every
 * evaluation of the same Motor.
 */
#include "notes/Valor.h"

#include "platform/format.h"
#include "platform/formula.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "shell/Module1.h"

namespace notes {

namespace {

QString Importe(double v) { return fmt::formatNumber(v, QStringLiteral("Standard")); }

// The digits may be padded with blanks, as in "F12 ", but the length must be exactly four to match
// the stored name.
bool NombreValido(const QString& FF) {
    if (FF.size() != 4 || FF[0] != u'F') return false;
    bool ok = false;
    FF.mid(1).trimmed().toInt(&ok);
    return ok;
}

// The period code a formula's Periodo passes to SaldoF ("" for none).
QString CodigoPeriodo(Familia f, const QString& periodo) {
    if (periodo == u"Fecha inicial") return QStringLiteral("Ini");
    if (f == Familia::Plan1990) return periodo == u"Año N" ? QStringLiteral("N") : QString();
    if (periodo == u"Fecha Final") return QStringLiteral("N");
    if (periodo == u"Año") return QStringLiteral("Año");
    return QString();
}

}  // namespace

// Makes an amount fit to stand inside an expression by removing the thousands separators of the
// "Standard" format. Text that is not a number passes through unchanged.
QString NumeroGeneral(const QString& importe) {
    if (importe.isEmpty()) return importe;
    bool ok = false;
    const double v = fmt::parseNumber(importe, &ok);
    return ok ? fmt::formatNumber(v, QStringLiteral("General Number")) : importe;
}

Motor::Motor(int ejercicio, const QString& ejercicioAnterior) : ejercicio_(ejercicio), anterior_(ejercicioAnterior) {
    AnchoTexto = [](const QString& t) { return printer::textWidth(printer::TextFont{QStringLiteral("Arial"), 10}, t); };
}

Motor::~Motor() = default;

SaldosEjercicio& Motor::Saldos(int ejercicio) {
    // A year asked for the first time gets an empty slot, filled below; later requests reuse its
    // open connection and the sums already read.
    auto& s = saldos_[ejercicio];
    if (!s) s = std::make_unique<SaldosEjercicio>(ejercicio, Abrir);
    return *s;
}

QString Motor::ValorF(const QString& FF) { return Evaluar(Familia::Plan1990, 1, FF); }
QString Motor::Valor2F(const QString& FF) { return Evaluar(Familia::Plan1990, 2, FF); }
QString Motor::Valor3F(const QString& FF) { return Evaluar(Familia::Plan1990, 3, FF); }
QString Motor::ValorFNP(const QString& FF) { return Evaluar(Familia::Plan2007, 1, FF); }
QString Motor::Valor2FNP(const QString& FF) { return Evaluar(Familia::Plan2007, 2, FF); }
QString Motor::Valor3FNP(const QString& FF) { return Evaluar(Familia::Plan2007, 3, FF); }

// The year whose file a group balance reads. The 2007 chart reads year N-1
// for "Año N-1" and year N otherwise; the year selector is never moved.
int Motor::AnioDeSaldos(const Formula& x) const {
    bool ok = false;
    const int anterior = anterior_.toInt(&ok);
    if (x.Ejercicio == u"Año N-1" && ok) return anterior;
    return ejercicio_;
}

QString Motor::Evaluar(Familia f, int nivel, const QString& FF) {
    if (!NombreValido(FF)) return QString();
    Formula x;
    try {
        const QString ruta = RutaFormulas(f, ejercicio_);
        if (Module1::ArchivoEnUso(ruta) == Module1::EstadoArchivo::EnUso) {
            msgbox::MsgBox(QStringLiteral("El archivo está en uso."), msgbox::vbInformation);
            return QString();
        }
        // When no record matches, x stays empty, its expansion is empty too, and the result is "".
        if (auto encontrada = BuscarFormula(LeerFormulas(ruta, f), FF)) x = *encontrada;
    } catch (const std::exception&) {
        // An unreadable file is a formula not found.
    }
    if (x.Tipo == u"Texto") return x.Contenido;

    // An anterior_ that is not a number converts to 0 and so also takes this exit, before any
    // balance file is opened.
    if (f == Familia::Plan2007 && x.Ejercicio == u"Año N-1" && anterior_.toInt() < 2008)
        return nivel == 1 ? Alinear(f, Importe(0)) : Importe(0);

    const QString expresion = Expandir(f, nivel, x);
    if (expresion.isEmpty()) return QString();
    const QString preparada = Module1::NormalizaFormula(expresion);
    QString r;
    try {
        r = Importe(formula::evaluate(preparada)).trimmed();
    } catch (const std::exception&) {
        // An expression that cannot be evaluated is shown as text instead of being lost.
        r = preparada;
    }
    // Padding is for the outermost value; inner ones go into another expression.
    return nivel == 1 ? Alinear(f, r) : r;
}

QString Motor::Expandir(Familia f, int nivel, const Formula& x) {
    const QString& t = x.Contenido;
    const int n = int(t.size());
    QString e;
    for (int i = 0; i < n; ++i) {
        const QChar c = t[i];
        if (c != u'<') {
            e += c;
            continue;
        }
        // The length test comes first, since it keeps the reads at i + 1 and i + 5 inside the
        // text.
        const bool abre = i + 5 < n && t[i + 5] == u'>' &&
                          (t[i + 1] == u'S' || (t[i + 1] == u'F' && nivel < 3));
        // At level 3 "<F001>" therefore leaves "F001>" in the expression.
        if (!abre) continue;  // a "<" that opens nothing is dropped
        const QString codigo = t.mid(i + 2, 3);
        if (t[i + 1] == u'S') {
            const QString periodo = CodigoPeriodo(f, x.Periodo);
            // With no period code, or an empty balance, the reference adds nothing: "<S430>+5"
            // becomes "+5".
            if (!periodo.isEmpty()) e += NumeroGeneral(Saldos(AnioDeSaldos(x)).SaldoF(codigo, periodo));
        } else {
            const QString nombre = QLatin1Char('F') + codigo;
            const QString v = f == Familia::Plan1990 ? (nivel == 1 ? Valor2F(nombre) : Valor3F(nombre))
                                                     : (nivel == 1 ? Valor2FNP(nombre) : Valor3FNP(nombre));
            e += NumeroGeneral(v);
        }
        // With the loop's own step this passes the six characters of the reference.
        i += 5;
    }
    return e;
}

QString Motor::Alinear(Familia f, const QString& r) const {
    const int L = int(r.size());
    // Also protects the division by L below.
    if (L == 0) return r;
    const bool plan1990 = f == Familia::Plan1990;
    if (L >= (plan1990 ? 25 : 15)) return r;
    // Shorter texts get more blanks: 8 characters allow 20 - 8 + 2 = 14 in the 1990 chart and 10 -
    // 8 + 2 = 4 in the 2007 one. A negative limit, as 14 characters give in the latter (-3), adds
    // none.
    const int tope = (plan1990 ? 20 : 10) - L + 16 / L;
    const QString texto = plan1990 ? r : Module1::FormatoImporte(r);
    QString blancos;
    for (int k = 0; k < tope; ++k) {
        blancos += u' ';
        // The blank that reaches the width is kept, and the width is measured on r, before
        // FormatoImporte.
        if (AnchoTexto(blancos + r) >= 2500) break;
    }
    return blancos + texto;
}

}  // namespace notes
