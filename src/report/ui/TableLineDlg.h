#pragma once

#include "common/ui/QkDlg.h"
#include "report/LineState.h"

class QCheckBox;
class QFrame;
class QPainter;
class QPushButton;

// Dialog 828 "表线设置": the code and colour of each side of the selected
// block and of its inner grid, and its background. Each part starts as
// queried; a part that varies starts as 保持原状 and is left alone by OK.
class CTableLineDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CTableLineDlg(const LineState& state, QWidget* pParent = nullptr);

    // The operator's choices, each part flagged when it is to be written.
    void GetResult(LineState& out) const;
    // The part whose code and colour the boxes show (LinePart).
    int CurrentTarget() const { return m_nTarget; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnTarget(int nPart);
    void OnCode(int nChoice);
    void OnColourButton(bool bBackground);
    void ShowTarget();
    void DrawSample(QFrame* pSample, int nColour, bool bSet);
    void DrawPreview(QFrame* pPreview);
    void DrawLine(QPainter& painter, int nPart, const QPoint& a, const QPoint& b);
    QFrame* NewFrame(int nId);

    int m_nTarget = LINE_TOP;
    int m_nChoice[5]; // LINE_KEEP or 0..3, by LinePart
    int m_nColour[5];
    bool m_bColourSet[5];
    int m_nBack;
    bool m_bBackSet;
    QCheckBox* m_pTargets[5]; // by LinePart
    QCheckBox* m_pCodes[5];   // codes 0..3, then 保持原状
    QFrame* m_pLineSample;
    QFrame* m_pBackSample;
    QFrame* m_pPreview;
};
