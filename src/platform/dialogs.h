#pragma once
// The common dialogs (open, save, colour, folder) behind functions that
// tests can answer.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace dialogs {

// The standard dialogs of Qt (file, printer, colour, their buttons) speak
// Spanish: Qt's own translations, from the folder Qt was installed with.
// False when they are not installed.
bool CargaTraduccionesQt();

// The filter of every report export.
inline const char* const kExportFilter = "Archivo de Microsoft Excel (*.xls)|*.xls| Archivo de texto (*.txt)|*.txt|";

// Filters use the classic "Text|pattern|Text|pattern|" form. Each returns the
// chosen path, or "" when the user cancels; *filterIndex (1-based) tells
// which filter was chosen.
QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& folder = QString(),
                        int* filterIndex = nullptr);
QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& folder = QString(),
                        int* filterIndex = nullptr);
// The classic filter as the Qt dialogs take it: each "Text|pattern|" pair
// becomes "Text (pattern ...)" (a pattern already written in the text is not
// repeated; ";" between patterns becomes a space).
QStringList QtFilters(const QString& classic);
// Returns an invalid colour when cancelled.
QColor GetColor(QWidget* parent, const QColor& initial);
// The folder chooser; "" when cancelled.
QString BrowseForFolder(QWidget* parent, const QString& title, const QString& start = QString());

// Tests answer the dialogs: kind is "open", "save", "color" or "folder";
// the answerer returns the path (or colour name) and may set the filter index.
struct Asked {
    QString kind;
    QString title;
    QString filter;
    QString folder;
};
using Answerer = std::function<QString(const Asked&, int* filterIndex)>;
void setAnswerer(Answerer a);

}  // namespace dialogs
