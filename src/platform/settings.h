#pragma once
// The per-user settings store: application, section, key. Values are text,
// as the program has always kept them.

#include <QString>
#include <QStringList>

namespace settings {

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Removes one key, or the whole section when key is empty.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
// The keys present in a section.
QStringList GetAllSettings(const QString& app, const QString& section);
// Makes the application's file readable and writable by its owner only
// (it holds a secret); later rewrites keep that.
void RestrictToOwner(const QString& app);

// Where the store lives; by default the user's config folder. Tests point it
// at a temporary folder.
void setStoreFolder(const QString& folder);
QString storeFolder();

}  // namespace settings
