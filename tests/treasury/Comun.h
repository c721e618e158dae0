#pragma once
// What the treasury tests share: a fixed today and a company with a bank,
// a customer and a supplier.

#include "support/Fixture.h"

#include <QDate>

namespace tesoreria {

inline const QDate kHoy(2024, 6, 10);
inline const QString kBanco = QStringLiteral("157200001");
inline const QString kCliente = QStringLiteral("443000001");
inline const QString kProveedor = QStringLiteral("240000001");

class TesoreriaTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, "Banco Uno");
        addAccount(kCliente, "Cliente Uno");
        addAccount(kProveedor, "Proveedor Uno");
    }
};

}  // namespace tesoreria
