// The picture board as the user works it: pictures, arrows, keys, the drag
// and its drop, through the events the controls receive.

#include "board/Form64.h"
#include "board/Tablero.h"
#include "journal/Form4.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include "support/Fixture.h"

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace board;

namespace {

// Area 1 holds more accounts than fit between its arrows, area 6 a few.
ListasTablero cuentas() {
    ListasTablero t;
    t.vacia = false;
    const char* uno[] = {"Alquiler", "Banco", "Caja", "Depósito", "Efectos", "Fianzas", "Giros",
                         "Huchas", "Imposición", "Justificantes", "Letras", "Metálico", "Nómina"};
    int n = 0;
    for (const char* c : uno) t.areas[1].push_back({QString::fromUtf8(c), QStringLiteral("1572000%1").arg(++n, 2, 10, QLatin1Char('0'))});
    t.areas[6] = {{"Agua", "662800001"}, {"Luz", "662800002"}, {"Mantenimiento", "662800003"}};
    t.areas[3] = {{"Ventas", "370000001"}};
    return t;
}

class BoardGestures : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        b = std::make_unique<Board>();
        b->resize(b->C1Elastic1.size());
        b->show();
        b->Llenar(cuentas());
        QApplication::processEvents();
        mime.setData(kFormatoCuenta, "1");
    }
    void TearDown() override {
        window::setModalDriver({});
        b.reset();
        forms::unloadAll();
        Module1::EjercicioCerrado = false;
        NorvaltaTest::TearDown();
    }
    void mouse(QWidget* w, QEvent::Type t, Qt::MouseButton button = Qt::LeftButton, QPoint at = {2, 2}) {
        QMouseEvent e(t, at, w->mapToGlobal(at), button, t == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        mouse(w, QEvent::MouseButtonPress, button);
        mouse(w, QEvent::MouseButtonRelease, button);
    }
    void key(QWidget* w, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    // The middle of a row of list i, in its viewport.
    QPoint fila(int i, int r) {
        DataGrid* g = b->MSFlexGrid1[i];
        return g->visualRect(g->model()->index(r, 0)).center();
    }
    // The drag entering a control (Qt passes on a move only to the control entered).
    void sobre(QWidget* w, QPoint at = {4, 4}) {
        QDragEnterEvent e(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void soltar(QWidget* w, QPoint at = {4, 4}) {
        QDropEvent e(at, Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();  // the drop on a list runs once the drag has ended
    }
    // Picks row r of list 1 up, as the press on it starts a drag.
    void recoger(int r) {
        click(b->Picture1[1]);
        sobre(b->MSFlexGrid1[1]->viewport(), fila(1, r));
    }
    QWidget* vista(int i) { return b->MSFlexGrid1[i]->viewport(); }
    bool abierta(int i) { return b->MSFlexGrid1[i]->isVisible(); }
    bool flechas(int i) { return b->Command1[i]->isVisible() && b->Command2[i]->isVisible() && b->Picture2[i]->isVisible(); }
    std::unique_ptr<Board> b;
    QMimeData mime;
};

TEST_F(BoardGestures, AClickOnAPictureOpensItsListAlone) {
    click(b->Picture1[1]);
    EXPECT_EQ(b->Indice, 1);
    EXPECT_TRUE(abierta(1));
    EXPECT_TRUE(flechas(1));  // thirteen accounts do not fit
    EXPECT_EQ(b->focusWidget(), b->MSFlexGrid1[1]);

    b->Tecla = QStringLiteral("x");
    click(b->Picture1[6], Qt::RightButton);
    EXPECT_EQ(b->Indice, 6);
    EXPECT_TRUE(abierta(6));
    EXPECT_FALSE(b->Command1[6]->isVisible() || b->Command2[6]->isVisible() || b->Picture2[6]->isVisible());
    EXPECT_FALSE(abierta(1) || b->Command1[1]->isVisible() || b->Picture2[1]->isVisible());
    EXPECT_TRUE(b->Tecla.isEmpty());

    click(b->Picture1[4]);  // no accounts
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(abierta(i)) << i;
}

TEST_F(BoardGestures, ArrowsScrollAtOnceThenOnEveryTickUntilReleased) {
    click(b->Picture1[1]);
    DataGrid* g = b->MSFlexGrid1[1];
    b->Entrar = false;
    mouse(b->Command2[1], QEvent::MouseButtonPress);
    EXPECT_EQ(g->TopRow(), 1);
    EXPECT_TRUE(b->Timer2.isActive());
    EXPECT_TRUE(b->Entrar);  // an account left picked up is dropped
    b->Timer2_Timer();
    EXPECT_EQ(g->TopRow(), 2);
    mouse(b->Command2[1], QEvent::MouseButtonRelease);
    EXPECT_FALSE(b->Timer2.isActive());

    mouse(b->Command1[1], QEvent::MouseButtonPress);
    b->Timer1_Timer();
    b->Timer1_Timer();
    EXPECT_EQ(g->TopRow(), 0);  // the up arrow stops at the first row
    mouse(b->Command1[1], QEvent::MouseButtonRelease);
    EXPECT_FALSE(b->Timer1.isActive());
}

TEST_F(BoardGestures, ATypedInitialJumpsTheFocusedListAndWaitsForTheNextList) {
    click(b->Picture1[1]);
    DataGrid* g = b->MSFlexGrid1[1];
    for (int vez = 0; vez < 2; ++vez) {  // typed again, the list stays on that row
        key(g, QStringLiteral("m"));
        EXPECT_EQ(g->TextMatrix(g->Row(), 0), QStringLiteral("Metálico")) << vez;
        EXPECT_EQ(g->TopRow(), 4);  // as near the top as the list scrolls
    }
    EXPECT_EQ(b->Tecla, QStringLiteral("m"));

    // The key stays pending: the next mouse move over a list jumps that one.
    b->MSFlexGrid1[6]->show();
    mouse(vista(6), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(b->MSFlexGrid1[6]->TextMatrix(b->MSFlexGrid1[6]->Row(), 0), QStringLiteral("Mantenimiento"));
    EXPECT_TRUE(b->Tecla.isEmpty());

    // A character above every initial changes nothing and stays pending.
    const int antes = g->Row();
    key(g, QStringLiteral("z"));
    EXPECT_EQ(g->Row(), antes);
    EXPECT_EQ(b->Tecla, QStringLiteral("z"));
}

TEST_F(BoardGestures, TheFirstDragOverThePressedListPicksTheRowUnderThePointer) {
    recoger(2);
    EXPECT_FALSE(b->Entrar);
    EXPECT_EQ(b->CuentaL, QStringLiteral("Caja"));
    EXPECT_EQ(b->CuentaN, QStringLiteral("157200003"));
    EXPECT_TRUE(b->Text1.isVisible());
    EXPECT_EQ(b->Text1.text(), QStringLiteral("   Caja"));
    const QPoint puntero = vista(1)->mapTo(b.get(), fila(1, 2));
    EXPECT_EQ(b->Text1.pos(), puntero + QPoint(window::ToPixels(50), 0));

    sobre(vista(1), fila(1, 4));
    EXPECT_EQ(b->MSFlexGrid1[1]->Row(), 4);  // the row under the pointer is highlighted
    EXPECT_EQ(b->CuentaL, QStringLiteral("Caja"));

    // A drag out of a list other than the pressed picture's picks nothing up.
    b->Reiniciar();
    b->MSFlexGrid1[6]->show();
    sobre(vista(6), fila(6, 1));
    EXPECT_TRUE(b->Entrar);
    EXPECT_FALSE(b->Text1.isVisible());
}

TEST_F(BoardGestures, DraggingOverPicturesOpensOneTargetBesideTheSource) {
    recoger(1);
    DataGrid* seis = b->MSFlexGrid1[6];
    seis->setTopRow(2);
    b->Tecla = QStringLiteral("l");
    sobre(b->Picture1[6]);
    EXPECT_TRUE(abierta(6));
    EXPECT_TRUE(abierta(1));
    EXPECT_EQ(seis->TopRow(), 0);
    EXPECT_TRUE(b->Tecla.isEmpty());

    sobre(b->Picture1[3]);
    EXPECT_TRUE(abierta(3));
    EXPECT_FALSE(abierta(6));
    EXPECT_TRUE(abierta(1));

    // Over a target list the row under the pointer is the one that would receive the drop.
    sobre(vista(3), fila(3, 0));
    EXPECT_EQ(b->MSFlexGrid1[3]->Row(), 0);
    EXPECT_EQ(b->CuentaL, QStringLiteral("Banco"));
}

TEST_F(BoardGestures, RestingOnAnArrowScrollsUntilThePointerReachesTheList) {
    recoger(0);
    sobre(b->Command2[1]);
    EXPECT_TRUE(b->Timer2.isActive());
    EXPECT_FALSE(b->Timer1.isActive());
    EXPECT_EQ(b->Indice2, 1);
    sobre(b->Command1[1]);
    EXPECT_TRUE(b->Timer1.isActive());
    EXPECT_FALSE(b->Timer2.isActive());
    sobre(vista(1), fila(1, 0));
    EXPECT_FALSE(b->Timer1.isActive() || b->Timer2.isActive());
}

// An open list stands over the captions only for a while: they keep their
// letters and their place while it shows, and after it closes.
TEST_F(BoardGestures, AnOpenListLeavesTheCaptionsAsTheyAre) {
    ListasTablero t = cuentas();
    t.areas[4] = {{"Clientes", "430000001"}, {"Deudores", "440000001"}, {"Efectos a cobrar", "431000001"}};
    b->Llenar(t);
    QApplication::processEvents();
    std::vector<std::pair<QFont, QRect>> antes;
    for (QLabel* l : b->Label1) antes.emplace_back(l->font(), l->geometry());
    const auto iguales = [&](const char* paso) {
        SCOPED_TRACE(paso);
        QApplication::processEvents();
        for (size_t k = 0; k < antes.size(); ++k) {
            EXPECT_EQ(b->Label1[k]->font(), antes[k].first) << b->Label1[k]->text().toStdString();
            EXPECT_EQ(b->Label1[k]->geometry(), antes[k].second) << b->Label1[k]->text().toStdString();
        }
    };
    click(b->Picture1[4]);
    ASSERT_TRUE(abierta(4));
    QApplication::processEvents();
    ASSERT_TRUE(b->MSFlexGrid1[4]->geometry().intersects(b->Label1[6]->geometry()));  // over "(0) - Capital"
    iguales("list 4 open");
    b->CerrarLista(4);
    iguales("closed again");
}

TEST_F(BoardGestures, ADropOffTheListsResetsTheBoard) {
    const std::vector<std::pair<const char*, QWidget*>> superficies = {
        {"picture", b->Picture1[6]}, {"background", &b->C1Elastic1}, {"arrow", b->Command2[1]},
        {"caption", b->Label1[0]},   {"panel", b->Picture2[1]},
    };
    for (const auto& [nombre, w] : superficies) {
        SCOPED_TRACE(nombre);
        recoger(1);
        sobre(b->Picture1[6]);
        sobre(b->Command2[1]);
        soltar(w);
        for (int i = 0; i < 7; ++i) EXPECT_FALSE(abierta(i) || b->Command1[i]->isVisible() || b->Picture2[i]->isVisible()) << i;
        EXPECT_FALSE(b->Text1.isVisible());
        EXPECT_TRUE(b->Entrar);
        EXPECT_FALSE(b->Timer1.isActive() || b->Timer2.isActive());
        EXPECT_FALSE(forms::isLoaded<Form4>());
    }
    // A click on the background does the same.
    recoger(1);
    click(&b->C1Elastic1);
    EXPECT_FALSE(abierta(1));
    EXPECT_TRUE(b->Entrar);
}

TEST_F(BoardGestures, AMainWindowGoesWithItsBoard) {
    auto conTablero = [this](Form1& f) {
        Board* t = f.Tablero->findChild<Board*>();
        ASSERT_NE(t, nullptr);
        t->Llenar(cuentas());
        t->Picture1_Click(1);
        t->Timer2.start();
    };
#ifdef __GLIBC__
    mallopt(M_PERTURB, 0xA5);  // freed memory read back is garbage, not the old values
#endif
    { Form1 f; conTablero(f); }
    auto* f = new Form1;
    conTablero(*f);
    delete f;
#ifdef __GLIBC__
    mallopt(M_PERTURB, 0);
#endif
}

// The drop through the posting window, on the test company's files.
class BoardDropping : public BoardGestures {
protected:
    void SetUp() override {
        BoardGestures::SetUp();
        addAccount(QStringLiteral("157200091"), QStringLiteral("Banco Norte"));
        addAccount(QStringLiteral("157000091"), QStringLiteral("Caja Central"));
        addAccount(QStringLiteral("662800091"), QStringLiteral("Luz Oficina"));
        addAccount(QStringLiteral("370000091"), QStringLiteral("Ventas Tienda"));
        postEntry(QDate(2024, 1, 10), {{QStringLiteral("157200091"), 500, 0}, {QStringLiteral("370000091"), 0, 500}});
        postEntry(QDate(2024, 1, 20), {{QStringLiteral("662800091"), 80, 0}, {QStringLiteral("157200091"), 0, 80}});
        db::Connection c = openYear();
        LlenarImagenes(*b, c);
        journal::CSigue.clear();
        journal::NCSigue.clear();
        window::setModalDriver([this](QWidget* w) {
            auto* tip = qobject_cast<Form64*>(w);
            ASSERT_NE(tip, nullptr);
            EXPECT_FALSE(tip->Check1.isChecked());
            ++tips;
            tip->Check1.setChecked(tick);
            tip->Command2.click();
        });
    }
    // Drags the account named from out of list a onto the account named to of list z.
    void arrastrar(int a, const QString& from, int z, const QString& to) {
        click(b->Picture1[a]);
        const int r = b->MSFlexGrid1[a]->FindRow(from, 0);
        ASSERT_GE(r, 0) << from.toStdString();
        sobre(vista(a), fila(a, r));
        if (z != a) sobre(b->Picture1[z]);
        const int t = b->MSFlexGrid1[z]->FindRow(to, 0);
        ASSERT_GE(t, 0) << to.toStdString();
        b->MSFlexGrid1[z]->setTopRow(t);
        sobre(vista(z), fila(z, t));
        soltar(vista(z), fila(z, t));
    }
    QStringList nombres() {
        QStringList n;
        const journal::Lineas l = forms::form<Form4>().Lineas();
        for (int f = 1; f <= l.n(); ++f) n << l(f, journal::kSubcuenta);
        return n;
    }
    int tips = 0;
    bool tick = false;
};

TEST_F(BoardDropping, ABankDroppedOnAnExpenseOpensTheEntryWithBothBalances) {
    arrastrar(1, QStringLiteral("Banco Norte"), 6, QStringLiteral("Luz Oficina"));
    ASSERT_TRUE(forms::isLoaded<Form4>());
    Form4& f = forms::form<Form4>();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(nombres(), (QStringList{"Luz Oficina", "Banco Norte"}));
    EXPECT_EQ(f.Lineas()(1, journal::kNCuenta), QStringLiteral("662800091"));
    EXPECT_EQ(f.DH, QStringLiteral("DOS"));
    EXPECT_EQ(f.Label9.text(), QStringLiteral("3"));
    EXPECT_EQ(f.Label6[0].text(), QStringLiteral("Luz Oficina"));
    EXPECT_EQ(f.Label6[1].text(), QStringLiteral("Banco Norte"));
    EXPECT_EQ(f.Label7[0].text(), QStringLiteral("80,00"));
    EXPECT_EQ(f.Label7[1].text(), QStringLiteral("420,00"));
    EXPECT_FALSE(abierta(1) || abierta(6) || b->Text1.isVisible());
    EXPECT_TRUE(b->Entrar);
    EXPECT_TRUE(boxTexts().isEmpty());

    // A second drop before the first acceptance placed the amounts adds nothing.
    arrastrar(1, QStringLiteral("Caja Central"), 6, QStringLiteral("Luz Oficina"));
    EXPECT_EQ(boxTexts(), QStringList{"No ha completado los dos primeros apuntes."});
    EXPECT_EQ(nombres(), (QStringList{"Luz Oficina", "Banco Norte"}));
    EXPECT_EQ(f.Label9.text(), QStringLiteral("3"));

    // With the amounts placed, the next pair is appended for the next amount.
    f.MSFlexGrid1.setTextMatrix(1, journal::kDebe, QStringLiteral("50,00"));
    f.MSFlexGrid1.setTextMatrix(2, journal::kHaber, QStringLiteral("50,00"));
    f.TDBN1.SetValue(50);
    arrastrar(1, QStringLiteral("Caja Central"), 6, QStringLiteral("Luz Oficina"));
    EXPECT_EQ(nombres(), (QStringList{"Luz Oficina", "Banco Norte", "Caja Central"}));
    EXPECT_EQ(f.DH, QStringLiteral("H"));
    EXPECT_EQ(f.TDBN1.Value(), 0);
    EXPECT_EQ(f.Label6[0].text(), QStringLiteral("Banco Norte"));
    EXPECT_EQ(f.Label6[1].text(), QStringLiteral("Caja Central"));
}

TEST_F(BoardDropping, AnInitialTypedWhileDraggingPicksTheAccountDroppedOn) {
    click(b->Picture1[1]);
    sobre(vista(1), fila(1, b->MSFlexGrid1[1]->FindRow(QStringLiteral("Banco Norte"), 0)));
    sobre(b->Picture1[6]);
    const QPoint primera = fila(6, 0);
    ASSERT_NE(b->MSFlexGrid1[6]->TextMatrix(0, 0), QStringLiteral("Luz Oficina"));
    sobre(vista(6), primera);
    key(b->Picture1[6], QStringLiteral("l"));
    sobre(vista(6), primera);  // the jump moves the list under the resting pointer
    soltar(vista(6), primera);
    EXPECT_EQ(nombres(), (QStringList{"Luz Oficina", "Banco Norte"}));
}

TEST_F(BoardDropping, AClosedYearRefusesEveryDropAndClosesTheLists) {
    Module1::EjercicioCerrado = true;
    arrastrar(1, QStringLiteral("Banco Norte"), 6, QStringLiteral("Luz Oficina"));
    EXPECT_EQ(boxTexts(),
              QStringList{"El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."});
    EXPECT_FALSE(forms::isLoaded<Form4>());
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(abierta(i)) << i;
}

TEST_F(BoardDropping, TheRepeatTipShowsUntilItIsSwitchedOff) {
    journal::CSigue = QStringLiteral("157200091");
    journal::NCSigue = QStringLiteral("Banco Norte");
    auto aviso = [] {
        return settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Opciones"), QStringLiteral("AvisoRepe"));
    };
    for (bool marcada : {false, true, false}) {
        tick = marcada;
        arrastrar(3, QStringLiteral("Ventas Tienda"), 1, QStringLiteral("Banco Norte"));
        EXPECT_EQ(nombres(), (QStringList{"Banco Norte", "Ventas Tienda"}));
        forms::unload<Form4>();
        QApplication::processEvents();
    }
    EXPECT_EQ(tips, 2);  // the third drop no longer shows it
    EXPECT_EQ(aviso(), QStringLiteral("False"));

    // The repeat posting: a click on an income account in its own list.
    arrastrar(3, QStringLiteral("Ventas Tienda"), 3, QStringLiteral("Ventas Tienda"));
    EXPECT_EQ(nombres(), (QStringList{"Banco Norte", "Ventas Tienda"}));
    EXPECT_EQ(tips, 2);
}

}  // namespace
