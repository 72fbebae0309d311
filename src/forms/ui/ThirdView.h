#pragma once

#include "forms/FormPrintFields.h"
#include "forms/ui/SecondView.h"
#include "platform/OddEvenPages.h"

class CQkYearFile;

// The printing layer of the form views: odd or even pages only, the system
// note fields (page number, overlay page number, date, operator, unit and
// supervisor) filled in while drawing, the notes and page header, the
// editable head and foot fields, the completed context menu and the editing
// keys.
class CThirdView : public CSecondView
{
    Q_OBJECT

public:
    explicit CThirdView(QWidget* pParent = nullptr);

    void InitLayout() override;
    void DrawExtras(QPainter& painter, bool bPrinting) override;
    void DrawPageHeader(QPainter& painter, bool bPrinting) override;
    void PrepareContextMenu(QMenu& menu) override;
    // Dialog 850 on the copy.
    bool RunPageSetupDialog(CQkPageSet& pageSet) override;

    virtual void ExtendContextMenu(QMenu&) {}
    virtual bool IsCommandEnabled(int) { return true; }
    virtual const CQkFormTemplate* GetFormTemplate() { return nullptr; }
    virtual bool OnEnterKey() { return false; }
    virtual void ResolveSystemField(bool bPrinting, CQkFormHeadNote& note);
    virtual void DrawNotes(QPainter& painter, bool bPrinting);
    virtual void OnCellDoubleClick() {}

    // The grid's column count and widths (characters); nothing for none.
    void SetColumnWidths(const QList<int>& widths);
    // Registers the editable fields (position in thousandths, edit length) of
    // a head or foot line.
    void SetLineFields(const QString& strRegion, int nLine, const QList<FormNoteItem>& items);
    // What the system fields print, from the environment when one is given.
    virtual FormPrintEnv PrintEnvironment() const;

    // PrintableView: odd or even pages only.
    void preparePage(PrintContext& dc, PrintInfo& info) override;
    void printPage(PrintContext& dc, PrintInfo& info) override;

    PageParity m_parity = PageParity::All;
    const CQkYearFile* m_pEnvironment = nullptr; // not owned; none leaves the fields empty

protected:
    void onInitialUpdate() override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void toggleParity(PageParity parity);
    bool handleEditingKey(QKeyEvent* pEvent);
    bool isEnabled(int nId);

    int m_nPrintedPage = 0;
};
