// The export of a report grid: save dialog, overwrite question, save.

#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QFileInfo>

bool DataGrid::Export(QWidget* parent, const QString& title) const {
    int filterIndex = 1;
    QString path = dialogs::GetSaveFileName(parent ? parent : window(), title, QString::fromUtf8(dialogs::kExportFilter),
                                            QString(), &filterIndex);
    if (path.isEmpty()) return false;
    // A name typed with one of the two extensions keeps its type; otherwise
    // the chosen filter decides and gives the name its extension.
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool asText = filterIndex == 2;
    if (suffix == u"txt") asText = true;
    else if (suffix == u"xls") asText = false;
    else path += asText ? QStringLiteral(".txt") : QStringLiteral(".xls");

    if (QFileInfo::exists(path) &&
        msgbox::MsgBox(QStringLiteral("Este archivo ya existe, desea sustiruirlo?"),
                       msgbox::vbYesNo + msgbox::vbQuestion + msgbox::vbDefaultButton2) != msgbox::vbYes)
        return false;
    QString error;
    if (!SaveGrid(path, asText ? flexFileTabText : flexFileExcel, &error)) {
        msgbox::MsgBox(QStringLiteral("Error: ") + error, msgbox::vbOKOnly + msgbox::vbCritical);
        return false;
    }
    return true;
}
