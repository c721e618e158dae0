#include "statements/sme2007/Form83.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Ventana.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <limits>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kValores = QStringLiteral("Valores");

struct Perfil {
    const char* origen;
    const char* titulo;
    int ayuda;
};
// The caption and help context by caller; the last stands for any other.
const Perfil kPerfiles[] = {
    {"Balance", "Balance de Situación", 1260},
    {"Balance2008", "Balance de Situación", 1260},
    {"PyG2008", "Pérdidas y Ganancias", 1790},
    {"", "Pérdidas y Ganancias", 1790},
};

const Perfil& PerfilDe(const QString& origen) {
    for (const Perfil& p : kPerfiles)
        if (origen == QString::fromUtf8(p.origen)) return p;
    return kPerfiles[std::size(kPerfiles) - 1];
}

}  // namespace

Form83::Form83(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form83"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 4995, 4380);
    auto* c = C1Elastic1;
    C1Elastic2 = ventana::Banda(c, QStringLiteral("Opciones de impresión"), 0, 0, 4995, 495);
    C1Elastic2->SetWindowFont(QStringLiteral("Arial"), 13);
    c->Place(C1Elastic2, 0, 0, 4995, 495, 13);

    Check1 = new QCheckBox(QStringLiteral("Imprimir Año N-1"), c);
    Check1->setObjectName(QStringLiteral("Check1"));
    c->Place(Check1, 240, 660, 2415, 255);
    Label7 = ventana::Etiqueta(c, QStringLiteral("Label7"), QStringLiteral("Fecha de trabajo"), 240, 1080, 2055);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 2400, 1020, 1695, 315);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Fuente"), 240, 1560, 2055);
    Combo2 = new QComboBox(c);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    c->Place(Combo2, 2400, 1500, 2355, 315);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Tamaño de la Fuente"), 240, 2040, 2055);
    Combo1 = new QComboBox(c);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    c->Place(Combo1, 2400, 1980, 855, 315);
    Label4 = ventana::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("Margen izquierdo (milímetros)"), 240, 2520,
                               2115);
    Text1 = ventana::Caja(c, QStringLiteral("Text1"), 2400, 2460, 855);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1080, 3480);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 2640, 3480);
    connect(Command1, &QPushButton::clicked, this, &Form83::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };

    // The load.
    window::ApplyWindowSize(this, 83);
    const Perfil& p = PerfilDe(Origen);
    setWindowTitle(QString::fromUtf8(p.titulo));
    ayuda_ = p.ayuda;
    QStringList fuentes = QFontDatabase::families();
    fuentes.sort(Qt::CaseInsensitive);
    Combo2->addItems(fuentes);
    for (int t = 7; t <= 12; ++t) Combo1->addItem(QString::number(t));
    sinAceptar_ = true;
    Check1->setChecked(true);
    DTP1->setDate(QDate::currentDate());
    Text1->setText(settings::GetSetting(kApp, kValores, QStringLiteral("IzqAnuales"), QStringLiteral("10")));
    Combo2->setCurrentIndex(Combo2->findText(
        settings::GetSetting(kApp, kValores, QStringLiteral("NFuentAnuales"), QStringLiteral("Arial Narrow"))));
    Combo1->setCurrentIndex(
        Combo1->findText(settings::GetSetting(kApp, kValores, QStringLiteral("TFuentAnuales"), QStringLiteral("9"))));
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

OpcionesAnuales* Form83::destino() const {
    auto it = Destinos.find(Origen);
    if (it == Destinos.end()) it = Destinos.find(QString());
    return it != Destinos.end() && it->second ? it->second() : nullptr;
}

void Form83::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        KeyAscii = 0;
        Command1->setFocus();
        return;
    }
    if (!QStringLiteral("48,49,50,51,52,53,54,55,56,57").contains(QString::number(KeyAscii))) KeyAscii = 0;
}

void Form83::Command1_Click() {
    if (OpcionesAnuales* d = destino()) {
        d->ImpAnt = Check1->isChecked();
        const QString margen = Text1->text().trimmed();
        if (margen.isEmpty()) {
            d->MargenIz = 0;
            settings::SaveSetting(kApp, kValores, QStringLiteral("IzqAnuales"), QStringLiteral("0"));
        } else {
            // A number that no 32-bit integer holds leaves the margin as it was.
            bool ok = false;
            const int mm = margen.toInt(&ok);
            if (ok) d->MargenIz = std::floor(mm * 56.7);
            settings::SaveSetting(kApp, kValores, QStringLiteral("IzqAnuales"), Text1->text());
        }
        if (Combo2->currentIndex() < 0) {
            d->NFuente = QStringLiteral("Courier New");
            settings::SaveSetting(kApp, kValores, QStringLiteral("NFuentAnuales"), QStringLiteral("Arial Narrow"));
        } else {
            d->NFuente = Combo2->currentText();
            settings::SaveSetting(kApp, kValores, QStringLiteral("NFuentAnuales"), d->NFuente);
        }
        if (Combo1->currentIndex() < 0) {
            d->TFuente = 9;
            settings::SaveSetting(kApp, kValores, QStringLiteral("TFuentAnuales"), QStringLiteral("9"));
        } else {
            d->TFuente = Combo1->currentText().toInt();
            settings::SaveSetting(kApp, kValores, QStringLiteral("TFuentAnuales"), Combo1->currentText());
        }
        d->FTrabajo = DTP1->date();
    }
    sinAceptar_ = false;
    close();
}

void Form83::closeEvent(QCloseEvent* e) {
    if (OpcionesAnuales* d = destino()) d->Cancelo = sinAceptar_;
    window::SaveWindowSize(this, 83);
    e->accept();
}

void Form83::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), ayuda_);
        return;
    }
    QDialog::keyPressEvent(e);
}
