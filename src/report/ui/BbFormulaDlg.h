#pragma once

#include "common/ui/QkPlacementDlg.h"

class CQkbbDoc;
class CQkEdit;
class QLineEdit;

// Dialog 840 "编辑报表公式": edits the fetch formula of the current cell and
// tests it against the report's values (&D.测试). It writes nothing into
// the report; the caller reads Formula() after OK.
class CBbFormulaDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CBbFormulaDlg(CQkbbDoc* pDoc, const QString& strRef, CDlgPlacementStore* pStore,
                  QWidget* pParent = nullptr);

    QString Formula() const;
    QString TestResult() const;
    void OnTest();

private:
    CQkbbDoc* m_pDoc;
    QString m_strRef;
    CQkEdit* m_pFormula;  // 1045, at most 250 GBK bytes, no | [ ] '
    QLineEdit* m_pResult; // 1097, read-only
};
