#pragma once
// The notes formula engine: the value of formula Fnnn for the year being
// documented. ValorF, Valor2F and Valor3F read the 1990-chart file,
// ValorFNP, Valor2FNP and Valor3FNP the 2007-chart one; each level
// evaluates the references of the next, the third expands no formula
// reference. Amounts are evaluated by the arithmetic of platform/formula.

#include "notes/Formulas.h"
#include "notes/Saldos.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace notes {

class Motor {
public:
    // ejercicio: the year documented (N); ejercicioAnterior: N-1 as text
    // when its file is to be read for "Año N-1" formulas, else "". Both
    // years' files stay open until the engine goes.
    Motor(int ejercicio, const QString& ejercicioAnterior);
    ~Motor();

    QString ValorF(const QString& FF);
    QString Valor2F(const QString& FF);
    QString Valor3F(const QString& FF);
    QString ValorFNP(const QString& FF);
    QString Valor2FNP(const QString& FF);
    QString Valor3FNP(const QString& FF);

    // Width of a text in twips in "Arial" 10 (the right-alignment), and the
    // opener of a year file; tests replace them.
    std::function<double(const QString&)> AnchoTexto;
    SaldosEjercicio::Abridor Abrir;

    // The balances of a year, opened on first use.
    SaldosEjercicio& Saldos(int ejercicio);

private:
    QString Evaluar(Familia f, int nivel, const QString& FF);
    QString Expandir(Familia f, int nivel, const Formula& x);
    int AnioDeSaldos(const Formula& x) const;
    QString Alinear(Familia f, const QString& r) const;

    int ejercicio_;
    QString anterior_;
    std::map<int, std::unique_ptr<SaldosEjercicio>> saldos_;
};

// "General number" text of an amount text; "" stays "" and a text that is
// not a number comes back unchanged.
QString NumeroGeneral(const QString& importe);

}  // namespace notes
