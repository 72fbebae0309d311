#pragma once

#include "forms/FormSearch.h"
#include "forms/QkFormTemplate.h"
#include "forms/ui/QkFormView.h"

#include <QPen>

class CDlgPlacementStore;

// The grid laid out from a stored form template: the title, the head and foot
// notes at a per cent of the usable width, the multi-row column header of
// the template's header blocks, and the editing commands of a form (select
// all, paste into several cells, paste down the column, blank rows, find
// next, overlay printing).
class CSecondView : public CQkFormView
{
    Q_OBJECT

public:
    explicit CSecondView(QWidget* pParent = nullptr);

    void InitLayout() override;
    void DrawExtras(QPainter& painter, bool bPrinting) override;
    // The page header: title, notes and column header.
    virtual void DrawPageHeader(QPainter& painter, bool bPrinting);
    // A derived view's last word on a note's text before it is drawn.
    virtual void ResolveNoteText(CQkFormHeadNote&) {}

    // Kind "PERCENT": the text at nPosition thousandths of the usable width
    // of line nRow, shrunk to end before the line's next note. Any other kind
    // is the alignment ("MID", "RIGHT", else left) inside the cell (nRow,
    // nPosition) of the region, over a cleared cell on the screen, shrunk
    // to fit it.
    void DrawNoteText(QPainter& painter, bool bPrinting, int nRow, int nPosition, const QString& strText,
                      const QString& strKind, const QString& strRegion, int nOffset = 0);
    // strText over columns nCol's cell from row nFirstRow to nLastRow.
    void DrawTextBox(QPainter& painter, bool bPrinting, int nCol, int nFirstRow, int nLastRow,
                     const QString& strText, const QString& strRegion, const QString& strAlign);
    void DrawColumnHeader(QPainter& painter, bool bPrinting, const CQkFormTemplate& tmpl);
    void DrawBlockText(QPainter& painter, const QRect& rc, const QString& strText, int nLineHeight);
    int PenWidth(const QPainter& painter, bool bPrinting) const; // a quarter millimetre
    QPen LinePen(const QPainter& painter, bool bPrinting) const; // the form's lines

    void SelectAll();
    void PasteIntoCells();
    void PasteDownColumn();
    void InsertBlankRow(bool bAfter);
    // Find with the texts set: stores the range and walks it (the current
    // cell is examined only inside a selection). True on a match.
    bool Find(const QString& strFind, bool bWholeCell);
    bool FindNext();
    // Replace with the texts set; the number of cells changed.
    int Replace(const QString& strFind, const QString& strWith, bool bWholeCell);
    // Find (57636) and Replace (57641): dialog 851, then the search.
    void OnEditFind();
    void OnEditReplace();
    // The current cell's text, or the part between the two carets when the
    // selection lies inside the current cell.
    QString SelectedText() const;
    void OverlayPrint();

    // Direct printing (no print dialog) when m_bPrintDirect is set.
    bool preparePrinting(PrintInfo& info) override;

    bool m_bTemplateLoaded = false;
    bool m_bEnterAsDown = false;
    bool m_bPrintDirect = false; // every print without the print dialog
    CQkFormTemplate m_template;
    QString m_strFind;
    QString m_strReplaceFind;
    QString m_strReplaceWith;
    bool m_bWholeCell = false;
    FormSearchRange m_searchRange;

protected:
    // The document type, field mode and region counts of m_template; the
    // note lines of every note with bAllNotes, else of the overlay-printed ones.
    void applyTemplateCounts(bool bAllNotes);
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void addFormCommands();
    int noteRoom(bool bPrinting, int nRow, int nPosition, const QString& strRegion) const;
    bool canEditText() const;
    void goToMatch(int nRow, int nCol);
    CDlgPlacementStore* placementStore() const; // of the main window; null outside it
};
