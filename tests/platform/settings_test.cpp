/*
 * Checks a store of settings that keeps one .ini file per application, with sections inside it.
 * Values are saved, looked up, listed and deleted by application, section and key, and the tests
 * look at both the answers and the raw file text. The store folder is shared by all these calls,
 * so the fixture points it at a fresh temporary folder before each test.
 */
#include "platform/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SettingsTest : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override { settings::setStoreFolder(dir.path()); }
    // Runs before dir is deleted, so no later test is left with a store in a removed folder.
    void TearDown() override { settings::setStoreFolder(QString()); }
    QString fileText(const QString& app) const {
        QFile f(dir.filePath(app + ".ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(SettingsTest, ValuesRoundTripPerApplicationAndSection) {
    using namespace settings;
    EXPECT_EQ(GetSetting("NorvaltaPro", "Valores", "NLetra", "Arial"), "Arial");
    // Values with characters that mean something in an .ini file, such as a comma, equals sign,
    // quotes, semicolon and backslashes, plus letters beyond ASCII.
    const QString tricky[] = {"Arial Narrow", "1,5", "a=b; \"c\"", "C:\\Program Files\\x.exe", "", "Año ñ €"};
    for (const QString& v : tricky) {
        SaveSetting("NorvaltaPro", "Valores", "NFuentDiario", v);
        EXPECT_EQ(GetSetting("NorvaltaPro", "Valores", "NFuentDiario", "def"), v);
    }
    SaveSetting("NorvaltaPro", "Opciones", "WF4", "9000");
    SaveSetting("NorvaltaEmp", "Opciones", "WF4", "1");
    SaveSetting("NorvaltaPro", "Inicio", "Año", "2009");
    EXPECT_EQ(GetSetting("NorvaltaPro", "Opciones", "WF4"), "9000");
    EXPECT_EQ(GetSetting("NorvaltaEmp", "Opciones", "WF4"), "1");
    EXPECT_EQ(GetSetting("NorvaltaPro", "Inicio", "Año"), "2009");
    EXPECT_TRUE(fileText("NorvaltaPro").contains("[Opciones]\nWF4=9000"));
    EXPECT_TRUE(fileText("NorvaltaEmp").contains("WF4=1"));
}

TEST_F(SettingsTest, CaseIsKeptAsFirstWrittenAndIgnoredWhenLookingUp) {
    using namespace settings;
    SaveSetting("NorvaltaPro", "FontSize", "F4", "10");
    // Finds the entry whatever its case and changes just the value, so the file still says
    // FontSize and F4.
    SaveSetting("NorvaltaPro", "fontsize", "f4", "12");
    EXPECT_EQ(GetSetting("NorvaltaPro", "FONTSIZE", "F4"), "12");
    EXPECT_EQ(GetAllSettings("NorvaltaPro", "FontSize"), QStringList{"F4"});
    EXPECT_TRUE(fileText("NorvaltaPro").contains("[FontSize]\nF4=12"));
}

TEST_F(SettingsTest, DeleteKeyOrSectionAndListKeys) {
    using namespace settings;
    SaveSetting("NorvaltaPro", "Imagen", "0", "a.bmp");
    SaveSetting("NorvaltaPro", "Imagen", "6", "b.bmp");
    SaveSetting("NorvaltaPro", "Imagen", "Color", "255");
    SaveSetting("NorvaltaPro", "Datos", "Editor", "wordpad");
    EXPECT_EQ(GetAllSettings("NorvaltaPro", "Imagen").size(), 3);
    DeleteSetting("NorvaltaPro", "Imagen", "6");
    EXPECT_EQ(GetSetting("NorvaltaPro", "Imagen", "6", "none"), "none");
    EXPECT_EQ(GetSetting("NorvaltaPro", "Imagen", "0"), "a.bmp");
    // With no key given the whole section goes, found here in another case; Datos keeps its value.
    DeleteSetting("NorvaltaPro", "imagen");
    EXPECT_TRUE(GetAllSettings("NorvaltaPro", "Imagen").isEmpty());
    EXPECT_EQ(GetSetting("NorvaltaPro", "Datos", "Editor"), "wordpad");
    DeleteSetting("NorvaltaPro", "Nothing", "There");  // no error
}

TEST_F(SettingsTest, NamesThatWouldEscapeTheStoreAreRefused) {
    using namespace settings;
    // A refused save raises nothing; it shows in the lookups below, which give the default back.
    SaveSetting("../evil", "Valores", "K", "1");
    SaveSetting("NorvaltaPro", "Valores/Sub", "K", "1");
    EXPECT_EQ(GetSetting("../evil", "Valores", "K", "def"), "def");
    EXPECT_EQ(GetSetting("NorvaltaPro", "Valores/Sub", "K", "def"), "def");
    EXPECT_FALSE(QFile::exists(dir.filePath("../evil.ini")));
}

}  // namespace
