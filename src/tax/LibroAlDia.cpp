#include "tax/Libro.h"

#include "books/Libros.h"
#include "platform/msgbox.h"
#include "shell/CamposPropios.h"

#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>

namespace tax {

// The sector list of the open year, keeping the chosen sector where it is
// one of them, and a range chosen in another year made the whole open one.
void Libro::Reencuadra() {
    const QString sector = Combo1->currentIndex() < 0 ? QString() : Combo1->currentText();
    Combo1->clear();
    Sectores();
    Combo1->setCurrentIndex(Combo1->findText(sector, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    if (vinculo::FechasDelEjercicio(Fecha1, Fecha2)) {
        Label2->setText(books::FechaCorta(Fecha1));
        Label4->setText(books::FechaCorta(Fecha2));
    }
}

// The period is no control of the book: it is named as the line that shows
// it begins.
vinculo::Recuento Libro::Recuenta() {
    vinculo::Campos campos = vinculo::CamposDe(this);
    campos.push_back(vinculo::CampoPeriodo(Label1->text(), Fecha1, Fecha2));
    return vinculo::Recontar(campos, [this] { Rehace(); });
}

void Libro::Rehace() {
    const QScopedValueRollback<bool> rehaciendo(rehaciendo_, true);
    Reencuadra();
    Combo1_Click();
}

bool Libro::AlDia() { return vinculo_.PuestaAlDia([this] { return Recuenta(); }); }

void Libro::RellenarAlActivar() {
    // Shown rows are never another year's or company's: the next click
    // into the book fills it from what is open, saying what it emptied.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return Recuenta(); });
}

void Libro::Vincula() {
    if (vinculo_.Vigente()) return;
    vinculo_.Tomar();
    Reencuadra();
}

}  // namespace tax
