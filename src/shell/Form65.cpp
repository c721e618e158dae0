#include "shell/Form65.h"

#include "platform/help.h"
#include "platform/settings.h"
#include "platform/window.h"

#include <QCloseEvent>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kSection = QStringLiteral("Opciones");
QString nameKey(int i) { return QStringLiteral("NCCBanco(%1)").arg(i); }
QString addressKey(int i) { return QStringLiteral("WCCBanco(%1)").arg(i); }

}  // namespace

Form65::Form65(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Acceso a web]"));
    auto* v = new QVBoxLayout(this);

    C1Elastic2 = new QLabel(QStringLiteral("Acceso a páginas web"), this);
    C1Elastic2->setObjectName(QStringLiteral("C1Elastic2"));
    C1Elastic2->setAlignment(Qt::AlignCenter);
    C1Elastic2->setFont(QFont(QStringLiteral("Arial"), 14));
    C1Elastic2->setAutoFillBackground(true);
    QPalette p = C1Elastic2->palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x9A));
    p.setColor(QPalette::WindowText, Qt::white);
    C1Elastic2->setPalette(p);
    C1Elastic2->setMargin(6);
    v->addWidget(C1Elastic2);

    auto* g = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Nombre"), this);
    Label3 = new QLabel(QStringLiteral("Dirección web"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3->setObjectName(QStringLiteral("Label3"));
    g->addWidget(Label1, 0, 0);
    g->addWidget(Label3, 0, 1);
    for (int i = 0; i < 8; ++i) {
        Text1[i] = new QLineEdit(this);
        Text2[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text2[i]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        Text1[i]->setText(settings::GetSetting(kApp, kSection, nameKey(i)));
        Text2[i]->setText(settings::GetSetting(kApp, kSection, addressKey(i)));
        Text1[i]->installEventFilter(this);
        Text2[i]->installEventFilter(this);
        g->addWidget(Text1[i], i + 1, 0);
        g->addWidget(Text2[i], i + 1, 1);
    }
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 3);
    v->addLayout(g);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    Command2 = new QPushButton(QStringLiteral("Ay&uda"), this);
    Command3 = new QPushButton(QStringLiteral("&Cancelar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &Form65::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form65::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1020); });

    // Designed size 7305 x 4935 twips, centred on the screen.
    resize(window::ToPixels(7305), window::ToPixels(4935));
    window::ApplyWindowSize(this, 65);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Form65::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 65);
    QDialog::closeEvent(e);
}

void Form65::Command1_Click() {
    for (int i = 0; i < 8; ++i) {
        settings::SaveSetting(kApp, kSection, nameKey(i), Text1[i]->text().trimmed());
        settings::SaveSetting(kApp, kSection, addressKey(i), Text2[i]->text().trimmed());
    }
    close();
}

void Form65::Command3_Click() { close(); }

// Enter moves along the rows: name, address, next name ... and from the last
// address to "&Aceptar".
bool Form65::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < 8; ++i) {
                if (o == Text1[i]) {
                    Text2[i]->setFocus();
                    return true;
                }
                if (o == Text2[i]) {
                    if (i < 7)
                        Text1[i + 1]->setFocus();
                    else
                        Command1->setFocus();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
