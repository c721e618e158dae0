#pragma once
// A window that keeps its saved size (Opciones/WF<n>, Opciones/HF<n>) as one
// pair: it opens at both saved sides when both are not 0 and both fit the
// screen, and at its designed size when either is 0 or does not fit.

#include "platform/settings.h"
#include "platform/window.h"

#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// abre makes the window n afresh and answers the size it opened at.
inline void TomaElParONada(int n, const std::function<QSize()>& abre) {
    SCOPED_TRACE(n);
    const auto guarda = [n](const QString& wf, const QString& hf) {
        settings::SaveSetting("NorvaltaPro", "Opciones", QStringLiteral("WF%1").arg(n), wf);
        settings::SaveSetting("NorvaltaPro", "Opciones", QStringLiteral("HF%1").arg(n), hf);
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString ancho = QString::number(window::ToTwips(area.width() + 1));
    const QString alto = QString::number(window::ToTwips(area.height() + 1));
    guarda("0", "0");
    const QSize disenado = abre();
    ASSERT_NE(disenado, QSize(400, 300));
    const struct {
        QString wf, hf;
        QSize tamano;
    } casos[] = {
        {"6000", "4500", {400, 300}}, {"6000", alto, disenado}, {ancho, "4500", disenado},
        {"6000", "0", disenado},      {"0", "4500", disenado},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE((k.wf + " x " + k.hf).toStdString());
        guarda(k.wf, k.hf);
        EXPECT_EQ(abre(), k.tamano);
    }
}

}  // namespace testsupport
