#pragma once
// Group balances of the notes formulas (<Snnn>): the balance of every
// subaccount of one chart code in one year's file, as "standard" amount
// text. A closed year gives its balances before closing: its regularisation
// and closing lines ("R" and "F") are left out, and nothing is written.

#include "platform/db.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace notes {

// One year file, opened on first use and kept open for one command; each
// kind of sum is read once for every code at a time.
class SaldosEjercicio {
public:
    // Opens Norval<ejercicio>.mdb through abrir (which reports its own
    // failure and returns false); by default the common opener.
    using Abridor = std::function<bool(db::Connection&, int ejercicio)>;
    explicit SaldosEjercicio(int ejercicio, Abridor abrir = {});

    // The value of code CC (characters 2 to 4 of NCuenta) for period AA:
    // "N" the year-end balance, "Ini" the first day's, "Año" the year's
    // movement (N less Ini); CC "129" with "N" the result of the year (income
    // less expenses of every journal line), with any other period 0. Areas
    // 0, 2 and 3 count credit less debit, the others debit less credit. ""
    // for another period or when the file does not open (then once said).
    QString SaldoF(const QString& CC, const QString& AA);

    bool Cerrado();  // Empresa.EjCerrado of that file

private:
    bool Abrir();
    void LeerMayor();
    void LeerPrimerDia();
    double Resultado();

    int ejercicio_;
    Abridor abrir_;
    db::Connection c_;
    bool intentado_ = false;
    bool abierto_ = false;
    bool cerrado_ = false;
    QDate inicio_;
    QDate fin_;
    // Per code: the signed sum and whether Mayor has a row of it.
    struct Suma {
        double saldo = 0;
        bool filas = false;
    };
    std::optional<QHash<QString, Suma>> mayor_;
    std::optional<QHash<QString, double>> primerDia_;
    std::optional<double> resultado_;
};

}  // namespace notes
