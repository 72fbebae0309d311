#pragma once

#include "common/ui/QkDlg.h"

class QLabel;

// The About box, dialog 807: "关于<product title>" over the product title and
// "(<full version>版)".
class CAboutDlg : public CQkDlg
{
    Q_OBJECT

public:
    CAboutDlg(const QString& strTitle, const QString& strFullVersion, QWidget* pParent = nullptr);

    QLabel* titleLabel() const { return m_pTitle; }
    QLabel* versionLabel() const { return m_pVersion; }

private:
    void FitToTexts();

    static constexpr int kCaptionButtons = 96; // pixels a caption needs beside its text
    QLabel* m_pTitle;                          // 1066
    QLabel* m_pVersion;                        // 1065
};
