// Every box the user types into, in every window of the registry, shows its
// text from the first character once it is left: after typing a text longer
// than the box and leaving it with Tab (whatever the window's handlers do
// with the text as it is left), and after code sets its text again.

#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// What a user types: a tax number, a place, a long number; nothing that
// opens a picker or the calculator.
const QString kTecleado = QStringLiteral("B12345678 VILLARREAL PLANA 1234567890 1234567890");

Qt::Key teclaDe(QChar ch) {
    if (ch.isLetter()) return Qt::Key(Qt::Key_A + (ch.toUpper().unicode() - 'A'));
    if (ch.isDigit()) return Qt::Key(Qt::Key_0 + (ch.unicode() - '0'));
    return Qt::Key_Space;
}

void tecla(QWidget* w, Qt::Key k, const QString& texto, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent pulsa(QEvent::KeyPress, k, mods, texto);
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, k, mods, texto);
    QApplication::sendEvent(w, &suelta);
}

// The boxes a user types into: line edits and editable lists that show and
// take keys, each with the widget that has the focus while it is typed in.
struct Caja {
    QString nombre;
    QPointer<QWidget> foco;
    QPointer<QLineEdit> linea;
};

QString nombreDe(const QWidget* w, const QWidget* ventana) {
    QString n = w->objectName();
    if (n.isEmpty()) n = QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className()))
                            .arg(ventana->findChildren<QWidget*>().indexOf(w));
    return n;
}

std::vector<Caja> cajas(QWidget* w) {
    std::vector<Caja> out;
    auto tecleable = [w](QWidget* b) { return b->window() == w && b->isVisible() && b->isEnabled(); };
    for (QLineEdit* l : w->findChildren<QLineEdit*>()) {
        if (!tecleable(l) || l->isReadOnly() || l->echoMode() != QLineEdit::Normal) continue;
        if (qobject_cast<QComboBox*>(l->parentWidget()) || qobject_cast<QAbstractSpinBox*>(l->parentWidget())) continue;
        bool celda = false;
        for (QWidget* p = l->parentWidget(); p; p = p->parentWidget()) celda = celda || qobject_cast<QAbstractItemView*>(p);
        if (!celda) out.push_back({nombreDe(l, w), l, l});
    }
    for (QComboBox* c : w->findChildren<QComboBox*>())
        if (tecleable(c) && c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly())
            out.push_back({nombreDe(c, w), c, c->lineEdit()});
    return out;
}

class Inicio : public testsupport::VentanasDelRegistro {};

TEST_F(Inicio, CadaCajaMuestraSuPrincipioAlDejarla) {
    QStringList mal;
    QStringList probadas;
    for (const forms::Clase& c : forms::catalog()) {
        QPointer<QWidget> w = c.load();
        if (!w) continue;
        w->show();
        w->activateWindow();
        for (int i = 0; i < 50 && w && QApplication::activeWindow() != w; ++i) QApplication::processEvents();
        if (!w || !w->isVisible()) {
            forms::unloadAll();
            continue;
        }
        for (const Caja& caja : cajas(w)) {
            if (!w) break;
            if (!caja.foco || !caja.linea || !caja.foco->isVisible() || !caja.foco->isEnabled()) continue;
            const QString nombre = c.name + u' ' + caja.nombre;
            caja.foco->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            if (!caja.foco || !caja.foco->hasFocus()) continue;
            caja.linea->selectAll();
            tecla(caja.foco, Qt::Key_Delete, QString());
            for (QChar ch : kTecleado) {
                if (!caja.foco || !caja.foco->hasFocus()) break;
                tecla(caja.foco, teclaDe(ch), QString(ch));
            }
            if (!w || !caja.foco || !caja.foco->hasFocus() || caja.linea->text().size() < 2) continue;
            // Left with Tab, as a user leaves it.
            tecla(caja.foco, Qt::Key_Tab, QString());
            QApplication::processEvents();
            if (!w || !caja.linea || caja.foco->hasFocus()) continue;
            probadas << nombre;
            QStringList faltas;
            if (caja.linea->cursorPosition() != 0)
                faltas << QStringLiteral("left, shows from character %1").arg(caja.linea->cursorPosition());
            // Code sets the text it holds again, and another one.
            const QString t = caja.linea->text();
            for (const QString& puesto : {t, t.left(t.size() - 1)}) {
                if (auto* lista = qobject_cast<QComboBox*>(caja.foco.data()))
                    lista->setEditText(puesto);
                else
                    caja.linea->setText(puesto);
                if (caja.linea->cursorPosition() != 0)
                    faltas << QStringLiteral("set to \"%1\", shows from character %2").arg(puesto).arg(caja.linea->cursorPosition());
            }
            if (!faltas.isEmpty()) mal << nombre + u' ' + faltas.join(u' ');
        }
        forms::unloadAll();
        boxes.clear();
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.join("\n").toStdString();
    // The sweep reached the boxes seen showing their end: the tax number and
    // the place of the returns, a folder, a concept.
    for (const char* n : {"Form97 TDBT4", "Form109 TDBT4", "Form109 TDBText3", "Form93 TDBT4", "Form95 TDBT4",
                          "Form102 Text1", "Form60 Combo5"})
        EXPECT_TRUE(probadas.contains(QString::fromLatin1(n))) << n << " not typed into; typed into: "
                                                                << probadas.join(", ").toStdString();
}

}  // namespace
