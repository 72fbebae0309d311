#pragma once

#include "forms/ui/ForthView.h"

class CGzSignalSheetDoc;

// The view of the individual annual salary table: one totals row, the notes
// 部门 and 姓名, and 上一人 and 下一人 (PreviousItem, NextItem; Ctrl+PgUp, Ctrl+PgDn)
// through the chosen employees.
class CGzSignalSheetView : public CForthView
{
    Q_OBJECT

public:
    explicit CGzSignalSheetView(QWidget* pParent = nullptr);

    CGzSignalSheetDoc* SheetDoc() const;

    void InitLayout() override;
    void ResolveNoteText(CQkFormHeadNote& note) override;
    void ExtendContextMenu(QMenu& menu) override;
    bool IsCommandEnabled(int nId) override;
    void OnPrevious();
    void OnNext();

protected:
    void onInitialUpdate() override;

private:
    void move(int nStep);
};
