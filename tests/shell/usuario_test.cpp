// What the tables over the windows' registry do as a user does: a window's
// shortcuts are among the commands it offers and fire as the window system
// delivers their keys; a click that only brings a window forward lands on
// none of its controls.

#include "support/ComoElSistema.h"
#include "support/Usuario.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <map>

namespace {

QStringList nombres(const std::vector<testsupport::Orden>& ordenes) {
    QStringList out;
    for (const testsupport::Orden& o : ordenes) out << o.nombre;
    return out;
}

TEST(Usuario, LosAtajosDeUnaVentanaSonOrdenesQueSePulsanComoElSistema) {
    QWidget w;
    w.resize(300, 200);
    // Counts are kept by key, so a press that also fires another shortcut leaves an extra entry
    // and does not pass unseen.
    std::map<QString, int> veces;
    auto* atajo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+G")), &w);
    QObject::connect(atajo, &QShortcut::activated, [&veces] { ++veces["Ctrl+G"]; });
    auto* accion = new QAction(QStringLiteral("Grabar"), &w);
    accion->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    // Having the window as parent is not enough: Qt matches an action's shortcut only once the
    // action has been added to a widget.
    w.addAction(accion);
    QObject::connect(accion, &QAction::triggered, [&veces] { ++veces["Ctrl+H"]; });
    // One switched off is not offered.
    auto* apagado = new QShortcut(QKeySequence(QStringLiteral("Ctrl+J")), &w);
    apagado->setEnabled(false);
    QObject::connect(apagado, &QShortcut::activated, [&veces] { ++veces["Ctrl+J"]; });
    w.show();
    // Both shortcuts keep Qt's default window context, so their keys match only while this window
    // is the active one.
    testsupport::ActivarComoElSistema(&w);
    testsupport::EntregarEventos();
    const std::vector<testsupport::Orden> ordenes = testsupport::Ordenes(&w);
    EXPECT_FALSE(nombres(ordenes).contains("Ctrl+J"));
    for (const char* tecla : {"Ctrl+G", "Ctrl+H"}) {
        SCOPED_TRACE(tecla);
        veces.clear();
        const auto o = std::find_if(ordenes.begin(), ordenes.end(),
                                    [&](const testsupport::Orden& x) { return x.nombre == tecla; });
        // Stops the test before the iterator is dereferenced, and lists the commands that were
        // offered.
        ASSERT_NE(o, ordenes.end()) << nombres(ordenes).join(", ").toStdString();
        EXPECT_TRUE(o->pulsar(&w));
        // Comparing the whole map demands exactly one firing of this key: after Ctrl+G it must be
        // {Ctrl+G: 1}, with no entry for Ctrl+H.
        EXPECT_EQ(veces, (std::map<QString, int>{{tecla, 1}}));
    }
}

TEST(Usuario, ElClicQueTraeUnaVentanaNoPulsaNingunControl) {
    QWidget otra;
    otra.resize(100, 100);
    otra.show();
    struct Caso {
        const char* nombre;
        QRect boton;  // in a window of 300 x 200
    };
    // The first button leaves 10 pixels free on each side (10 + 280 = 290 of 300, 10 + 180 = 190
    // of 200). The second leaves no free point, so the click cannot miss it merely by landing
    // beside it.
    const Caso casos[] = {
        {"a margin left", QRect(10, 10, 280, 180)},
        {"the button everywhere", QRect(0, 0, 300, 200)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        testsupport::ActivarComoElSistema(&otra);
        testsupport::EntregarEventos();
        QWidget w;
        w.resize(300, 200);
        auto* b = new QPushButton(QStringLiteral("&Grabar"), &w);
        b->setGeometry(caso.boton);
        int pulsado = 0;
        QObject::connect(b, &QPushButton::clicked, [&pulsado] { ++pulsado; });
        w.show();
        // Showing a window may activate it, so the other one is brought forward again; were this
        // window already active, the click would have nothing to raise and the zero count would
        // prove nothing.
        testsupport::ActivarComoElSistema(&otra);
        testsupport::EntregarEventos();
        ASSERT_FALSE(w.isActiveWindow());
        testsupport::TraerConClic(&w);
        testsupport::EntregarEventos();
        EXPECT_TRUE(w.isActiveWindow());
        EXPECT_EQ(pulsado, 0);
    }
}

}  // namespace
