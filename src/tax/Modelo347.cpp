/*
 * Keeps the declared parties and leased properties of return 347 as parallel lists that grow and
 * shrink together, with rows counted from 1. LlenarMod347 rebuilds the parties from the VAT
 * records, while AltaDeclarado and AltaInmueble add a row when a NIF is typed just after the last
 * one. Calculo turns the lists into the figures of the summary sheet. TomarInmuebles swaps the
 * property lists when the company or year changes. Totals are added in whole cents and turned back
 * into a decimal amount only at the end.
 */
#include "tax/Modelo347.h"

#include "platform/cents.h"
#include "platform/db.h"
#include "platform/format.h"
#include "tax/FNum.h"
#include "tax/Teclas.h"

namespace modelo347 {

namespace {

template <typename T>
void Redim(std::vector<T>& v, int n) {
    // One element more than n, so that index n is valid and element 0 exists even when the count
    // is 0.
    v.resize(size_t(n) + 1);
}

double Centimos(double v) { return fmt::roundCents(v); }

// Sums of cents refuse to wrap, and an amount past the largest a box takes
// is no part of one.
void Suma(qint64& s, double importe) {
    // The range test comes first, so an amount out of range is never turned into cents. After an
    // overflow s holds a wrapped value, but the throw ends the sum and each caller's s is a local.
    if (!fmt::amountInRange(importe) || __builtin_add_overflow(s, fmt::cents(importe), &s))
        throw db::Error(QStringLiteral("Las sumas de la declaración superan el máximo que se puede calcular."));
}

}  // namespace

Declaracion::Declaracion() {
    // Gives every list its element 0, so that size equals count plus one from the start.
    RedimDeclarados(0);
    RedimInmuebles(0);
}

std::vector<std::vector<QString>*> Declaracion::TextosDeclarados() {
    return {&NIFDeclarado,  &NIFRepresentante, &NombreDeclarado,   &ProvinciaDeclarado,
            &PaisDeclarado, &ClaveOperacion,   &OperacionSeguro, &ArrendamientoLocal};
}

std::vector<std::vector<double>*> Declaracion::NumerosDeclarados() {
    return {&ImporteOperaciones, &ImporteMetalico, &ImporteTransmisiones, &EjercicioMetalico};
}

// TomarInmuebles stores and restores the texts by their position here, so the order must stay the
// same during a run. A property list left out would be neither resized nor put away with its
// return.
std::vector<std::vector<QString>*> Declaracion::TextosInmuebles() {
    return {&NIFArrendatario, &NIFRepresentanteIm, &NombreArrendatario, &ReferenciaCatastral, &SituacionIm,
            &TipoViaIm,       &NombreViaIm,        &TipoNumeracionIm,   &NumeroCasaIm,        &CalificadorIm,
            &BloqueIm,        &PortalIm,           &EscaleraIm,         &PlantaIm,            &PuertaIm,
            &ComplementoIm,   &LocalidadIm,        &MunicipioIm,        &CodMunicipioIm,      &ProvinciaIm,
            &CodProvinciaIm,  &CodPostalIm};
}

void Declaracion::RedimDeclarados(int n) {
    NDeclarados = n;
    for (auto* l : TextosDeclarados()) Redim(*l, n);
    for (auto* l : NumerosDeclarados()) Redim(*l, n);
}

void Declaracion::RedimInmuebles(int n) {
    NInmuebles = n;
    for (auto* l : TextosInmuebles()) Redim(*l, n);
    Redim(ImporteIm, n);
}

// With 3 properties typed for 2010, a change to 2009 stores them under 2010 and leaves the lists
// empty. Going back stores the empty lists of 2009 and brings the 3 back.
bool Declaracion::TomarInmuebles(const QString& empresa, int ejercicio) {
    const Clave clave{empresa, ejercicio};
    if (deInmuebles_ == clave) return false;
    // Properties typed before any return was named are this one's.
    if (!deInmuebles_) {
        deInmuebles_ = clave;
        return false;
    }
    Inmuebles& fuera = guardados_[*deInmuebles_];
    fuera.n = NInmuebles;
    fuera.textos.clear();
    for (auto* l : TextosInmuebles()) fuera.textos.push_back(std::move(*l));
    fuera.importes = std::move(ImporteIm);
    // The lists have just been moved from, so they need their element 0 again. For a return not
    // seen before, this empty state is also the result.
    RedimInmuebles(0);
    deInmuebles_ = clave;
    const auto it = guardados_.find(clave);
    if (it == guardados_.end()) return true;
    const std::vector<std::vector<QString>*> listas = TextosInmuebles();
    for (size_t i = 0; i < listas.size(); ++i) *listas[i] = std::move(it->second.textos[i]);
    ImporteIm = std::move(it->second.importes);
    NInmuebles = it->second.n;
    // The stored copy has been emptied by the moves, so its entry goes. The properties of a return
    // are either in the live lists or in guardados_, not in both.
    guardados_.erase(it);
    return true;
}

Declaracion& Actual() {
    static Declaracion d;
    return d;
}

// Comparing whole cents keeps binary fractions out of the decision: with a limit of 3005.06, a sum
// of 3005.06 stays out and 3005.07 goes in.
bool SuperaLimite(double importe, double limite) { return fmt::cents(importe) > fmt::cents(limite); }

Recogida LlenarMod347(db::Connection& c, const QDate& desde, const QDate& hasta, double limite, Declaracion& d) {
    d.VaciarDeclarados();
    Recogida r;
    // The records of ConDatosIVA marked for the 347 (the view keeps them
    // all), summed by subaccount before the name, NIF and province of each
    // are looked up: they follow from the subaccount, and looking them up
    // once a record is what made a large year slow.
    auto st = c.prepare(QStringLiteral(
        "SELECT g.b, g.q, g.tp, g.NCuenta, k.Cuenta, NULLIF(p.NIF, ''), "
        "(SELECT NULLIF(TRIM(r.CodigoProv), '') FROM Provincias AS r WHERE r.Provincia = p.Provincia LIMIT 1) "
        "FROM (SELECT v.NCuenta AS NCuenta, SUM(v.Base) AS b, SUM(v.Cuota) AS q, MIN(v.TipOp) AS tp "
        "FROM DatosIVA AS v WHERE v.IdIVA <> 0 AND v.L347 = 1 AND v.Fecha BETWEEN ?1 AND ?2 "
        "AND EXISTS (SELECT 1 FROM Diario AS d WHERE d.IdIVA = v.IdIVA) GROUP BY v.NCuenta) AS g "
        "LEFT JOIN Cuentas AS k ON k.NCuenta = g.NCuenta LEFT JOIN CliPro AS p ON p.NCuenta = g.NCuenta "
        "ORDER BY g.NCuenta"));
    st.bind(1, desde.toString(Qt::ISODate)).bind(2, hasta.toString(Qt::ISODate));
    qint64 total = 0;
    while (st.step()) {
        // Base and quota are added before rounding, so the limit is tested on the same amount that
        // is stored.
        const double importe = Centimos(st.real(0) + st.real(1));
        if (!SuperaLimite(importe, limite)) continue;
        const int k = d.NDeclarados + 1;
        // Element k does not exist until the lists have grown, so this comes before the stores
        // below.
        d.RedimDeclarados(k);
        const QString tp = st.text(2);
        const QString cuenta = st.text(3);
        d.NIFDeclarado[size_t(k)] = st.text(5);
        d.NombreDeclarado[size_t(k)] = st.text(4).toUpper();
        // The code is null when the subaccount has no CliPro row or its province has no code. The
        // "99" put instead has the two characters that Comprobar asks for.
        d.ProvinciaDeclarado[size_t(k)] = st.isNull(6) ? QStringLiteral("99") : st.text(6).trimmed();
        d.ClaveOperacion[size_t(k)] = cuenta.startsWith(QLatin1Char('2')) ? QStringLiteral("A") : QStringLiteral("B");
        // Both marks come from the one tp of the subaccount, the lowest TipOp of its records, so a
        // gathered party cannot carry the two together, which Comprobar refuses.
        d.OperacionSeguro[size_t(k)] = tp == u"S" ? QStringLiteral("X") : QStringLiteral(" ");
        d.ArrendamientoLocal[size_t(k)] = tp == u"A" ? QStringLiteral("X") : QStringLiteral(" ");
        d.ImporteOperaciones[size_t(k)] = importe;
        Suma(total, importe);
    }
    r.total = double(total) / 100.0;
    if (d.NDeclarados > 0) {
        auto e = c.prepare(QStringLiteral("SELECT NIF FROM Empresa LIMIT 1"));
        if (e.step() && !e.isNull(0)) {
            r.nifEmpresa = e.text(0);
            r.conNifEmpresa = true;
        }
    }
    return r;
}

// With no rows the count and total stay empty instead of 0. The checks of the summary accept that,
// as Cuenta reads an empty count as 0 and MismoTotal lets an empty total pass.
Resumen Calculo(const Declaracion& d) {
    Resumen r;
    if (d.NDeclarados > 0) {
        qint64 s = 0;
        for (int i = 1; i <= d.NDeclarados; ++i) Suma(s, d.ImporteOperaciones[size_t(i)]);
        r.TDBN3_1 = double(s) / 100.0;
        r.TDBText11 = QString::number(d.NDeclarados);
    }
    if (d.NInmuebles > 0) {
        qint64 s = 0;
        for (int i = 1; i <= d.NInmuebles; ++i) Suma(s, d.ImporteIm[size_t(i)]);
        r.TDBN3_2 = double(s) / 100.0;
        r.TDBText17 = QString::number(d.NInmuebles);
    }
    return r;
}

double TotalHoja(const std::vector<std::optional<double>>& cajas) {
    qint64 s = 0;
    for (const auto& v : cajas) Suma(s, v.value_or(0.0));
    return double(s) / 100.0;
}

// Rounds up: 11 parties at 5 to a sheet give (11 + 4) / 5 = 3 sheets, and 10 give 2.
int Hojas(int n, int filas) { return n <= 0 ? 1 : (n + filas - 1) / filas; }

namespace {

template <typename Crece>
Alta AltaFila(int& cuenta, int fila, const QString& nif, Crece crece) {
    if (!nif.isEmpty() && fila > cuenta) {
        if (fila > cuenta + 1) return Alta::EnBlanco;
        crece(fila);
    }
    return fila <= cuenta ? Alta::Dentro : Alta::Fuera;
}

}  // namespace

Alta AltaDeclarado(Declaracion& d, int fila, const QString& nif) {
    return AltaFila(d.NDeclarados, fila, nif, [&](int n) { d.RedimDeclarados(n); });
}

Alta AltaInmueble(Declaracion& d, int fila, const QString& nif) {
    return AltaFila(d.NInmuebles, fila, nif, [&](int n) { d.RedimInmuebles(n); });
}

int Filtrar(Filtro f, int k) {
    switch (f) {
    case Filtro::General: teclas::Nombre(k); return k;
    case Filtro::Letras: teclas::Letras(k); return k;
    case Filtro::Digitos: teclas::Digitos(k); return k;
    case Filtro::Marca: teclas::Marca(k); return k;
    case Filtro::Clave:
        // Lower case letters are raised to capitals, 32 codes below: 'c' (99) becomes 'C' (67).
        // Code 8 is backspace and passes in this box and in the next.
        if (k >= 'a' && k <= 'g') return k - 32;
        return k == 8 || (k >= 'A' && k <= 'G') ? k : 0;
    case Filtro::Situacion:
        return k == 8 || (k >= '1' && k <= '4') ? k : 0;
    }
    return 0;
}

QString FNum(double& importe) {
    // The rounding is written back to the caller's variable. Registros calls this function for
    // that effect alone.
    importe = Centimos(importe);
    return agencia::FNum(importe, 13);
}

}  // namespace modelo347
