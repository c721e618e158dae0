// The face and size each window's container draws in when the window font
// is not the one the windows were designed in: most windows take the window
// font's face and size, some only its size in their designed "Arial", and
// the fiscal years' window neither.

#include "accounts/FORM84.h"
#include "accounts/Form21.h"
#include "accounts/Form35.h"
#include "accounts/Form73.h"
#include "analysis/Form12.h"
#include "analysis/Form13.h"
#include "analysis/Form15.h"
#include "analysis/Form2.h"
#include "analysis/Form30.h"
#include "analysis/Form31.h"
#include "analysis/Form41.h"
#include "analysis/Form42.h"
#include "analysis/Form58.h"
#include "assets/Form100.h"
#include "assets/Form101.h"
#include "assets/Form99.h"
#include "board/Form8.h"
#include "board/Form64.h"
#include "books/Form10.h"
#include "books/Form11.h"
#include "books/Form5.h"
#include "books/Form53.h"
#include "books/Form55.h"
#include "books/Form6.h"
#include "books/Form77.h"
#include "books/Form78.h"
#include "books/Form79.h"
#include "books/Form80.h"
#include "books/Form85.h"
#include "books/Form9.h"
#include "budgets/Form47.h"
#include "budgets/Form49.h"
#include "budgets/Form50.h"
#include "budgets/Presupuesto.h"
#include "calculator/Form32.h"
#include "calculator/Form33.h"
#include "companies/Form17.h"
#include "companies/Form19.h"
#include "companies/Form46.h"
#include "companies/Form70.h"
#include "companies/Form75.h"
#include "journal/Form16.h"
#include "journal/Form20.h"
#include "journal/Form3.h"
#include "journal/Form45.h"
#include "journal/Form48.h"
#include "journal/Form57.h"
#include "journal/Form59.h"
#include "journal/Form61.h"
#include "matching/Form86.h"
#include "matching/Form87.h"
#include "notes/EditorFormulas.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/FORM90.h"
#include "shell/Form102.h"
#include "shell/Form38.h"
#include "shell/Form1.h"
#include "shell/Form43.h"
#include "shell/Form44.h"
#include "shell/Form54.h"
#include "shell/Form65.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "statements/plan1990/Form81.h"
#include "statements/plan1990/Form82.h"
#include "statements/sme2007/Form83.h"
#include "statements/sme2007/Form106.h"
#include "support/Fixture.h"
#include "tax/FORM52.h"
#include "tax/Form18.h"
#include "tax/Form25.h"
#include "tax/Form26.h"
#include "tax/Form34.h"
#include "tax/Form51.h"
#include "tax/Form92.h"
#include "tax/Form94.h"
#include "tax/Form96.h"
#include "tax/Form98.h"
#include "templates/Form62.h"
#include "templates/Form63.h"
#include "templates/Form67.h"
#include "templates/Form69.h"
#include "templates/Form74.h"
#include "templates/Form76.h"
#include "treasury/Form37.h"
#include "treasury/Form39.h"
#include "treasury/Form60.h"
#include "treasury/Form68.h"
#include "treasury/Form89.h"
#include "yearend/Form22.h"
#include "yearend/Form23.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QPointer>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class Caras : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        ventanas(QStringLiteral("Arial"), 9);
        NorvaltaTest::TearDown();
    }
    static void ventanas(const QString& cara, int puntos) {
        settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", cara);
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        Module1::NFuenteVentanas = cara;
        Module1::TFuenteVentanas = puntos;
    }
    // Opens each case's grid under each window font of kLetras and checks
    // it at its window's designed size and maximised on a screen of
    // 1600 x 1000; the windows are unloaded after each case.
    template <class Caso, size_t N, class Comprueba>
    static void enCadaLetra(const Caso (&casos)[N], Comprueba comprueba);
};

// The container a window lays its controls out on: the outermost one of
// its usual names, or the outermost one.
elastic::Elastic* contenedorDe(QWidget* w) {
    QList<elastic::Elastic*> fuera = w->findChildren<elastic::Elastic*>();
    fuera.removeIf([](const elastic::Elastic* e) { return qobject_cast<elastic::Elastic*>(e->parentWidget()); });
    for (const char* nombre : {"C1Elastic1", "C1E1", "C1Elc1"})
        for (elastic::Elastic* e : fuera)
            if (e->objectName() == QLatin1String(nombre)) return e;
    return fuera.isEmpty() ? nullptr : fuera.first();
}

template <class T>
QWidget* abre() {
    return &forms::form<T>();
}

constexpr const char* kArial = "Arial";
constexpr const char* kVentanas = "Courier New";

// Each window's container under the window font "Courier New" 12, against
// what each window is to take of it: its face and size, or only its size,
// the face staying "Arial"; and its buttons draw in it.
TEST_F(Caras, CadaVentanaTomaDeLaLetraDeVentanasLoQueSeLeDa) {
    ventanas(QString::fromLatin1(kVentanas), 12);
    struct Caso {
        const char* ventana;
        std::function<QWidget*()> abrir;
        const char* cara;
        const char* botones = nullptr;  // the buttons' face, when they have one of their own
    };
    const Caso casos[] = {
        // Only the window font's size.
        {"FORM90", abre<FORM90>, kArial},
        {"Form65", abre<Form65>, kArial},
        {"Form77", abre<Form77>, kArial},
        {"Form79", abre<Form79>, kArial},
        {"Form80", abre<Form80>, kArial},
        {"Form85", abre<Form85>, kArial},
        {"Form83", abre<Form83>, kArial},
        {"FORM52", abre<FORM52>, kArial},
        {"Form70", abre<Form70>, kArial},
        {"Form17", abre<Form17>, kArial},
        {"Form19", abre<Form19>, kArial},
        {"Form75", abre<Form75>, kArial},
        {"Form43", abre<Form43>, kArial},
        {"Form73", abre<Form73>, kArial},
        {"Form21", abre<Form21>, kArial},
        {"Form35", abre<Form35>, kArial},
        {"FORM84", abre<FORM84>, kArial},
        {"Form45", abre<Form45>, kArial},
        {"Form59", abre<Form59>, kArial},
        {"Form61", abre<Form61>, kArial},
        {"Form20", abre<Form20>, kArial},
        {"Form16", abre<Form16>, kArial},
        {"Form57", abre<Form57>, kArial},
        {"Form8", abre<Form8>, kArial},
        {"Form6", abre<Form6>, kArial},
        {"Form9", abre<Form9>, kArial},
        {"Form53", abre<Form53>, kArial},
        {"Form69", abre<Form69>, kArial},
        {"Form67", abre<Form67>, kArial},
        {"Form62", abre<Form62>, kArial},
        {"Form63", abre<Form63>, kArial},
        {"Form68", abre<Form68>, kArial},
        {"Form37", abre<Form37>, kArial},
        {"Form12", abre<Form12>, kArial},
        {"Form30", abre<Form30>, kArial},
        {"Form15", abre<Form15>, kArial},
        {"Form58", abre<Form58>, kArial},
        {"Form101", abre<Form101>, kArial},
        {"Form14", abre<Form14>, kArial},
        {"Form107", abre<Form107>, kArial},
        {"Form41", abre<Form41>, kArial},
        {"Form2", abre<Form2>, kArial},
        // The window font's face and size.
        {"Form48", abre<Form48>, kVentanas},
        {"Form3", abre<Form3>, kVentanas},
        {"Form5", abre<Form5>, kVentanas},
        {"Form10", abre<Form10>, kVentanas},
        {"Form11", abre<Form11>, kVentanas},
        {"Form55", abre<Form55>, kVentanas},
        {"Form78", abre<Form78>, kVentanas},
        {"Form76", abre<Form76>, kVentanas},
        {"Form74", abre<Form74>, kVentanas},
        {"Form89", abre<Form89>, kVentanas},
        {"Form60", abre<Form60>, kVentanas},
        {"Form39", abre<Form39>, kVentanas},
        {"Form86", abre<Form86>, kVentanas},
        {"Form87", abre<Form87>, kVentanas},
        {"Form88", abre<Form88>, kVentanas},
        {"Form13", abre<Form13>, kVentanas},
        {"Form31", abre<Form31>, kVentanas},
        {"Form42", abre<Form42>, kVentanas},
        {"Form25", abre<Form25>, kVentanas},
        {"Form92", abre<Form92>, kVentanas},
        {"Form94", abre<Form94>, kVentanas},
        {"Form96", abre<Form96>, kVentanas, kArial},
        {"Form98", abre<Form98>, kVentanas},
        {"Form99", abre<Form99>, kVentanas},
        {"Form47", abre<Form47>, kVentanas},
        {"Form49", abre<Form49>, kVentanas},
        {"Form50", abre<Form50>, kVentanas, kArial},
        {"Form32", abre<Form32>, kVentanas},
        {"Form33", abre<Form33>, kVentanas, kArial},
        {"Form23", abre<Form23>, kVentanas},
        {"Form46", abre<Form46>, kVentanas},
        {"Form54", abre<Form54>, kVentanas},
    };
    // The command buttons, not those of an array (a calendar's days) that
    // may have letters of their own.
    const QRegularExpression sinCaraPropia(QStringLiteral("^Command\\d+$"));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ventana);
        QWidget* w = k.abrir();
        ASSERT_TRUE(w);
        elastic::Elastic* c = contenedorDe(w);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->FontName().toStdString(), k.cara);
        EXPECT_DOUBLE_EQ(c->FontSize(), 12);
        EXPECT_EQ(c->font().family().toStdString(), k.cara);
        for (QPushButton* b : c->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (sinCaraPropia.match(b->objectName()).hasMatch()) {
                EXPECT_EQ(b->font().family().toStdString(), k.botones ? k.botones : k.cara)
                    << b->objectName().toStdString();
            }
        forms::unloadAll();
    }
}

// A control given a face of its own draws in it: its face asked for and
// the one drawn, and, given a size, at that size scaled with the window or
// smaller (a fit to its box may make it so), never at the window font's.
// A nested container (a title band, a panel) keeps its face and size.
void esperaCara(QWidget* x, const QString& cara, double puntos) {
    EXPECT_EQ(x->font().family().toStdString(), cara.toStdString());
    EXPECT_EQ(QFontInfo(x->font()).family().toStdString(), QFontInfo(QFont(cara)).family().toStdString());
    if (auto* e = qobject_cast<elastic::Elastic*>(x)) {
        EXPECT_EQ(e->FontName().toStdString(), cara.toStdString());
        if (puntos > 0) {
            EXPECT_DOUBLE_EQ(e->FontSize(), puntos);
        }
    } else if (puntos > 0) {
        auto* c = qobject_cast<elastic::Elastic*>(x->parentWidget());
        ASSERT_TRUE(c);
        EXPECT_LE(x->font().pointSizeF(), puntos * c->FontScale() + 0.01);
    }
}

// Every control to which its window's design gives a face, under the window
// font "DejaVu Serif" 12, at the designed size and larger. A size 0: the
// control takes the window font's size (its face is its window's designed
// one, which only takes the window font's size).
TEST_F(Caras, CadaControlConCaraPropiaLaConserva) {
    ventanas(QStringLiteral("DejaVu Serif"), 12);
    constexpr const char* kNarrow = "Arial Narrow";
    constexpr const char* kSans = "MS Sans Serif";
    struct Control {
        const char* nombre;
        const char* cara;
        double puntos;
    };
    struct Caso {
        const char* ventana;
        std::function<QWidget*()> abrir;
        std::vector<Control> controles;
    };
    // The 1990 statements' buttons, both windows alike.
    const std::vector<Control> botones1990 = {{"Command1", kArial, 9}, {"Command2", kArial, 9}, {"Command6", kArial, 9},
                                              {"Command3", kArial, 9}, {"Command4", kArial, 9}, {"Command5", kArial, 9}};
    std::unique_ptr<Form38> aviso;
    const Caso casos[] = {
        {"Form44", abre<Form44>, {{"Label2", kArial, 12}}},
        {"Form102", abre<Form102>, {{"Label1", kArial, 12}}},
        {"Form65", abre<Form65>, {{"C1Elastic2", kArial, 14}}},
        {"Form75", abre<Form75>, {{"C1Elastic2", kArial, 14}}},
        {"Form73", abre<Form73>, {{"C1Elastic2", kArial, 14}}},
        {"Form48", abre<Form48>, {{"C1", kArial, 14}}},
        {"Form45", abre<Form45>, {{"C1Elastic2", kArial, 14}}},
        {"Form59", abre<Form59>, {{"Label1", kArial, 11.25}}},
        {"Form61", abre<Form61>, {{"Label1", kArial, 10.5}}},
        {"Form64", abre<Form64>, {{"Label1", kArial, 9}}},
        {"Form5", abre<Form5>, {{"C1E2", kArial, 14}, {"Label1", kNarrow, 9}, {"Label2", kNarrow, 9}, {"Label3", kNarrow, 9}}},
        {"Form6", abre<Form6>, {{"Label1", kArial, 11.25}, {"Option1", kArial, 0}, {"Option2", kArial, 0}}},
        {"Form10",
         abre<Form10>,
         {{"Label7", kArial, 9},
          {"Label8", kArial, 9},
          {"Label9", kArial, 9},
          {"Label10", kArial, 9},
          {"Label11", kArial, 9},
          {"Label12", kArial, 9},
          {"Label13", kArial, 9},
          {"Label14", kArial, 9}}},
        {"Form11",
         abre<Form11>,
         {{"Label1", kArial, 9},
          {"Label2", kArial, 9},
          {"Label3", kArial, 9},
          {"Label4", kArial, 9},
          {"Label7", kArial, 9},
          {"Label8", kArial, 9},
          {"Label9", kArial, 9},
          {"Label10", kArial, 9}}},
        {"Form78", abre<Form78>, {{"Label3", kArial, 12}}},
        {"Form53", abre<Form53>, {{"Label2", kArial, 0}, {"Label3", kArial, 0}, {"Label4", kArial, 0}, {"Label5", kArial, 0}}},
        {"Form67", abre<Form67>, {{"C1Elastic2", kArial, 14}}},
        {"Form106",
         abre<Form106>,
         {{"Label1", kSans, 12}, {"Command6", kArial, 9}, {"Command3", kArial, 9}, {"Command4", kArial, 9}, {"Command5", kArial, 9}}},
        {"Form89", abre<Form89>, {{"C1Elastic2", kArial, 14}, {"C1Elastic3", kArial, 11}, {"C1Elastic4", kArial, 11}}},
        {"Form60", abre<Form60>, {{"C1Elastic2", kArial, 14}}},
        {"Form68",
         abre<Form68>,
         {{"C1Elastic2", kArial, 11},
          {"Option1", kArial, 0},
          {"Option2", kArial, 0},
          {"Option3", kArial, 0},
          {"Command1", kArial, 0},
          {"Command2", kArial, 0},
          {"Command3", kArial, 0}}},
        {"Form38",
         [&aviso] {
             aviso = std::make_unique<Form38>();
             return aviso.get();
         },
         {{"Label1", kArial, 14.25},
          {"Label2", kArial, 9},
          {"Label3", kArial, 9},
          {"Command3", kArial, 9},
          {"Command2", kArial, 9},
          {"Command1", kArial, 9}}},
        {"Form39",
         abre<Form39>,
         {{"Command3_0", kArial, 9.75}, {"Command3_6", kArial, 9.75}, {"Command4_0", kArial, 14.25}, {"Command4_41", kArial, 14.25}}},
        {"Form86", abre<Form86>, {{"C1Elastic2", kArial, 14}}},
        {"Form87", abre<Form87>, {{"C1Elastic2", kArial, 11}, {"Label1", kArial, 7.5}}},
        {"Form31", abre<Form31>, {{"C1Elastic2", kArial, 14}}},
        {"Form18", abre<Form18>, {{"C1Elastic2", kArial, 14}, {"Label6", kNarrow, 9}, {"Label7", kNarrow, 9}}},
        {"Form26", abre<Form26>, {{"C1Elastic2", kArial, 14}}},
        {"Form34", abre<Form34>, {{"C1Elastic2", kArial, 14}, {"Label6", kNarrow, 9}, {"Label7", kNarrow, 9}}},
        {"Form51", abre<Form51>, {{"C1Elastic2", kArial, 14}}},
        {"Form96",
         abre<Form96>,
         {{"Label1", kArial, 12}, {"Command1", kArial, 9}, {"Command2", kArial, 9}, {"Command3", kArial, 9}}},
        {"Form98", abre<Form98>, {{"Label1", kArial, 10.5}, {"Label3", kArial, 10.5}}},
        {"Form99", abre<Form99>, {{"C1Elastic2", kArial, 14}, {"C1Elastic3", kArial, 11}, {"C1Elastic4", kArial, 11}}},
        {"Form100", abre<Form100>, {{"Label1", kArial, 10.5}, {"Text1", kNarrow, 9}}},
        {"Form42", abre<Form42>, {{"C1Elastic2", kArial, 14}}},
        {"Form50",
         abre<Form50>,
         {{"Label4", kSans, 9.75},
          {"Label1", kArial, 9},
          {"Option1", kArial, 9},
          {"Option2", kArial, 9},
          {"Command1", kArial, 9},
          {"Command2", kArial, 9}}},
        {"Form49",
         abre<Form49>,
         {{"Label1(0)", kSans, 9.75},
          {"Label1(1)", kSans, 9.75},
          {"Label1(2)", kSans, 9.75},
          {"Label3", kSans, 9.75},
          {"Label2(0)", kArial, 9},
          {"Label2(1)", kArial, 9},
          {"Label2(2)", kArial, 9},
          {"Label4", kArial, 9}}},
        {"Form81", abre<Form81>, botones1990},
        {"Form82", abre<Form82>, botones1990},
        {"Form33",
         abre<Form33>,
         {{"C1Elastic2", kArial, 14}, {"Command3", kArial, 9}, {"Command1", kArial, 9}, {"Command2", kArial, 9}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ventana);
        QWidget* w = k.abrir();
        ASSERT_TRUE(w);
        w->show();
        elastic::Elastic* c = contenedorDe(w);
        ASSERT_TRUE(c);
        for (const double veces : {1.0, 1.5}) {
            SCOPED_TRACE(veces);
            w->resize(c->DesignSize() * veces / 15);
            QApplication::processEvents();
            for (const Control& o : k.controles) {
                SCOPED_TRACE(o.nombre);
                QWidget* x = w->findChild<QWidget*>(QString::fromLatin1(o.nombre));
                if (!x) {
                    ADD_FAILURE() << "no such control";
                    continue;
                }
                esperaCara(x, QString::fromLatin1(o.cara), o.puntos);
            }
        }
        forms::unloadAll();
        aviso.reset();
    }
}

// The fiscal years' window keeps "Arial" 9 in every control, the options'
// captions bold, whatever the window font, at its designed size and larger.
TEST_F(Caras, ElDeEjerciciosQuedaEnArial9) {
    for (const QString& cara : {QStringLiteral("Arial"), QStringLiteral("Courier New")}) {
        SCOPED_TRACE(cara.toStdString());
        ventanas(cara, 12);
        Form22& f = forms::form<Form22>();
        f.show();
        for (const QSize tam : {f.C1Elastic1->DesignSize() / 15, f.C1Elastic1->DesignSize() * 2 / 15}) {
            f.resize(tam);
            QApplication::processEvents();
            elastic::Elastic* c = f.C1Elastic1;
            EXPECT_EQ(c->FontName(), QStringLiteral("Arial"));
            EXPECT_DOUBLE_EQ(c->FontSize(), 9);
            const QList<QWidget*> controles = c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            ASSERT_GE(controles.size(), 16);
            for (QWidget* w : controles) {
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_EQ(w->font().family(), QStringLiteral("Arial"));
                EXPECT_NEAR(w->font().pointSizeF(), 9 * c->FontScale(), 0.01);
                EXPECT_EQ(w->font().bold(), qobject_cast<QRadioButton*>(w) != nullptr);
            }
        }
        forms::unloadAll();
    }
}

// The monthly report under "Courier New" 12: its heading row stays one and
// a half times as tall as a line as the window grows, and an account's name
// shows whole in the account column.
TEST_F(Caras, LaCabeceraDelInformePorMeses) {
    ventanas(QString::fromLatin1(kVentanas), 12);
    using testsupport::Line;
    postEntry(QDate(kYear, 3, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
    Form58& f = forms::form<Form58>();
    f.showNormal();
    DataGrid* g = f.MSFlexGrid1;
    ASSERT_GT(g->Rows(), 2);
    int fila = -1;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == QStringLiteral("Ventas de mercaderías")) fila = r;
    ASSERT_GT(fila, 0);
    // At its designed size, and as it opens, maximised on a screen of
    // 1600 x 1000.
    for (const double veces : {1.0, 1.5}) {
        SCOPED_TRACE(veces);
        f.resize(f.C1Elastic1->DesignSize() * veces / 15);
        QApplication::processEvents();
        const int linea = g->RowHeight(1);
        EXPECT_NEAR(g->RowHeight(0), linea * 1.5, 15);  // twips, a pixel's rounding
        const QFont cuenta = g->font();
        EXPECT_EQ(cuenta.family(), QStringLiteral("Arial"));
        EXPECT_LE(QFontMetrics(cuenta).horizontalAdvance(g->TextMatrix(fila, 0)), g->columnWidth(0));
    }
}

// The window fonts the grids are tried under.
struct LetraDeVentanas {
    const char* cara;
    int puntos;
};
constexpr LetraDeVentanas kLetras[] = {{"Arial", 9}, {"Arial", 12}, {"DejaVu Serif", 9}, {"DejaVu Serif", 12}};

template <class Caso, size_t N, class Comprueba>
void Caras::enCadaLetra(const Caso (&casos)[N], Comprueba comprueba) {
    for (const LetraDeVentanas& l : kLetras) {
        ventanas(QString::fromLatin1(l.cara), l.puntos);
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.ventana) + " " + l.cara + " " + std::to_string(l.puntos));
            DataGrid* g = k.abrir();
            ASSERT_TRUE(g);
            const auto* c = qobject_cast<elastic::Elastic*>(g->parentWidget());
            ASSERT_TRUE(c);
            QWidget* w = g->window();
            for (const bool maximizada : {false, true}) {
                SCOPED_TRACE(maximizada ? "maximizada" : "a su tamaño");
                w->showNormal();
                w->resize(maximizada ? QSize(1600, 1000) : contenedorDe(w)->DesignSize() / 15);
                QApplication::processEvents();
                comprueba(k, g, c, maximizada);
            }
            forms::unloadAll();
        }
    }
}

// A grid's cell with a letter size of its own, and a line of the same
// grid: both as designed. A row of -1 is the "INGRESOS" row, and the line
// the one below it.
struct CeldaPropia {
    const char* ventana;
    std::function<DataGrid*()> abrir;
    int fila, col;
    double puntos;
    int filaLinea;
    double puntosLinea;  // the grid's designed size
};

class CeldasPropias : public Caras {
protected:
    void SetUp() override {
        Caras::SetUp();
        using testsupport::Line;
        postEntry(QDate(kYear, 3, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
        addAccount("660000104", "Compras");
        presupuestos::PartidaPresupuesto v;
        v.NCuenta = "370000018";
        v.Año = QString::number(kYear);
        v.ImporteAnual = 1200;
        v.Tipo = "I";
        v.Meses[0] = 12;
        for (int m = 1; m <= 12; ++m) v.Meses[size_t(m)] = 100;
        presupuestos::PartidaPresupuesto g = v;
        g.NCuenta = "660000104";
        g.Tipo = "G";
        presupuesto_ = presupuestos::RutaPresupuesto("Obras");
        presupuestos::Guardar(presupuesto_, {v, g});
    }
    QString presupuesto_;
};

// The row of a grid whose column 0 reads the text.
int filaDe(const DataGrid* g, const QString& texto) {
    for (int r = 0; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0) == texto) return r;
    return -1;
}

// A cell's own letter size is a designed size: at any window font and size
// its letters stand to the lines of its grid as designed (the headings of
// the chooser and of the monthly report larger than their lines, and the
// "INGRESOS" of the monthly report and of the budget view, rows that only
// a fill makes).
TEST_F(CeldasPropias, LasLetrasDeUnaCeldaCrecenComoSusLineas) {
    auto mensual = [] {
        Form58& f = forms::form<Form58>();
        f.Combo1_Click();
        return f.MSFlexGrid1;
    };
    auto presupuesto = [this] {
        Form49& v = forms::form<Form49>();
        v.Nom = "Obras";
        v.Ruta = presupuesto_;
        v.FOrden1 = QDate(kYear, 1, 1);
        v.FOrden2 = QDate(kYear, 12, 31);
        v.Timer1_Timer();
        return v.MSFlexGrid1;
    };
    const CeldaPropia casos[] = {
        {"Form70", [] { return forms::form<Form70>().MSFlexGrid1; }, 0, 1, 10, 2, 9},
        {"Form58 cabecera", mensual, 0, 1, 11, 2, 9},
        {"Form58 INGRESOS", mensual, -1, 0, 10, -1, 9},
        {"Form49 INGRESOS", presupuesto, -1, 0, 10, -1, 9},
    };
    enCadaLetra(casos, [](const CeldaPropia& k, DataGrid* g, const elastic::Elastic*, bool maximizada) {
        int fila = k.fila, linea = k.filaLinea;
        if (fila < 0) {
            fila = filaDe(g, QStringLiteral("INGRESOS"));
            linea = fila + 1;
        }
        ASSERT_GE(fila, 0);
        ASSERT_LT(linea, g->Rows());
        const double celda = g->CellFont(fila, k.col).pointSizeF();
        const double renglon = g->CellFont(linea, k.col).pointSizeF();
        EXPECT_NEAR(celda / renglon, k.puntos / k.puntosLinea, 0.02) << celda << " / " << renglon;
        if (maximizada) {
            EXPECT_GT(celda, k.puntos * 1.3);
        }
    });
}

// Every window the program hands out, under each window font, at its
// designed size and maximised: a grid's cell with a letter size of its own
// keeps to its lines the proportion it has at the designed size under the
// window font "Arial" 9, where it is drawn at the size it was given.
TEST_F(Caras, EnCadaVentanaLasCeldasDeLetraPropiaGuardanSuProporcion) {
    Form1& principal = forms::form<Form1>();
    principal.LlenarImagenes = {};
    principal.Combo1->addItem(QString::number(kYear));
    window::setModalDriver([](QWidget*) {});
    struct Celda {
        QString rejilla;
        int fila, col;
        double proporcion;  // its letters over its lines'
    };
    // The cells with a size of their own of each grid of a window, as its
    // path of names, with the size they draw in beside their lines'.
    auto celdas = [](QWidget* w, bool base) {
        std::vector<Celda> out;
        for (DataGrid* g : w->findChildren<DataGrid*>()) {
            QString nombre = g->objectName();
            for (QWidget* p = g->parentWidget(); p && p != w; p = p->parentWidget()) nombre.prepend(p->objectName() + u'/');
            const double linea = g->font().pointSizeF();
            for (int r = 0; r < std::min(g->Rows(), 60); ++r)
                for (int c = 0; c < g->Cols(); ++c) {
                    const double propia = g->Cell(DataGrid::flexcpFontSize, r, c).toDouble();
                    const double dibujada = g->CellFont(r, c).pointSizeF();
                    if (base && std::abs(propia - linea) < 0.01) continue;
                    if (base) {
                        EXPECT_NEAR(dibujada, propia, 0.01) << nombre.toStdString() << " " << r << "," << c;
                    }
                    out.push_back({nombre, r, c, dibujada / linea});
                }
        }
        return out;
    };
    std::map<QString, std::vector<Celda>> disenadas;
    for (const forms::Clase& k : forms::catalog()) {
        if (k.name == "Form1") continue;
        SCOPED_TRACE(k.name.toStdString());
        ventanas(QStringLiteral("Arial"), 9);
        QPointer<QWidget> w = k.load();
        if (!w) continue;
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        if (elastic::Elastic* c = contenedorDe(w)) w->resize(c->DesignSize() / 15);
        QApplication::processEvents();
        if (w) disenadas[k.name] = celdas(w, true);
        forms::unloadAll();
        boxes.clear();
        if (disenadas[k.name].empty()) disenadas.erase(k.name);
    }
    // The chooser's, the accounts' and the monthly report's headings at least.
    for (const char* n : {"Form70", "Form73", "Form58"}) EXPECT_TRUE(disenadas.count(n)) << n;
    for (const LetraDeVentanas& l : kLetras) {
        ventanas(QString::fromLatin1(l.cara), l.puntos);
        for (const forms::Clase& k : forms::catalog()) {
            if (!disenadas.count(k.name)) continue;
            SCOPED_TRACE(k.name.toStdString() + " " + l.cara + " " + std::to_string(l.puntos));
            QPointer<QWidget> w = k.load();
            ASSERT_TRUE(w);
            w->show();
            for (const bool maximizada : {false, true}) {
                SCOPED_TRACE(maximizada ? "maximizada" : "a su tamaño");
                w->resize(maximizada ? QSize(1600, 1000) : contenedorDe(w)->DesignSize() / 15);
                QApplication::processEvents();
                ASSERT_TRUE(w);
                std::map<std::tuple<QString, int, int>, double> ahora;
                for (const Celda& c : celdas(w, false)) ahora[{c.rejilla, c.fila, c.col}] = c.proporcion;
                for (const Celda& c : disenadas[k.name]) {
                    const auto it = ahora.find({c.rejilla, c.fila, c.col});
                    ASSERT_NE(it, ahora.end()) << c.rejilla.toStdString() << " " << c.fila << "," << c.col;
                    EXPECT_NEAR(it->second, c.proporcion, 0.02)
                        << c.rejilla.toStdString() << " " << c.fila << "," << c.col;
                }
            }
            forms::unloadAll();
            boxes.clear();
        }
    }
    window::setModalDriver({});
}

// The face and size each grid draws its lines in: the face and size its
// window designed it in, scaled with the window, or where it was designed
// in none, the window font's (its face where the window takes it).
TEST_F(Caras, CadaRejillaGuardaSuLetraOTomaLaDeVentanas) {
    struct Caso {
        const char* ventana;
        std::function<DataGrid*()> abrir;
        const char* cara;  // nullptr: the container's
        double puntos;     // 0: the window font's
    };
    constexpr const char* kEstrecha = "Arial Narrow";
    const Caso casos[] = {
        // The reports.
        {"Form13", [] { return forms::form<Form13>().MSFlexGrid1; }, nullptr, 0},
        {"Form31", [] { return forms::form<Form31>().MSFlexGrid1; }, nullptr, 0},
        {"Form42", [] { return forms::form<Form42>().MSFlexGrid1; }, nullptr, 0},
        {"Form47(0)", [] { return forms::form<Form47>().MSFlexGrid1[0]; }, nullptr, 0},
        {"Form47(1)", [] { return forms::form<Form47>().MSFlexGrid1[1]; }, nullptr, 0},
        {"Form58", [] { return forms::form<Form58>().MSFlexGrid1; }, nullptr, 0},
        {"Form10", [] { return forms::form<Form10>().MSFlexGrid1; }, nullptr, 0},
        {"Form11", [] { return forms::form<Form11>().MSFlexGrid1; }, nullptr, 0},
        {"Form55", [] { return forms::form<Form55>().MSFlexGrid1; }, nullptr, 0},
        {"Form49", [] { return forms::form<Form49>().MSFlexGrid1; }, kArial, 9},
        {"Form5", [] { return forms::form<Form5>().MSFlexGrid1; }, kEstrecha, 9},
        {"Form18", [] { return forms::form<Form18>().VSF1; }, kEstrecha, 9},
        {"Form26", [] { return forms::form<Form26>().VSF1; }, kEstrecha, 9},
        {"Form34", [] { return forms::form<Form34>().VSF1; }, kEstrecha, 9},
        {"Form51", [] { return forms::form<Form51>().VSF1; }, kEstrecha, 9},
        // Other grids whose windows name their face.
        {"Form87", [] { return forms::form<Form87>().VSF1; }, "MS Sans Serif", 8.25},
        {"Form88", [] { return forms::form<Form88>().VSF1; }, "MS Sans Serif", 8.25},
        {"Form60", [] { return forms::form<Form60>().VSF1; }, kEstrecha, 9},
        {"Form99", [] { return forms::form<Form99>().VSF1; }, kEstrecha, 9},
        {"Form62", [] { return forms::form<Form62>().MSFlexGrid1; }, kArial, 9},
        {"Form67", [] { return forms::form<Form67>().MSFlexGrid1; }, kArial, 9},
        {"Form89", [] { return forms::form<Form89>().VSF1; }, kEstrecha, 0},
        {"Form86", [] { return forms::form<Form86>().VSF1; }, kEstrecha, 9},
    };
    enCadaLetra(casos, [](const Caso& k, DataGrid* g, const elastic::Elastic* c, bool) {
        const QFont f = g->font();
        EXPECT_EQ(f.family(), k.cara ? QString::fromLatin1(k.cara) : c->font().family());
        EXPECT_NEAR(f.pointSizeF(), (k.puntos > 0 ? k.puntos : c->FontSize()) * c->FontScale(), 0.01);
    });
}

}  // namespace
