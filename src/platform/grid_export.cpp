// The export of a report grid: save dialog, overwrite question, save.

#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QFileInfo>

bool DataGrid::Export(QWidget* parent, const QString& title) const {
    int filterIndex = 1;
    const QString path = dialogs::GetSaveFileName(parent ? parent : window(), title,
                                                  QString::fromUtf8(dialogs::kExportFilter), QString(), &filterIndex);
    if (path.isEmpty()) return false;
    // The type chosen in the dialog decides the kind of file, whatever the
    // name ends in, and the name is used as typed: no extension is added.
    const bool asText = filterIndex == 2;
    if (QFileInfo::exists(path) &&
        msgbox::MsgBox(QStringLiteral("Este archivo ya existe, desea sustiruirlo?"),
                       msgbox::vbYesNo + msgbox::vbQuestion + msgbox::vbDefaultButton2) != msgbox::vbYes)
        return false;
    QString error;
    if (!SaveGrid(path, asText ? flexFileTabText : flexFileExcel, &error)) {
        msgbox::MsgBox(QStringLiteral("Error: ") + error, msgbox::vbOKOnly);
        return false;
    }
    return true;
}
