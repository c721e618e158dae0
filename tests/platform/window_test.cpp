#include "platform/dialogs.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QString opcion(const QString& key) { return settings::GetSetting("NorvaltaPro", "Opciones", key); }

struct WindowTest : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override { settings::setStoreFolder(dir.path()); }
    void TearDown() override {
        window::setModalDriver({});
        dialogs::setAnswerer({});
        help::setOpener({});
        paths::setProgramFolder(QString());
        settings::setStoreFolder(QString());
    }
};

TEST_F(WindowTest, SizesAreSavedInTwipsAndAppliedWhenTheyFit) {
    QWidget w;
    w.resize(400, 300);
    window::SaveWindowSize(&w, 4);
    EXPECT_EQ(opcion("WF4"), "6000");
    EXPECT_EQ(opcion("HF4"), "4500");

    QWidget again;
    again.resize(200, 100);
    window::ApplyWindowSize(&again, 4);
    EXPECT_EQ(again.size(), QSize(400, 300));

    QWidget designed;  // nothing saved, or 0: the designed size stays
    designed.resize(200, 100);
    window::ApplyWindowSize(&designed, 5);
    settings::SaveSetting("NorvaltaPro", "Opciones", "WF6", "0");
    settings::SaveSetting("NorvaltaPro", "Opciones", "HF6", "0");
    window::ApplyWindowSize(&designed, 6);
    EXPECT_EQ(designed.size(), QSize(200, 100));

    // Each side is applied only when it fits the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    settings::SaveSetting("NorvaltaPro", "Opciones", "WF7", QString::number((screen.width() + 10) * 15));
    settings::SaveSetting("NorvaltaPro", "Opciones", "HF7", "1500");
    window::ApplyWindowSize(&designed, 7);
    EXPECT_EQ(designed.size(), QSize(200, 100));

    settings::SaveSetting("NorvaltaPro", "Opciones", "WF8", "-1");
    settings::SaveSetting("NorvaltaPro", "Opciones", "HF8", "-1");
    window::ApplyWindowSize(&designed, 8);
    EXPECT_TRUE(designed.windowState() & Qt::WindowMaximized);
    designed.show();
    window::SaveWindowSize(&designed, 9);
    EXPECT_EQ(opcion("WF9"), "-1");
    EXPECT_EQ(opcion("HF9"), "-1");
}

// Maximised by the program all the same, a window without a maximise box
// keeps its normal size, and a -1 saved for it leaves it as designed.
TEST_F(WindowTest, NoMaximisedSizeForAWindowWithoutAMaximiseBox) {
    QDialog d;
    ASSERT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    d.resize(400, 300);
    d.showMaximized();
    ASSERT_TRUE(d.isMaximized());
    window::SaveWindowSize(&d, 4);
    EXPECT_EQ((opcion("WF4") + u'x' + opcion("HF4")).toStdString(), "6000x4500");

    settings::SaveSetting("NorvaltaPro", "Opciones", "WF5", "-1");
    settings::SaveSetting("NorvaltaPro", "Opciones", "HF5", "-1");
    QDialog again;
    again.resize(200, 100);
    window::ApplyWindowSize(&again, 5);
    EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(again.size(), QSize(200, 100));
}

TEST_F(WindowTest, BusyGuardMarksItsWindowAndTheCursor) {
    QWidget w, other;
    auto* button = new QPushButton(&w);
    EXPECT_FALSE(window::isBusy(button));
    {
        window::BusyGuard busy(button);
        EXPECT_TRUE(window::isBusy(&w));
        EXPECT_TRUE(window::isBusy(button));
        EXPECT_FALSE(window::isBusy(&other));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            window::BusyGuard nested(&w);
        }
        EXPECT_TRUE(window::isBusy(&w));
    }
    EXPECT_FALSE(window::isBusy(&w));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowTest, ModalWindowsAreDrivenByTheTest) {
    QDialog dlg;
    auto* edit = new QLineEdit(&dlg);
    auto* ok = new QPushButton("OK", &dlg);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QString typed;
    QObject::connect(&dlg, &QDialog::accepted, [&] { typed = edit->text(); });

    std::vector<QWidget*> driven;
    window::setModalDriver([&](QWidget* w) {
        driven.push_back(w);
        EXPECT_TRUE(w->isVisible());
        if (w == &dlg) {
            edit->setText("hola");
            ok->click();
        }
    });
    EXPECT_EQ(window::ShowModal(&dlg), QDialog::Accepted);
    EXPECT_EQ(typed, "hola");
    EXPECT_FALSE(dlg.isVisible());

    // A window the driver leaves open is hidden when ShowModal returns.
    QWidget form;
    EXPECT_EQ(window::ShowModal(&form), 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(driven, (std::vector<QWidget*>{&dlg, &form}));

    // Offscreen without a driver nothing waits.
    window::setModalDriver({});
    EXPECT_EQ(window::ShowModal(&dlg), 0);
}

// Activates w and lets the window system's answer arrive.
bool activa(QWidget& w) {
    w.activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() != &w; ++i) QApplication::processEvents();
    return QApplication::activeWindow() == &w;
}

TEST_F(WindowTest, AModalWindowBelongsToTheWindowThatOpenedItWhichHasItBack) {
    // As the program has them: every window and dialog owned by the main one.
    QWidget principal;
    QWidget ventana(&principal, Qt::Window);
    QDialog dlg(&principal);
    principal.show();
    ventana.show();
    ASSERT_TRUE(activa(ventana));
    QWindow* durante = nullptr;
    window::setModalDriver([&](QWidget* w) {
        durante = w->windowHandle()->transientParent();
        principal.activateWindow();  // the window manager's choice once the dialog goes
        QApplication::processEvents();
    });
    window::ShowModal(&dlg);
    EXPECT_EQ(durante, ventana.windowHandle());  // held above the opener, which stays above the main window
    EXPECT_EQ(dlg.windowHandle()->transientParent(), principal.windowHandle());
    for (int i = 0; i < 50 && QApplication::activeWindow() != &ventana; ++i) QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &ventana);

    // Opened from the main window it stays as it was.
    ASSERT_TRUE(activa(principal));
    window::ShowModal(&dlg);
    EXPECT_EQ(durante, principal.windowHandle());
}

TEST_F(WindowTest, InputBoxAnswersTextOrEmptyAndOpensHelp) {
    paths::setProgramFolder(dir.path());
    QFile chm(dir.filePath(help::kHelpPro));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    std::vector<int> helped;
    help::setOpener([&](const QString&, int context) {
        helped.push_back(context);
        return true;
    });
    bool helpShown = false;
    window::setModalDriver([&](QWidget* w) {
        auto* box = qobject_cast<window::InputBoxDialog*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Norvalta");
        EXPECT_EQ(box->Label1.text(), "Fecha:");
        EXPECT_EQ(box->Text1.text(), "1/1/24");
        helpShown = box->Command3.isVisibleTo(box);
        if (helpShown) {
            box->Command3.click();  // help leaves the box open
            EXPECT_TRUE(box->isVisible());
        }
        box->Text1.setText("02/01/2024");
        box->Command1.click();
    });
    EXPECT_EQ(window::InputBox("Fecha:", QString(), "1/1/24"), "02/01/2024");
    EXPECT_FALSE(helpShown);
    EXPECT_EQ(window::InputBox("Fecha:", QString(), "1/1/24", help::kHelpPro, 1460), "02/01/2024");
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(helped, std::vector<int>{1460});

    window::setModalDriver([](QWidget* w) {
        auto* box = static_cast<window::InputBoxDialog*>(w);
        box->Text1.setText("no se usa");
        box->Command2.click();
    });
    EXPECT_EQ(window::InputBox("Fecha:"), "");
}

TEST_F(WindowTest, CommonDialogsAreAnsweredByTheTest) {
    std::vector<dialogs::Asked> asked;
    dialogs::setAnswerer([&](const dialogs::Asked& a, int* filterIndex) -> QString {
        asked.push_back(a);
        if (a.kind == "save") {
            EXPECT_EQ(*filterIndex, 1);
            *filterIndex = 2;
            return dir.filePath("diario.txt");
        }
        if (a.kind == "color") return "#ff0000";
        if (a.kind == "folder") return a.folder + "/copias";
        return QString();  // cancelled
    });
    int index = 0;
    EXPECT_EQ(dialogs::GetSaveFileName(nullptr, "Guardar", dialogs::kExportFilter, dir.path(), &index),
              dir.filePath("diario.txt"));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(dialogs::GetOpenFileName(nullptr, "Abrir", "Imágenes|*.bmp;*.jpg|"), "");
    EXPECT_EQ(dialogs::GetColor(nullptr, Qt::white), QColor(Qt::red));
    EXPECT_EQ(dialogs::BrowseForFolder(nullptr, "Carpeta", "/datos"), "/datos/copias");
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].kind, "save");
    EXPECT_EQ(asked[0].title, "Guardar");
    EXPECT_EQ(asked[0].filter, dialogs::kExportFilter);
    EXPECT_EQ(asked[1].kind, "open");
    EXPECT_EQ(asked[2].kind, "color");
    EXPECT_EQ(asked[3].kind, "folder");

    dialogs::setAnswerer([](const dialogs::Asked&, int*) { return QString(); });
    EXPECT_FALSE(dialogs::GetColor(nullptr, Qt::white).isValid());
}

TEST_F(WindowTest, ClassicFiltersBecomeQtFilters) {
    EXPECT_EQ(dialogs::QtFilters(dialogs::kExportFilter),
              (QStringList{"Archivo de Microsoft Excel (*.xls)", "Archivo de texto (*.txt)"}));
    EXPECT_EQ(dialogs::QtFilters("Imágenes|*.bmp;*.jpg|Todos (*.*)|*.*"),
              (QStringList{"Imágenes (*.bmp *.jpg)", "Todos (*.*)"}));
    EXPECT_EQ(dialogs::QtFilters(""), QStringList());
}

TEST_F(WindowTest, ElasticScalesPlacesAndFonts) {
    settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", "Courier New");
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", "10,5");
    elastic::Elastic e;
    e.show();  // a hidden widget hears of its resizing only when shown
    EXPECT_EQ(e.FontName(), "Courier New");
    EXPECT_DOUBLE_EQ(e.FontSize(), 10.5);
    settings::DeleteSetting("NorvaltaPro", "Valores");
    e.ApplyWindowFont();
    EXPECT_EQ(e.FontName(), "Arial");
    EXPECT_DOUBLE_EQ(e.FontSize(), 9);

    e.SetDesignSize(3000, 1500);
    EXPECT_EQ(e.size(), QSize(200, 100));
    QPushButton button;
    QWidget band;
    auto* inner = new elastic::Elastic;
    e.Place(&button, 1500, 750, 750, 375);
    e.Place(&band, 0, 0, 3000, 300, 14);
    e.Place(inner, 0, 300, 1500, 1200);
    auto* innerChild = new QWidget;
    inner->Place(innerChild, 750, 0, 750, 600);
    EXPECT_EQ(button.parentWidget(), &e);
    EXPECT_EQ(button.geometry(), QRect(100, 50, 50, 25));
    EXPECT_DOUBLE_EQ(e.font().pointSizeF(), 9);
    EXPECT_DOUBLE_EQ(band.font().pointSizeF(), 14);

    e.resize(400, 300);  // 2 across, 3 down: fonts follow the smaller
    EXPECT_EQ(button.geometry(), QRect(200, 150, 100, 75));
    EXPECT_EQ(band.geometry(), QRect(0, 0, 400, 60));
    EXPECT_DOUBLE_EQ(e.font().pointSizeF(), 18);
    EXPECT_DOUBLE_EQ(band.font().pointSizeF(), 28);
    EXPECT_DOUBLE_EQ(button.font().pointSizeF(), 18);
    EXPECT_EQ(innerChild->geometry(), QRect(100, 0, 100, 120));
    EXPECT_DOUBLE_EQ(inner->font().pointSizeF(), 18);

    // Moving a control at the current scale moves its design with it.
    e.SetCurrent(&button, QRect(0, 0, 1500, 1500));
    EXPECT_EQ(e.Designed(&button), QRect(0, 0, 750, 500));
    e.resize(200, 100);
    EXPECT_EQ(button.geometry(), QRect(0, 0, 50, 33));
}

TEST_F(WindowTest, CaptionsGrowToTheirTextInsteadOfShowingCut) {
    elastic::Elastic e;
    e.SetDesignSize(6000, 1500);
    e.show();
    QLabel izquierda, centrada, derecha, corta;
    centrada.setAlignment(Qt::AlignCenter);
    derecha.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString largo = QStringLiteral("Subcuenta de la que se listan los movimientos");
    for (QLabel* l : {&izquierda, &centrada, &derecha}) l->setText(largo);
    corta.setText(QStringLiteral("Area"));
    e.Place(&izquierda, 150, 0, 300, 255);
    e.Place(&centrada, 3000, 300, 300, 255);
    e.Place(&derecha, 4500, 600, 300, 255);
    e.Place(&corta, 150, 900, 1500, 255);
    const int need = izquierda.sizeHint().width();
    ASSERT_GT(need, 20);
    EXPECT_EQ(izquierda.geometry(), QRect(10, 0, need, 17));               // grows to the right
    EXPECT_NEAR(centrada.geometry().center().x(), 210, 1);                 // both ways
    EXPECT_EQ(derecha.geometry().right(), 319);                            // to the left
    EXPECT_EQ(derecha.geometry().width(), need);
    EXPECT_EQ(corta.geometry(), QRect(10, 60, 100, 17));                   // one that fits keeps its box

    // A text changed later is measured again, and a shorter one gives the
    // designed box back.
    corta.setText(largo);
    QCoreApplication::sendPostedEvents(&e, QEvent::LayoutRequest);
    EXPECT_EQ(corta.geometry().width(), need);
    izquierda.setText(QStringLiteral("I"));
    QCoreApplication::sendPostedEvents(&e, QEvent::LayoutRequest);
    ASSERT_LE(izquierda.sizeHint().width(), 20);
    EXPECT_EQ(izquierda.geometry(), QRect(10, 0, 20, 17));
    // Never beyond the container.
    e.resize(100, 100);
    EXPECT_LE(corta.geometry().right(), 99);
}

// A control given a font of its own (bold, another face) scales with its
// window like the others and keeps what it was given.
TEST_F(WindowTest, ControlsWithAFontOfTheirOwnScaleWithTheWindow) {
    elastic::Elastic e;
    e.SetDesignSize(3000, 1500);
    e.show();
    QLabel plain(QStringLiteral("entre")), bold(QStringLiteral("Cuentas")), narrow(QStringLiteral("x"));
    QFont b = e.font();
    b.setBold(true);
    bold.setFont(b);
    QFont n(QStringLiteral("Arial Narrow"));
    n.setPointSizeF(9);
    narrow.setFont(n);
    e.Place(&plain, 0, 0, 1500, 255);
    e.Place(&bold, 0, 300, 1500, 255);
    e.Place(&narrow, 0, 600, 1500, 255, 8);
    e.resize(400, 200);  // twice the design
    for (QLabel* l : {&plain, &bold}) EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 18) << l->text().toStdString();
    EXPECT_TRUE(bold.font().bold());
    EXPECT_DOUBLE_EQ(narrow.font().pointSizeF(), 16);
    EXPECT_EQ(narrow.font().family(), "Arial Narrow");
    e.SetWindowFont(QStringLiteral("Arial"), 10);
    EXPECT_DOUBLE_EQ(bold.font().pointSizeF(), 20);
    EXPECT_DOUBLE_EQ(plain.font().pointSizeF(), 20);
}

// The faces named in the designs that this platform lacks come in a face of
// the same widths, not in a wider one.
TEST_F(WindowTest, DesignedFacesComeInTheirMetricTwins) {
    QFont sans(QStringLiteral("MS Sans Serif")), arial(QStringLiteral("Arial"));
    sans.setPointSizeF(8.25);
    arial.setPointSizeF(8.25);
    const QString t = QStringLiteral("Adq. intracomunitarias, bienes de inversión");
    EXPECT_EQ(QFontMetrics(sans).horizontalAdvance(t), QFontMetrics(arial).horizontalAdvance(t));
}

// A caption grows into the free room beside it; where that is too narrow
// its letters are condensed, and it never runs over its neighbour.
TEST_F(WindowTest, CaptionsFitTheRoomBesideThemAndNeverRunOverTheNextControl) {
    elastic::Elastic e;
    e.SetDesignSize(5760, 900);
    e.SetWindowFont(QStringLiteral("Arial"), 10);
    e.show();
    QLabel caption(QStringLiteral("El próximo asiento se contabilizará en fecha:")), next(QStringLiteral("30/06/2009"));
    QLabel free(caption.text());
    e.Place(&caption, 240, 0, 3000, 255);
    e.Place(&next, 3360, 0, 1440, 255);
    e.Place(&free, 240, 450, 3000, 255);
    QFont whole = caption.font();
    whole.setStretch(100);
    const int full = QFontMetrics(whole).horizontalAdvance(caption.text());
    ASSERT_GT(full, 3120 / 15);  // wider than its room at this font
    EXPECT_LT(caption.geometry().right(), next.geometry().left());
    EXPECT_LE(caption.sizeHint().width(), caption.width());
    EXPECT_LT(caption.font().stretch(), 100);
    EXPECT_DOUBLE_EQ(caption.font().pointSizeF(), 10);  // as tall as its neighbours
    // Alone on its line it grows at full width.
    EXPECT_EQ(free.width(), free.sizeHint().width());
    EXPECT_TRUE(free.font().stretch() == 0 || free.font().stretch() == 100);
    // With room enough again (the next control hidden) it is whole again.
    next.hide();
    e.Relayout();
    EXPECT_TRUE(caption.font().stretch() == 0 || caption.font().stretch() == 100);
    EXPECT_EQ(caption.width(), free.width());
}

// The user cannot drag a fixed border; a saved size that fits still applies
// and stays fixed, and a saved maximised state leaves it as it is.
TEST_F(WindowTest, AFixedBorderHasNoMinimiseOrMaximiseAndTakesItsSavedSizeFixed) {
    const struct {
        const char *wf, *hf;
        QSize size;
    } casos[] = {
        {"6000", "4500", {400, 300}}, {"6000", "0", {400, 250}}, {"0", "0", {314, 250}},
        {"6000", "-1", {314, 250}},   {"-1", "-1", {314, 250}},  {"6000", "99999999", {400, 250}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.wf) + " x " + k.hf);
        QDialog d;
        d.resize(100, 80);
        window::FixedBorder(&d, 4710, 3750);
        EXPECT_EQ(d.size(), QSize(314, 250));
        EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
        settings::SaveSetting("NorvaltaPro", "Opciones", "WF7", k.wf);
        settings::SaveSetting("NorvaltaPro", "Opciones", "HF7", k.hf);
        window::ApplyWindowSize(&d, 7);
        EXPECT_EQ(d.size(), k.size);
        EXPECT_EQ(d.minimumSize(), k.size);
        EXPECT_EQ(d.maximumSize(), k.size);
        EXPECT_FALSE(d.windowState() & Qt::WindowMaximized);
    }
}

// A window whose saved size is one pair takes the width and the height
// together, when both are not 0 and both fit the screen, or neither; the
// others take each side that is not 0 and fits.
TEST_F(WindowTest, ASavedPairAppliesBothOrNeither) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString ancho = QString::number(window::ToTwips(area.width() + 1));
    const QString alto = QString::number(window::ToTwips(area.height() + 1));
    const QSize disenada(200, 100);
    const struct {
        QString wf, hf;
        QSize par, cadaLado;
    } casos[] = {
        {"6000", "4500", {400, 300}, {400, 300}},
        {"6000", alto, disenada, {400, 100}},
        {ancho, "4500", disenada, {200, 300}},
        {"6000", "0", disenada, {400, 100}},
        {"0", "4500", disenada, {200, 300}},
        {ancho, alto, disenada, disenada},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE((k.wf + " x " + k.hf).toStdString());
        settings::SaveSetting("NorvaltaPro", "Opciones", "WF3", k.wf);
        settings::SaveSetting("NorvaltaPro", "Opciones", "HF3", k.hf);
        QWidget par, cadaLado;
        par.resize(disenada);
        cadaLado.resize(disenada);
        window::ApplyWindowSize(&par, 3, window::SavedSize::Pair);
        window::ApplyWindowSize(&cadaLado, 3);
        EXPECT_EQ(par.size(), k.par);
        EXPECT_EQ(cadaLado.size(), k.cadaLado);
    }
}

// On a 1024 x 768 screen a window larger than the screen is cut to it and
// one lying off it is moved onto it, its frame included; one that fits on
// it stays where it is.
TEST_F(WindowTest, AWindowLiesWithinTheScreenNeverLargerNorOffIt) {
    const QRect pantalla(0, 0, 1024, 768);
    const QRect bajoBarra(0, 24, 1024, 744);  // a panel across the top
    const QMargins sinMarco, marco(4, 24, 4, 4);
    const struct {
        const char* caso;
        QRect ventana;
        QMargins marco;
        QRect area, dentro;
    } casos[] = {
        {"wider than the screen, centred", {-17, 4, 1060, 760}, sinMarco, pantalla, {0, 4, 1024, 760}},
        {"framed, wider and taller", {-17, 4, 1060, 760}, marco, pantalla, {4, 24, 1016, 740}},
        {"fits", {100, 100, 400, 300}, marco, pantalla, {100, 100, 400, 300}},
        {"off the right and the bottom", {900, 700, 400, 300}, sinMarco, pantalla, {624, 468, 400, 300}},
        {"off the left and the top", {-50, -30, 400, 300}, sinMarco, pantalla, {0, 0, 400, 300}},
        {"under the panel", {0, 0, 400, 300}, marco, bajoBarra, {4, 48, 400, 300}},
        {"taller than the room under the panel", {10, 30, 400, 800}, sinMarco, bajoBarra, {10, 24, 400, 744}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        EXPECT_EQ(window::WithinArea(k.ventana, k.marco, k.area), k.dentro);
    }
}

// Every window shown lies on its screen: a fixed one is fixed at the size
// that fits, one that cannot shrink below its minimum keeps that and shows
// its top left corner; a maximised one and one that fits are left alone.
TEST_F(WindowTest, EveryWindowShownIsKeptOnItsScreen) {
    QScopedPointer<QObject> guarda(window::KeepWindowsOnScreen());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto enPantalla = [&](const QWidget& w) {
        return area.contains(w.frameGeometry()) || (w.frameGeometry() & area) == area;
    };

    QWidget grande;
    grande.resize(area.width() + 60, area.height() + 40);
    grande.move(area.left() - 17, area.top() - 10);
    grande.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(grande.frameGeometry())) << grande.frameGeometry().x() << "," << grande.frameGeometry().y();
    EXPECT_LE(grande.width(), area.width());

    QDialog fija;
    fija.resize(area.width() + 100, 200);
    window::FixedBorder(&fija);
    fija.move(area.left() + 50, area.top() + 50);
    fija.show();
    QApplication::processEvents();
    EXPECT_TRUE(enPantalla(fija));
    EXPECT_LE(fija.width(), area.width());
    EXPECT_EQ(fija.minimumSize(), fija.maximumSize());
    EXPECT_EQ(fija.height(), 200);

    QWidget minima;
    minima.setMinimumSize(area.width() + 30, 100);
    minima.move(area.left() - 40, area.top() + 30);
    minima.show();
    QApplication::processEvents();
    EXPECT_EQ(minima.width(), area.width() + 30);
    EXPECT_EQ(minima.frameGeometry().left(), area.left());

    QWidget cabe;
    cabe.resize(300, 200);
    cabe.move(area.left() + 40, area.top() + 30);
    cabe.show();
    QApplication::processEvents();
    EXPECT_EQ(cabe.pos(), QPoint(area.left() + 40, area.top() + 30));
    EXPECT_EQ(cabe.size(), QSize(300, 200));

    QWidget maxima;
    maxima.resize(area.width() + 60, 300);
    maxima.setWindowState(Qt::WindowMaximized);
    maxima.show();
    QApplication::processEvents();
    EXPECT_TRUE(maxima.isMaximized());
}

TEST_F(WindowTest, QtsOwnDialogsSpeakSpanish) {
    ASSERT_TRUE(dialogs::CargaTraduccionesQt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_TRUE(dialogs::CargaTraduccionesQt());  // once is enough
}

}  // namespace
