// The configuration dialog on machines with only some faces: a classic face
// ("Arial", "Arial Narrow", "Courier New", "Times New Roman") is offered only
// where its metric twin stands behind it, and a default button whose face is
// not offered does nothing: no choice, no setting, no message, the focus
// where it was.
//
// Each machine is a run of this program of its own, under a font
// configuration that holds only the files given.

#include "platform/settings.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");
const QStringList kClasicas{"Arial", "Arial Narrow", "Courier New", "Times New Roman"};
const char* kHijo = "Form54FuentesHijo.DISABLED_Informa";

// What the dialog does on a machine whose only faces are these files: the
// child's report, a line each.
QStringList EnUnaMaquinaCon(const QStringList& archivos) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {QStringLiteral("<sin carpeta>")};
    const QDir d(dir.path());
    d.mkpath(QStringLiteral("fuentes"));
    for (const QString& a : archivos)
        if (!QFile::link(kLiberation + a, d.filePath(QStringLiteral("fuentes/") + a))) return {"<sin " + a + ">"};
    QFile conf(d.filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly)) return {QStringLiteral("<sin fonts.conf>")};
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                              "<dir>%1</dir>\n<cachedir>%2</cachedir>\n</fontconfig>\n")
                   .arg(d.filePath(QStringLiteral("fuentes")), d.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                      QStringLiteral("--gtest_filter=") + QString::fromLatin1(kHijo)});
    if (!p.waitForFinished(60000)) return {QStringLiteral("<no acabó>")};
    QStringList dijo;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(u'@')) dijo << l.mid(1);
    if (p.exitCode() != 0) dijo << QStringLiteral("<falló>");
    return dijo;
}

TEST(Form54Fuentes, AClassicFaceIsOfferedAndItsDefaultButtonActsOnlyWhereItsTwinIsInstalled) {
    for (const char* a : {"LiberationSerif-Regular.ttf", "LiberationSans-Regular.ttf",
                          "LiberationSansNarrow-Regular.ttf", "LiberationMono-Regular.ttf"})
        ASSERT_TRUE(QFileInfo::exists(kLiberation + QString::fromLatin1(a))) << a;
    // The stored faces are "Liberation Serif", on every machine below. A
    // button line: the font list's text, the setting, where the focus is.
    const QString nada1 = QStringLiteral("Liberation Serif|Liberation Serif|Combo2");
    struct Caso {
        QStringList archivos;
        QString ofrecidas;  // the classic faces in both lists
        QString command4, command6, command7;
    } casos[] = {
        {{"LiberationSerif-Regular.ttf"}, "Times New Roman", nada1, nada1, nada1},
        {{"LiberationSerif-Regular.ttf", "LiberationSansNarrow-Regular.ttf"},
         "Arial Narrow,Times New Roman",
         nada1,
         nada1,
         "Arial Narrow|Arial Narrow|Command3"},
        {{"LiberationSerif-Regular.ttf", "LiberationSans-Regular.ttf", "LiberationMono-Regular.ttf"},
         "Arial,Courier New,Times New Roman",
         "Arial|Arial|Command3",
         "Arial|Arial|Command3",
         nada1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivos.join(u' ').toStdString());
        const QStringList dijo = EnUnaMaquinaCon(c.archivos);
        const QStringList esperado{"Combo1 " + c.ofrecidas, "Combo4 " + c.ofrecidas, "Command4 " + c.command4,
                                   "Command6 " + c.command6, "Command7 " + c.command7, "cajas 0"};
        EXPECT_EQ(dijo.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    }
}

// The child run: reports what the dialog offers and what each default
// button does, each button from a freshly opened dialog.
class Form54FuentesHijo : public testsupport::NorvaltaTest {};

TEST_F(Form54FuentesHijo, DISABLED_Informa) {
    const QString app = QStringLiteral("NorvaltaPro"), valores = QStringLiteral("Valores");
    auto di = [](const QString& s) { std::printf("@%s\n", s.toUtf8().constData()); };
    auto clasicas = [](const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            if (kClasicas.contains(c->itemText(i))) r << c->itemText(i);
        return r.join(u',');
    };
    auto abre = [&] {
        forms::unloadAll();
        Module1::NFuenteVentanas = Module1::NFuenteImpresion = QStringLiteral("Liberation Serif");
        settings::SaveSetting(app, valores, QStringLiteral("NLetra"), Module1::NFuenteVentanas);
        settings::SaveSetting(app, valores, QStringLiteral("NFImprimir"), Module1::NFuenteImpresion);
        Form54& f = forms::form<Form54>();
        f.Combo2->setFocus();
        return &f;
    };
    Form54* f = abre();
    di("Combo1 " + clasicas(f->Combo1));
    di("Combo4 " + clasicas(f->Combo4));
    struct Boton {
        const char* nombre;
        QPushButton* Form54::*boton;
        QComboBox* Form54::*lista;
        const char* clave;
    } botones[] = {{"Command4", &Form54::Command4, &Form54::Combo1, "NLetra"},
                   {"Command6", &Form54::Command6, &Form54::Combo4, "NFImprimir"},
                   {"Command7", &Form54::Command7, &Form54::Combo4, "NFImprimir"}};
    for (const Boton& b : botones) {
        f = abre();
        (f->*b.boton)->click();
        const QWidget* foco = f->focusWidget();
        di(QString::fromLatin1(b.nombre) + u' ' + (f->*b.lista)->currentText() + u'|' +
           settings::GetSetting(app, valores, QString::fromLatin1(b.clave)) + u'|' +
           (foco ? foco->objectName() : QStringLiteral("-")));
    }
    di(QStringLiteral("cajas %1").arg(boxes.size()));
    std::fflush(stdout);
    forms::unloadAll();
}

}  // namespace
