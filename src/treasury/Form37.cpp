/*
 * Shows the stored reminders in a grid and lets the user add, change, delete and print them. The
 * constructor builds the controls, connects them, clears past reminders if the setting asks for it
 * and then fills the grid. A double-click loads a row into the editor through CargarFila, and
 * Command1_Click writes the editor back and reloads the grid. Two members carry the selection: NF
 * is a grid row, while cargado_ is the NAviso of the reminder being edited. The settings are saved
 * only in closeEvent, which can also refuse to close.
 */
#include "treasury/Form37.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Controles.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Avisos.h"
#include "shell/forms.h"
#include "treasury/Recordatorios.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <cmath>

using namespace treasury;
using controles::Coloca;

namespace {
void info(const QString& t) { msgbox::MsgBox(t, msgbox::vbInformation); }
// Besides the characters '0' to '9' it lets codes 0 to 9 through, so that Backspace (8) and Tab
// (9) still work in the numeric boxes.
bool digito(int k) { return (k >= '0' && k <= '9') || (k >= 0 && k <= 9); }
}  // namespace

Form37::Form37(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Avisos]"));
    C1Elastic1 = ventana::Contenedor(this, 9000, 6600);
    C1Elastic1->ApplyWindowFontSize();
    elastic::Elastic* c = C1Elastic1;
    MSFlexGrid1 = new DataGrid(c);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    c->Place(MSFlexGrid1, 120, 120, 8760, 3000);
    MSFlexGrid1->setCols(4);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setRows(1);
    const char* tit[4] = {"Fecha", "Texto del Aviso", "Periodo", "NAviso"};
    for (int i = 0; i < 4; ++i) MSFlexGrid1->setTextMatrix(0, i, QString::fromUtf8(tit[i]));
    MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignCenterCenter);
    MSFlexGrid1->setColAlignment(1, DataGrid::flexAlignLeftCenter);
    // Columns 2 and 3 have no width but hold data: CargarFila reads Periodo and NAviso from them,
    // and EliminarAv takes from column 3 the key of the reminder to delete. Removing them or
    // changing their order breaks both.
    MSFlexGrid1->setColWidth(2, 0);
    MSFlexGrid1->setColWidth(3, 0);
    MSFlexGrid1->setSelectByRow(true);

    ventana::Banda(c, QStringLiteral("Avisos"), 120, 3240, 8760, 450);
    Option1 = Coloca<QRadioButton>(c, "Option1", QStringLiteral("Añadir"), 240, 3800, 1300, 285);
    Option2 = Coloca<QRadioButton>(c, "Option2", QStringLiteral("Modificar"), 1600, 3800, 1400, 285);
    Option1->setChecked(true);
    ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Fecha"), 240, 4200, 1300);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    DTP1->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    c->Place(DTP1, 240, 4440, 1300, 315);
    ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Texto del Aviso "), 1700, 4200, 3000);
    Text2 = ventana::Caja(c, QStringLiteral("Text2"), 1700, 4440, 7180);
    Text2->SetMaxLength(60);
    Check2 = Coloca<QCheckBox>(c, "Check2", QStringLiteral("El Aviso se repetirá con periodicidad de"), 240, 4920, 4100, 285);
    Text5 = ventana::Caja(c, QStringLiteral("Text5"), 4400, 4900, 500);
    ventana::Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("vez/veces al año"), 5000, 4920, 1800);
    ventana::Etiqueta(c, QStringLiteral("Label6"), QStringLiteral("Los Avisos se harán desde"), 240, 5330, 2500);
    Text4 = ventana::Caja(c, QStringLiteral("Text4"), 2800, 5310, 500);
    ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("días antes de su vencimiento"), 3400, 5330, 3000);
    Check1 = Coloca<QCheckBox>(c, "Check1", QStringLiteral("Eliminar automáticamente los Avisos no periódicos vencidos"),
                               240, 5700, 6000, 285);
    Check1->setChecked(true);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 7000, 3800, 1500);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("I&mprimir"), 7000, 4900, 1500);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 7000, 5400, 1500);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Salir"), 7000, 6000, 1500);
    mnuAvisos = new QMenu(QStringLiteral("Avisos"), this);
    mnuModificar = mnuAvisos->addAction(QStringLiteral("Modificar"));
    mnuEliminar = mnuAvisos->addAction(QStringLiteral("Eliminar"));
    mnuAvisos->addSeparator();
    mnuCopiar = mnuAvisos->addAction(QStringLiteral("Copiar"));
    mnuImprimir = mnuAvisos->addAction(QStringLiteral("Imprimir"));
    periodico(false);

    connect(Command1, &QPushButton::clicked, this, &Form37::Command1_Click);
    // Goes through close() so that closeEvent can check and save the settings, just as with the
    // window's own close button.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1240); });
    connect(Command4, &QPushButton::clicked, this, &Form37::Imprimir);
    connect(mnuImprimir, &QAction::triggered, this, &Form37::Imprimir);
    connect(mnuCopiar, &QAction::triggered, this, [this] { MSFlexGrid1->CopyToClipboard(); });
    // NF is read when the menu entry is chosen, so it is the row stored by the latest right press,
    // or 0, which EliminarAv ignores.
    connect(mnuEliminar, &QAction::triggered, this, [this] { EliminarAv(NF); });
    connect(mnuModificar, &QAction::triggered, this, [this] {
        if (NF > 0) CargarFila(MSFlexGrid1->Row());
    });
    // clicked is emitted for the user's clicks but not for setChecked, so code that sets Check2
    // itself must also call periodico, as CargarFila and reiniciar do.
    connect(Check2, &QCheckBox::clicked, this, [this](bool on) { periodico(on); });
    connect(Option1, &QRadioButton::clicked, this, [this] {
        DTP1->SetValue(Hoy());
        Text2->clear();
        Check2->setChecked(false);
        periodico(false);
        DTP1->setFocus();
    });
    connect(MSFlexGrid1, &DataGrid::DblClick, this, [this] { CargarFila(MSFlexGrid1->MouseRow()); });
    connect(MSFlexGrid1, &DataGrid::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2) PulsarDerecho(MSFlexGrid1->MouseRow());
    });
    // Enter moves on to the next control; setting k to 0 drops the key so that the box does not
    // handle it as well.
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Text2->setFocus(); }
    };
    Text2->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Command1->setFocus(); }
    };
    Text4->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Command1->setFocus(); return; }
        if (!digito(k)) {
            k = 0;
            for (int i = 0; i < 10; ++i) QApplication::beep();
        }
    };
    Text5->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Command1->setFocus(); return; }
        if (!digito(k)) k = 0;
    };
    // An empty box is accepted, so the user can leave it without a value. Anything else must be a
    // whole number from 1 to 12: "13" or "0" brings up the message and sends the focus back to the
    // box.
    Text5->LostFocus = [this] {
        const QString t = Text5->text().trimmed();
        if (t.isEmpty()) return;
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok && n >= 1 && n <= 12) return;
        info(QStringLiteral("El valor de la periodicidad estará comprendido entre 1 y 12. El 1 será periodicidad "
                            "anual y 12 periodicidad mensual."));
        Text5->setFocus();
    };

    // The load.
    window::ApplyWindowSize(this, 37);
    // Any stored value other than "NO" ticks the box, and so does a missing one, because the
    // default is "SI".
    Check1->setChecked(settings::GetSetting("NorvaltaPro", "Valores", "ElimAuto", "SI") != u"NO");
    // Clearing comes before LlenarAvisos so that deleted reminders do not reach the grid. An
    // exception is shown and caught here, so the window still opens with whatever can be read.
    if (Check1->isChecked()) {
        try {
            db::Connection b;
            if (Module1::AbrirBavis(b) == 1) EliminarPasados(b, Hoy());
        } catch (const std::exception& e) {
            ventana::MuestraError(e);
        }
    }
    LlenarAvisos();
    Text4->setText(settings::GetSetting("NorvaltaPro", "Valores", "DiasAv", "7"));
    DTP1->SetValue(Hoy());
}

// Switches the repetitions box between editable and locked. Locking also empties it, so no old
// number stays behind; unlocking moves the focus into it. The colours start from the application
// palette rather than the box's own, so the grey of an earlier lock does not carry over.
void Form37::periodico(bool on) {
    Text5->setReadOnly(!on);
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Base, on ? p.color(QPalette::Base) : p.color(QPalette::Button));
    Text5->setPalette(p);
    if (on) Text5->setFocus();
    else Text5->clear();
}

// Rebuilds the grid from the database over its own connection. If the database does not open or
// there are no reminders, the grid is left as it was.
void Form37::LlenarAvisos() {
    try {
        db::Connection b;
        if (Module1::AbrirBavis(b) != 1) return;
        const auto avisos = LeerRecordatorios(b);
        if (avisos.empty()) return;
        QStringList filas;
        // A row is one string with tabs between the cells, in the order of the headings. A Periodo
        // of 0 is written as empty text, which CargarFila turns back into 0 with toInt.
        for (const Recordatorio& r : avisos)
            filas << fmt::formatDate(r.Fecha, QStringLiteral("Short Date")) + u'\t' + r.Texto + u'\t' +
                         (r.Periodo > 0 ? QString::number(r.Periodo) : QString()) + u'\t' + QString::number(r.NAviso);
        // Cutting back to the heading row first drops the old rows; otherwise the new ones would
        // be added below them.
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->appendRows(filas);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Copies a grid row into the editor and remembers it for a later change. The heading (0) and rows
// outside the grid are ignored, so a double-click there leaves the editor untouched.
void Form37::CargarFila(int fila) {
    if (fila <= 0 || fila >= MSFlexGrid1->Rows()) return;
    NF = fila;
    // The key is kept apart from NF because a later right press moves NF to another row, while the
    // editor still holds this reminder.
    cargado_ = MSFlexGrid1->TextMatrix(fila, 3).toLongLong();
    DTP1->SetValue(Module1::FechaDeTexto(MSFlexGrid1->TextMatrix(fila, 0)));
    Text2->setText(MSFlexGrid1->TextMatrix(fila, 1));
    const int p = MSFlexGrid1->TextMatrix(fila, 2).toInt();
    Check2->setChecked(p > 0);
    periodico(p > 0);
    if (p > 0) Text5->setText(QString::number(p));
    Option2->setChecked(true);
}

// A press on the heading or below the rows stores 0, which turns Modificar and Eliminar into
// no-ops while Copiar and Imprimir still work. The row has to be kept in a member because popup()
// returns before the user picks an entry.
void Form37::PulsarDerecho(int fila) {
    NF = fila > 0 && fila < MSFlexGrid1->Rows() ? fila : 0;
    mnuAvisos->popup(QCursor::pos());
}

// Empties the editor and forgets the selection but leaves Option1 and Option2 as they are. If
// Modificar stays chosen, the next Command1_Click finds cargado_ at 0 and asks for a double-click
// first.
void Form37::reiniciar() {
    NF = 0;
    cargado_ = 0;
    DTP1->SetValue(Hoy());
    Text2->clear();
    Check2->setChecked(false);
    periodico(false);
    DTP1->setFocus();
}

// Checks the input, then adds or changes one reminder. A failed check returns early and keeps what
// was typed; once the database step has been tried, reiniciar empties the editor whatever the
// outcome.
void Form37::Command1_Click() {
    if (window::isBusy(this)) return;
    if (Text2->text().isEmpty() || DTP1->ValueIsNull()) {
        info(QStringLiteral("Debe cumplimentar los campos de Fecha y Texto del Aviso."));
        return;
    }
    // Today itself is accepted; only earlier days are refused. This applies to changes too, so a
    // reminder that is already past needs a new date before it can be saved.
    if (DTP1->Value() < Hoy()) {
        info(QStringLiteral("La fecha introducida es anterior a la fecha actual."));
        DTP1->setFocus();
        return;
    }
    const bool modificar = Option2->isChecked();
    // A change goes to the reminder loaded with a double-click, whatever row
    // a later right press chose.
    if (modificar && (NF == 0 || cargado_ == 0)) {
        info(QStringLiteral("No ha seleccionado ningún Aviso para modificar. Haga doble clic sobre el Aviso que "
                            "quiera modificar."));
        return;
    }
    // Periodo 0 stands for a reminder that does not repeat; 12 means monthly and 1 yearly.
    const int periodo = Check2->isChecked() ? Text5->text().trimmed().toInt() : 0;
    try {
        // The guard lives inside the try block, so it has been released by the time the catch
        // below shows an error.
        window::BusyGuard reloj(this);
        db::Connection b;
        if (Module1::AbrirBavis(b) == 1) {
            if (!modificar) {
                AnadirRecordatorio(b, DTP1->Value(), Text2->text(), periodo);
                // Reading everything again, instead of adding a row by hand, gives the new row its
                // stored NAviso, without which it could not be changed or deleted.
                LlenarAvisos();
            } else if (!ModificarRecordatorio(b, cargado_, DTP1->Value(), Text2->text(), periodo)) {
                info(QStringLiteral("No se encontró el Aviso."));
            } else {
                LlenarAvisos();
            }
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    reiniciar();
}

// Asks first, deletes from the database and only then takes the row out of the grid, so a failed
// deletion leaves the row on screen.
void Form37::EliminarAv(int Fila) {
    if (Fila <= 0 || Fila >= MSFlexGrid1->Rows()) return;
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el Aviso de fecha ") +
                           MSFlexGrid1->TextMatrix(Fila, 0) + QStringLiteral(" y texto ") +
                           MSFlexGrid1->TextMatrix(Fila, 1) + QStringLiteral(" ?"),
                       msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    // The key is read before the row goes, since RemoveItem would shift the following rows into
    // its place.
    const qint64 n = MSFlexGrid1->TextMatrix(Fila, 3).toLongLong();
    try {
        db::Connection b;
        if (Module1::AbrirBavis(b) != 1) return;
        avisos::EliminarAviso(b, n);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    // Two rows mean the heading and a single reminder; the last reminder is removed by cutting the
    // grid back to its heading.
    if (MSFlexGrid1->Rows() == 2) MSFlexGrid1->setRows(1);
    else MSFlexGrid1->RemoveItem(Fila);
    // If the deleted reminder was the one in the editor, its key is dropped so that a later change
    // cannot go to a record that no longer exists.
    if (cargado_ == n) cargado_ = 0;
    NF = 0;
}

// Prints the rows as the grid shows them, without reading the database again. Font and size fall
// back to Arial and 9 when Module1 holds no name or no positive size.
void Form37::Imprimir() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    std::vector<FilaAviso> filas;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        filas.push_back({MSFlexGrid1->TextMatrix(r, 0), MSFlexGrid1->TextMatrix(r, 1), MSFlexGrid1->TextMatrix(r, 2)});
    const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    const QString fuente = Module1::NFuenteImpresion.isEmpty() ? QStringLiteral("Arial") : Module1::NFuenteImpresion;
    const int tamano = Module1::TFuenteImpresion > 0 ? Module1::TFuenteImpresion : 9;
    try {
        printer::printDirect([&](printer::PageSurface& p) { ImprimirAvisos(p, empresa, filas, fuente, tamano); });
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbInformation);
    }
}

// Shares the grid's width, in twips, between the two visible columns. With W = 9000 the date
// column gets 90 * 16 = 1440 and the text column 9000 - 1440 - 10 = 7550, less a scroll bar when
// the rows are taller than the grid, and at least 300.
void Form37::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int W = MSFlexGrid1->width() * DataGrid::kTwipsPerPixel;
    if (W <= 0) return;
    const int fecha = int(std::lround(W / 100.0)) * 16;
    MSFlexGrid1->setColShare(0, fecha);
    int resto = W - fecha - 10;
    if (MSFlexGrid1->RowHeight(0) * MSFlexGrid1->Rows() > MSFlexGrid1->height() * DataGrid::kTwipsPerPixel)
        resto -= style()->pixelMetric(QStyle::PM_ScrollBarExtent) * DataGrid::kTwipsPerPixel;
    MSFlexGrid1->setColRest(1, std::max(resto, 300));
}

// Checks the days of warning before saving anything; ignoring the event keeps the window open for
// a correction. 0 to 30 is saved without a question, 45 must be confirmed, and "-1" or "abc" is
// refused.
void Form37::closeEvent(QCloseEvent* e) {
    QString dias = Text4->text().trimmed();
    if (!dias.isEmpty()) {
        bool ok = false;
        const int n = dias.toInt(&ok);
        if (!ok || n < 0) {
            msgbox::MsgBox(QStringLiteral("El número de días de antelación al Aviso introducido no es correcto"));
            e->ignore();
            return;
        }
        if (n > 30 &&
            msgbox::MsgBox(QStringLiteral("Ha introducido como número de días de antelación con que se producirá el "
                                          "Aviso ") + dias + QStringLiteral(" Es correcto?"),
                           msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes) {
            e->ignore();
            return;
        }
    } else {
        // An empty box is saved as 7, the same value the constructor uses when nothing is stored.
        dias = QStringLiteral("7");
    }
    settings::SaveSetting("NorvaltaPro", "Valores", "DiasAv", dias);
    settings::SaveSetting("NorvaltaPro", "Valores", "ElimAuto", Check1->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"));
    window::SaveWindowSize(this, 37);
    QWidget::closeEvent(e);
}
