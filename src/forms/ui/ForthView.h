#pragma once

#include "forms/FormTotalsCache.h"
#include "forms/FormWorkbook.h"
#include "forms/ui/ThirdView.h"

class CQkModuleContext;
class CQkDoc;

// The form view bound to its CQkDoc, the base of every document view: the
// layout, cells and template come from the document, edits go to it, and the
// totals rows of FORMFOOT show 合计 (the sum of the rows) and, on printed
// pages of a long document, 累计 (the running total). It repaints from the
// document's announcements, so every window of one document shows its
// cells as they stand.
class CForthView : public CThirdView
{
    Q_OBJECT

public:
    explicit CForthView(QWidget* pParent = nullptr);

    CQkDoc* Doc() const;

    void InitLayout() override;
    int AppendRows(int nCount) override;
    void DrawExtras(QPainter& painter, bool bPrinting) override;
    void DrawCell(QPainter& painter, bool bPrinting, int nRow, int nCol, const QString& strRegion) override;
    void GetCell(int nRow, int nCol, const QString& strRegion, QString& strText, QString& strType,
                 int& nParam1, int& nParam2, bool bEntering) override;
    void SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText) override;
    void MoveRows(int nRow, int nLastRow, int nCount) override;
    // The edit model's operations are the document's, from this view.
    void BeginOperation() override;
    void EndOperation(bool bModified) override;
    void DrawPageHeader(QPainter& painter, bool bPrinting) override;
    const CQkFormTemplate* GetFormTemplate() override;

    virtual bool DrawCustomCell(QPainter&, bool /*bPrinting*/, int /*nRow*/, int /*nCol*/, const QString&)
    {
        return false;
    }
    virtual void DrawTotalLines(QPainter& painter, bool bPrinting);
    virtual void DrawTotalLine(int nCol, QPainter& painter, bool bPrinting);
    virtual void DrawTotals(QPainter& painter, bool bPrinting);
    virtual void DrawTotalLabels(QPainter& painter, bool bPrinting);
    virtual void CalcTotals(QPainter& painter, bool bPrinting);
    // Whether the paint reaches the rows of the totals (always, printing).
    bool TotalsInPaintArea(bool bPrinting) const;
    virtual void GetTotalValues(int nFirstRow, int nLastRow, const QStringList& totals, QPainter& painter,
                                bool bPrinting);
    // Closes the document and opens its entry again, new or on its data.
    void Reopen(bool bOpen);
    // The entry takes a new document (bOpen false) or an opened one; an
    // entry that only opens keeps its window on 新建.
    bool CanReopen(bool bOpen) const;
    void OverlayPreview();

    // Save As (57604): asks for the file and its type (text or Excel),
    // writes it and logs the export once the file is complete.
    void OnFileSaveAs();
    // Each writes the document to strPath through a temporary file that
    // replaces an earlier file only when complete; false after a message when
    // the file cannot be written.
    bool SaveAsText(const QString& strPath);
    bool SaveAsExcel(const QString& strPath);
    // What the workbook takes of the view: fonts, line counts, widths and the
    // note texts as printed (page numbers left out).
    FormWorkbookLayout WorkbookLayout();
    // 43414: asks for a text file in the folder of the previous import and
    // loads its rows before the current row.
    void LoadFromTextFile();
    // Inserts rows before the current body row, each value through its
    // column's input check (a refused value leaves its cell empty); false
    // when there are no rows or the view takes no new rows.
    bool ImportTextRows(const QList<QStringList>& rows);

    // The totals rows shown, kept between the document's announcements.
    const FormTotalsCache& Totals() const { return m_totals; }

    // PrintableView
    void endPrinting(PrintContext& dc, PrintInfo& info, bool bPreview) override;

    CQkModuleContext* m_pApp = nullptr; // not owned; the exports need its right and log

protected:
    void onInitialUpdate() override;

private:
    // The document changed: the view repaints; a change of rows made past
    // this view's own edits, or a reload, sets its row count and edit state
    // anew; undo records of cells changed past this view's recorded edits
    // no longer lead back through those cells' texts and go.
    void onDocumentChanged(const FormChange& change);
    void addExportCommands();

    FormTotalsCache m_totals;
    QString noteText(const CQkFormHeadNote& note);
};
