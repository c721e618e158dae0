// Every derived box of the 303, 130 and 115 that adds or takes away other
// boxes, held by its terms: from a page where every box the user (or the
// fill) writes holds a value, each of those boxes is moved alone, and each
// derived box must move by exactly its share of that step, nothing where
// the box is not one of its terms. A term left out, counted twice, with the
// wrong sign, or a box that is no term counted, fails the row of that box.

#include "tax/Modelo115.h"
#include "tax/Modelo130.h"
#include "tax/Modelo303.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using agencia::Importe;

// The share of each box the user writes in a derived box.
struct Terminos {
    std::map<int, double> c;
    Terminos(std::initializer_list<int> suman = {}) {
        for (int k : suman) c[k] += 1;
    }
    Terminos operator+(const Terminos& o) const {
        Terminos r = *this;
        for (const auto& [k, v] : o.c) r.c[k] += v;
        return r;
    }
    Terminos operator*(double f) const {
        Terminos r = *this;
        for (auto& [k, v] : r.c) v *= f;
        return r;
    }
    Terminos operator-(const Terminos& o) const { return *this + o * -1; }
    double de(int k) const {
        auto i = c.find(k);
        return i == c.end() ? 0 : i->second;
    }
};

struct Suma {
    int casilla;
    Terminos terminos;
};

template <class D>
void CadaTerminoSolo(const char* modelo, const D& pagina, const std::vector<int>& escritas, const std::vector<Suma>& sumas,
                     const std::function<Importe&(D&, int)>& casilla, const std::function<void(D&)>& calculo) {
    constexpr double paso = 1.25;
    D antes = pagina;
    calculo(antes);
    for (int movida : escritas) {
        D d = pagina;
        ASSERT_TRUE(casilla(d, movida)) << modelo << ": the page leaves box " << movida << " empty";
        *casilla(d, movida) += paso;
        calculo(d);
        for (const Suma& s : sumas) {
            ASSERT_TRUE(casilla(antes, s.casilla) && casilla(d, s.casilla)) << modelo << " box " << s.casilla;
            EXPECT_NEAR(*casilla(d, s.casilla) - *casilla(antes, s.casilla), s.terminos.de(movida) * paso, 1e-9)
                << modelo << ": box " << s.casilla << " with box " << movida << " moved alone";
        }
    }
}

// 303: boxes by the agency's number, "I" as kCasillaI.
void Sumas303(double parteEstado) {
    using namespace modelo303;
    Datos303 pagina;
    std::vector<int> escritas;
    // Bases, rates and quotas of rows 01-18, box 19, 20, 22-36, 41-45, 47,
    // 49, 50: each its own value, the charged VAT well above the rest so
    // that the result stays positive.
    double v = 1000;
    for (int k = 1; k <= 50; ++k) {
        if (k == 21 || k == 37 || k == 38 || k == 39 || k == 40 || k == 46 || k == 48) continue;
        Casilla(pagina, k) = k <= 20 ? 10 * v : v / 10;
        escritas.push_back(k);
        v += 1;
    }
    if (parteEstado != 1) Casilla(pagina, 39) = parteEstado * 100;

    const Terminos c21{3, 6, 9, 12, 15, 18, 20};
    const Terminos c37{23, 25, 27, 29, 31, 33, 34, 35, 36};
    const Terminos c38 = c21 - c37;
    const Terminos c40 = c38 * parteEstado;
    const Terminos c46 = c40 - Terminos{41} + Terminos{45};
    const Terminos c48 = c46 - Terminos{47};
    const std::vector<Suma> sumas{{21, c21}, {37, c37}, {38, c38}, {40, c40}, {46, c46}, {48, c48}, {kCasillaI, c48}};
    CadaTerminoSolo<Datos303>(
        "303", pagina, escritas, sumas, [](Datos303& d, int k) -> Importe& { return Casilla(d, k); },
        [](Datos303& d) { Calculo(d); });
}

TEST(SumasDeLasDeclaraciones, Modelo303) {
    Sumas303(1);    // box 39 empty: box 40 is box 38
    Sumas303(0.5);  // box 39 at 50: half of box 38
}

TEST(SumasDeLasDeclaraciones, Modelo130) {
    using namespace modelo130;
    auto casilla = [](Datos130& d, int k) -> Importe& { return d.TDBN3[k ? k - 1 : kI]; };
    // Income, expenses and section II's income well above what is taken
    // away, box 16 within its cap and within 2 % of box 03.
    const std::map<int, double> valores{{1, 100000}, {2, 40000}, {5, 1000}, {6, 500},  {8, 50000},
                                        {10, 200},   {13, 300},  {15, 400}, {16, 500}, {18, 100}};
    Datos130 pagina;
    std::vector<int> escritas;
    for (const auto& [k, x] : valores) {
        casilla(pagina, k) = x;
        escritas.push_back(k);
    }
    const Terminos c03 = Terminos{1} - Terminos{2};
    const Terminos c04 = c03 * 0.2;
    const Terminos c07 = c04 - Terminos{5} - Terminos{6};
    const Terminos c09 = Terminos{8} * 0.02;
    const Terminos c11 = c09 - Terminos{10};
    const Terminos c12 = c07 + c11;
    const Terminos c14 = c12 - Terminos{13};
    const Terminos c17 = c14 - Terminos{15} - Terminos{16};
    const Terminos c19 = c17 - Terminos{18};
    const std::vector<Suma> sumas{{3, c03},  {4, c04},  {7, c07},  {9, c09},  {11, c11},
                                  {12, c12}, {14, c14}, {17, c17}, {19, c19}, {0, c19}};
    CadaTerminoSolo<Datos130>("130", pagina, escritas, sumas, casilla, [](Datos130& d) {
        EXPECT_TRUE(Calculo(d).empty());
    });
}

TEST(SumasDeLasDeclaraciones, Modelo115) {
    using namespace modelo115;
    auto casilla = [](Datos115& d, int k) -> Importe& { return d.TDBN3[k ? k - 1 : kI]; };
    Datos115 pagina;
    casilla(pagina, 2) = 5000;
    casilla(pagina, 3) = 950;
    casilla(pagina, 4) = 300;
    const Terminos c5 = Terminos{3} - Terminos{4};
    CadaTerminoSolo<Datos115>("115", pagina, {2, 3, 4}, {{5, c5}, {0, c5}}, casilla, [](Datos115& d) { Calculo(d); });
}

}  // namespace
