/*
 * Asks what to do with a periodic entry that is due and already loaded in Form4. The outcome goes
 * to the main window as flags: NoCont for not posted, NoContEl for not posted and to be
 * eliminated, ConfTodos for posting the following ones without asking, and FF for the new date.
 * Posting is done by Form4, which gets escribir as its writer, so that the entry and the periodic
 * date change together. Each ending sets respondido_ before close(), since closeEvent and reject
 * treat an unanswered dialog as a refusal.
 */
#include "journal/Form61.h"

#include "journal/EditorComun.h"
#include "journal/Form4.h"
#include "journal/Periodicos.h"
#include "platform/closebox.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const char* const kCerrado = "El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.";

Form1& principal() { return forms::form<Form1>(); }

// The posting window as the run left it, closed without posting.
void cancelarForm4() {
    // Does nothing when Form4 is not loaded, so every ending that does not post may call it.
    if (forms::isLoaded<Form4>()) forms::form<Form4>().Command2_Click();
}

QLabel* recuadro(elastic::Elastic* c, const char* nombre, int left, int top, int width) {
    QLabel* l = journal::Etiqueta(c, QString::fromLatin1(nombre), QString(), left, top, width, 315);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

}  // namespace

Form61::Form61(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Confirmar asiento"));
    // No close box: it ends through its commands only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    closebox::RefuseWindowManagerClose(this);
    C1Elastic1 = journal::Contenedor(this, 5400, 4020);
    C1Elastic1->ApplyWindowFontSize();
    // The bold title wraps in two lines inside its frame at this width; it
    // takes its text once it wraps, so that nothing narrows its letters.
    Label1 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QString(), 120, 120, 5160, 615, true, 10.5);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral("Confirmación de contabilización de asiento periódico"));
    {
        QPalette p = Label1->palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
        Label1->setPalette(p);
    }
    Label2 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral("Asiento: "), 120, 930, 900);
    Label4 = recuadro(C1Elastic1, "Label4", 1080, 900, 4200);
    Label3 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QStringLiteral("Fecha: "), 120, 1380, 900);
    Label5 = recuadro(C1Elastic1, "Label5", 1080, 1350, 1500);
    Command1 = journal::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Contabilizar"), 120, 1860, 2520, 420);
    Command5 = journal::Boton(C1Elastic1, QStringLiteral("Command5"), QStringLiteral("&Ayuda"), 2760, 1860, 2520, 420);
    Command2 =
        journal::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("C&ontabilizar todos"), 120, 2385, 5160, 420);
    Command3 =
        journal::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&No contabilizar"), 120, 2910, 5160, 420);
    Command4 = journal::Boton(C1Elastic1, QStringLiteral("Command4"),
                              QStringLiteral("No contabilizar y &eliminar asiento periódico"), 120, 3435, 5160, 420);
    // Enter on a focused button presses it.
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5}) b->setAutoDefault(true);

    connect(Command1, &QPushButton::clicked, this, &Form61::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form61::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form61::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form61::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1130); });

    window::ApplyWindowSize(this, 61, window::SavedSize::Pair);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Contabilizo = false;
}

// True means that the refusal is complete: the flag is set, Form4 cancelled and this dialog
// closed. The caller must return at once without touching either.
bool Form61::cerrado() {
    if (!Module1::EjercicioCerrado) return false;
    msgbox::MsgBox(QString::fromUtf8(kCerrado), msgbox::vbInformation);
    principal().NoCont = true;
    respondido_ = true;
    cancelarForm4();
    close();
    return true;
}

// Form4 hands over its own writing as asiento, and it runs here in the same transaction as the
// advance of the periodic date. If either throws, commit is not reached, so an entry is not posted
// with its old date still due, nor the date moved without an entry.
void Form61::escribir(db::Connection& c, const std::function<void()>& asiento) {
    const QString nombre = Nombre;
    c.attach(Module1::RutaBavar(), Module1::ClaveBD(), QStringLiteral("bavar"));
    // Declared before the transaction's block, so the detach runs after the transaction has ended,
    // also when an exception passes through. The destructor catches everything because throwing
    // during that unwinding would end the program.
    struct Separar {
        db::Connection& c;
        ~Separar() {
            try {
                c.detach(QStringLiteral("bavar"));
            } catch (const std::exception&) {
                // the connection closes right after; nothing stays attached
            }
        }
    } separar{c};
    QDate nueva;
    {
        db::Transaction t(c);
        asiento();
        nueva = journal::AvanzarPeriodico(c, nombre, QStringLiteral("bavar"));
        t.commit();
    }
    // Set only after the commit; Command2_Click relies on it to tell a posted entry from a refused
    // one.
    Contabilizo = true;
    // Without a valid next date the main window keeps the FF it had.
    if (nueva.isValid()) principal().FF = nueva;
}

void Form61::prepararForm4() {
    Form4& f4 = forms::form<Form4>();
    f4.Origen = QStringLiteral("F61");
    // The function holds this dialog's pointer, so Form4 must not call it once the dialog is
    // destroyed.
    f4.EscrituraF61 = [this](db::Connection& c, const std::function<void()>& asiento) { escribir(c, asiento); };
}

void Form61::Command1_Click() {
    // The processEvents call below can deliver another click while the first is still running; the
    // busy test turns it away.
    if (window::isBusy(this)) return;
    if (cerrado()) return;
    Form1& f1 = principal();
    try {
        window::BusyGuard reloj(this);
        f1.ConfTodos = false;
        f1.NoCont = false;
        f1.NoContEl = false;
        respondido_ = true;
        hide();
        QApplication::processEvents();
        Form4& f4 = forms::form<Form4>();
        DataGrid& g = f4.MSFlexGrid1;
        for (int r = 1; r < g.Rows(); ++r) {
            // Only lines that already carry a document number are asked about, one prompt each,
            // from row 1 below the heading. The answer replaces the old number even when it is
            // empty.
            if (g.TextMatrix(r, journal::kDocum).trimmed().isEmpty()) continue;
            const QString d =
                window::InputBox(QStringLiteral("Por favor introduzca el número del Documento, si lo desea."),
                                 QStringLiteral("Norvalta"));
            g.setTextMatrix(r, journal::kDocum, d);
            // The last line's number is also put in Text2, so the edit box agrees with the grid;
            // when that line has no document, Text2 is left alone.
            if (r == g.Rows() - 1) f4.Text2.SetText(d);
        }
        prepararForm4();
        // Returns when Form4 is closed. Posting, if the user chooses it there, happens during this
        // call through escribir.
        window::ShowModal(&f4);
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error Asiento periódico: ") + QString::fromUtf8(e.what()) + QStringLiteral("."),
                       msgbox::vbInformation);
        f1.NoCont = true;
        cancelarForm4();
    }
    // The guard ended with the try block, as it has to: closeEvent ignores a close while the
    // window is busy.
    close();
}

void Form61::Command2_Click() {
    if (window::isBusy(this)) return;
    if (cerrado()) return;
    Form1& f1 = principal();
    respondido_ = true;
    try {
        window::BusyGuard reloj(this);
        Form4& f4 = forms::form<Form4>();
        const QDate d = f4.Date1.Value();
        // Both ends of the year count as inside it. An invalid or outside date skips the posting
        // and falls into the refusal below.
        if (d.isValid() && d >= Module1::InicioEjercicio && d <= Module1::FinEjercicio) {
            f1.ConfTodos = true;
            f1.NoCont = false;
            f1.NoContEl = false;
            prepararForm4();
            // Cleared just before Form4 is told to post, without being shown. Its Command1_Click
            // returns nothing used here, so the flag raised by escribir is the only sign of
            // success; when it stays false, ConfTodos is taken back.
            Contabilizo = false;
            f4.Command1_Click();
        }
        if (!Contabilizo) {
            // Outside the year, or refused by the writer (which has said
            // why): this entry's automatic run ends, its date stays.
            f1.ConfTodos = false;
            f1.NoCont = true;
            f1.NoContEl = false;
            cancelarForm4();
        }
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()) + QStringLiteral("."), msgbox::vbInformation);
        f1.ConfTodos = false;
        f1.NoCont = true;
        cancelarForm4();
    }
    close();
}

void Form61::Command3_Click() {
    principal().NoCont = true;
    respondido_ = true;
    cancelarForm4();
    close();
}

void Form61::Command4_Click() {
    // The default button is No, so a stray Enter does not eliminate anything.
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar definitivamente este asiento periódico?"),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    Form1& f1 = principal();
    f1.NoCont = false;
    // No row is deleted here: the flag leaves that to the main window, and NoCont is false so that
    // the two outcomes stay distinct.
    f1.NoContEl = true;
    respondido_ = true;
    cancelarForm4();
    close();
}

void Form61::reject() {
    if (window::isBusy(this)) return;
    // Escape arrives here and counts as "&No contabilizar". That command closes the dialog, and
    // QDialog's close handling can call reject again; respondido_ is set by then, so the second
    // call goes on to the base class instead of looping.
    if (!respondido_) {
        Command3_Click();
        return;
    }
    QDialog::reject();
}

void Form61::closeEvent(QCloseEvent* e) {
    // While an entry is being posted the close is refused, so the dialog whose escribir Form4 is
    // using stays in place.
    if (window::isBusy(this)) {
        e->ignore();
        return;
    }
    if (!respondido_) {
        // Closed unanswered by the program: as "&No contabilizar".
        principal().NoCont = true;
        respondido_ = true;
        cancelarForm4();
    }
    window::SaveWindowSize(this, 61);
    QDialog::closeEvent(e);
}
