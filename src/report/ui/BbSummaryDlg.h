#pragma once

#include "common/ui/QkDlg.h"
#include "formula/BbTableRef.h"
#include "report/BbSummaryRun.h"

class CQkbbDoc;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// Dialog 839 (报表汇总): edits the report's summary program, runs it into a
// list of source reports, and on 汇总(&S) adds the listed reports into a
// copy of the report's values (Target), which the caller writes back.
class CBbSummaryDlg : public CQkDlg
{
    Q_OBJECT

public:
    // strDataFile: the open year data file; strDataExt its extension.
    CBbSummaryDlg(CQkbbDoc* pDoc, const QString& strDataFile, const QString& strDataExt,
                  QWidget* pParent = nullptr);

    // Shows the program (0) or the source list (1), keeping what was typed.
    void ShowText(int n);
    // Runs the program into the source list (button 1093).
    void OnGenerate();
    // A step of the scale's up-down; a negative delta raises the scale.
    void OnDeltaPosScale(int nDelta);
    const CBbTableRef& Target() const { return m_target; }
    void reject() override;

protected:
    bool CheckOK() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QByteArray ProgramWithSettings();
    void StoreProgram(bool bAsk);

    QSpinBox* m_pDecimals;       // 1071, 0..6
    QPlainTextEdit* m_pEdit;     // 1135
    QLineEdit* m_pScale;         // 1045
    QPushButton* m_pShowProgram; // 1094
    QPushButton* m_pShowSources; // 1096
    QLabel* m_pTargetName;       // 1137
    QByteArray m_storedProgram;  // as stored when the dialog opened
    QString m_strProgram;
    QString m_strSources;
    int m_nShown = 0; // 0 program, 1 source list
    CQkbbDoc* m_pDoc;
    BbSummarySettings m_settings;
    CBbSummaryRun m_run;
    QString m_strDataExt;
    CBbTableRef m_target;
};
