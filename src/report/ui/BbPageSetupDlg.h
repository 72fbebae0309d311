#pragma once

#include "common/ui/QkDlg.h"
#include "report/BbPageSetupRules.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// Dialog 831 "泓岳丰软件--页面设置": paper, unit, margins, fixed rows and
// columns, forced breaks, print scale, page order and orientation of a
// report, with a preview of the sheet. It edits a copy of the page values
// (m_values); after IDOK they hold what was confirmed. The up-down buttons
// have no buddy: each step rewrites its edit's text.
class CBbPageSetupDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CBbPageSetupDlg(const BbPageValues& values, QWidget* pParent = nullptr);

    // Size edits: width, length, top, bottom, left, right margin.
    enum SizeEdit : int
    {
        kWidth = 0,
        kLength,
        kTop,
        kBottom,
        kLeft,
        kRight
    };
    // Count edits: fixed top rows, bottom rows, left columns, right columns.
    enum CountEdit : int
    {
        kTopRows = 0,
        kBottomRows,
        kLeftCols,
        kRightCols
    };

    // One step of an up-down: nDelta < 0 increases, as the control reports it.
    void StepSize(int nEdit, int nDelta);
    void StepCount(int nEdit, int nDelta);
    void SetUnit(bool bCm);
    void OnScaleChanged();
    // Paints the sheet with its margins into rc of a painter.
    void DrawPreview(QPainter& painter, const QRect& rc);

    BbPageValues m_values;
    bool m_bCm = false;                  // the unit of the six size texts
    bool m_bWidthRoom = true;            // paper width exceeds the left and right margins
    bool m_bLengthRoom = true;           // paper length exceeds the top and bottom margins
    QListWidget* m_pFocusList = nullptr; // the break list that last had the focus

protected:
    bool CheckOK() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* BuildPaperGroup();
    QWidget* BuildFixedGroup();
    QWidget* BuildBreakGroup();
    QWidget* BuildOrderGroup();
    QWidget* MakeUpDown(int nId, std::function<void(int)> step);
    void FillFromValues();
    // The texts into values; the counts, breaks and scale only with bAll.
    void ReadValues(bool bAll);
    void UpdateRoomFlags(bool bStrict);
    void UpdateLabels();
    void OnSizeEditLeft(int nEdit);
    void UpdateOrderPicture();
    void FocusControl(int nId);

    std::array<QLineEdit*, 6> m_size{};
    std::array<QLineEdit*, 4> m_count{};
    QRadioButton* m_pMm;
    QRadioButton* m_pCm;
    QRadioButton* m_pRowFirst;  // 1025 先行后栏
    QRadioButton* m_pColFirst;  // 1026 先栏后行
    QRadioButton* m_pPortrait;  // 1037
    QRadioButton* m_pLandscape; // 1038
    QListWidget* m_pRowBreaks;  // 1032
    QListWidget* m_pColBreaks;  // 1033
    QComboBox* m_pScale;        // 1190
    QLabel* m_pWidthLabel;      // 1048
    QLabel* m_pLengthLabel;     // 1049
    QLabel* m_pOrderPicture;
    QWidget* m_pPreview; // 1043
};
