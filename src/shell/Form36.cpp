#include "shell/Form36.h"

#include "platform/settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* texto(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

void colorear(QWidget* w, const QColor& back, const QColor& fore) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
    w->setPalette(p);
}

}  // namespace

Form36::Form36(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    // No title text: an empty one would show the program's name instead.
    setWindowTitle(QStringLiteral(" "));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 12);

    C1Elastic3 = new QWidget(this);
    C1Elastic3->setObjectName(QStringLiteral("C1Elastic3"));
    colorear(C1Elastic3, QColor(0x1F, 0x4E, 0x9A), Qt::white);
    auto* top = new QVBoxLayout(C1Elastic3);
    Label1 = texto(C1Elastic3, "Label1", "¡Bienvenido a Norvalta!");
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSize(18);
    big.setBold(true);
    Label1->setFont(big);
    top->addWidget(Label1);
    v->addWidget(C1Elastic3);

    C1Elastic2 = texto(this, "C1Elastic2", "Obtendrá siempre Ayuda con F1");
    C1Elastic2->setAlignment(Qt::AlignCenter);
    colorear(C1Elastic2, QColor(0xD6, 0xE4, 0xF5), QColor(0x0B, 0x2A, 0x5C));
    QFont banner = C1Elastic2->font();
    banner.setPointSize(11);
    banner.setBold(true);
    C1Elastic2->setFont(banner);
    C1Elastic2->setMargin(4);
    v->addWidget(C1Elastic2);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->setSpacing(8);
    Label2 = texto(this, "Label2",
                   "El programa que le permite llevar fácilmente la contabilidad de una empresa y cumplir con sus "
                   "obligaciones fiscales");
    Label3 = texto(this, "Label3",
                   "Totalmente visual e intutivo, no precisa de conocimientos contables. Pero si los tiene puede "
                   "contabilizar de la forma tradicional");
    Label4 = texto(this, "Label4",
                   "Cuenta con una amplia Ayuda, siendo muy conveniente que vea la Guía de iniciación en el Contenido "
                   "de la misma. No obstante, si no tiene conocimientos contables, sepa que:");
    Label5 = texto(this, "Label5",
                   "1) Los asientos se realizan en la pantalla principal. Haga clic en el azul del fondo.");
    Label7 = texto(this, "Label7",
                   "2) Pinchando en las imágenes aparecerán las cuentas. Para agregar o modificar cuentas utilice el "
                   "menú Gestión contable - Gestión de Cuentas");
    Label8 = texto(this, "Label8",
                   "3) Para introducir un movimiento contable arrastre una cuenta de una imagen hacia otra en el "
                   "sentido lógico. Por ejemplo, si es un gasto, el dinero irá desde el Banco a Gastos. Arrastrar y "
                   "soltar sobre la cuenta de destino, eso es todo.");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    for (QLabel* l : {Label2, Label3, Label4}) body->addWidget(l);
    for (QLabel* l : {Label5, Label7, Label8}) {
        l->setIndent(16);
        body->addWidget(l);
    }

    auto* important = new QHBoxLayout;
    Label9 = texto(this, "Label9", "Importante >>");
    Label9->setWordWrap(false);
    Label9->setFont(bold);
    Label9->setAlignment(Qt::AlignTop);
    Label6 = texto(this, "Label6",
                   "Puede redimensionar las ventanas del programa para ponerlas a su gusto,  arrastrando sus bordes. "
                   "El contenido también se redimensionará proporcionalmente");
    important->addWidget(Label9);
    important->addWidget(Label6, 1);
    body->addLayout(important);
    v->addLayout(body);

    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 8, 16, 0);
    Check1 = new QCheckBox(QStringLiteral("No ver más esta pantalla"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = new QPushButton(QStringLiteral("&Salir"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    foot->addWidget(Check1);
    foot->addStretch(1);
    foot->addWidget(Command1);
    v->addLayout(foot);
    connect(Command1, &QPushButton::clicked, this, &Form36::Command1_Click);

    setFixedWidth(560);
    setFixedHeight(heightForWidth(560) > 0 ? heightForWidth(560) : sizeHint().height());
}

void Form36::Command1_Click() {
    // Only "NO" is ever stored: an unticked box leaves the setting as it was.
    if (Check1->isChecked())
        settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Inicio"), QStringLiteral("Presenta"),
                              QStringLiteral("NO"));
    close();
}
