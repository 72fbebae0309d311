/*
 * Configures a file dialog that accepts one existing .bmp file.
 */
#include "common/ui/BitmapFileDlg.h"

#include "platform/ui/FileTypeNames.h"

#include <QFileInfo>

CBitmapFileDlg::CBitmapFileDlg(const QString& strFileName, QWidget* pParent)
    : QFileDialog(pParent, QStringLiteral("选择对话框背景图案"))
{
    UseProgramFileDialog(this);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilter(QStringLiteral("位图文件(*.bmp)"));
    setDefaultSuffix(QStringLiteral("bmp"));
    setLabelText(QFileDialog::Accept, QStringLiteral("&S.选定"));
    const QFileInfo file(strFileName);
    // The path is split because the dialog takes folder and name separately; the folder is set
    // first so that the name is selected within it.
    setDirectory(file.absolutePath());
    selectFile(file.fileName());
}
