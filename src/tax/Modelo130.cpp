/*
 * Turns a choice of dates and sectors into the boxes of an instalment return, checks them and
 * writes them out as a fixed-width record or a printed page. Opciones130 validates the choice;
 * LlenarMod130 sums the journal by it and ends in Calculo, which derives the remaining boxes in
 * place. Comprobar, Registro and Imprimir read the same Datos130 without changing it, so Calculo
 * has to run again after an edit, or they work on stale totals.
 */
#include "tax/Modelo130.h"

#include "platform/cents.h"
#include "platform/db.h"
#include "platform/printer.h"
#include "tax/Borrador.h"


namespace modelo130 {

using agencia::Centimos;
using agencia::Marcada;

// Writes to o after the last check, so a refused choice leaves it as it was.
std::optional<Fallo> Opciones130(const Eleccion& e, Opciones& o) {
    if (!e.Check1 && !e.Check2)
        return Fallo{QStringLiteral("Tiene que seleccionar las actividades que se van a incluir en el pago fraccionado."),
                     QString()};
    const QDate a = e.DTP1, b = e.DTP2;
    if (a > b) return Fallo{QStringLiteral("La fecha inicial debe ser menor o igual que la final."), QString()};
    if (a.year() != b.year())
        return Fallo{QStringLiteral("La fecha inicial y final deben pertenecer al mismo año."), QString()};
    // With Check1 the start must be 1 January, even if Check2 is set too. With Check2 alone a
    // quarter's first day will do: (month - 1) % 3 is 0 for months 1, 4, 7 and 10.
    if (e.Check1) {
        if (a.month() != 1 || a.day() != 1)
            return Fallo{QStringLiteral("La fecha inicial debe ser 1 de enero."), QStringLiteral("DTP1")};
    } else if (a.day() != 1 || (a.month() - 1) % 3 != 0) {
        return Fallo{QStringLiteral("La fecha inicial debe ser principio de trimestre natural."), QStringLiteral("DTP1")};
    }
    // A quarter ends in a month divisible by 3, on a day whose successor falls in another month:
    // 30 June passes, 29 June and 31 May fail.
    if (b.month() % 3 != 0 || b.addDays(1).month() == b.month())
        return Fallo{QStringLiteral("La fecha final debe ser siempre el último día de un trimestre natural."),
                     QStringLiteral("DTP2")};
    o.Per1 = a;
    // First day of the final quarter, whatever the chosen start: 30 June gives 1 July, and three
    // months back is 1 April. Subtracting from 30 June itself would give 30 March.
    o.Per2 = b.addDays(1).addMonths(-3);
    o.PerF = b;
    o.Periodo = QStringLiteral("%1T").arg(b.month() / 3);
    QString* s[4] = {&o.Sector1, &o.Sector2, &o.Sector3, &o.Sector4};
    for (int i = 0; i < 4; ++i) *s[i] = e.Combo[i].trimmed().isEmpty() ? kSinSector : e.Combo[i];
    o.CC = e.Check1 && e.Check2 ? 3 : e.Check1 ? 1 : 2;
    return std::nullopt;
}

QStringList Sectores(db::Connection& c) {
    QStringList r;
    auto st = c.prepare(QStringLiteral("SELECT Sector FROM Sectores ORDER BY IdSector"));
    while (st.step()) r << st.text(0);
    return r;
}

// Fills the boxes of the sections CC selects and leaves the others as d brought them. A selected
// section without entries gets 0, not an empty box.
std::vector<Aviso> LlenarMod130(db::Connection& c, const Opciones& o, Datos130& d) {
    // One read of the journal from the earlier of the two starts: section I
    // from Per1, section II from the quarter's first day. The regularisation
    // entry is left out: it would cancel the year's income and expenses.
    const QDate desde = o.CC == 1 ? o.Per1 : o.CC == 2 ? o.Per2 : qMin(o.Per1, o.Per2);
    // The inner query gives a row two flags, as one entry can count in both sections. Flag i keeps
    // rows without a sector; flag ii drops them once a sector is chosen, because a comparison with
    // NULL is not true. A CASE without ELSE yields NULL, so a sum without matching rows is NULL
    // and r turns it into 0.
    auto st = c.prepare(QStringLiteral(
        "SELECT SUM(CASE WHEN i AND g = '7' THEN Debe END), SUM(CASE WHEN i AND g = '7' THEN Haber END), "
        "SUM(CASE WHEN i AND g = '6' THEN Debe END), SUM(CASE WHEN i AND g = '6' THEN Haber END), "
        "SUM(CASE WHEN ii AND g = '7' THEN Debe END), SUM(CASE WHEN ii AND g = '7' THEN Haber END) "
        "FROM (SELECT Debe, Haber, substr(NCuenta, 2, 1) AS g, "
        "  Fecha >= ?1 AND (Sector IS NULL OR (Sector <> ?4 AND Sector <> ?5)) AS i, "
        "  Fecha >= ?2 AND (?8 = 0 OR Sector = ?6 OR Sector = ?7) AS ii "
        "  FROM Diario WHERE Fecha BETWEEN ?9 AND ?3 AND COALESCE(Clase, '') <> 'R' "
        "  AND substr(NCuenta, 2, 1) IN ('6', '7'))"));
    // An unchosen sector is bound as NULL, which matches no row. Parameter 8 counts the chosen
    // ones: at 0 the sector condition is lifted, at 1 or 2 section II takes just the sectors
    // named.
    QVariant s3 = o.Sector3 == kSinSector ? QVariant() : QVariant(o.Sector3);
    QVariant s4 = o.Sector4 == kSinSector ? QVariant() : QVariant(o.Sector4);
    st.bind(1, o.Per1.toString(Qt::ISODate))
        .bind(2, o.Per2.toString(Qt::ISODate))
        .bind(3, o.PerF.toString(Qt::ISODate))
        .bind(4, o.Sector1)
        .bind(5, o.Sector2)
        .bind(6, s3)
        .bind(7, s4)
        .bind(8, int(!s3.isNull()) + int(!s4.isNull()))
        .bind(9, desde.toString(Qt::ISODate));
    if (st.step()) {
        auto r = [&](int i) { return st.isNull(i) ? 0.0 : st.real(i); };
        if (o.CC != 2) {
            // Income is credit less debit, expenses debit less credit: 500 debit and 10500 credit
            // in group 7 make box 1 10000.
            d.TDBN3[0] = r(1) - r(0);
            d.TDBN3[1] = r(2) - r(3);
        }
        if (o.CC != 1) d.TDBN3[7] = r(5) - r(4);
    }
    return Calculo(d);
}

// Works down the form, since later boxes read the ones above. Besides the derived boxes it may
// rewrite three entered ones: 13, 15 and 16 lose a minus sign, and 16 is capped. A second run
// gives the same boxes, but the warning about the cap does not come back.
std::vector<Aviso> Calculo(Datos130& d) {
    std::vector<Aviso> avisos;
    auto v = [&](int casilla) -> Importe& { return d.TDBN3[casilla - 1]; };
    auto val = [&](int casilla) { return v(casilla).value_or(0.0); };
    auto positivo = [](Importe& x) {
        if (x && *x < 0) x = -*x;
    };
    // Section I.
    double R = 0;
    if (!v(1)) {
        v(3) = 0;
        v(4) = 0;
    } else {
        v(3) = v(2) ? *v(1) - *v(2) : *v(1);
        // 10000 in box 1 and 4000 in box 2 give 6000 in box 3 and 1200 here; a loss stays in box 3
        // and counts as 0 in box 4.
        v(4) = fmt::cents(*v(3)) > 0 ? 0.2 * *v(3) : 0.0;
        R = *v(4);
    }
    if (v(5)) R -= *v(5);
    if (v(6)) R -= *v(6);
    v(7) = R;
    // Section II.
    if (!v(8)) {
        v(9) = 0;
        v(11) = 0 - val(10);
    } else {
        v(9) = 0.02 * *v(8);
        v(11) = v(10) ? *v(9) - *v(10) : *v(9);
    }
    // Section III.
    v(12) = val(11) + val(7);
    // The floor is on the sum of both sections, so a negative box 7 first offsets box 11: -100 and
    // 300 make 200, -300 and 100 make 0.
    if (fmt::cents(*v(12)) < 0) v(12) = 0;
    if (!v(13)) {
        v(14) = v(12);
    } else {
        positivo(v(13));
        v(14) = *v(12) - *v(13);
    }
    if (fmt::cents(*v(14)) > 0) {
        positivo(v(15));
        const double D = val(15);
        double E = 0;
        if (v(16)) {
            positivo(v(16));
            if (fmt::cents(*v(16)) > 66014) {
                avisos.push_back({QStringLiteral("La deducción por adquisición de vivienda habitual no puede ser superior "
                                                 "a 660,14 euros"),
                                  QString()});
                v(16) = 660.14;
            }
            const qint64 e = fmt::cents(*v(16));
            // The warning needs box 16 to exceed both limits. With 6000 in box 3 and 20000 in box
            // 8 they are 120 and 400, so 300 passes and 500 is reported. The amount is deducted
            // all the same.
            if (e > fmt::cents(2 * val(3) / 100) && e > fmt::cents(2 * val(8) / 100))
                avisos.push_back({QStringLiteral("Error: La deducción por vivienda consignada es mayor que el 2% de la "
                                                 "casilla 3 y que el 2% de la casilla 8. Debe corregirlo"),
                                  QStringLiteral("TDBN3(15)")});
            E = *v(16);
        }
        // The deductions can bring a positive box 14 down to 0 but not below: 100 less 30 and 90
        // gives 0, less 30 and 50 gives 20.
        v(17) = fmt::cents(D + E) > fmt::cents(*v(14)) ? 0.0 : *v(14) - D - E;
    } else {
        v(17) = v(14);
    }
    v(19) = v(18) ? *v(17) - *v(18) : *v(17);
    // Emptied when nothing is due, so that a figure from an earlier run does not remain beside a
    // zero or negative box 19.
    if (fmt::cents(*v(19)) > 0) d.TDBN3[kI] = v(19);
    else d.TDBN3[kI] = std::nullopt;
    return avisos;
}

std::optional<Fallo> Comprobar(const Datos130& d, int ejercicio) {
    if (!d.TDBNL2 || *d.TDBNL2 != ejercicio) return Fallo{agencia::MensajeEjercicio(ejercicio), QString()};
    if (auto f = agencia::ComprobarModelo(ejercicio, QStringLiteral("TDBNL2"))) return f;
    if (!QStringList{QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")}.contains(d.TDBT3))
        return Fallo{QStringLiteral("El periodo debe ser '1T', '2T', '3T' o '4T'"), QStringLiteral("TDBT3")};
    if (d.TDBT4.isEmpty()) return Fallo{QStringLiteral("Debe introducir el NIF."), QStringLiteral("TDBT4")};
    if (d.TDBT5[0].isEmpty()) return Fallo{QStringLiteral("Debe introducir los apellidos."), QStringLiteral("TDBT5(0)")};
    // A number that starts with a digit needs a first name too; one that starts with a letter may
    // go without. at(0) relies on the emptiness check of TDBT4 above.
    if (d.TDBT5[1].isEmpty() && d.TDBT4.at(0).isDigit())
        return Fallo{QStringLiteral("Debe introducir el nombre."), QStringLiteral("TDBT5(1)")};

    // A comparison with an empty box is false, as on the form.
    const auto r = Centimos(d.TDBN3[18]), I = Centimos(d.TDBN3[kI]);
    const bool mayor = r && *r > 0, cero = r && *r == 0, menor = r && *r < 0;
    const QString importe = QStringLiteral("TDBN3(22)");
    if (mayor && I && *I != *r)
        return Fallo{QStringLiteral("Si el resultado  es positivo debe consignarlo en la casilla de Importe a ingresar."),
                     importe};
    if (cero && !Marcada(d.Text3))
        return Fallo{QStringLiteral("Si el resultado  es igual a cero debe marcar con una 'X' la casilla de Declaración "
                                    "negativa."),
                     QStringLiteral("Text3")};
    const QString formaIngreso =
        QStringLiteral("Si el resultado  es igual a cero no debe marcar con una 'X' la forma de ingreso.");
    if (cero && Marcada(d.TDBText1)) return Fallo{formaIngreso, QStringLiteral("TDBText1")};
    if (cero && Marcada(d.TDBText2)) return Fallo{formaIngreso, QStringLiteral("TDBText2")};
    if (mayor && Marcada(d.Text3))
        return Fallo{QStringLiteral("Si el resultado  es distinto de cero no debe marcar con una 'X' la casilla de "
                                    "Declaración negativa."),
                     QStringLiteral("Text3")};
    if (mayor && !Marcada(d.TDBText1) && !Marcada(d.TDBText2))
        return Fallo{QStringLiteral("Si el resultado  es positivo debe consignar la forma de pago."),
                     QStringLiteral("TDBText1")};
    // One refusal serves three cases: a negative result with neither mark, a negative result to be
    // deducted later in 4T, when no later quarter of the year is left, and both marks at once. The
    // last is tested whatever the sign.
    const Fallo negativa{QStringLiteral("Debe consignar si la declaración es negativa o a deducir en trimestres "
                                        "posteriores del mismo ejercicio'."),
                         QStringLiteral("Text3"), false};
    if (menor && d.Text1.isEmpty() && d.Text3.isEmpty()) return negativa;
    if (menor && d.TDBT3 == QLatin1String("4T") && Marcada(d.Text1)) return negativa;
    if (Marcada(d.Text1) && Marcada(d.Text3)) return negativa;
    const agencia::Cuenta adeudo{{&d.TDBText5[1], &d.TDBText6[1], &d.TDBText7[1], &d.TDBText8[1]}};
    if (auto f = agencia::ComprobarPago(d.TDBText1, d.TDBText2, adeudo)) return f;
    if (I && *I < 0)
        return Fallo{QStringLiteral("El importe del Ingreso consignado no puede ser menor que cero."), importe};
    return std::nullopt;
}

// Fields are positional: the widths below add up to the 878 given to linea, so a change to one
// must be balanced in another. The first three take 12 characters, which puts the N.I.F. at 13.
QByteArray Registro(const Datos130& d) {
    agencia::Registro e(QStringLiteral("del modelo 130"));
    e.texto(QStringLiteral("13001 "), 6, QString());
    e.texto(Marcada(d.Text1) ? QStringLiteral("B") : Marcada(d.Text3) ? QStringLiteral("N") : QString(), 1, QString());
    e.texto(QStringLiteral("00000"), 5, QString());
    e.texto(d.TDBT4, 9, QStringLiteral("N.I.F."));
    e.blancos(4);
    e.texto(d.TDBT5[0], 30, QStringLiteral("Apellidos"));
    e.texto(d.TDBT5[1], 15, QStringLiteral("Nombre"));
    e.texto(d.TDBNL2 ? QString::number(*d.TDBNL2) : QString(), 4, QStringLiteral("Ejercicio"));
    e.texto(d.TDBT3, 2, QStringLiteral("Periodo"));
    for (int i = 0; i < 19; ++i)
        e.casilla(d.TDBN3[i], 13, QStringLiteral("Casilla %1").arg(i + 1, 2, 10, QLatin1Char('0')));
    e.casilla(d.TDBN3[kI], 13, QStringLiteral("Importe"));
    e.texto(!d.TDBText1.isEmpty() ? QStringLiteral("1") : !d.TDBText2.isEmpty() ? QStringLiteral("2") : QStringLiteral("0"), 1,
            QString());
    e.texto(d.TDBText5[1], 4, QStringLiteral("Entidad"));
    e.texto(d.TDBText6[1], 4, QStringLiteral("Sucursal"));
    e.texto(d.TDBText7[1], 2, QStringLiteral("DC"));
    e.texto(d.TDBText8[1], 10, QStringLiteral("Número de cuenta"));
    // The complementary return's block: its mark here, the earlier receipt at 375.
    e.texto(Marcada(d.Text2) ? QStringLiteral("X") : QString(), 1, QString());
    e.blancos(16);
    e.texto(d.TDBText8[0], 13, QStringLiteral("Nº de justificante"));
    e.blancos(459);
    e.texto(d.TDBText3.trimmed().toUpper(), 16, QStringLiteral("Lugar"));
    e.texto(d.TDBText9.trimmed(), 2, QStringLiteral("Día"));
    e.texto(d.TDBText4, 10, QStringLiteral("Mes"));
    e.texto(d.TDBText10.trimmed(), 4, QStringLiteral("Año"));
    return e.linea(878);
}

void Imprimir(const Datos130& d, const QString& empresa, printer::PageSurface& p) {
    borrador::Pagina g(p);
    borrador::Cabecera(g, QStringLiteral("Modelo 130"), empresa,
                       QStringLiteral("Ejercicio: ") + (d.TDBNL2 ? QString::number(*d.TDBNL2) : QString()) +
                           QStringLiteral("  Periodo: ") + d.TDBT3,
                       borrador::Talla());
    // desde is the TDBN3 index of the section's first line. Texts meet boxes by position alone, so
    // they must keep box order, and the starts 0, 7 and 11 must agree with the 7, 4 and 8 lines
    // that cover indices 0 to 18.
    struct Seccion {
        const char* titulo;
        int desde;
        std::vector<const char*> lineas;
    };
    const Seccion secciones[] = {
        {"I. Actividades económicas en estimación directa, modalidad normal o simplificada", 0,
         {"Ingresos computables", "Gastos fiscalmente deducibles", "Rendimiento neto del conjunto de actividades realizadas",
          "20 por 100 del importe de la casilla 03", "A deducir: de trimestres anteriores suma 07 menos suma 16",
          "Retenciones e ingresos a cuenta del periodo", "Pago fraccionado previo"}},
        {"II. Actividades agrícolas, ganaderas, forestales o pesqueras", 7,
         {"Volumen de ingresos del trimestre", "2 por 100 de la casilla 08", "Retenciones e ingresos a cuenta del trimestre",
          "Pago fraccionado previo"}},
        {"III. Tota liquidación", 11,
         {"Suma de los pagos fraccionados", "A deducir: minoración artº 80-bis Ley del Impuesto", "Diferencia",
          "A deducir: resultado negativo de trimestres anteriores", "A deducir: por adquisición de vivienda habitual",
          "Total", "A deducir (en caso de declaración complementaria)", "Resultado de la declaración"}},
    };
    for (int s = 0; s < 3; ++s) {
        p.setFontBold(true);
        g.texto(1000, QString::fromUtf8(secciones[s].titulo));
        g.fin();
        g.baja(300);
        p.setFontBold(false);
        int i = secciones[s].desde;
        for (const char* l : secciones[s].lineas) {
            g.linea(QString::fromUtf8(l), d.TDBN3[i++]);
            g.baja(100);
        }
        if (s < 2) {
            g.raya(1800);
            g.baja(300);
        }
    }
    p.EndDoc();
}

}  // namespace modelo130
