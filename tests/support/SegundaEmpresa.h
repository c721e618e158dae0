#pragma once
// A second company for the tests of a window left open across a switch:
// Emp002, a copy of the fixture's company folder as it stands, which
// testsupport::AbrirOtraEmpresa opens.

#include "shell/Form1.h"
#include "shell/forms.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// The main window as a switch needs it: its year list, no board to fill.
inline void PrincipalParaCambios(int anio) {
    Form1& m = forms::form<Form1>();
    m.LlenarImagenes = {};
    m.Combo1->addItem(QString::number(anio));
}

// The folder of the copy.
inline QString CopiarEmpresa(const QString& dataRoot, const QString& companyFolder) {
    const QString destino = QDir(dataRoot).filePath(QStringLiteral("Emp002"));
    QDir().mkpath(destino);
    for (const QString& n : QDir(companyFolder).entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(QDir(companyFolder).filePath(n), QDir(destino).filePath(n))) << n.toStdString();
    return destino;
}

}  // namespace testsupport
