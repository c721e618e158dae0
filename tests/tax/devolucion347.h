/*
 * Fills a declaration and its summary sheet together, so that the counts and sums on the sheet
 * agree with the rows. The constructor sizes each set of arrays first, writes the rows from index
 * 1 and then carries the totals to the sheet.
 */
#pragma once
// A return 347 for the tests that passes every check.

#include "tax/Presentacion347.h"

namespace modelo347 {

// A return that passes every check: the declarant, parties i = 1..n with
// NIF "NIF<i>", one property leased to party 1.
struct Devolucion {
    Declaracion d;
    HojaResumen h;
    explicit Devolucion(int partes = 2, int inmuebles = 0) {
        h.TDBNL2 = 2010;
        h.TDBT4 = QStringLiteral("12345678Z");
        h.TDBT5[0] = QStringLiteral("912345678");
        h.TDBT5[1] = QStringLiteral("GARCIA PEREZ JUAN");
        h.TDBT5[4] = QStringLiteral("JUAN GARCIA");
        d.RedimDeclarados(partes);
        double total = 0;
        for (int i = 1; i <= partes; ++i) {
            d.NIFDeclarado[i] = QStringLiteral("NIF%1").arg(i);
            d.NombreDeclarado[i] = QStringLiteral("PARTE %1").arg(i);
            d.ProvinciaDeclarado[i] = QStringLiteral("28");
            d.ClaveOperacion[i] = QStringLiteral("B");
            d.OperacionSeguro[i] = d.ArrendamientoLocal[i] = QStringLiteral(" ");
            // The amounts differ by party: with the default two they are 4001 and 4002, and the
            // sheet's total is 8003.
            d.ImporteOperaciones[i] = 4000 + i;
            total += d.ImporteOperaciones[i];
        }
        if (partes > 0) {
            d.ArrendamientoLocal[1] = QStringLiteral("X");
            h.TDBText11 = QString::number(partes);
            h.TDBN3_1 = total;
        }
        d.RedimInmuebles(inmuebles);
        for (int j = 1; j <= inmuebles; ++j) {
            // The tenant is NIF1, the party whose ArrendamientoLocal was marked X above, so a call
            // with properties needs at least one party.
            d.NIFArrendatario[j] = QStringLiteral("NIF1");
            d.NombreArrendatario[j] = QStringLiteral("PARTE 1");
            d.ImporteIm[j] = 1200;
            d.SituacionIm[j] = QStringLiteral("1");
            d.ProvinciaIm[j] = QStringLiteral("MADRID");
            d.MunicipioIm[j] = QStringLiteral("MADRID");
            d.NombreViaIm[j] = QStringLiteral("MAYOR");
        }
        if (inmuebles > 0) {
            h.TDBText17 = QString::number(inmuebles);
            // Each row holds 1200, so three properties give 3600.
            h.TDBN3_2 = 1200.0 * inmuebles;
        }
    }
};

}  // namespace modelo347
