#pragma once

#include <QWidget>

class CDocProperties;
class CQkEdit;
class CQkSpinBox;
class QCheckBox;
class QLabel;

// Page 1 "综合设置" of the document-properties sheet: title, template number
// (only an added template's may change), header rows and the per-page-sum
// flag of the working copy.
class CQkPublicPage1 : public QWidget
{
    Q_OBJECT

public:
    CQkPublicPage1(CDocProperties& props, bool bNumberEditable, QWidget* pParent = nullptr);

    // Shows the working copy; the header rows cannot go below the deepest
    // row a block uses. Header rows the copy did not take stay as typed, for
    // the sheet's OK to refuse.
    void LoadData();
    // Puts title, number and flag into the working copy (the header rows go
    // through the sheet's OK, which checks them).
    void SaveData();
    QString TopNumText() const;

    CQkEdit* m_pTitle;     // 1004
    QLabel* m_pFlag;       // 1012
    CQkEdit* m_pNumber;    // 1011
    CQkSpinBox* m_pTopNum; // 1005 with 1006
    QCheckBox* m_pPageSum; // 1031

private:
    CDocProperties& m_props;
    bool m_bTopNumKept = false; // the header rows typed were out of range
};
