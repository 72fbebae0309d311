#pragma once

#include "forms/ui/ForthView.h"

class CGzEditDoc;

// The view of the salary tables: only item cells are editable, rows are never
// added, numbers show without thousands separators, the code column shows
// the names when no name column is shown, the notes 部门 and 工资时间 are
// filled, the totals rows carry head counts beside 合计 and 累计, and F5
// (44104) computes the formula items in the editing types.
class CGzEditView : public CForthView
{
    Q_OBJECT

public:
    explicit CGzEditView(QWidget* pParent = nullptr);

    CGzEditDoc* GzDoc() const;

    void InitLayout() override;
    bool CanEditCell(int nRow, int nCol, const QString& strRegion) override;
    bool CanAddRows() override { return false; }
    void OnLeaveCell(int nRow, int nCol, const QString& strRegion) override;
    void ResolveNoteText(CQkFormHeadNote& note) override;
    void ExtendContextMenu(QMenu& menu) override;
    bool IsCommandEnabled(int nId) override;
    bool DrawCustomCell(QPainter& painter, bool bPrinting, int nRow, int nCol,
                        const QString& strRegion) override;
    void DrawTotalLabels(QPainter& painter, bool bPrinting) override;
    void CalcTotals(QPainter& painter, bool bPrinting) override;
    void GetTotalValues(int nFirstRow, int nLastRow, const QStringList& totals, QPainter& painter,
                        bool bPrinting) override;
    // 44104: computes the formula items.
    void OnCalculateColumns();

private:
    bool canCalculate() const;
    // The shown column of a kind code; -1 when none.
    int shownColumn(int nKind) const;
    // 合计 and 累计 with the head counts, when code and name columns are shown.
    void writeTotalLabels(QPainter& painter, bool bPrinting);
};
