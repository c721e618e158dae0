#include "shell/Form27.h"

#include "platform/window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Form27::Form27(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Norvalta [Acerca de]"));
    auto* v = new QVBoxLayout(this);

    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1.0")
                                                                             : QCoreApplication::applicationVersion();
    C1Elastic2 = new QLabel(QStringLiteral("Norvalta Pro\nVersión ") + version, this);
    C1Elastic2->setObjectName(QStringLiteral("C1Elastic2"));
    C1Elastic2->setAlignment(Qt::AlignCenter);
    QFont f = C1Elastic2->font();
    f.setPointSize(14);
    f.setBold(true);
    C1Elastic2->setFont(f);
    C1Elastic2->setAutoFillBackground(true);
    QPalette p = C1Elastic2->palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x9A));
    p.setColor(QPalette::WindowText, Qt::white);
    C1Elastic2->setPalette(p);
    C1Elastic2->setMinimumSize(320, 110);
    v->addWidget(C1Elastic2, 1);

    Command1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    v->addWidget(Command1, 0, Qt::AlignHCenter);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    window::ApplyWindowSize(this, 27);
}

void Form27::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 27);
    QDialog::closeEvent(e);
}

// Whenever the window lays itself out, "&Aceptar" takes the focus.
void Form27::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Command1->setFocus();
}

void Form27::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Command1->setFocus();
}
