// The template windows driven through their controls on real files:
// posting by code into the entry editor with the variable-field dialog,
// the quick-pick list, the template list and the editor with its line
// panel, saving, deleting and printing.

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include "accounts/selector.h"
#include "journal/Form7.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "support/Encabezados.h"
#include "support/SegundaEmpresa.h"
#include "templates/Comandos.h"
#include "templates/Controles.h"
#include "templates/Form67.h"
#include "templates/Form69.h"
#include "templates/Form74.h"
#include "templates/Form76.h"
#include "templates/Plantillas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <functional>
#include <string>
#include <utility>
#include <vector>


#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
using namespace templates;
using journal::editor::cDebe;
using journal::editor::cHaber;

namespace {

const QString kBanco = QStringLiteral("157200901");
const QString kVentas = QStringLiteral("370000902");

LineaEditor L(const QString& etiqueta, const QString& dh, const QString& fecha, const QString& ncuenta,
              const QString& concepto, const QString& importe) {
    LineaEditor l;
    l[eEtiqueta] = etiqueta;
    l[eDH] = dh;
    l[eFecha] = fecha;
    l[eSubcuenta] = ncuenta.isEmpty() ? QStringLiteral("VARIABLE") : QStringLiteral("Nombre");
    l[eConcepto] = concepto;
    l[eImporte] = importe;
    l[eIVA] = QStringLiteral("0");
    l[e347] = QStringLiteral("0");
    l[eNCuenta] = ncuenta;
    return l;
}

void pulsa(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &k);
}

// Delete (which comes with the text DEL, 127), Backspace, then End, Left,
// Home and Right, in a box holding start with the caret after its first
// character: the text after Delete, after Backspace, and the caret at the end.
QString edita(QLineEdit* b, const QString& start) {
    b->setFocus();
    b->setText(start);
    b->setCursorPosition(1);
    pulsa(b, Qt::Key_Delete, QString(QChar(127)));
    const QString borrado = b->text();
    pulsa(b, Qt::Key_Backspace, QStringLiteral("\b"));
    const QString atras = b->text();
    pulsa(b, Qt::Key_End);
    pulsa(b, Qt::Key_Left);
    const int izquierda = b->cursorPosition();
    pulsa(b, Qt::Key_Home);
    pulsa(b, Qt::Key_Right);
    return borrado + "|" + atras + "|" + QString::number(izquierda) + "|" + QString::number(b->cursorPosition());
}

class Ventanas : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, "Banco Uno");
        addAccount(kVentas, "Ventas Uno");
        RegistrarSelectorPlantillas();
        settings::SaveSetting("NorvaltaPro", "Valores", "DateF76", QString());
    }
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    void guardar(const QString& codigo, const QString& nombre, const LineasEditor& l) {
        db::Connection c = openBavar();
        GuardarPlantilla(c, codigo, nombre, l);
    }
    // Company Emp002: a copy of this one as it stands; its folder.
    QString otraEmpresa() { return testsupport::CopiarEmpresa(dataRoot(), companyFolder()); }
    db::Connection bavarDe(const QString& carpeta) { return db::Connection(QDir(carpeta).filePath("Bavar.mdb"), key()); }
    // Template 005 "Alquiler" here; in Emp002, 005 "Luz" and 008 "Agua".
    void plantillasEnDos() {
        guardar("005", "Alquiler", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
        db::Connection b = bavarDe(otraEmpresa());
        EliminarPlantilla(b, 5);
        GuardarPlantilla(b, "005", "Luz", {L("C1", "D", "20/04/2024", kBanco, "a", "2"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
        GuardarPlantilla(b, "008", "Agua", {L("C1", "D", "21/04/2024", kBanco, "a", "3"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    }
    static void activa(QWidget* w) {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(w, &e);
    }
    static QStringList filas(const DataGrid* g, int desde) {
        QStringList out;
        for (int r = desde; r < g->Rows(); ++r) out << g->TextMatrix(r, 0) + u' ' + g->TextMatrix(r, 1).trimmed();
        return out;
    }
};

TEST_F(Ventanas, PostingByCodeFillsTheEntryEditorAsANewEntry) {
    postEntry(QDate(2024, 2, 1), {testsupport::Line(kBanco, 1, 0), testsupport::Line(kVentas, 0, 1)}, 41);
    LineaEditor ultima = L("C3", "D", "ANTERIOR", kBanco, "ANTERIOR", "CUADRE");
    ultima[eSector] = QString();
    guardar("007", "Cobro", {L("C1", "D", "10/03/2024", kBanco, "Cobro", "100"), L("C2", "H", "ANTERIOR", kVentas, "Venta", "30"),
                             ultima});
    // An entry open in the editor is replaced without a question.
    Form7& antes = forms::form<Form7>();
    antes.Text1->setText("5");
    forms::form<Form67>().AsTipo("7");
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(" | ").toStdString();
    ASSERT_TRUE(forms::isLoaded<Form7>());
    Form7& f = forms::form<Form7>();
    EXPECT_TRUE(f.Nuevo);
    EXPECT_TRUE(f.Varió);
    EXPECT_EQ(f.Text1->text(), "42");
    EXPECT_EQ(f.Label2->text(), "42");
    EXPECT_EQ(f.Date1->Value(), QDate(2024, 3, 10));
    EXPECT_EQ(f.Label8->text(), f.Date1->Text());
    ASSERT_EQ(f.NumLineas(), 3);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 0), "Banco Uno");
    // The account names stay in view once the editor shows.
    EXPECT_EQ(f.MSFlexGrid1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, cDebe), "70,00");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, 1), "Venta");
    // The balancing line on the debit side leaves the entry unbalanced, and the editor says so.
    EXPECT_NEAR(f.TDBN1->Value(), -140, 1e-9);
    EXPECT_TRUE(Module1::CargadoForm67);
    EXPECT_FALSE(forms::form<Form67>().isVisible());

    forms::form<Form67>().AsTipo("008");
    EXPECT_EQ(boxTexts().value(0), "No existe ese código de Asiento Prediseñado.");
}

TEST_F(Ventanas, TheDialogAsksLineByLineAndCancellingLeavesTheEditor) {
    guardar("012", "Venta", {L("C1", "D", "VARIABLE", "", "V=Venta", "VARIABLE"), L("C2", "H", "ANTERIOR", kVentas, "ANTERIOR", "CUADRE")});
    std::vector<QString> vistos;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form76*>(w);
        ASSERT_TRUE(d);
        vistos.push_back(d->Label5->text() + "/" + d->Text9->text() + "/" + d->Label3->text());
        EXPECT_EQ(d->Combo17->currentText(), "Venta");
        EXPECT_TRUE(d->Text4->isEnabled());
        EXPECT_FALSE(d->Text6->isEnabled());
        EXPECT_FALSE(d->Combo9->isEnabled());
        d->Command1->click();  // nothing answered yet
        d->Date1->GotFocus();  // the first date of a run: today, or the year's first day
        d->Date1->LostFocus();
        d->Command1->click();
        d->Text4->setText("1.000");
        d->Combo3->setCurrentIndex(d->Combo3->findText("1"));
        d->Combo4->setCurrentIndex(d->Combo15->findText(kBanco));
        d->Command1->click();
    });
    forms::form<Form67>().AsTipo("12");
    EXPECT_EQ(boxTexts(), QStringList({"Tiene que introducir la Fecha.", "Tiene que introducir la Subcuenta."}));
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0], "C10/012/1");
    Form7& f = forms::form<Form7>();
    ASSERT_EQ(f.NumLineas(), 2);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 4), kBanco);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(2, cHaber), "1.000,00");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(2, 1), "Venta");
    EXPECT_EQ(f.Date1->Value(), Module1::InicioEjercicio);  // 2024 is not the year of today
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "DateF76"), "01/01/2024");

    // Cancelled on the second asked line: the editor keeps what it had.
    guardar("013", "Dos preguntas", {L("C1", "D", "DEL DIA", kBanco, "V=x", "10"), L("C2", "H", "ANTERIOR", kVentas, "b", "VARIABLE")});
    boxes.clear();
    int preguntas = 0;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form76*>(w);
        ++preguntas;
        if (preguntas == 1) {
            EXPECT_EQ(d->Combo1->currentText(), "DEL DIA");
            EXPECT_FALSE(d->Date1->isEnabled());
            d->Command1->click();
        } else {
            d->Command1->click();  // refused: no amount
            d->Command3->click();
        }
    });
    forms::form<Form67>().AsTipo("013");
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(boxTexts(), QStringList({"Tiene que introducir el Importe."}));
    EXPECT_EQ(Module1::LineasPredi.Lineas(), 1);
    EXPECT_TRUE(Module1::LineasPredi(pCodigo, 0).isEmpty());
    EXPECT_EQ(forms::form<Form7>().MSFlexGrid1->TextMatrix(2, cHaber), "1.000,00");
}

TEST_F(Ventanas, TheDialogOpensInTheDateAndTabsThroughTheValuesFirst) {
    guardar("014", "Orden", {L("C1", "D", "VARIABLE", "", "V=Venta", "VARIABLE"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    bool visto = false;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form76*>(w);
        ASSERT_TRUE(d);
        visto = true;
        QWidget* const orden[] = {d->Date1, d->Text2,   d->Combo3,   d->Combo4,   d->Combo17, d->Text4,
                                  d->Combo8, d->Text5,  d->Text6,    d->Text7,    d->Combo12, d->Combo11,
                                  d->Text8,  d->Command1, d->Command2, d->Command3, d->Text9,  d->Text10};
        // Each next in the chain, past what takes no focus and the parts of
        // a control.
        for (size_t i = 0; i + 1 < std::size(orden); ++i) {
            QWidget* siguiente = orden[i]->nextInFocusChain();
            while (siguiente != orden[i + 1] && siguiente != d &&
                   (siguiente->focusPolicy() == Qt::NoFocus || orden[i]->isAncestorOf(siguiente)))
                siguiente = siguiente->nextInFocusChain();
            EXPECT_EQ(siguiente, orden[i + 1]) << i;
        }
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        QWidget* foco = d->focusWidget();
        EXPECT_TRUE(foco == d->Date1 || (foco && d->Date1->isAncestorOf(foco)))
            << (foco ? foco->objectName().toStdString() : "none");
        d->Command3->click();
    });
    forms::form<Form67>().AsTipo("014");
    EXPECT_TRUE(visto);
}

// However the focus reaches the concept box, its caret stands at the end
// with nothing selected.
TEST_F(Ventanas, TheConceptBoxTakesTheFocusWithTheCaretAtTheEnd) {
    guardar("015", "Caret", {L("C1", "D", "VARIABLE", kBanco, "V=Venta de mercancías", "VARIABLE"),
                             L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    bool visto = false;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form76*>(w);
        ASSERT_TRUE(d);
        visto = true;
        d->show();
        d->activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != d; ++i) QApplication::processEvents();
        struct Caso {
            const char* que;
            QWidget* desde;
            int key;
            Qt::KeyboardModifiers mods;
            QString texto;
        };
        const Caso casos[] = {
            {"Enter from the date", d->Date1, Qt::Key_Return, Qt::NoModifier, "\r"},
            {"Tab from the date", d->Date1, Qt::Key_Tab, Qt::NoModifier, "\t"},
            {"Shift+Tab from the amount", d->Text4, Qt::Key_Backtab, Qt::ShiftModifier, ""},
        };
        QLineEdit* caja = d->Combo17->lineEdit();
        for (const Caso& k : casos) {
            k.desde->setFocus();
            ASSERT_EQ(d->focusWidget(), k.desde) << k.que;
            caja->setCursorPosition(3);
            QKeyEvent e(QEvent::KeyPress, k.key, k.mods, k.texto);
            QApplication::sendEvent(k.desde, &e);
            ASSERT_EQ(d->focusWidget(), d->Combo17) << k.que;
            EXPECT_EQ(caja->selectedText(), QString()) << k.que;
            EXPECT_EQ(caja->cursorPosition(), d->Combo17->currentText().size()) << k.que;
        }
        EXPECT_EQ(d->Combo17->currentText(), "Venta de mercancías");
        d->Command3->click();
    });
    forms::form<Form67>().AsTipo("015");
    EXPECT_TRUE(visto);
}

// A full concept box refuses typed characters but Backspace; keys that
// only edit or move, and Tab, still work.
TEST_F(Ventanas, TheFullConceptBoxRefusesTypedCharactersOnly) {
    guardar("016", "Lleno", {L("C1", "D", "10/03/2024", kBanco, "V=", "VARIABLE"),
                             L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    bool visto = false;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form76*>(w);
        ASSERT_TRUE(d);
        visto = true;
        d->show();
        d->activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != d; ++i) QApplication::processEvents();
        const QString lleno = QStringLiteral("abcdefghij").repeated(4);
        struct Caso {
            const char* que;
            int key;
            Qt::KeyboardModifiers mods;
            QString texto;
            QString despues;  // from the caret at 20
            bool sale;        // the focus moves on
        };
        const Caso casos[] = {
            {"a letter", Qt::Key_Z, Qt::NoModifier, "z", lleno, false},
            {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", lleno, false},
            {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", QString(lleno).remove(19, 1), false},
            {"Delete", Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), QString(lleno).remove(20, 1), false},
            {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", lleno, true},
        };
        for (const Caso& k : casos) {
            d->Combo17->setFocus();
            ASSERT_EQ(d->focusWidget(), d->Combo17) << k.que;
            d->Combo17->setEditText(lleno);
            d->Combo17->lineEdit()->setCursorPosition(20);
            QKeyEvent e(QEvent::KeyPress, k.key, k.mods, k.texto);
            QApplication::sendEvent(d->Combo17, &e);
            EXPECT_EQ(d->Combo17->currentText(), k.despues) << k.que;
            EXPECT_EQ(d->focusWidget() != d->Combo17, k.sale) << k.que;
        }
        d->Command3->click();
    });
    forms::form<Form67>().AsTipo("016");
    EXPECT_TRUE(visto);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join("|").toStdString();
}

TEST_F(Ventanas, TheDialogsPickerWritesBackByNumberIntoItsNarrowerLists) {
    addAccount("443000901", "Cliente Uno");
    addAccount("447000901", "Deudor Uno");
    LineaEditor iva = L("C1", "D", "10/03/2024", kBanco, "a", "10");
    iva[eIVA] = "1";
    iva[eBaseImp] = "VARIABLE";
    iva[eCliPro] = "VARIABLE";
    guardar("020", "IVA", {iva, L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    bool escrito = false;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form76*>(w);
        // Outside the chart accounts 43x and 44x: the refilled list lacks it and the picker is told.
        EXPECT_THROW(accounts::selector::Entregar("F76B", accounts::selector::Elegir("Deudor Uno", "447000901", "Imagenes")),
                     std::exception);
        EXPECT_EQ(d->Combo16->findText("447000901"), -1);
        escrito = accounts::selector::Entregar("F76B", accounts::selector::Elegir("Cliente Uno", "443000901", "Imagenes"));
        EXPECT_EQ(d->Combo12->currentText(), "C");
        EXPECT_EQ(d->Combo11->currentText(), "Cliente Uno");
        d->Text6->setText("8,26");
        d->Command1->click();
    });
    forms::form<Form67>().AsTipo("020");
    EXPECT_TRUE(escrito);
    ASSERT_TRUE(forms::isLoaded<Form7>());
    Form7& f = forms::form<Form7>();
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 7), "443000901");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 9), "8,26");
}

TEST_F(Ventanas, QuickListSortsPostsAndClosesBothLists) {
    guardar("005", "Zeta", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    guardar("012", "Alfa", {L("C1", "D", "11/03/2024", kBanco, "a", "2"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    settings::SaveSetting("NorvaltaPro", "Valores", "OrdenF12", "Nombres");
    Form69& q = forms::show<Form69>();
    ASSERT_EQ(q.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(q.MSFlexGrid1->TextMatrix(0, 1), "Alfa");
    q.mnuCodigos->trigger();
    EXPECT_EQ(q.MSFlexGrid1->TextMatrix(0, 0), "005");
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "OrdenF12"), "Codigos");
    q.Buscar(u'z');
    EXPECT_EQ(q.MSFlexGrid1->Row(), 0);  // "Zeta" is the first row in code order
    q.Buscar(u'~');
    EXPECT_EQ(q.MSFlexGrid1->Row(), 0);
    q.MSFlexGrid1->setRow(1);
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(q.MSFlexGrid1, &intro);
    QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Form69>());
    EXPECT_FALSE(forms::isLoaded<Form67>());
    ASSERT_TRUE(forms::isLoaded<Form7>());
    EXPECT_EQ(forms::form<Form7>().Date1->Value(), QDate(2024, 3, 11));
}

// Sorting the quick list left open across a company switch first lists
// what is open and says so, keeping the order saved; the next press sorts.
TEST_F(Ventanas, TheQuickListsSortAfterASwitchFirstSaysWhatIsOpen) {
    plantillasEnDos();
    settings::SaveSetting("NorvaltaPro", "Valores", "OrdenF12", "Nombres");
    Form69& q = forms::show<Form69>();
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    q.mnuCodigos->trigger();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Asientos prediseñados"})});
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "OrdenF12"), "Nombres");
    EXPECT_EQ(filas(q.MSFlexGrid1, 0), (QStringList{"008 Agua", "005 Luz"}));
    boxes.clear();
    q.mnuCodigos->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(filas(q.MSFlexGrid1, 0), (QStringList{"005 Luz", "008 Agua"}));
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "OrdenF12"), "Codigos");
}

// The quick list left open across a company switch: Enter on a row listed
// from the first company posts nothing in the second (which has a template
// of that code of its own), says so, naming the list it emptied, and lists
// the second's; the next Enter posts the second's. A click into it after a
// switch lists what is open; Esc closes it, posting nothing.
TEST_F(Ventanas, TheQuickListAfterASwitchPostsNothingOfTheListShown) {
    plantillasEnDos();
    Form69& q = forms::show<Form69>();
    EXPECT_EQ(filas(q.MSFlexGrid1, 0), QStringList{"005 Alquiler"});
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    q.MSFlexGrid1->setRow(0);
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(q.MSFlexGrid1, &intro);
    QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Form7>());
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Asientos prediseñados"})});
    ASSERT_TRUE(forms::isLoaded<Form69>());
    EXPECT_EQ(filas(q.MSFlexGrid1, 0), (QStringList{"005 Luz", "008 Agua"}));

    // Back in the first company, a click into it lists that one's, and says so.
    Module1::CarpetaEmpresa = kCompany;
    boxes.clear();
    activa(&q);
    EXPECT_EQ(filas(q.MSFlexGrid1, 0), QStringList{"005 Alquiler"});
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Asientos prediseñados"})});
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(q.MSFlexGrid1, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Form69>());
    EXPECT_FALSE(forms::isLoaded<Form7>());

    // In the second, Enter on the code listed posts that company's template.
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    Form69& r = forms::show<Form69>();
    r.MSFlexGrid1->setRow(0);
    QApplication::sendEvent(r.MSFlexGrid1, &intro);
    QApplication::processEvents();
    ASSERT_TRUE(forms::isLoaded<Form7>());
    EXPECT_EQ(forms::form<Form7>().Date1->Value(), QDate(2024, 4, 20));
    Module1::CarpetaEmpresa = kCompany;
}

// The template list left open across a company switch: printing prints no
// row of the first company under the second's name (it says so, naming the
// list it emptied, and lists the second's); a click into it after a switch
// lists what is open.
TEST_F(Ventanas, TheTemplateListAfterASwitchPrintsAndShowsOnlyWhatIsOpen) {
    guardar("007", "Siete", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    const QString otra = otraEmpresa();
    {
        db::Connection b = bavarDe(otra);
        EliminarPlantilla(b, 7);
        GuardarPlantilla(b, "009", "Nueve", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    }
    Form67& l = forms::show<Form67>();
    EXPECT_EQ(filas(l.MSFlexGrid1, 1), QStringList{"7 Siete"});
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    {
        printer::Recorder r;
        l.Command2_Click();
        EXPECT_TRUE(r.documents().empty());
    }
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Asientos Prediseñados"})});
    EXPECT_EQ(filas(l.MSFlexGrid1, 1), QStringList{"9 Nueve"});

    Module1::CarpetaEmpresa = kCompany;
    boxes.clear();
    activa(&l);
    EXPECT_EQ(filas(l.MSFlexGrid1, 1), QStringList{"7 Siete"});
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Asientos Prediseñados"})});
    printer::Recorder r;
    l.Command2_Click();
    ASSERT_EQ(r.documents().size(), 1u);
    const QStringList t = r.documents()[0].texts();
    EXPECT_TRUE(t.contains("Siete"));
    EXPECT_FALSE(t.contains("Nueve"));
}

// A refill that leaves more templates than the list holds narrows the names
// to the list's width less 1080 and a scroll bar, the code column as it was;
// one that fits leaves both as they were. Laid out again, the list takes the
// layout's widths.
TEST_F(Ventanas, AListRefilledWithMoreTemplatesThanFitNarrowsTheNamesBesideTheBar) {
    for (int i = 1; i <= 3; ++i)
        guardar(QString::number(i), "Plantilla", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    Form67& l = forms::show<Form67>();
    QApplication::processEvents();
    DataGrid* g = l.MSFlexGrid1;
    const int barra = window::ToTwips(g->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    for (bool maximizada : {false, true}) {
        SCOPED_TRACE(maximizada);
        if (maximizada) {
            l.showMaximized();
            QApplication::processEvents();
        }
        const int ancho = window::ToTwips(g->width());
        const int codigo = g->ColWidth(0);
        const bool cabe = g->RowHeight(0) * g->Rows() <= window::ToTwips(g->height());
        ASSERT_TRUE(cabe);
        EXPECT_EQ(g->ColWidth(1), ancho - 10 - codigo);  // the layout's
        for (int i = 4; i <= 40; ++i)
            guardar(QString::number(i), "Plantilla", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
        l.LlenarFlex();
        ASSERT_EQ(g->Rows(), 41);
        ASSERT_LT(window::ToTwips(g->height()), g->RowHeight(1) * g->Rows());
        EXPECT_EQ(g->ColWidth(1), ancho - 1080 - barra);
        EXPECT_EQ(g->ColWidth(0), codigo);
        // Back to three: the widths stay.
        db::Connection c = openBavar();
        for (int i = 4; i <= 40; ++i) EliminarPlantilla(c, i);
        l.LlenarFlex();
        ASSERT_EQ(g->Rows(), 4);
        EXPECT_EQ(g->ColWidth(1), ancho - 1080 - barra);
        EXPECT_EQ(g->ColWidth(0), codigo);
    }
    // Opened on more than it holds, the list is laid out after its fill.
    for (int i = 4; i <= 40; ++i)
        guardar(QString::number(i), "Plantilla", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    forms::unload<Form67>();
    g = forms::show<Form67>().MSFlexGrid1;
    QApplication::processEvents();
    EXPECT_EQ(g->ColWidth(1), window::ToTwips(g->width()) - 10 - g->ColWidth(0) - barra);
}

TEST_F(Ventanas, ListOpensDeletesAndPrintsTemplates) {
    guardar("130", "Ciento treinta", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "DEL DIA", kVentas, "b", "CUADRE")});
    guardar("7", "Siete", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C3", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    guardar("12", "Doce", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "CUADRE")});
    Form67& l = forms::show<Form67>();
    ASSERT_EQ(l.MSFlexGrid1->Rows(), 4);
    EXPECT_EQ(l.MSFlexGrid1->TextMatrix(1, 0), "7");
    EXPECT_EQ(l.MSFlexGrid1->TextShown(1, 0), "007");
    EXPECT_EQ(l.MSFlexGrid1->TextMatrix(3, 0), "130");

    l.FilaElegida = 0;
    l.Command4_Click();
    EXPECT_FALSE(forms::isLoaded<Form74>());
    l.FilaElegida = 1;
    l.Command4_Click();
    ASSERT_TRUE(forms::isLoaded<Form74>());
    Form74& e = forms::form<Form74>();
    EXPECT_EQ(e.Text9->text(), "007");
    EXPECT_EQ(e.Text10->text(), "Siete");
    ASSERT_EQ(e.VSF1->Rows(), 3);
    EXPECT_EQ(e.VSF1->TextMatrix(2, eEtiqueta), "C3");
    EXPECT_EQ(e.VSF1->TextMatrix(2, eAp), "2");

    printer::Recorder r;
    l.Command2_Click();
    ASSERT_EQ(r.documents().size(), 1u);
    EXPECT_EQ(r.dialogsShown(), 0);
    const QStringList t = r.documents()[0].texts();
    EXPECT_TRUE(t.contains("Listado de Asientos Tipo"));
    EXPECT_LT(t.indexOf("7"), t.indexOf("12"));
    EXPECT_LT(t.indexOf("12"), t.indexOf("130"));

    l.FilaElegida = 2;
    answers = {msgbox::vbNo};
    l.mnuEliminarAs_Click();
    EXPECT_EQ(boxTexts().value(0), "Está seguro de que desea eliminar el asiento prediseñado 012, Doce?");
    EXPECT_EQ(l.MSFlexGrid1->Rows(), 4);
    answers = {msgbox::vbYes};
    l.mnuEliminarAs_Click();
    EXPECT_EQ(l.MSFlexGrid1->Rows(), 3);
    db::Connection c = openBavar();
    EXPECT_FALSE(ExistePlantilla(c, 12));
}

TEST_F(Ventanas, ThePickersSayThereAreNoAccountsOnlyWhenTheClassHasNone) {
    QComboBox clase, nombres, numeros;
    clase.addItem("3");
    {
        // Every subaccount of the class parked: empty lists, no message.
        db::Connection y = openYear();
        y.exec("UPDATE Cuentas SET Aparcada = 1, Desde = 2020 WHERE NCuenta LIKE '3%'");
    }
    ui::LlenarClase(&clase, &nombres, &numeros);
    EXPECT_EQ(nombres.count(), 0);
    EXPECT_TRUE(boxes.empty());
    {
        db::Connection y = openYear();
        y.exec("DELETE FROM Cuentas WHERE NCuenta LIKE '3%'");
    }
    ui::LlenarClase(&clase, &nombres, &numeros);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No hay Cuentas creadas.");
    EXPECT_EQ(boxes[0].style, msgbox::vbInformation);
}

TEST_F(Ventanas, EditingKeysEditTheDialogsAmountAndDateBoxes) {
    guardar("012", "Venta", {L("C1", "D", "VARIABLE", "", "V=Venta", "VARIABLE"), L("C2", "H", "ANTERIOR", kVentas, "ANTERIOR", "CUADRE")});
    QStringList vistos;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form76*>(w);
        ASSERT_TRUE(d);
        vistos << edita(d->Text4, "1234,5") << edita(d->Date1, "05/03/2024");
        d->Command3->click();
    });
    forms::form<Form67>().AsTipo("12");
    EXPECT_EQ(vistos, QStringList({"134,5|34,5|3|1", "0/03/2024|/03/2024|7|1"}));
    EXPECT_TRUE(boxTexts().isEmpty());
}

class Editor : public Ventanas {
protected:
    Form74& e() { return forms::form<Form74>(); }
    // A fixed line of the panel on the account, with an amount.
    void linea(bool debe, const QString& ncuenta, const QString& importe, const QString& modoImporte = "FIJO") {
        Form74& f = e();
        ui::Elige(f.Combo1, "FIJA");
        f.Text1->setText("5/3/24");
        (debe ? f.Option1 : f.Option2)->setChecked(true);
        ui::Elige(f.Combo2, "FIJA");
        ui::Elige(f.Combo3, ncuenta.left(1));
        ui::EligeNumero(f.Combo4, f.Combo15, ncuenta);
        ui::Elige(f.Combo5, "FIJO");
        f.Text3->setText("Concepto");
        ui::Elige(f.Combo6, modoImporte);
        f.Text4->setText(importe);
        ui::Elige(f.Combo7, "FIJO");
        ui::Elige(f.Combo10, "FIJO");
        f.Command1_Click();
    }
    // A second year where the sales account is 2024's alone.
    void otroEjercicio() {
        createYear(2025);
        addAccount(kBanco, "Banco Uno", 2025);
    }
    // A template typed with a line on the bank and one on the sales account.
    void venta(Form74& f, const QString& codigo = "012", const QString& nombre = "Venta") {
        f.Command5_Click();
        f.Text9->setText(codigo);
        f.Text10->setText(nombre);
        LineaEditor c1 = L("C1", "D", "DEL DIA", kBanco, "Cobro", "VARIABLE");
        c1[eSubcuenta] = "Banco Uno";
        LineaEditor c2 = L("C2", "H", "ANTERIOR", kVentas, "ANTERIOR", "CUADRE");
        c2[eSubcuenta] = "Ventas Uno";
        f.PonLineas({c1, c2});
    }
};

TEST_F(Editor, TheListOpensCentredAndTheEditorOnTheScreen) {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    Form67& lista = forms::form<Form67>();
    EXPECT_LE((lista.geometry().center() - a.center()).manhattanLength(), 2);
    Form74& editor = forms::form<Form74>();
    EXPECT_TRUE(a.contains(editor.geometry().topLeft()));
}

// At its designed size every control of the line panel stands under the
// grid, within its width: none reaches the window's edge.
TEST_F(Editor, TheLinePanelKeepsWithinTheGridsWidth) {
    Form74& f = e();
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.C1Elastic1->size(), f.C1Elastic1->DesignSize() / 15);
    const QRect rejilla = f.VSF1->geometry();
    for (QWidget* w : f.C1Elastic1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || w->y() < rejilla.bottom()) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_LE(w->geometry().right(), rejilla.right());
    }
}

TEST_F(Editor, EditingKeysEditTheCodeAndFormulaBoxes) {
    Form74& f = e();
    ui::Elige(f.Combo6, "FORMULA");
    EXPECT_EQ(edita(f.Text9, "012"), "02|2|0|1");
    EXPECT_EQ(edita(f.Text4, "C1*2"), "C*2|*2|1|1");
    EXPECT_TRUE(boxTexts().isEmpty());  // no refusal of the code
}

TEST_F(Editor, LinesAddedSavedAndTheListRefreshed) {
    Form67& l = forms::show<Form67>();
    l.Command5_Click();
    Form74& f = e();
    EXPECT_EQ(f.Label5->text(), "C10");
    linea(true, kBanco, "100");
    EXPECT_TRUE(boxes.empty()) << boxTexts().join("|").toStdString();
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, eEtiqueta), "C1");
    EXPECT_EQ(f.VSF1->TextMatrix(1, eFecha), "05/03/2024");
    EXPECT_EQ(f.VSF1->TextMatrix(1, eNCuenta), kBanco);
    EXPECT_EQ(f.Label5->text(), "C20");
    linea(false, kVentas, "", "CUADRE");
    ASSERT_EQ(f.VSF1->Rows(), 3);

    f.Text9->setText("12");
    f.Command6_Click();
    EXPECT_EQ(boxTexts().value(0), "Debe introducir el Código del Asiento con tres cifras.");
    f.Text9->setText("021");
    f.Text10->setText("Cobro");
    boxes.clear();
    f.Command6_Click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f.VSF1->Rows(), 1);
    ASSERT_EQ(l.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(l.MSFlexGrid1->TextMatrix(1, 1), "Cobro");

    // Reopened, a line comes back into the panel by its number.
    l.FilaElegida = 1;
    l.Command4_Click();
    f.Fila = 1;
    f.VerApunte();
    EXPECT_EQ(f.Combo2->currentText(), "FIJA");
    EXPECT_EQ(f.Combo15->currentText(), kBanco);
    EXPECT_EQ(f.Combo4->currentText(), "Banco Uno");
    EXPECT_EQ(f.Combo6->currentText(), "FIJO");
    EXPECT_EQ(f.Text4->text(), "100");
    f.Text4->setText("150");
    f.Command2_Click();
    EXPECT_EQ(f.VSF1->TextMatrix(1, eImporte), "150");

    // An existing code: No keeps everything; Yes replaces the rows.
    answers = {msgbox::vbNo};
    f.Command6_Click();
    EXPECT_EQ(boxTexts().last(), "El Asiento Prediseñado 021 ya existe. Desea sobrescribirlo?");
    EXPECT_EQ(f.VSF1->Rows(), 3);
    answers = {msgbox::vbYes};
    f.Command6_Click();
    EXPECT_EQ(f.VSF1->Rows(), 1);
    db::Connection c = openBavar();
    EXPECT_EQ(LeerPlantilla(c, 21)[0][eImporte], "150");
}

TEST_F(Editor, ATypedNameIsNoAccountAndAFailedSaveKeepsTheTemplate) {
    addAccount("157200902", "Banco Uno");  // two subaccounts of one name
    Form74& f = e();
    f.Command5_Click();
    ui::Elige(f.Combo1, "DEL DIA");
    f.Option1->setChecked(true);
    ui::Elige(f.Combo2, "FIJA");
    ui::Elige(f.Combo3, "1");
    f.Combo4->setEditText("Banco inventado");
    ui::Elige(f.Combo5, "VARIABLE");
    ui::Elige(f.Combo6, "VARIABLE");
    f.Command1_Click();
    EXPECT_EQ(boxTexts().value(0), "Tiene que seleccionar la Subcuenta.");
    EXPECT_EQ(f.VSF1->Rows(), 1);
    ui::EligeNumero(f.Combo4, f.Combo15, "157200902");
    boxes.clear();
    f.Command1_Click();
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, eNCuenta), "157200902");
    f.Fila = 1;
    f.VerApunte();
    EXPECT_EQ(f.Combo15->currentText(), "157200902");  // the second of the two names
    f.Command7_Click();
    linea(false, kVentas, "", "CUADRE");
    f.Text9->setText("030");
    f.Text10->setText("Dos bancos");

    // The company file cannot be opened: nothing is written, the editor keeps the template.
    ASSERT_TRUE(QFile::rename(bavarPath(), bavarPath() + ".aparte"));
    boxes.clear();
    f.Command6_Click();
    ASSERT_TRUE(QFile::rename(bavarPath() + ".aparte", bavarPath()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: "));
    EXPECT_EQ(f.VSF1->Rows(), 3);
    EXPECT_EQ(f.Text9->text(), "030");

    // So does a write that fails half-way, and the stored rows stay as they were.
    {
        db::Connection c = openBavar();
        GuardarPlantilla(c, "030", "Antigua", {L("C1", "D", "10/03/2024", kBanco, "a", "1"), L("C2", "H", "ANTERIOR", kVentas, "b", "1")});
        c.exec("CREATE TRIGGER falla BEFORE INSERT ON AsPredi WHEN NEW.Etiqueta = 'C2' BEGIN SELECT RAISE(ABORT, 'sin sitio'); END");
    }
    boxes.clear();
    answers = {msgbox::vbYes};
    f.Command6_Click();
    EXPECT_TRUE(boxTexts().last().startsWith("Error: ")) << boxTexts().last().toStdString();
    EXPECT_TRUE(boxTexts().last().contains("sin sitio"));
    EXPECT_EQ(f.VSF1->Rows(), 3);
    db::Connection c = openBavar();
    QString nombre;
    EXPECT_EQ(LeerPlantilla(c, 30, &nombre).size(), 2u);
    EXPECT_EQ(nombre, "Antigua");
}

// A subaccount chosen in the narrow name box shows the beginning of its
// name, however it was chosen; what the user types keeps the caret where
// he types.
TEST_F(Editor, AChosenSubaccountShowsTheBeginningOfItsName) {
    const QString kCompras = QStringLiteral("600000001");
    addAccount(kCompras, "Compras de mercaderías");
    addAccount("600000002", "Compras de materias primas");
    Form74& f = e();
    f.show();
    QApplication::setActiveWindow(&f);
    f.Command5_Click();
    ui::Elige(f.Combo2, "FIJA");
    ui::Elige(f.Combo3, "6");
    QLineEdit* caja = f.Combo4->lineEdit();
    ASSERT_GT(caja->fontMetrics().horizontalAdvance("Compras de mercaderías"), caja->width());  // it does not fit

    struct Caso {
        const char* como;
        std::function<void()> elegir;
        int paso;  // the item after (1) or before (-1) the one chosen; 0: the name given
        const char* nombre;
    };
    auto tecla = [&](int key) {
        f.Combo4->setFocus();
        pulsa(f.Combo4, key);
    };
    const Caso casos[] = {
        {"by number", [&] { ui::EligeNumero(f.Combo4, f.Combo15, kCompras); }, 0, "Compras de mercaderías"},
        {"up key", [&] { tecla(Qt::Key_Up); }, -1, ""},
        {"down key", [&] { tecla(Qt::Key_Down); }, 1, ""},
        {"the same again after typing", [&] {
             f.Combo4->setEditText("Compras de m");
             ui::EligeNumero(f.Combo4, f.Combo15, kCompras);
         }, 0, "Compras de mercaderías"},
        {"the picker", [&] {
             accounts::selector::Eleccion el;
             el.Area = "6";
             el.NCuenta = "600000002";
             ASSERT_TRUE(accounts::selector::Entregar(QStringLiteral("F74A"), el));
         }, 0, "Compras de materias primas"},
    };
    for (const Caso& c : casos) {
        const int antes = f.Combo4->currentIndex();
        c.elegir();
        QApplication::processEvents();
        if (c.paso)
            EXPECT_EQ(f.Combo4->currentIndex(), antes + c.paso) << c.como;
        else
            EXPECT_EQ(f.Combo4->currentText(), QString::fromUtf8(c.nombre)) << c.como;
        EXPECT_EQ(caja->cursorPosition(), 0) << c.como;
    }

    // A line brought back into the panel shows its subaccount from the start too.
    ui::EligeNumero(f.Combo4, f.Combo15, kCompras);
    ui::Elige(f.Combo1, "DEL DIA");
    f.Option1->setChecked(true);
    ui::Elige(f.Combo5, "VARIABLE");
    ui::Elige(f.Combo6, "VARIABLE");
    f.Command1_Click();
    ASSERT_EQ(f.VSF1->Rows(), 2) << boxTexts().join("|").toStdString();
    f.Command7_Click();
    f.Fila = 1;
    f.VerApunte();
    EXPECT_EQ(f.Combo4->currentText(), "Compras de mercaderías");
    EXPECT_EQ(caja->cursorPosition(), 0);

    // Typed, the caret stays after what was typed.
    f.Combo4->setFocus();
    caja->clear();
    for (QChar ch : QStringLiteral("Compras de ma")) pulsa(f.Combo4, ch.unicode() == ' ' ? int(Qt::Key_Space) : int(ch.toUpper().unicode()), QString(ch));
    EXPECT_TRUE(f.Combo4->currentText().startsWith("Compras de ma")) << f.Combo4->currentText().toStdString();
    EXPECT_GE(caja->cursorPosition(), 13);
}

TEST_F(Editor, PanelModesAndTheSaveChecks) {
    Form74& f = e();
    f.Command5_Click();
    ui::Elige(f.Combo6, "FIJO");
    f.Text4->setText("12");
    ui::Elige(f.Combo6, "FORMULA");
    EXPECT_TRUE(f.Text4->text().isEmpty());
    EXPECT_TRUE(f.Text4->isEnabled());
    ui::Elige(f.Combo5, "FIJO");
    f.Text3->setText("Texto");
    ui::Elige(f.Combo5, "VARIABLE");
    EXPECT_EQ(f.Text3->text(), "Texto");
    ui::Elige(f.Combo5, "ANTERIOR");
    EXPECT_FALSE(f.Text3->isEnabled());
    EXPECT_TRUE(f.Text3->text().isEmpty());
    EXPECT_FALSE(f.Combo9->isEnabled());
    f.Check2->setChecked(true);
    EXPECT_TRUE(f.Combo9->isEnabled());
    EXPECT_EQ(f.Combo9->currentIndex(), -1);
    ui::Elige(f.Combo9, "FIJA");
    f.Text6->setText("5");
    f.Check2->setChecked(false);
    EXPECT_FALSE(f.Combo9->isEnabled());
    EXPECT_TRUE(f.Text6->text().isEmpty());

    // Line 1 may not copy from a line before it.
    f.PonLineas({L("C1", "D", "ANTERIOR", kBanco, "a", "1"), L("C2", "H", "VARIABLE", kVentas, "b", "CUADRE")});
    f.Text9->setText("001");
    f.Text10->setText("x");
    f.Command6_Click();
    EXPECT_EQ(boxTexts().value(0), "En el primer Apunte la Fecha no puede estar definida com 'ANTERIOR'.");
    f.Command5_Click();
    f.PonLineas({L("C1", "D", "VARIABLE", kBanco, "a", "CUADRE"), L("C2", "H", "VARIABLE", kVentas, "b", "CUADRE")});
    f.Text9->setText("001");
    f.Text10->setText("x");
    boxes.clear();
    f.Command6_Click();
    EXPECT_EQ(boxTexts().value(0), "Sólo en el último Apunte puede estar definido el Importe como 'CUADRE'.");

    // Deleting line 1 leaves the labels; the next line takes the label after the highest.
    f.Fila = 1;
    answers = {msgbox::vbYes};
    f.mnuEliminar_Click();
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, eEtiqueta), "C2");
    f.Command7_Click();
    EXPECT_EQ(f.Label5->text(), "C30");
    f.Command5_Click();
    EXPECT_EQ(f.Label5->text(), "C10");
}

TEST_F(Editor, PrintsTheTemplateAsTheEditorHoldsIt) {
    Form74& f = e();
    f.Command5_Click();
    f.Text9->setText("007");
    f.Text10->setText("Nómina");
    f.PonLineas({L("C1", "D", "VARIABLE", kBanco, "V=Sueldo", "1000"), L("C2", "H", "ANTERIOR", kVentas, "F=C12", "CUADRE")});
    settings::SaveSetting("NorvaltaPro", "Valores", "IzqPredi", "10");
    printer::Recorder r(11906, 16838);
    // Closing the print options without "&Aceptar" prints nothing.
    window::setModalDriver([](QWidget* w) { w->close(); });
    f.Command8_Click();
    EXPECT_TRUE(f.Cancelo);
    EXPECT_EQ(r.dialogsShown(), 0);
    window::setModalDriver([](QWidget* w) {
        if (auto* d = qobject_cast<FORM90*>(w)) d->Command1_Click();
    });
    r.answerDialog(2);
    f.VSF1->setRow(1);
    f.VSF1->setCol(5);
    f.Command8_Click();
    EXPECT_FALSE(f.Cancelo);
    EXPECT_EQ(f.MargenIz, 567);
    ASSERT_EQ(r.documents().size(), 2u);
    for (const auto& d : r.documents()) {
        ASSERT_EQ(d.pages.size(), 1u);
        EXPECT_EQ(d.pages[0].orientation, printer::Orientation::Landscape);
        EXPECT_TRUE(d.pages[0].find("V=Sueldo"));
        EXPECT_EQ(d.pages[0].find("Ap.")->x, 935);
        EXPECT_TRUE(d.pages[0].find("Página nº 1"));
    }
    // Printing ends on the last line's first column.
    EXPECT_EQ(f.VSF1->Row(), f.VSF1->Rows() - 1);
    EXPECT_EQ(f.VSF1->Col(), 0);
    // A cancelled printer dialog prints nothing and leaves the current cell.
    r.clear();
    r.answerDialog(0);
    f.VSF1->setRow(1);
    f.VSF1->setCol(5);
    f.Command8_Click();
    EXPECT_TRUE(r.documents().empty());
    EXPECT_EQ(f.VSF1->Row(), 1);
    EXPECT_EQ(f.VSF1->Col(), 5);
    EXPECT_TRUE(boxes.empty());
}

// A template typed in one company, then another company opened: the press
// says what went and writes nothing; what the open company has stays (a
// line whose subaccount it lacks goes, a fixed sector it lacks is emptied)
// and the next press saves there.
TEST_F(Editor, ATemplateTypedAcrossACompanySwitchIsKeptWhereItFits) {
    openYear().execute("INSERT INTO Sectores (Sector) VALUES ('Norte')");
    const QString otra = otraEmpresa();
    {
        db::Connection c(QDir(otra).filePath(QStringLiteral("Norval%1.mdb").arg(kYear)), key());
        c.execute("DELETE FROM Cuentas WHERE NCuenta = ?", {kVentas});
        c.execute("DELETE FROM Sectores");
    }
    Form74& f = e();
    f.Command5_Click();
    f.Text9->setText("009");
    f.Text10->setText("Cobro");
    LineaEditor c1 = L("C1", "D", "DEL DIA", kBanco, "Cobro", "VARIABLE");
    c1[eSubcuenta] = "Banco Uno";
    c1[eSector] = "Norte";
    LineaEditor c2 = L("C2", "H", "ANTERIOR", kVentas, "ANTERIOR", "CUADRE");
    c2[eSubcuenta] = "Ventas Uno";
    f.PonLineas({c1, c2});
    // The third line in the panel, on the bank, in sector Norte.
    f.Command7_Click();
    ui::Elige(f.Combo2, "FIJA");
    ui::Elige(f.Combo3, kBanco.left(1));
    ASSERT_TRUE(ui::EligeNumero(f.Combo4, f.Combo15, kBanco));
    ui::Elige(f.Combo7, "FIJO");
    ui::Elige(f.Combo8, "Norte");
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    f.Command6_Click();
    EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({"Sector"}, {"Código", "Nombre", "Subcuenta"}, {"Apuntes"}).toStdString());
    ASSERT_TRUE(forms::isLoaded<Form74>());
    EXPECT_EQ(f.Text9->text(), "009");
    EXPECT_EQ(f.Text10->text(), "Cobro");
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, eEtiqueta), "C1");
    EXPECT_EQ(f.VSF1->TextMatrix(1, eNCuenta), kBanco);
    EXPECT_TRUE(f.VSF1->TextMatrix(1, eSector).isEmpty());
    EXPECT_EQ(f.Combo15->currentText(), kBanco);
    EXPECT_EQ(f.Combo8->currentIndex(), -1);
    EXPECT_EQ(f.Label5->text(), "C30");
    db::Connection otraBavar(QDir(otra).filePath("Bavar.mdb"), key()), nuestra = openBavar();
    EXPECT_TRUE(LeerPlantilla(otraBavar, 9).empty());
    EXPECT_TRUE(LeerPlantilla(nuestra, 9).empty());

    // Completed and saved again: into the company open.
    ui::Elige(f.Combo1, "DEL DIA");
    f.Option2->setChecked(true);
    ui::Elige(f.Combo5, "FIJO");
    f.Text3->setText("Cobro");
    ui::Elige(f.Combo6, "CUADRE");
    ui::Elige(f.Combo10, "FIJO");
    f.Command1_Click();
    ASSERT_EQ(f.VSF1->Rows(), 3) << boxTexts().join('|').toStdString();
    boxes.clear();
    f.Command6_Click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(LeerPlantilla(otraBavar, 9).size(), 2u);
    EXPECT_TRUE(LeerPlantilla(nuestra, 9).empty());
    Module1::CarpetaEmpresa = kCompany;
}

// The editor left open across a switch with a line whose subaccount the
// company opened lacks: a click into it keeps the rest and says what went;
// the next click says nothing.
TEST_F(Editor, AClickIntoTheEditorAfterASwitchKeepsWhatFitsAndNamesWhatWent) {
    const QString otra = otraEmpresa();
    {
        db::Connection c(QDir(otra).filePath(QStringLiteral("Norval%1.mdb").arg(kYear)), key());
        c.execute("DELETE FROM Cuentas WHERE NCuenta = ?", {kVentas});
    }
    Form74& f = e();
    venta(f, "011", QString());
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    activa(&f);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Código"}, {"Apuntes"})});
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, eNCuenta), kBanco);
    EXPECT_EQ(f.Text9->text(), "011");
    boxes.clear();
    activa(&f);
    EXPECT_TRUE(boxes.empty());
    Module1::CarpetaEmpresa = kCompany;
}

}  // namespace

namespace {

// One row of the line checks: what the panel holds beyond a line that
// passes every check, the message, and the control the focus goes to.
struct Comprobacion {
    const char* mensaje;
    const char* foco;
    std::function<void(Form74&)> panel;
    bool modificando = false;
    bool iva = false;  // on the VAT book, its fields filled as conIva does
};

void modoYTexto(QComboBox* modo, const char* m, QLineEdit* caja = nullptr, const char* texto = "") {
    ui::Elige(modo, QString::fromLatin1(m));
    if (caja) caja->setText(QString::fromLatin1(texto));
}

// The tax fields of a line on the VAT book: a fixed base, a customer by
// formula on the line itself and a fixed invoice, unless the row says else.
void conIva(Form74& f) {
    f.Check1->setChecked(true);
    modoYTexto(f.Combo9, "FIJA", f.Text6, "100");
    modoYTexto(f.Combo13, "VARIABLE");
    modoYTexto(f.Combo14, "FIJA", f.Text8, "F-1");
}

}  // namespace

// Each failed check of "Añadir Ap." (and "Modificar Ap", where it differs)
// says its message and leaves the focus on the control to mend, so that a
// Space pressed again does not repeat the press.
TEST_F(Editor, EachFailedLineCheckMovesTheFocusToTheControlToMend) {
    const std::vector<Comprobacion> filas = {
        {"Tiene que seleccionar el tipo de Fecha.", "Combo1", [](Form74& f) { f.Combo1->setCurrentIndex(-1); }},
        {"Tiene que introducir la Fecha.", "Text1", [](Form74& f) { f.Text1->clear(); }},
        {"La Fecha introducida no es correcta.", "Text1", [](Form74& f) { f.Text1->setText("99/99/99"); }},
        {"Tiene que seleccionar si se contabiliza en el Debe o en el Haber.", "Option1",
         [](Form74& f) {
             f.Option1->setAutoExclusive(false);
             f.Option1->setChecked(false);
             f.Option1->setAutoExclusive(true);
         }},
        {"Tiene que seleccionar el tipo de Subcuenta.", "Combo2", [](Form74& f) { f.Combo2->setCurrentIndex(-1); }},
        {"Tiene que seleccionar la Subcuenta.", "Combo4", [](Form74& f) { f.Combo4->setCurrentIndex(-1); }},
        {"Tiene que introducir los datos de la fórmula en la Subcuenta.", "Text2",
         [](Form74& f) { modoYTexto(f.Combo2, "FORMULA"); }},
        {"La fórmula sólo puede referirse al Cliente/Proveedor de un Apunte anterior.", "Text2",
         [](Form74& f) { modoYTexto(f.Combo2, "FORMULA", f.Text2, "C27"); }},
        {"Tiene que seleccionar el tipo de Concepto.", "Combo5", [](Form74& f) { f.Combo5->setCurrentIndex(-1); }},
        {"Tiene que introducir el Concepto.", "Combo5", [](Form74& f) { f.Text3->clear(); }},
        {"Tiene que introducir los datos de la fórmula en el Concepto.", "Text3",
         [](Form74& f) { modoYTexto(f.Combo5, "FORMULA", f.Text3, ""); }},
        {"La fórmula sólo puede referirse al Concepto de un Apunte anterior.", "Text3",
         [](Form74& f) { modoYTexto(f.Combo5, "FORMULA", f.Text3, "C92"); }},
        {"Tiene que seleccionar el tipo de Importe.", "Combo6", [](Form74& f) { f.Combo6->setCurrentIndex(-1); }},
        {"Tiene que introducir el Importe.", "Text4", [](Form74& f) { f.Text4->clear(); }},
        {"Tiene que introducir el Importe.", "Combo6", [](Form74& f) { f.Text4->clear(); }, true},
        {"El Importe introducido no es correcto.", "Text4", [](Form74& f) { f.Text4->setText("1x"); }},
        {"Tiene que introducir los datos de la fórmula en el Importe.", "Text4",
         [](Form74& f) { modoYTexto(f.Combo6, "FORMULA"); }},
        {"La fórmula sólo puede referirse al Importe o Base Imponible de IVA de un Apunte anterior.", "Text4",
         [](Form74& f) { modoYTexto(f.Combo6, "FORMULA", f.Text4, "C14"); }},
        {"Tiene que seleccionar el tipo de Base Imponible de IVA.", "Combo9",
         [](Form74& f) { f.Combo9->setCurrentIndex(-1); }, false, true},
        {"Tiene que introducir la Base Imponible de IVA.", "Text6",
         [](Form74& f) { f.Text6->clear(); }, false, true},
        {"Tiene que introducir los datos de la fórmula en la Base Imponible de IVA.", "Text6",
         [](Form74& f) { modoYTexto(f.Combo9, "FORMULA", f.Text6, ""); }, false, true},
        {"La fórmula sólo puede referirse al Importe o Base Imponible de IVA de un Apunte anterior.", "Text6",
         [](Form74& f) { modoYTexto(f.Combo9, "FORMULA", f.Text6, "C14"); }, false, true},
        {"Tiene que seleccionar el tipo de Cliente/Proveedor.", "Combo13",
         [](Form74& f) { f.Combo13->setCurrentIndex(-1); }, false, true},
        {"Tiene que introducir el Cliente/Proveedor.", "Combo11",
         [](Form74& f) { modoYTexto(f.Combo13, "FIJO"); }, false, true},
        {"Tiene que introducir los datos de la fórmula en Cliente/Proveedor.", "Text7",
         [](Form74& f) { modoYTexto(f.Combo13, "FORMULA"); }, false, true},
        {"La fórmula sólo puede referirse a la Subcuenta o Cliente/Proveedor de un Apunte anterior.", "Text7",
         [](Form74& f) { modoYTexto(f.Combo13, "FORMULA", f.Text7, "C95"); }, false, true},
        {"Tiene que introducir el número de Factura.", "Text8",
         [](Form74& f) { f.Text8->clear(); }, false, true},
        {"Tiene que introducir los datos de la fórmula en la Factura.", "Text8",
         [](Form74& f) { modoYTexto(f.Combo14, "FORMULA", f.Text8, ""); }, false, true},
        {"La fórmula sólo puede referirse a la Factura de un Apunte anterior.", "Text8",
         [](Form74& f) { modoYTexto(f.Combo14, "FORMULA", f.Text8, "C98"); }, false, true},
    };
    Form74& f = e();
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    for (const Comprobacion& c : filas) {
        SCOPED_TRACE(std::string(c.mensaje) + " -> " + c.foco);
        f.Command5_Click();
        if (c.modificando) {
            // Line 1 in the grid and loaded into the panel.
            f.PonLineas({L("C1", "D", "05/03/2024", kBanco, "Concepto", "100")});
        }
        // A line that passes every check, then what the row changes.
        modoYTexto(f.Combo1, "FIJA", f.Text1, "5/3/24");
        f.Option1->setChecked(true);
        ui::Elige(f.Combo2, "FIJA");
        ui::Elige(f.Combo3, kBanco.left(1));
        ASSERT_TRUE(ui::EligeNumero(f.Combo4, f.Combo15, kBanco));
        modoYTexto(f.Combo5, "FIJO", f.Text3, "Concepto");
        modoYTexto(f.Combo6, "FIJO", f.Text4, "100");
        if (c.iva) conIva(f);
        c.panel(f);
        QPushButton* boton = c.modificando ? f.Command2 : f.Command1;
        boton->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), boton);
        boxes.clear();
        // A Space on the focused button, as the user presses it.
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent k(t, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(QApplication::focusWidget(), &k);
        }
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(f.VSF1->Rows(), c.modificando ? 2 : 1);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        // An editable list takes the focus into its own box.
        if (foco->objectName().isEmpty() && foco->parentWidget()) foco = foco->parentWidget();
        EXPECT_EQ(foco->objectName().toStdString(), c.foco);
    }
}

namespace {

// The editor's lists and checks are of the open year: across a switch of
// year its save writes nothing and says what the open year kept of it.
TEST_F(Editor, ATemplateTypedAcrossAYearSwitchIsSavedOnlyOnTheNextPress) {
    otroEjercicio();
    Form74& f = e();
    venta(f);
    Module1::EjercicioActual = 2025;
    const auto antes = testsupport::HuellasDe({dataRoot()});
    boxes.clear();
    f.Command6_Click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Código", "Nombre"}, {"Apuntes"})});
    EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe({dataRoot()})), QStringList());
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, eNCuenta), kBanco);
    Module1::EjercicioActual = kYear;
}

// After a switch of year, each of the line commands pressed without a click
// into the editor first says what the open year kept, and on that press
// checks no panel, looks up no line in the new year's lists and removes
// nothing.
TEST_F(Editor, EachLineCommandAfterAYearSwitchFirstSaysWhatIsOpen) {
    otroEjercicio();
    const std::vector<std::pair<const char*, std::function<void(Form74&)>>> ordenes = {
        {"Añadir Ap.", [](Form74& f) { f.Command1_Click(); }},
        {"Modificar Ap", [](Form74& f) { f.Command2_Click(); }},
        {"Ver apunte", [](Form74& f) { f.Fila = 2; f.VerApunte(); }},
        {"Eliminar Apunte", [](Form74& f) { f.Fila = 1; f.mnuEliminar_Click(); }},
    };
    for (const auto& [nombre, pulsar] : ordenes) {
        SCOPED_TRACE(nombre);
        Module1::EjercicioActual = kYear;
        Form74& f = e();
        venta(f);
        Module1::EjercicioActual = 2025;
        const auto antes = testsupport::HuellasDe({dataRoot()});
        boxes.clear();
        answers = {msgbox::vbYes};
        pulsar(f);
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Código", "Nombre"}, {"Apuntes"})});
        EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe({dataRoot()})), QStringList());
        EXPECT_EQ(f.VSF1->Rows(), 2);
        EXPECT_EQ(f.VSF1->Rows() > 1 ? f.VSF1->TextMatrix(1, eNCuenta) : QString(), kBanco);
    }
    Module1::EjercicioActual = kYear;
}

}  // namespace

namespace {

// The grid's letters grow with the window and with the window font: its
// columns grow with them, so that every heading shows whole, designed and
// in a large window, at Arial 9 and "DejaVu Serif" 12.
TEST_F(Editor, TheGridsHeadingsShowWholeAtAnyWindowSizeAndFont) {
    testsupport::EncabezadosEnteros([this] { return e().VSF1; }, 1.9);
}

// A line's marks for the VAT book and the 347 are tick boxes in the grid;
// the cells keep the "1" and "0" that are saved.
TEST_F(Editor, TheBookAnd347MarksShowAsTickBoxes) {
    Form74& f = e();
    f.Command5_Click();
    LineaEditor l = L("C1", "D", "DEL DIA", kBanco, "Cobro", "VARIABLE");
    l[eIVA] = "1";
    f.PonLineas({l});
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.VSF1->TextMatrix(1, eIVA), "1");
    EXPECT_EQ(f.VSF1->TextMatrix(1, e347), "0");
    for (int col : {eIVA, e347}) EXPECT_EQ(f.VSF1->TextShown(1, col), QString()) << col;
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpChecked, 1, eIVA).toInt(), DataGrid::flexChecked);
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpChecked, 1, e347).toInt(), DataGrid::flexUnchecked);
    EXPECT_EQ(f.Lineas()[0][eIVA], "1");
}

}  // namespace
