#pragma once

#include <QFileIconProvider>

class QFileDialog;

// Names and pictures a file dialog's files by their extension alone. Qt's own
// provider reads each file's first bytes to tell its type, on the window's
// thread: in /proc a read of kmsg never returns, and the program hung there.
class CExtensionIconProvider : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;
};

// The program's file dialogs are Qt's own, whatever the desktop offers, and
// name their files with the provider above.
void UseProgramFileDialog(QFileDialog* pDlg);
