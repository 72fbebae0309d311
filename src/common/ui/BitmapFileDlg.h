#pragma once

#include <QFileDialog>

// Chooses a .bmp file as a dialog's background picture, starting at
// strFileName. Qt's own dialog, so that its caption and button texts are ours.
class CBitmapFileDlg : public QFileDialog
{
    Q_OBJECT

public:
    explicit CBitmapFileDlg(const QString& strFileName, QWidget* pParent = nullptr);
};
