/*
 * Keeps settings as text in one INI file per application, inside the store folder. The calls that
 * read, save or delete check their names, open the file afresh and look up the spelling already
 * stored before they touch a value, so no QSettings lives on between calls. Names that fail the
 * check are ignored: reads give the default or an empty list, and the rest do nothing. A change of
 * store folder takes effect from the next call.
 */
#include "platform/settings.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace settings {

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

// One INI file per application. A name that is not a plain file name never
// reaches the file system.
std::unique_ptr<QSettings> open(const QString& app) {
    if (!paths::isPlainName(app))
        return nullptr;
    const QString folder = storeFolder();
    // Done for reads too, so merely asking for a setting creates the folder.
    QDir().mkpath(folder);
    return std::make_unique<QSettings>(QDir(folder).filePath(app + QStringLiteral(".ini")), QSettings::IniFormat);
}

// Sections and keys are found regardless of case, as the classic store did,
// but the first spelling written is the one kept.
QString findChild(const QStringList& names, const QString& wanted) {
    // The exact spelling wins, so if a file edited by hand holds both "Valores" and "VALORES",
    // each can still be reached.
    if (names.contains(wanted))
        return wanted;
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

// "/" and "\" would make QSettings nest groups.
bool plainPart(const QString& s) {
    return !s.isEmpty() && !s.contains(u'/') && !s.contains(u'\\');
}

// Looks among the children of the current group, so it has to run before beginGroup; keyOf, for
// the same reason, has to run after it.
QString sectionOf(QSettings& s, const QString& section) {
    const QString found = findChild(s.childGroups(), section);
    return found.isEmpty() ? section : found;
}

QString keyOf(QSettings& s, const QString& key) {
    const QString found = findChild(s.childKeys(), key);
    return found.isEmpty() ? key : found;
}

}  // namespace

void RestrictToOwner(const QString& app) {
    if (!paths::isPlainName(app))
        return;
    QFile f(QDir(storeFolder()).filePath(app + QStringLiteral(".ini")));
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Does nothing while the file does not exist, so call it after a SaveSetting has created it.
    // The mode is rewritten only when group or others have some access.
    if (f.exists() && (f.permissions() & others))
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void setStoreFolder(const QString& folder) {
    folderOverride() = folder;
}

QString storeFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Norvalta"));
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def) {
    if (!plainPart(section) || !plainPart(key))
        return def;
    auto s = open(app);
    if (!s)
        return def;
    s->beginGroup(sectionOf(*s, section));
    const QVariant v = s->value(keyOf(*s, key));
    // Only a missing key gives the default; a key stored with an empty value gives "".
    if (!v.isValid())
        return def;
    // A hand-edited value with commas comes back as a list.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    if (!plainPart(section) || !plainPart(key))
        return;
    auto s = open(app);
    if (!s)
        return;
    s->beginGroup(sectionOf(*s, section));
    s->setValue(keyOf(*s, key), value);
    s->endGroup();
    // Writes the file before returning, so that a RestrictToOwner called next finds it.
    s->sync();
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    if (!plainPart(section) || (!key.isEmpty() && !plainPart(key)))
        return;
    auto s = open(app);
    if (!s)
        return;
    // Uses findChild directly, since sectionOf would give back the wanted name even when the
    // section does not exist.
    const QString group = findChild(s->childGroups(), section);
    if (group.isEmpty())
        return;
    if (key.isEmpty()) {
        s->remove(group);
    } else {
        s->beginGroup(group);
        const QString found = findChild(s->childKeys(), key);
        // QSettings takes remove("") as the whole current group, so a key that was not found must
        // not reach it.
        if (!found.isEmpty())
            s->remove(found);
        s->endGroup();
    }
    s->sync();
}

QStringList GetAllSettings(const QString& app, const QString& section) {
    if (!plainPart(section))
        return {};
    auto s = open(app);
    if (!s)
        return {};
    const QString group = findChild(s->childGroups(), section);
    if (group.isEmpty())
        return {};
    s->beginGroup(group);
    // Gives the keys as they are spelled in the file, without those of nested groups.
    return s->childKeys();
}

}  // namespace settings
