#include "tax/Libro.h"

#include "books/Libros.h"

#include <QComboBox>
#include <QLabel>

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

bool Libro::AlDia() {
    return vinculo_.Desfasada(
        [this] {
            Reencuadra();
            Combo1_Click();
        },
        {{QStringLiteral("Sector"), [this] { return Combo1->currentIndex() < 0 ? QString() : Combo1->currentText(); }}});
}

void Libro::Vincula() {
    if (vinculo_.Vigente()) return;
    vinculo_.Tomar();
    Reencuadra();
}

}  // namespace tax
