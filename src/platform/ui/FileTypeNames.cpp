/*
 * Gives file dialogs icons and type names found from the file name alone, with the standard file
 * icon where the theme has none.
 */
#include "platform/ui/FileTypeNames.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {
QMimeType mimeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}
} // namespace

QIcon CExtensionIconProvider::icon(const QFileInfo& info) const
{
    if (info.isDir())
        return icon(Folder);
    return QIcon::fromTheme(mimeByName(info).iconName(), icon(File));
}

QString CExtensionIconProvider::type(const QFileInfo& info) const
{
    return info.isDir() ? QFileIconProvider::type(info) : mimeByName(info).comment();
}

void UseProgramFileDialog(QFileDialog* pDlg)
{
    // The dialog does not own its provider, so one static object serves them all and outlives
    // them.
    static CExtensionIconProvider provider;
    pDlg->setOption(QFileDialog::DontUseNativeDialog);
    pDlg->setIconProvider(&provider);
}
