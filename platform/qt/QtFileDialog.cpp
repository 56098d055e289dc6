// The file dialog: Qt's own (not the desktop's native one), so that it behaves the same on
// every desktop and tests can answer it from inside its loop.
//
// Open mode takes any name in a folder that exists (QFileDialog::AnyFile plus a folder check):
// the program asks for an existing path but not for an existing file, so a name that is not
// there comes back to it and the program says what it finds in it. With OFN_FILEMUSTEXIST the
// dialog wants an existing file (QFileDialog::ExistingFile). Save mode asks before it
// overwrites, as Qt does by default. A name typed without an extension gets the program's
// default one, or in save mode, once the user picks a filter of one extension ("*.svg"), that
// filter's.
//
// The dialog never opens an entry to draw itself: its icons and type names come from what a
// stat tells (folder or file). Qt's own icon provider reads each file to guess its MIME type,
// on the user-interface thread, and a read that waits (/proc/kmsg, a file on a stalled
// network mount) would freeze the dialog for ever. Listing a folder opens only the folder.

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/FileDialog.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtWidgetHost.h"

namespace {

// The initial name as the dialog offers it, for tests that look at the dialog.
constexpr const char* kInitialPathProperty = "trazelInitialPath";

// "SVG Image (*.svg)" -> "svg"; empty for a filter of several patterns or of a wildcard.
QString SuffixOfFilter(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QString();
    const QString patterns = filter.mid(open + 1, close - open - 1).trimmed();
    if (!patterns.startsWith(QStringLiteral("*.")) || patterns.contains(QLatin1Char(' ')))
        return QString();
    const QString suffix = patterns.mid(2);
    return suffix.contains(QLatin1Char('*')) ? QString() : suffix;
}

// The style's folder and file icons, as Qt's provider gives them for an entry it cannot read.
class StatOnlyIconProvider final : public QFileIconProvider {
public:
    StatOnlyIconProvider()
        // Looked up once, not for every entry the dialog lists.
        : m_folder(QFileIconProvider::icon(Folder)), m_file(QFileIconProvider::icon(File))
    {
        // A folder's own icon is read from inside it; should Qt ever fall back on the desktop's
        // icons, it takes the plain one.
        setOptions(DontUseCustomDirectoryIcons);
    }

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override { return info.isDir() ? m_folder : m_file; }
    QString type(const QFileInfo& info) const override
    {
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }

private:
    const QIcon m_folder;
    const QIcon m_file;
};

class FolderCheckingFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        // Before the names are read: they get the default suffix as they are read.
        if (m_suffixFollowsFilter) {
            const QString suffix = SuffixOfFilter(selectedNameFilter());
            if (!suffix.isEmpty())
                setDefaultSuffix(suffix);
        }
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptOpen && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                QMessageBox::warning(
                    this, windowTitle(),
                    QStringLiteral("%1\nPath not found.\nCheck the path and try again.")
                        .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }

    // A name without an extension takes the chosen filter's, when that names one.
    bool m_suffixFollowsFilter = false;
};

void OfferInitialPath(QFileDialog& dialog, const std::string& initialPath)
{
    if (initialPath.empty()) {
        dialog.setDirectory(QDir::current());
        dialog.setProperty(kInitialPathProperty, QString());
        return;
    }
    const QFileInfo initial(QFile::decodeName(initialPath.c_str()));
    if (initial.absoluteDir().exists())
        dialog.setDirectory(initial.absoluteDir());
    dialog.selectFile(initial.fileName());
    dialog.setProperty(kInitialPathProperty, initial.absoluteFilePath());
}

}  // namespace

bool RunQtFileDialog(const FileDialogRequest& request, std::string& chosenPath)
{
    // Before the dialog, so that it outlives the dialog's model, which keeps a pointer to it.
    StatOnlyIconProvider icons;
    FolderCheckingFileDialog dialog(VisibleTopLevelOf(request.parent),
                                    QString::fromStdString(request.title));
    // The widgets, and with them the model, are made here. What the model lists (first the
    // folder Qt remembers from the last dialog) comes back through the event loop, so the
    // provider is in place before any entry is described.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    // Several files may be picked in the list (the name box then holds each in quotes),
    // while any name may still be typed: a name that is no file is the program's to refuse.
    const bool several = request.open && request.morePaths != nullptr;
    if (several) {
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    if (request.filters && !request.filters->empty()) {
        const QString filter = QString::fromStdString(FileFilterToQtFilter(*request.filters));
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
        // Only when saving: what an open request finds is the file's own business.
        dialog.m_suffixFollowsFilter = !request.open;
    }
    OfferInitialPath(dialog, request.initialPath);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    chosenPath = QFile::encodeName(QFileInfo(files.first()).absoluteFilePath()).toStdString();
    if (several) {
        for (qsizetype i = 1; i < files.size(); ++i)
            request.morePaths->push_back(
                QFile::encodeName(QFileInfo(files[i]).absoluteFilePath()).toStdString());
    }
    return true;
}
