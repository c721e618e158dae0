/*
 * Asks the user for a file, a folder or a colour, and returns an empty string or an invalid colour
 * when nothing was chosen. Each request goes first to the installed answerer, gives up at once in
 * an unattended run, and only otherwise shows a Qt dialog. Opening and saving share one path,
 * which turns the classic filter into Qt's form and the chosen entry back into a 1-based index.
 */
#include "platform/dialogs.h"

#include "platform/paths.h"
#include "platform/window.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace dialogs {

// The pointer is kept only after a successful load, so later calls return at once, while a failed
// call leaves it null and the next one tries again.
bool CargaTraduccionesQt() {
    static QTranslator* qt = nullptr;
    if (qt) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

namespace {

Answerer answerer;

QString startFolder(const QString& folder) { return folder.isEmpty() ? paths::documentsFolder() : folder; }

// The answerer gets a pointer to an index of at least 1 even when the caller passed none. What it
// leaves there is written back even with an empty answer, whereas a cancelled dialog leaves the
// caller's index alone.
QString askAnswerer(const char* kind, const QString& title, const QString& filter, const QString& folder,
                    int* filterIndex) {
    int index = filterIndex && *filterIndex > 0 ? *filterIndex : 1;
    const QString answer = answerer(Asked{QString::fromLatin1(kind), title, filter, folder}, &index);
    if (filterIndex) *filterIndex = index;
    return answer;
}

QString fileDialog(bool save, QWidget* parent, const QString& title, const QString& filter, const QString& folder,
                   int* filterIndex) {
    if (answerer) return askAnswerer(save ? "save" : "open", title, filter, folder, filterIndex);
    if (window::unattended()) return QString();
    const QStringList names = QtFilters(filter);
    QFileDialog dlg(parent, title, startFolder(folder));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The export asks its own overwrite question, and takes the name as
    // typed: no default suffix.
    if (save) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!names.isEmpty()) {
        dlg.setNameFilters(names);
        // An index outside the list falls back to the first filter: with two filters, 2 selects
        // names[1] but 3 selects names[0].
        const int first = filterIndex && *filterIndex > 0 && *filterIndex <= int(names.size()) ? *filterIndex : 1;
        dlg.selectNameFilter(names[first - 1]);
    }
    if (window::ShowModal(&dlg) != QDialog::Accepted) return QString();
    // indexOf gives -1 for a name that is not in the list, and the result is then raised from 0 to
    // 1.
    if (filterIndex) *filterIndex = std::max(1, int(names.indexOf(dlg.selectedNameFilter())) + 1);
    return dlg.selectedFiles().value(0);
}

}  // namespace

QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& folder,
                        int* filterIndex) {
    return fileDialog(false, parent, title, filter, folder, filterIndex);
}

QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& folder,
                        int* filterIndex) {
    return fileDialog(true, parent, title, filter, folder, filterIndex);
}

QColor GetColor(QWidget* parent, const QColor& initial) {
    if (answerer) {
        const QString name = askAnswerer("color", QString(), QString(), QString(), nullptr);
        return name.isEmpty() ? QColor() : QColor(name);
    }
    if (window::unattended()) return QColor();
    return QColorDialog::getColor(initial, parent);
}

QString BrowseForFolder(QWidget* parent, const QString& title, const QString& start) {
    if (answerer) return askAnswerer("folder", title, QString(), start, nullptr);
    if (window::unattended()) return QString();
    return QFileDialog::getExistingDirectory(parent, title, startFolder(start));
}

void setAnswerer(Answerer a) { answerer = std::move(a); }

QStringList QtFilters(const QString& classic) {
    static const QRegularExpression trailingPatterns(R"(\s*\([^()]*\)\s*$)");
    QStringList out;
    const QStringList parts = classic.split('|');
    // Stops before a part without a partner: kExportFilter splits into five parts, the last one
    // empty, and gives two pairs.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        patterns.removeAll(QString());
        if (text.isEmpty() && patterns.isEmpty()) continue;
        if (patterns.isEmpty()) patterns << "*";
        // Patterns written in the text go first, since the next line appends the real ones:
        // "Archivo de texto (*.txt)" is cut to "Archivo de texto" and gets " (*.txt)" back.
        text.remove(trailingPatterns);
        out << (text.isEmpty() ? patterns.join(' ') : text) + " (" + patterns.join(' ') + ")";
    }
    return out;
}

}  // namespace dialogs
