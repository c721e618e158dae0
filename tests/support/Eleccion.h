#pragma once
// What the tables over the windows' registry do to a window as a user
// does: show it as its menu shows it, and pick the first item of each of its
// lists. Inline, so that a test program links them with its windows.

#include "platform/grid.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <set>
#include <vector>

namespace testsupport {

// The window of class c, loaded and shown as its menu shows it; null when
// it closed itself at once.
inline QWidget* AbrirComoElMenu(const forms::Clase& c) {
    QPointer<QWidget> w = c.load();
    if (w && !w->isVisible()) w->show();
    QApplication::processEvents();
    return w && w->isVisible() ? w.data() : nullptr;
}

// The item of a list a click picks.
inline void Escoger(QComboBox* c, int i) {
    QPointer<QComboBox> v = c;
    c->setCurrentIndex(i);
    emit c->activated(i);
    if (v) emit c->textActivated(c->itemText(i));
    QApplication::processEvents();
}

// The first item that is not blank of each list the window shows, as a
// click picks it (only where nothing is chosen, unless todas); popups it
// opened are closed.
inline void ElegirPrimeros(QWidget* w, bool todas = true) {
    QPointer<QWidget> v = w;
    std::vector<QPointer<QComboBox>> listas;
    for (QComboBox* c : w->findChildren<QComboBox*>())
        if (c->window() == w && c->isVisibleTo(w) && c->isEnabled()) listas.emplace_back(c);
    for (const QPointer<QComboBox>& c : listas) {
        if (!v || !c || !c->isEnabled() || (!todas && c->currentIndex() >= 0)) continue;
        int i = 0;
        while (i < c->count() && c->itemText(i).trimmed().isEmpty()) ++i;
        if (i < c->count()) Escoger(c, i);
    }
    while (QWidget* m = QApplication::activePopupWidget()) m->close();
}

// The first row of each grid the window shows chosen (its current cell on
// the first column that scrolls), as a click on it leaves it.
inline void ElegirFilasPrimeras(QWidget* w) {
    for (DataGrid* g : w->findChildren<DataGrid*>())
        if (g->isVisibleTo(w) && g->Rows() > g->FixedRows()) {
            g->setRow(g->FixedRows());
            g->setCol(g->FixedCols() < g->Cols() ? g->FixedCols() : 0);
        }
}

// Windows shown only through window::ShowModal: no switch can happen while
// one shows (the chooser, the report options of the analyses, the closing,
// the journal's options, a template's variable fields, the sector chooser of
// the analyses, the charts' options, the VAT dialog, a periodic entry's
// question).
inline const std::set<QString> kSoloModales = {"Form12", "Form23", "Form6",  "Form70", "Form76",
                                               "Form15", "Form2",  "Form41", "Form3",  "Form61"};

// A table over the windows' registry: the main window ready for switches,
// modal windows shown without blocking, every window unloaded afterwards.
class VentanasDelRegistro : public NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        PrincipalParaCambios(kYear);
        window::setModalDriver([](QWidget*) {});
    }
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

}  // namespace testsupport
