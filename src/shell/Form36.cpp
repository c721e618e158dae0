/*
 * Builds the welcome page, a fixed column of texts under a greeting and a banner, with a tick box
 * and an exit button. All of it is placed in design units on one container, so moving one text
 * means moving those below it. Command1_Click stores the wish not to see the page again; nothing
 * here reads that setting back, so the code that opens the window has to.
 */
#include "shell/Form36.h"

#include "platform/elastic.h"
#include "platform/settings.h"
#include "shell/Ventana.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// A panel of its own on the window's container, in its colours.
elastic::Elastic* panelDeBienvenida(elastic::Elastic* c, const char* name, const QColor& back, const QColor& fore) {
    auto* e = new elastic::Elastic(c);
    e->setObjectName(QString::fromLatin1(name));
    // Without this a child widget lets its parent's background show through, and the back colour
    // would not be seen.
    e->setAutoFillBackground(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
    e->setPalette(p);
    return e;
}

// The text is read as UTF-8 because the Spanish texts have accents and opening marks; the object
// names are plain ASCII.
QLabel* textoDeBienvenida(elastic::Elastic* c, const char* name, const char* text, int left, int top, int width,
                          int height, bool bold = false, double points = 0) {
    QLabel* l = ventana::Etiqueta(c, QString::fromLatin1(name), QString::fromUtf8(text), left, top, width, height, bold,
                                  points);
    // Wrapping lets a long text use the whole height of its box. Label9 is one short line and is
    // made with ventana::Etiqueta directly.
    l->setWordWrap(true);
    return l;
}

}  // namespace

// Fixed size, 9600 x 7560 twips: the texts from top to bottom, each box
// high enough for its lines at 12 points.
Form36::Form36(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    // No title text: an empty one would show the program's name instead.
    setWindowTitle(QStringLiteral(" "));
    C1Elastic1 = ventana::Contenedor(this, 9600, 7560);
    elastic::Elastic* c = C1Elastic1;

    C1Elastic3 = panelDeBienvenida(c, "C1Elastic3", QColor(0x1F, 0x4E, 0x9A), Qt::white);
    // The panel's own scale equals its box on the container, so units inside and outside match:
    // Label1 ends at 120 + 480 = 600, 120 above the panel's lower edge.
    C1Elastic3->SetDesignSize(9600, 720);
    c->Place(C1Elastic3, 0, 0, 9600, 720);
    Label1 = textoDeBienvenida(C1Elastic3, "Label1", "¡Bienvenido a Norvalta!", 0, 120, 9600, 480, true, 18);
    Label1->setAlignment(Qt::AlignCenter);

    C1Elastic2 = panelDeBienvenida(c, "C1Elastic2", QColor(0xD6, 0xE4, 0xF5), QColor(0x0B, 0x2A, 0x5C));
    C1Elastic2->SetCaption(QStringLiteral("Obtendrá siempre Ayuda con F1"));
    // Starts at 720, where the greeting ends, and reaches 1140, which leaves 120 before Label2.
    c->Place(C1Elastic2, 0, 720, 9600, 420, 11);

    // Box heights follow 285 for each line plus 15: 585 for two lines, 870 for three, 1155 for
    // four. Down to Label8 there are 60 units between boxes, as in 1260 + 585 = 1845 and then
    // 1905. A text that grows by a line needs 285 more, and everything below it moves down by as
    // much.
    Label2 = textoDeBienvenida(c, "Label2",
                   "El programa que le permite llevar fácilmente la contabilidad de una empresa y cumplir con sus "
                   "obligaciones fiscales",
                   240, 1260, 9120, 585, true);
    Label3 = textoDeBienvenida(c, "Label3",
                   "Totalmente visual e intutivo, no precisa de conocimientos contables. Pero si los tiene puede "
                   "contabilizar de la forma tradicional",
                   240, 1905, 9120, 585);
    Label4 = textoDeBienvenida(c, "Label4",
                   "Cuenta con una amplia Ayuda, siendo muy conveniente que vea la Guía de iniciación en el Contenido "
                   "de la misma. No obstante, si no tiene conocimientos contables, sepa que:",
                   240, 2550, 9120, 870);
    Label5 = textoDeBienvenida(c, "Label5",
                   "1) Los asientos se realizan en la pantalla principal. Haga clic en el azul del fondo.", 480, 3480,
                   8880, 585);
    Label7 = textoDeBienvenida(c, "Label7",
                   "2) Pinchando en las imágenes aparecerán las cuentas. Para agregar o modificar cuentas utilice el "
                   "menú Gestión contable - Gestión de Cuentas",
                   480, 4125, 8880, 585);
    Label8 = textoDeBienvenida(c, "Label8",
                   "3) Para introducir un movimiento contable arrastre una cuenta de una imagen hacia otra en el "
                   "sentido lógico. Por ejemplo, si es un gasto, el dinero irá desde el Banco a Gastos. Arrastrar y "
                   "soltar sobre la cuenta de destino, eso es todo.",
                   480, 4770, 8880, 1155);
    // Shares its top with Label6 and works as its heading: it ends at 240 + 1680 = 1920, and
    // Label6 starts 60 further on.
    Label9 = ventana::Etiqueta(c, QStringLiteral("Label9"), QStringLiteral("Importante >>"), 240, 6045, 1680, 300,
                                true);
    Label6 = textoDeBienvenida(c, "Label6",
                   "Puede redimensionar las ventanas del programa para ponerlas a su gusto,  arrastrando sus bordes. "
                   "El contenido también se redimensionará proporcionalmente",
                   1980, 6045, 7380, 870);

    Check1 = new QCheckBox(QStringLiteral("No ver más esta pantalla"), c);
    Check1->setObjectName(QStringLiteral("Check1"));
    c->Place(Check1, 240, 7080, 3600, 285);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Salir"), 8145, 7035);
    // Enter runs Command1_Click even with the focus on the tick box, so a tick is stored then too.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Form36::Command1_Click);
    setFixedSize(size());
}

void Form36::Command1_Click() {
    // Only "NO" is ever stored: an unticked box leaves the setting as it was.
    if (Check1->isChecked())
        settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Inicio"), QStringLiteral("Presenta"),
                              QStringLiteral("NO"));
    // Outside the if, so the window closes with the box ticked or not.
    close();
}
