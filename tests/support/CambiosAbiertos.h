#pragma once
// The rewrites that window tables make under an open window, as a user makes
// them: the whole journal renumbered, the open year closed without a
// transfer and that closing undone; and a readable name for each row of such
// a table; the switches to the fixtures' second year and second company.
// Inline, so that a test program links them with its windows.

#include "companies/Seleccion.h"
#include "journal/Form16.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "yearend/Form22.h"
#include "yearend/Form23.h"

#include <QDate>
#include <QPushButton>
#include <QRadioButton>
#include <cctype>
#include <deque>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// "Renumerar Diario completo".
inline void RenumerarDiario() {
    Form16& r = forms::form<Form16>();
    r.Option1->setChecked(true);
    r.Command1_Click();
}

// Closes the open year without a transfer, answering Yes to its question.
inline void CerrarSinTraspaso(std::deque<int>& respuestas) {
    Form23& d = forms::form<Form23>();
    d.Option4->setChecked(true);
    respuestas = {msgbox::vbYes};
    d.Command1->click();
    EXPECT_TRUE(Module1::EjercicioCerrado);
}

// Undoes the closing of the open year from the fiscal years' window.
inline void InvertirCierre() {
    Form22& w = forms::form<Form22>();
    w.Option5->click();
    w.Command1->click();
    EXPECT_FALSE(Module1::EjercicioCerrado);
}

// Opens 2025 of the same company, as the fixtures that have it leave it.
inline void AbrirOtroEjercicio() {
    companies::AbrirEmpresa("Emp001", "Uno", 2025, {"2024", "2025"}, false);
    ASSERT_EQ(Module1::InicioEjercicio, QDate(2025, 1, 1));
}

// Opens the copy Emp002 in the same year.
inline void AbrirOtraEmpresa() { companies::AbrirEmpresa("Emp002", "Dos", 2024, {"2024", "2025"}, false); }

// "renumbering that moves nothing" as "RenumberingThatMovesNothing": a name
// a parameterised test may carry.
inline std::string NombrePrueba(const char* s) {
    std::string n;
    bool mayuscula = true;
    for (const char* p = s; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            n += mayuscula ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            mayuscula = false;
        } else {
            mayuscula = true;
        }
    }
    return n;
}

// A table row's name: the window's, then the change's.
inline std::string NombrePrueba(const char* ventana, const char* cambio) {
    return NombrePrueba(ventana) + "_" + NombrePrueba(cambio);
}

}  // namespace testsupport
