#pragma once

#include <QDialog>

// The list of a printer's papers (可用纸), under the caption of the program's
// message boxes: the text in a read-only field that scrolls, so that a printer
// with many papers gets a box that fits the screen with 确定 in reach.
class CPaperListDlg : public QDialog
{
public:
    CPaperListDlg(const QString& strText, QWidget* pParent);
};
