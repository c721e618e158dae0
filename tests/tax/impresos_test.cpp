#include "platform/printer.h"
#include "tax/Impresos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using printer::RecordedDocument;
using printer::RecordingSurface;

namespace {

using Dibujo = std::function<void(const books::FilasRejilla&, const tax::OpcionesLibro&, printer::PageSurface&)>;

tax::OpcionesLibro Opciones(double margen, bool asiento, bool nif = false) {
    tax::OpcionesLibro o;
    o.NFuente = QStringLiteral("Arial Narrow");
    o.TFuente = 9;
    o.MargenIz = margen;
    o.FTrabajo = QDate(2024, 6, 30);
    o.Empresa = QStringLiteral("Empresa de Pruebas");
    o.Asiento = asiento;
    o.NIF = nif;
    o.Desde = QStringLiteral("01/01/2024");
    o.Hasta = QStringLiteral("31/12/2024");
    o.Total = QStringLiteral("1.234,56");
    return o;
}

RecordedDocument Dibuja(const Dibujo& d, const QStringList& filas, const tax::OpcionesLibro& o, double ancho = 11900) {
    RecordingSurface p(ancho, 16838);
    d(books::FilasDeLista(filas), o, p);
    p.EndDoc();
    return p.document();
}

// The first text of the first page that is exactly t (or begins with it).
const printer::Item* Texto(const RecordedDocument& d, const QString& t) {
    for (const printer::Item& i : d.pages.front().items)
        if (i.kind == printer::Item::Text && (i.text == t || (t.endsWith(u':') && i.text.startsWith(t)))) return &i;
    return nullptr;
}
// Where it starts, and where it ends.
double X(const RecordedDocument& d, const QString& t) {
    const printer::Item* i = Texto(d, t);
    return i ? i->x : -1;
}
double Fin(const RecordedDocument& d, const QString& t) {
    const printer::Item* i = Texto(d, t);
    return i ? i->x + printer::textWidth(i->font, i->text) : -1;
}

const QString kLinea = QStringLiteral("7\t1.234\t05/03/2024\tF-77\tVentas de mercaderías\t100,00\t570000001");
const QString kFactura =
    QStringLiteral("12\t05/03/2024\tF-77\tB12345678\tCliente Uno\t100,00\t0,00\t21\t21,00\t443000001");
const QString kRecibida =
    QStringLiteral("3\t12\t05/03/2024\tP-77\tB12345678\tProveedor Uno\t100,00\t21\t21,00\t440000001");

TEST(ImpresosFiscales, ColumnasSegunElMargen) {
    // The issued-invoice book's worked example: 10 mm on a page 11 900 wide.
    {
        const RecordedDocument d = Dibuja(tax::ImprimirExpedidas, {kFactura}, Opciones(567, true, true));
        EXPECT_DOUBLE_EQ(Fin(d, "Asiento"), 1300);
        EXPECT_DOUBLE_EQ(X(d, "Fecha:"), 567);
        EXPECT_DOUBLE_EQ(X(d, "Factura"), 2300);
        EXPECT_DOUBLE_EQ(X(d, "NIF"), 3400);
        EXPECT_DOUBLE_EQ(X(d, "Destinatario"), 4400);
        EXPECT_DOUBLE_EQ(Fin(d, "B.I. IVA"), 7900);
        EXPECT_DOUBLE_EQ(Fin(d, "B.I. Recargo"), 9300);
        EXPECT_DOUBLE_EQ(Fin(d, "Cuota"), 11100);
        EXPECT_DOUBLE_EQ(Fin(d, "21,00"), 11100);
    }
    // 25 mm (1417 twips) shifts the columns by parts of (1417 - 600) / 8.
    const double s = (1417.0 - 600) / 8;
    {
        const RecordedDocument d = Dibuja(tax::ImprimirExpedidas, {kFactura}, Opciones(1417, true, true));
        EXPECT_NEAR(Fin(d, "Asiento"), 1300 + 7 * s, 0.01);
        EXPECT_NEAR(X(d, "Factura"), 2300 + 6 * s, 0.01);
        EXPECT_NEAR(X(d, "Destinatario"), 4400 + 4 * s, 0.01);
        EXPECT_NEAR(Fin(d, "B.I. IVA"), 11900 - 4000 + 2 * s, 0.01);
        EXPECT_DOUBLE_EQ(Fin(d, "Cuota"), 11100);
    }
    {
        const RecordedDocument d = Dibuja(tax::ImprimirRecibidas, {kRecibida}, Opciones(1417, true, true));
        EXPECT_NEAR(Fin(d, "Nº Orden"), 2114.875, 0.01);
        EXPECT_NEAR(X(d, "Expedidor"), 5706.375, 0.01);
        EXPECT_NEAR(Fin(d, "B.I. IVA"), 11900 - 2497.875, 0.01);
        const RecordedDocument sin = Dibuja(tax::ImprimirRecibidas, {kRecibida}, Opciones(1417, true, false));
        EXPECT_NEAR(X(sin, "Expedidor"), 4706.375, 0.01);
        EXPECT_EQ(sin.pages.front().find("B12345678"), nullptr);
    }
    {
        const RecordedDocument d = Dibuja(tax::ImprimirGastos, {kLinea}, Opciones(1417, true));
        EXPECT_NEAR(Fin(d, "Nº Orden"), 1502.125, 0.01);
        EXPECT_NEAR(X(d, "Concepto"), 6910.625, 0.01);
        EXPECT_DOUBLE_EQ(X(d, "Libro de Gastos"), 1417);
        EXPECT_DOUBLE_EQ(Fin(d, "1.234"), 2400 + 2 * s);
        const RecordedDocument sin = Dibuja(tax::ImprimirGastos, {kLinea}, Opciones(0, false));
        EXPECT_DOUBLE_EQ(X(sin, "Libro de Gastos"), 600);
        EXPECT_EQ(Texto(sin, "Asiento"), nullptr);
        EXPECT_EQ(Texto(sin, "1.234"), nullptr);
    }
    {
        // 1400 twips: e = 100.
        const RecordedDocument d = Dibuja(tax::ImprimirIngresos, {kLinea}, Opciones(1400, true));
        EXPECT_DOUBLE_EQ(Fin(d, "Nº Orden"), 2200);
        EXPECT_DOUBLE_EQ(Fin(d, "Asiento"), 3100);
        EXPECT_DOUBLE_EQ(X(d, "Factura"), 4000);
        EXPECT_DOUBLE_EQ(X(d, "Concepto"), 5300);
        EXPECT_DOUBLE_EQ(Fin(d, "Importe"), 10900);
    }
}

// Whatever the number of rows and the page height, the line books end
// with their total and every page carries its number, once: also when the
// last row stops in the band under the page limit. The issued-invoice book
// numbers its pages at the breaks and closes with a number only above the
// limit, so a last row stopping in that band leaves its page unnumbered.
TEST(ImpresosFiscales, ElTotalYElUltimoNumeroLleganAlPapel) {
    const struct {
        const char* nombre;
        Dibujo dibuja;
        const char* total;
        const char* ultimaFila;   // the text of a row
        bool bandaSinNumero;      // a last row stopping in the band leaves its page unnumbered
    } libros[] = {
        {"ingresos", tax::ImprimirIngresos, "Total Ingresos del periodo", "F-77", false},
        {"gastos", tax::ImprimirGastos, "Total Gastos del periodo", "F-77", false},
        {"expedidas", tax::ImprimirExpedidas, nullptr, "F-77", true},
        {"recibidas", tax::ImprimirRecibidas, nullptr, "P-77", false},
    };
    tax::OpcionesLibro o = Opciones(0, true, true);
    o.PagIni = 4;
    for (const auto& l : libros) {
        int totalSinCabecera = 0, enLaBanda = 0;
        for (int n : {0, 1, 9, 20}) {
            QStringList filas;
            for (int i = 0; i < n; ++i) filas << (l.total ? kLinea : (l.bandaSinNumero ? kFactura : kRecibida));
            for (int alto = 6000; alto < 6600; ++alto) {
                SCOPED_TRACE(testing::Message() << l.nombre << ", " << n << " rows, page " << alto);
                RecordingSurface p(11900, alto);
                l.dibuja(books::FilasDeLista(filas), o, p);
                p.EndDoc();
                const RecordedDocument& d = p.document();
                ASSERT_TRUE(d.ended);
                // Where the last row left the position: its line, then the
                // two 20-twip steps, with no break between them.
                bool banda = false;
                for (const printer::RecordedPage& pg : d.pages)
                    for (const printer::Item& i : pg.items)
                        if (i.kind == printer::Item::Text && i.text == QLatin1String(l.ultimaFila)) {
                            const double y = i.y + printer::lineHeight(i.font), limite = alto - (l.total ? 2000 : 1800);
                            banda = y + 20 < limite && y + 40 >= limite;
                        }
                for (size_t i = 0; i < d.pages.size(); ++i) {
                    const QStringList t = d.pages[i].texts();
                    const bool sinNumero = l.bandaSinNumero && banda && i + 1 == d.pages.size();
                    ASSERT_EQ(t.filter("Página nº").size(), sinNumero ? 0 : 1) << i;
                    if (!sinNumero) {
                        ASSERT_TRUE(t.contains(QStringLiteral("Página nº %1").arg(i + 5))) << i;
                    }
                }
                if (banda) ++enLaBanda;
                if (l.total) {
                    ASSERT_EQ(d.texts().filter(QString::fromLatin1(l.total)).size(), 1);
                    const QStringList ultima = d.pages.back().texts();
                    ASSERT_TRUE(ultima.contains("1.234,56"));
                    if (n > 0 && !ultima.contains(QStringLiteral("Empresa de Pruebas"))) ++totalSinCabecera;
                    // The total stands where rows may: its rule above the
                    // limit plus the block's first step.
                    const printer::Item* t = d.pages.back().find(QString::fromLatin1(l.total));
                    ASSERT_LT(t->y, alto - 2000 + 60 + 150);
                }
            }
        }
        // Some of those runs end in the band, and some put the total on a
        // page of its own.
        EXPECT_GT(enLaBanda, 0) << l.nombre;
        if (l.total) {
            EXPECT_GT(totalSinCabecera, 0) << l.nombre;
        }
    }
}

TEST(ImpresosFiscales, FilasDeTotalYCortes) {
    const QString total = QStringLiteral("\t\t\t\tTotal Recargo al 0,5%\t\t1.000,00\t0,5\t5,00\t");
    const QString largo = QStringLiteral(
        "1\t05/03/2024\tF-1\t\tUn destinatario con un nombre tan largo que no cabe en su columna de ninguna "
        "manera\t1,00\t0,00\t21\t0,21\t443000001");
    const RecordedDocument d = Dibuja(tax::ImprimirExpedidas, {largo, QString(9, u'\t'), total}, Opciones(0, false));
    const printer::RecordedPage& p = d.pages.front();
    // A surcharge total's base stands under "B.I. Recargo"; nothing under "B.I. IVA".
    const printer::Item* base = p.find("1.000,00");
    ASSERT_NE(base, nullptr);
    EXPECT_DOUBLE_EQ(base->x + printer::textWidth(base->font, base->text), 11900 - 2700);
    EXPECT_NE(p.find("Total Recargo al 0,5%"), nullptr);
    // The long name is cut to the recipient's room.
    const printer::Item* nombre = p.find("Un destinatario");
    ASSERT_NE(nombre, nullptr);
    EXPECT_LT(nombre->text.size(), 60);
    const double inicioIva = (11900 - 4200) - ((11900 - 2700) - (11900 - 4200));
    EXPECT_LE(nombre->x + printer::textWidth(nombre->font, nombre->text), inicioIva);
    EXPECT_EQ(p.find("Asiento"), nullptr);
    EXPECT_EQ(p.find("Sector:"), nullptr);
}

}  // namespace
