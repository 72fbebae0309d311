#pragma once

#include "forms/ui/ForthView.h"

class CSumGzDoc;

// The view of the salary summary: one totals row (合计 with the head counts
// and every item sum), the note 工资时间, and, when the template shows no name
// column, the code column with each department's code and name, left-aligned
// and wide enough for them.
class CSumGzView : public CForthView
{
    Q_OBJECT

public:
    explicit CSumGzView(QWidget* pParent = nullptr);

    CSumGzDoc* SumDoc() const;

    void InitLayout() override;
    void ResolveNoteText(CQkFormHeadNote& note) override;
    bool DrawCustomCell(QPainter& painter, bool bPrinting, int nRow, int nCol,
                        const QString& strRegion) override;

private:
    void widenNamingCodeColumn();
    int namingCodeColumn() const; // the code column when no name column is shown, else -1
};
