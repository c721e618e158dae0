/*
 * Builds the window that collects a period, activities and sectors and turns them into a filled
 * Form93. The constructor lays out the controls, ties the boxes to what hangs from them and ends
 * by loading the sector lists of the open year. On Command1, a window whose year is no longer
 * current only has its period and lists refreshed. Otherwise the choices go through
 * modelo130::Opciones130, the result is copied into Form93, and that form is filled and shown
 * before this one closes.
 */
#include "tax/Form94.h"

#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Form93.h"
#include "tax/Modelo130.h"
#include "tax/VentanaModelo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

QCheckBox* Casilla(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width) {
    auto* k = new QCheckBox(texto, c);
    k->setObjectName(nombre);
    c->Place(k, left, top, width, 315);
    return k;
}

QComboBox* Lista(elastic::Elastic* c, const QString& nombre, int left, int top) {
    auto* l = new QComboBox(c);
    l->setObjectName(nombre);
    l->setEnabled(false);
    c->Place(l, left, top, 1935, 315);
    return l;
}

// A ticked box enables what hangs from it; unticked, it clears and disables it.
void Depende(QCheckBox* k, const std::function<void(bool)>& f) { QObject::connect(k, &QCheckBox::toggled, k, f); }

}  // namespace

Form94::Form94(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form94"));
    setWindowTitle(QStringLiteral("Norvalta [Modelo 130]"));
    C1Elastic1 = ventana::Contenedor(this, 7560, 4440);
    auto* c = C1Elastic1;
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Seleccione Periodo:"), 360, 240, 3000, 255, true);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 360, 600, 1572, 315);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("a"), 2040, 636, 252);
    Label2->setAlignment(Qt::AlignHCenter);
    DTP2 = new inputs::DatePicker(c);
    DTP2->setObjectName(QStringLiteral("DTP2"));
    c->Place(DTP2, 2400, 600, 1572, 315);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Seleccione Actividades:"), 360, 1140, 3000, 255, true);
    Check1 = Casilla(c, QStringLiteral("Check1"),
                     QStringLiteral("Actividades económicas, excepto agrícolas, ganaderas, forestales o pesqueras"), 360, 1500,
                     6600);
    Check3 = Casilla(c, QStringLiteral("Check3"), QStringLiteral("Excluir Sectores:"), 720, 1860, 2400);
    Combo1 = Lista(c, QStringLiteral("Combo1"), 3120, 1860);
    Combo2 = Lista(c, QStringLiteral("Combo2"), 5160, 1860);
    Check2 = Casilla(c, QStringLiteral("Check2"), QStringLiteral("Actividades agrícolas, ganaderas, forestales o pesqueras"),
                     360, 2400, 6600);
    Check4 = Casilla(c, QStringLiteral("Check4"), QStringLiteral("Incluir sólo Sectores:"), 720, 2760, 2400);
    Combo3 = Lista(c, QStringLiteral("Combo3"), 3120, 2760);
    Combo4 = Lista(c, QStringLiteral("Combo4"), 5160, 2760);
    Botones(this, c, 1560, 3600, 1434, help::kHelpPro, 1720, Command1, Command2, Command3);
    // Set before the signals are connected, so ticking Check1 runs no slot here. Check3 stays
    // enabled under the ticked Check1, while Check4 is disabled by hand because Check2 starts
    // unticked.
    Check1->setChecked(true);
    Check4->setEnabled(false);
    // Unticking passes down in steps: with Check1 and Check3 ticked, clearing Check1 unticks
    // Check3, and that signal in turn clears and disables Combo1 and Combo2.
    auto sigue = [](QCheckBox* k) {
        return [k](bool si) {
            if (!si) k->setChecked(false);
            k->setEnabled(si);
        };
    };
    // Index -1 leaves currentText empty, so a list that was switched off adds no sector to what
    // Command1_Click reads.
    auto listas = [](QComboBox* a, QComboBox* b) {
        return [a, b](bool si) {
            for (QComboBox* l : {a, b}) {
                if (!si) l->setCurrentIndex(-1);
                l->setEnabled(si);
            }
        };
    };
    Depende(Check1, sigue(Check3));
    Depende(Check2, sigue(Check4));
    Depende(Check3, listas(Combo1, Combo2));
    Depende(Check4, listas(Combo3, Combo4));

    Periodo(DTP1, DTP2, Command1);
    connect(Command1, &QPushButton::clicked, this, &Form94::Command1_Click);
    Form_Load();
}

void Form94::Form_Load() {
    vinculo_.Tomar();
    PonSectores(SectoresDelEjercicio());
}

QStringList Form94::SectoresDelEjercicio() {
    try {
        db::Connection c;
        // A result other than 1, or an exception once shown, ends in the empty list below, which
        // PonSectores turns into lists without entries.
        if (Module1::AbrirEjercicio(c) == 1) return modelo130::Sectores(c);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    return {};
}

std::vector<Form94::Filtro> Form94::Filtros() const {
    return {{Check3, {Combo1, Combo2}}, {Check4, {Combo3, Combo4}}};
}

namespace {

// The sector chosen in a list: none for no choice or its empty entry.
QString Elegido(const QComboBox* l) { return l->currentIndex() > 0 ? l->currentText() : QString(); }

}  // namespace

// Lists with no choice are skipped, so a filter with nothing chosen lacks nothing; a sector chosen
// in both lists and now gone is reported once.
QStringList Form94::Faltan(const Filtro& f, const QStringList& sectores) {
    QStringList r;
    for (const QComboBox* l : f.listas)
        if (const QString s = Elegido(l); !s.isEmpty() && !sectores.contains(s) && !r.contains(s)) r << s;
    return r;
}

void Form94::PonSectores(const QStringList& sectores) {
    for (const Filtro& f : Filtros()) {
        // The same sectors again by name; a filter with one gone is taken
        // away whole, never left ticked with less chosen.
        const bool falta = !Faltan(f, sectores).isEmpty();
        for (QComboBox* l : f.listas) {
            // Read before clear(), which drops the selection along with the entries.
            const QString elegido = falta ? QString() : Elegido(l);
            l->clear();
            if (!sectores.isEmpty()) {
                // The empty first entry lets the user take a choice back and is why Elegido counts
                // only indexes above 0. With sectors A and B the entries are empty, A, B, so a
                // kept B is found again at index 2.
                l->addItem(QString());
                l->addItems(sectores);
            }
            l->setCurrentIndex(elegido.isEmpty() ? -1 : l->findText(elegido));
        }
        // The toggled signal of this box then disables both lists of the filter.
        if (falta) f.marca->setChecked(false);
    }
}

void Form94::Command1_Click() {
    try {
        // Its dates and sectors are those of the year it was opened in: a
        // period and sectors that the open year has stay.
        if (!vinculo_.Vigente()) {
            // Whatever the refresh returns, the click ends here: the user sees the refreshed
            // period and sectors and has to press again to fill the form.
            const QStringList sectores = SectoresDelEjercicio();
            vinculo_.PuestaAlDia([&] { return PeriodoAlDia(this, DTP1, DTP2, [&] { PonSectores(sectores); }); });
            return;
        }
        modelo130::Eleccion e;
        e.Check1 = Check1->isChecked();
        e.Check2 = Check2->isChecked();
        e.DTP1 = DTP1->Value();
        e.DTP2 = DTP2->Value();
        const QComboBox* listas[] = {Combo1, Combo2, Combo3, Combo4};
        // The position carries the meaning: 0 and 1 are the sectors to exclude, 2 and 3 the only
        // ones to include.
        for (int i = 0; i < 4; ++i) e.Combo[i] = listas[i]->currentText();
        modelo130::Opciones o;
        if (const auto fallo = modelo130::Opciones130(e, o)) {
            // The window stays open with its choices after the message, and the focus moves only
            // when the fault lies in one of the two dates.
            msgbox::MsgBox(fallo->mensaje, msgbox::vbInformation);
            if (fallo->campo == u"DTP1") DTP1->setFocus();
            if (fallo->campo == u"DTP2") DTP2->setFocus();
            return;
        }
        Form93& f = forms::form<Form93>();
        f.Per1 = o.Per1;
        f.Per2 = o.Per2;
        f.PerF = o.PerF;
        f.TDBNL2->SetValue(o.Per1.year());
        f.TDBT3->setText(o.Periodo);
        f.Ejercicio = o.Per1.year();
        f.Sector1 = o.Sector1;
        f.Sector2 = o.Sector2;
        f.Sector3 = o.Sector3;
        f.Sector4 = o.Sector4;
        f.LlenarMod130(o.CC, f.Per1, f.Per2, f.PerF);
        // Shown and closed only after the filling: an exception from LlenarMod130 is reported with
        // this window still open and its choices kept.
        forms::show(f);
        close();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
