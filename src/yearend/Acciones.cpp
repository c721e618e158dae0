#include "yearend/Acciones.h"

#include "platform/msgbox.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "yearend/Adaptar.h"
#include "yearend/Ejercicios.h"
#include "yearend/Form22.h"

#include <QComboBox>
#include <QDir>

namespace yearend {

void IrAEjercicio(int anio) {
    const QString texto = QString::number(anio);
    if (forms::isLoaded<Form1>()) {
        SelectorAnio* s = forms::form<Form1>().Combo1;
        if (s->findText(texto) < 0) s->addItem(texto);
        s->setText(texto);
        return;
    }
    Module1::EjercicioActual = anio;
    db::Connection c = Module1::ConexionEjercicio();
    CargarEjercicio(c);
}

bool CrearNuevoEjercicio(const QString& anio) {
    const QString carpeta = Module1::RutaEmpresa();
    const QString motivo = MotivoNoCrear(anio, carpeta);
    if (!motivo.isEmpty()) {
        msgbox::MsgBox(motivo, msgbox::vbInformation);
        return false;
    }
    if (Module1::ArchivoEnUso(QDir(carpeta).filePath(QStringLiteral("Selan.dat"))) == Module1::EstadoArchivo::EnUso) {
        msgbox::MsgBox(QStringLiteral("El archivo está en uso."), msgbox::vbInformation);
        return false;
    }
    // The template is the company's latest year: the last of the selector.
    int plantilla = Module1::EjercicioActual;
    if (forms::isLoaded<Form1>() && forms::form<Form1>().Combo1->count() > 0) {
        SelectorAnio* s = forms::form<Form1>().Combo1;
        plantilla = s->itemText(s->count() - 1).toInt();
    } else if (const QStringList anios = EjerciciosDe(carpeta); !anios.isEmpty()) {
        plantilla = anios.last().toInt();
    }
    const int nuevo = anio.toInt();
    CrearEjercicio(carpeta, plantilla, nuevo, Module1::ClaveBD());

    if (forms::isLoaded<Form22>()) {
        Form22& f = forms::form<Form22>();
        f.Combo1->addItem(anio);
        f.Combo2->addItem(anio);
    }
    if (forms::isLoaded<Form1>()) forms::form<Form1>().Combo1->addItem(anio);
    IrAEjercicio(nuevo);
    if (plantilla < 2008 && nuevo >= 2008) AdaptarNuevoPlanAlCrear();
    return true;
}

}  // namespace yearend
