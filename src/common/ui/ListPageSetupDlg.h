#pragma once

#include "common/ListPrintSettings.h"
#include "platform/Database.h"

#include <QDialog>

class CQkEdit;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

// Dialog 947 "列表视图打印页面设置": edits the print settings of one list
// (texts, paper, row heights, margins, fonts, orientation) and saves them to
// the list's data file. Use: set m_settings.m_nPrintId and the default title
// m_settings.m_strTitle, open m_db on the list's data file, run it modally.
// It closes only through 确认 (checked and saved) or 取消.
class CListPageSetupDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CListPageSetupDlg(QWidget* pParent = nullptr);

    Database m_db;                 // the data file holding the settings
    QString m_strPaper;            // the paper text of the combo box
    CListPrintSettings m_settings; // being edited; the paper is the portrait sheet

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnInitDialog();
    void OnFont(int nRegion);
    void OnOK();
    bool TakeOverPaper();
    void LimitMultiLine(QPlainTextEdit* pEdit);

    bool m_bInitialised = false;
    CQkEdit* m_pTitle;
    QPlainTextEdit* m_pHeader;
    QPlainTextEdit* m_pFooter;
    QComboBox* m_pPaper;
    CQkEdit* m_pHeights[4]; // region order
    CQkEdit* m_pMargins[4]; // side order
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
};
