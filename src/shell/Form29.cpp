/*
 * Carries the start of the program from the splash window to the main one. Form_Load prepares the
 * settings and arms Timer1, whose timeout runs the login, asks for a data root if there is none
 * and loads Form1. Clave1 and Clave2 bring back what was typed in the login dialog. terminado_ is
 * the shared stop flag, tested again after the login and data-location dialogs because the program
 * may have been ended while they were open.
 */
#include "shell/Form29.h"

#include "platform/elastic.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Claves.h"
#include "shell/Controles.h"
#include "shell/Form1.h"
#include "shell/Form102.h"
#include "shell/Form44.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

// exit only tells the event loop to return, so the code that called Terminar goes on running and
// must return by itself.
std::function<void()> Form29::Fin = [] { QCoreApplication::exit(0); };

namespace {

constexpr int kAncho = 6600, kAlto = 3900;  // designed size, twips

// The product picture: the seven areas of the board over the name.
QPixmap producto(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x1F, 0x4E, 0x9A));
    g.setColorAt(1, QColor(0x0B, 0x2A, 0x5C));
    p.fillRect(pm.rect(), g);
    static const QColor tiles[7] = {QColor(0x8E, 0x44, 0xAD), QColor(0x27, 0xAE, 0x60), QColor(0xE6, 0x7E, 0x22),
                                    QColor(0x16, 0xA0, 0x85), QColor(0xF1, 0xC4, 0x0F), QColor(0x29, 0x80, 0xB9),
                                    QColor(0xC0, 0x39, 0x2B)};
    const double w = size.width(), h = size.height();
    // Seven tiles and six gaps, centred. With w = 440 the side is 40 and the gap 10, the row takes
    // 280 + 60 = 340, and left is 50.
    const double side = w / 11, gap = side / 4, left = (w - (7 * side + 6 * gap)) / 2;
    QFont digit(QStringLiteral("Arial"));
    digit.setPixelSize(int(side * 0.45));
    digit.setBold(true);
    for (int i = 0; i < 7; ++i) {
        // Tile size follows the width, while the top of the row and the texts below follow the
        // height.
        const QRectF r(left + i * (side + gap), h * 0.16, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(tiles[i]);
        p.drawRoundedRect(r, side / 6, side / 6);
        p.setPen(Qt::white);
        p.setFont(digit);
        p.drawText(r, Qt::AlignCenter, QString::number(i));
    }
    QFont name(QStringLiteral("Arial"));
    name.setPixelSize(int(h * 0.2));
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.42, w, h * 0.26), Qt::AlignCenter, QStringLiteral("Norvalta Pro"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(int(h * 0.065));
    p.setFont(sub);
    p.setPen(QColor(0xD6, 0xE4, 0xF5));
    p.drawText(QRectF(0, h * 0.68, w, h * 0.1), Qt::AlignCenter, QStringLiteral("Contabilidad visual"));
    p.drawText(QRectF(0, h * 0.84, w, h * 0.1), Qt::AlignCenter, QStringLiteral("Cargando..."));
    return pm;
}

}  // namespace

Form29::Form29(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Norvalta"));
    C1Elastic1 = new elastic::Elastic(this);
    C1Elastic1->SetDesignSize(kAncho, kAlto);
    Picture1 = new QLabel(C1Elastic1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    C1Elastic1->Place(Picture1, 0, 0, kAncho, kAlto);
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    resize(C1Elastic1->size());
    // Set up but not started: Form_Load starts it once the program is allowed to go on.
    Timer1.setSingleShot(true);
    Timer1.setInterval(4000);
    connect(&Timer1, &QTimer::timeout, this, &Form29::Timer1_Timer);
}

// Works from the outside in, since each widget takes its rectangle from the one around it. The
// picture is drawn afresh for the new size instead of stretching the old one; an empty size is
// skipped because there would be no pixmap to paint on.
void Form29::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    C1Elastic1->setGeometry(rect());
    Picture1->setGeometry(C1Elastic1->rect());
    Image1->setGeometry(Picture1->rect());
    if (!size().isEmpty()) Image1->setPixmap(producto(size()));
}

bool Form29::Form_Load() {
    const QString app = QStringLiteral("NorvaltaPro"), valores = QStringLiteral("Valores");
    Module1::NFuenteVentanas = settings::GetSetting(app, valores, QStringLiteral("NLetra"), QStringLiteral("Arial"));
    // The default is text like the stored value; a stored text that is not a number gives 0.
    Module1::TFuenteVentanas = settings::GetSetting(app, valores, QStringLiteral("TLetra"), QStringLiteral("9")).toInt();
    window::ApplyWindowSize(this, 29);
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    QString porque;
    // False has two meanings, told apart by porque: with a text the check itself failed, and when
    // it is empty another copy is running. Only the second stops the load, before the timer is
    // started.
    if (!arranque::PrimeraCopia(&porque)) {
        // A check that cannot be made is not another copy: told, and the
        // start goes on.
        if (!porque.isEmpty()) {
            msgbox::MsgBox(porque, msgbox::vbExclamation);
        } else {
            msgbox::MsgBox(QStringLiteral("Ya está cargado el programa."), msgbox::vbInformation);
            return false;
        }
    }
    // May come back empty; Timer1_Timer then asks for the location after the login.
    Module1::RutaDatos = arranque::LeerNLoc();
    Timer1.start();
    return true;
}

// The flag is set before Fin is called, so it holds even when Fin is empty or has been replaced by
// something that returns at once.
void Form29::Terminar() {
    terminado_ = true;
    Timer1.stop();
    if (Fin) Fin();
}

// True means UsuarioActual and ClaveUsuario are set. On each false return terminado_ is already
// true, so the caller has only to stop.
bool Form29::Login() {
    try {
        arranque::AseguraBavis();
    } catch (const std::exception& e) {
        controles::MuestraError(e);
        Terminar();
        return false;
    }
    db::Connection c;
    if (Module1::AbrirBavis(c) != 1) {
        Terminar();
        return false;
    }
    try {
        const arranque::Login modo = arranque::QueLogin(c);
        // No login is needed here: the user is set to Administrador with an empty password and
        // Form44 is not opened.
        if (modo == arranque::Login::Ninguno) {
            Module1::UsuarioActual = QStringLiteral("Administrador");
            Module1::ClaveUsuario.clear();
            return true;
        }
        // Left by break when the check passes and by return when the program has ended; a rejected
        // attempt goes round again.
        for (;;) {
            Form44& d = forms::form<Form44>();
            if (modo == arranque::Login::Administrador) {
                d.Text1->setText(QStringLiteral("Administrador"));
                d.Text1->setCursorPosition(d.Text1->text().size());
            }
            window::ShowModal(&d);
            // The reference d must not be used after this line; what was typed is read from Clave1
            // and Clave2, which belong to this window.
            forms::unload<Form44>();  // a fresh dialog for each attempt
            if (terminado_) return false;
            // Only both empty counts as nothing typed; a name without a password goes on to
            // CompruebaUsuario.
            if (Clave1.isEmpty() && Clave2.isEmpty()) {
                msgbox::MsgBox(QStringLiteral("Debe introducir nombre de Usuario y contraseña."), msgbox::vbInformation);
                continue;
            }
            if (claves::CompruebaUsuario(c, Clave1, Clave2)) break;
            msgbox::MsgBox(QStringLiteral("La clave no es correcta."), msgbox::vbInformation);
        }
        Module1::UsuarioActual = Clave1;
        Module1::ClaveUsuario = Clave2;
        Clave2.clear();
        return true;
    } catch (const std::exception& e) {
        controles::MuestraError(e);
        Terminar();  // without a login there is nothing to go on with
        return false;
    }
}

void Form29::Timer1_Timer() {
    Timer1.stop();
    if (terminado_ || !Login()) return;
    if (Module1::RutaDatos.isEmpty()) {
        // Form102 records the program folder as it is built with an empty root, so cancelling it
        // still leaves a root unless that write failed.
        window::ShowModal(&forms::form<Form102>());
        forms::unload<Form102>();
    }
    if (terminado_) return;
    forms::form<Form1>().Form_Load();
}
