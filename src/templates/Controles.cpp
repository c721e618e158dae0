/*
 * Gives the template windows their common control behaviour: palette looks, paired account lists,
 * typed concept codes and refused keys. LlenarClase and LlenarCliPro pass a query to llenar, which
 * opens the year, runs the query and hands the rows to LlenarCuentas. Both lists then hold the
 * same account at the same index, and EligeNumero relies on that to find a number in one and
 * select its name in the other. Failures while reading accounts are shown in a message and not
 * passed on to the caller.
 */
#include "templates/Controles.h"

#include "platform/format.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "templates/Plantillas.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace templates::ui {

namespace {
void pinta(QWidget* w, const QColor& fondo, const QColor& texto) {
    QPalette p = w->palette();
    // Qt keeps separate colours for each group, so a colour set for one alone would vanish when
    // the window loses focus or the control is disabled.
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, fondo);
        p.setColor(g, QPalette::Button, fondo);
        // An invalid colour, as Habilitar passes, means that the text colours stay as they are.
        if (texto.isValid()) {
            p.setColor(g, QPalette::Text, texto);
            p.setColor(g, QPalette::ButtonText, texto);
        }
    }
    w->setPalette(p);
}
}  // namespace

void Habilitar(QWidget* w, bool habilitado) {
    const QPalette& app = QApplication::palette();
    // pinta starts from the control's present palette, so without this reset the blue text of
    // AspectoVariable would survive.
    w->setPalette(app);
    pinta(w, habilitado ? app.color(QPalette::Base) : app.color(QPalette::Button), QColor());
    w->setEnabled(habilitado);
}

void AspectoVariable(QComboBox* c) {
    c->setPalette(QApplication::palette());
    pinta(c, QApplication::palette().color(QPalette::Base), QColor(0, 0, 192));
}

void AspectoNormal(QComboBox* c) { c->setPalette(QApplication::palette()); }

bool Elige(QComboBox* c, const QString& texto) {
    const int i = c->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // On a miss i is -1, which clears the selection, so the former choice does not stay behind a
    // false result.
    c->setCurrentIndex(i);
    return i >= 0;
}

void LlenarCuentas(QComboBox* nombres, QComboBox* numeros, const std::vector<journal::editor::CuentaLista>& cuentas) {
    nombres->clear();
    numeros->clear();
    for (const auto& c : cuentas) {
        nombres->addItem(c.nombre);
        numeros->addItem(c.numero);
    }
    // Qt makes the first item added to an empty combo box current, so the selection has to be
    // taken away again.
    nombres->setCurrentIndex(-1);
    numeros->setCurrentIndex(-1);
}

namespace {
template <class Leer>
void llenar(QComboBox* nombres, QComboBox* numeros, Leer leer, bool avisar = true) {
    // Emptied before the year is opened: if that or the query fails, the lists stay empty and do
    // not show the accounts of the former class.
    nombres->clear();
    numeros->clear();
    db::Connection y;
    if (Module1::AbrirEjercicio(y) != 1) return;
    try {
        // Only a class without any subaccount is told so: one whose
        // subaccounts are all parked just gives empty lists.
        bool hay = false;
        const auto cuentas = leer(y, &hay);
        if (!hay && avisar) msgbox::MsgBox(QStringLiteral("No hay Cuentas creadas."), msgbox::vbInformation);
        LlenarCuentas(nombres, numeros, cuentas);
        if (nombres->isEditable()) nombres->setEditText(QString());
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
}  // namespace

void LlenarClase(const QComboBox* clase, QComboBox* nombres, QComboBox* numeros, bool avisar) {
    llenar(
        nombres, numeros,
        [&](db::Connection& y, bool* hay) {
            return CuentasDeClase(y, clase->currentText(), Module1::ModoArea == u"Plan", Module1::EjercicioActual, hay);
        },
        avisar);
}

void LlenarCliPro(const QComboBox* tipo, QComboBox* nombres, QComboBox* numeros, bool dialogo) {
    llenar(nombres, numeros, [&](db::Connection& y, bool* hay) {
        return ClientesProveedores(y, tipo->currentText(), dialogo, Module1::EjercicioActual, hay);
    });
}

bool EligeNumero(QComboBox* nombres, QComboBox* numeros, const QString& numero) {
    const int i = numeros->findText(numero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Unlike Elige, a miss returns before either list is touched, so the former selection stays.
    if (i < 0) return false;
    numeros->setCurrentIndex(i);
    nombres->setCurrentIndex(i);
    // The item already chosen writes its name back over what was typed without a change of index.
    MuestraInicio(nombres);
    return true;
}

void MuestraInicio(QComboBox* c) {
    if (QLineEdit* l = c->lineEdit()) l->setCursorPosition(0);
}

void InicioALaVista(QComboBox* c) {
    // The box writes the chosen name with the caret after it, which shows its end.
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [c](int i) {
        if (i >= 0) MuestraInicio(c);
    });
    // currentIndexChanged is silent when the user picks the item that is already current;
    // activated also fires then.
    QObject::connect(c, &QComboBox::activated, c, [c](int) { MuestraInicio(c); });
}

void ConceptoDeCodigo(QComboBox* c) {
    const QString t = c->currentText().trimmed();
    bool numero = false;
    fmt::parseNumber(t, &numero);
    // Text that is no number is taken to be the concept itself and left alone; only something like
    // "12" is looked up as a code.
    if (!numero) return;
    try {
        db::Connection b;
        if (Module1::AbrirBavar(b))
            if (const auto n = journal::editor::ConceptoPorCodigo(b, t)) {
                c->setEditText(*n);
                c->lineEdit()->setCursorPosition(int(n->size()));
            }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

QString Descripcion(const std::exception& e) {
    QString d = QString::fromUtf8(e.what());
    const QString clave = Module1::ClaveBD();
    // Replacing an empty string would put the asterisks between all the characters of the message,
    // hence the test.
    if (!clave.isEmpty()) d.replace(clave, QStringLiteral("***"));
    return d;
}

void Pitar() {
    for (int i = 0; i < 10; ++i) QApplication::beep();
}

int TeclaImporte(int k) {
    const QChar sep = inputs::DecimalSeparator();
    if (k == ',' || k == '.') k = sep.unicode();
    // The codes 1 to 9 let Ctrl+C (3) and Backspace (8) through, while Enter (13) gives 0. With a
    // comma as the separator, a typed "." has already become "," here.
    if ((k >= '0' && k <= '9') || k == sep.unicode() || (k >= 1 && k <= 9)) return k;
    return 0;
}

bool MismaSubcuenta(db::Connection* y, const QString& numero, const QString& nombre) {
    if (!y) return false;
    try {
        return journal::editor::MismaSubcuenta(*y, numero, nombre);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return false;
    }
}

void ReponerSectores(QComboBox* lista, const QStringList* sectores) {
    // Has to be read before the list is cleared, which drops the selection and its text.
    const QString sector = lista->currentIndex() < 0 ? QString() : lista->currentText();
    lista->clear();
    if (sectores) {
        lista->addItems(*sectores);
        lista->addItem(QString());
    }
    // findText gives -1 for a sector that is no longer listed. An empty one skips the search,
    // which would otherwise select the empty item added at the end.
    lista->setCurrentIndex(sector.isEmpty() ? -1 : lista->findText(sector));
}

}  // namespace templates::ui
