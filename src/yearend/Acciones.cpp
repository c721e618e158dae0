/*
 * Creates a fiscal year and moves the program to it, with a few control helpers for the windows
 * that offer this. CrearNuevoEjercicio runs its checks first, then makes the year from a template
 * year, lists it in whichever windows are loaded, opens it through IrAEjercicio and, when it
 * crosses into 2008, has it converted. The order matters: refusals come before anything is made,
 * and the conversion works on the open year. A refused check shows a message and returns false,
 * while later failures are thrown.
 */
#include "yearend/Acciones.h"

#include "journal/EditorComun.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "yearend/Adaptar.h"
#include "yearend/Conversion.h"
#include "yearend/Ejercicios.h"
#include "yearend/Form22.h"
#include "yearend/Traslados.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <stdexcept>

namespace yearend {

void Blanca(QWidget* w, bool si) {
    QPalette p = w->palette();
    // The grey comes from the application's palette, since the widget's own may already have been
    // whitened by an earlier call.
    const QColor c = si ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    if (auto* t = qobject_cast<inputs::TextBox*>(w)) t->setReadOnly(!si);
}

bool SelanEnUso() {
    const QString selan = QDir(Module1::RutaEmpresa()).filePath(QStringLiteral("Selan.dat"));
    // Only EnUso stops the caller; every other state returns false without a message.
    if (Module1::ArchivoEnUso(selan) != Module1::EstadoArchivo::EnUso) return false;
    msgbox::MsgBox(QStringLiteral("El archivo está en uso."), msgbox::vbInformation);
    return true;
}

void SoloCifras(inputs::TextBox* t, QWidget* siguiente) {
    // Setting k to 0 swallows the key. The assignment replaces any handler the box had, and
    // siguiente is held as a bare pointer, so it must outlive the handler.
    t->KeyPress = [siguiente](int& k) {
        if (k == 13) {
            k = 0;
            siguiente->setFocus();
        } else if (!journal::CifraAdmitida(k)) {
            k = 0;
        }
    };
}

void IrAEjercicio(int anio) {
    const QString texto = QString::number(anio);
    if (forms::isLoaded<Form1>()) {
        SelectorAnio* s = forms::form<Form1>().Combo1;
        // The year has to be in the selector before its text is set, and setting the text is what
        // makes the switch.
        if (s->findText(texto) < 0) s->addItem(texto);
        s->setText(texto);
        return;
    }
    Module1::EjercicioActual = anio;
    db::Connection c = Module1::ConexionEjercicio();
    CargarEjercicio(c);
}

bool CrearNuevoEjercicio(const QString& anio, const QStringList& traducidas) {
    const QString carpeta = Module1::RutaEmpresa();
    const QString motivo = MotivoNoCrear(anio, carpeta);
    if (!motivo.isEmpty()) {
        msgbox::MsgBox(motivo, msgbox::vbInformation);
        return false;
    }
    if (SelanEnUso()) return false;
    // The template is the company's latest year: the last of the selector.
    int plantilla = Module1::EjercicioActual;
    // Without a selector, or with an empty one, the last year found in the company folder is used;
    // if there is none, the current year stands.
    if (forms::isLoaded<Form1>() && forms::form<Form1>().Combo1->count() > 0) {
        SelectorAnio* s = forms::form<Form1>().Combo1;
        plantilla = s->itemText(s->count() - 1).toInt();
    } else if (const QStringList anios = EjerciciosDe(carpeta); !anios.isEmpty()) {
        plantilla = anios.last().toInt();
    }
    const int nuevo = anio.toInt();
    // From 2007 to 2008 converts; 2006 to 2007 and 2008 to 2009 do not.
    const bool convierte = plantilla < 2008 && nuevo >= 2008;
    // A damaged log would refuse the conversion after the year is made and
    // opened under the old chart: it refuses the creation instead.
    if (convierte || !traducidas.isEmpty())
        ComprobarTraslados(RutaTraslados(), Module1::ClaveBD(),
                           convierte ? Module1::RutaEjercicio(plantilla) : QString(), Module1::RutaBavar(), traducidas);
    // Once this returns the year exists, and no failure further down takes it back.
    CrearEjercicio(carpeta, plantilla, nuevo, Module1::ClaveBD());

    if (forms::isLoaded<Form22>()) {
        Form22& f = forms::form<Form22>();
        f.Combo1->addItem(anio);
        f.Combo2->addItem(anio);
    }
    if (forms::isLoaded<Form1>()) forms::form<Form1>().Combo1->addItem(anio);
    IrAEjercicio(nuevo);
    // The conversion acts on the open year, so it can only follow IrAEjercicio.
    if (!convierte) return true;
    try {
        AdaptarNuevoPlanAlCrear();
    } catch (const ConversionPorCompletar& e) {
        // The year is already converted here and only a remainder is pending, so the message joins
        // hecho and falta and does not ask for another conversion.
        throw std::runtime_error(
            QStringLiteral("Se ha creado el ejercicio %1, %2, pero %3").arg(anio, e.hecho, e.falta).toStdString());
    } catch (const std::exception& e) {
        throw std::runtime_error(QStringLiteral("Se ha creado el ejercicio %1, que queda abierto con el plan anterior: "
                                                "no se ha podido adaptar al nuevo Plan General de Contabilidad. %2 "
                                                "Para adaptarlo, selecciónelo en Ejercicio, Seleccionar ejercicio.")
                                     .arg(anio, QString::fromUtf8(e.what()))
                                     .toStdString());
    }
    return true;
}

}  // namespace yearend
