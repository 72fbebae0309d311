#pragma once

#include "forms/ui/ForthView.h"

class CSumGzDoc;

// The view of the salary summary: one totals row (合计 with the head counts
// and every item sum), the note 工资时间, and the department's name in the
// code column when the template shows no name column.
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
};
