#pragma once

#include "common/ListPrintSource.h"
#include "platform/CommandTarget.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class CommandTable;
class QAbstractItemView;
class QItemSelectionModel;
class QKeyEvent;
class QListView;
class QMenu;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

// The list from which every list of the program derives (operators, months,
// variables, templates, formats, items, departments, employees, reports). It
// gives them one behaviour: a context menu and keys for new, open, modify,
// delete, cut, copy, paste, select all, invert, find, find next, help,
// calculator, printing and the four view modes, each enabled by one rule that
// a derived list narrows (IsCommandAllowed); copy and cut of the selected
// keys in a clipboard format of the list's kind, carrying the data file they
// came from; type-ahead by pinyin initials; a find dialog with a history.
//
// The rows live in one model; an icon view (large icons, small icons, list)
// and a details view show it, sharing one selection, and the view mode picks
// which is shown. A derived list supplies its data file, clipboard format,
// icons, column alignments and print identity, and implements the item
// commands. Its owner calls Initialize once, then InsertColumns and AddRow.
class CQkListCtrl : public QWidget, public CommandTarget, public ListPrintSource
{
    Q_OBJECT

public:
    enum ViewMode
    {
        LargeIcon,
        SmallIcon,
        List,
        Details
    };
    // Extended styles for AddExtendedStyle.
    enum : unsigned
    {
        ExCheckBoxes = 0x4
    };

    explicit CQkListCtrl(QWidget* pParent = nullptr);
    ~CQkListCtrl() override;

    // Takes the clipboard format and the data file from the derived list and
    // loads its icons.
    void Initialize();
    void LoadIcons();
    void AddExtendedStyle(unsigned nStyle);
    // Whether only one item can be selected at a time.
    void SetSingleSelection(bool bSingle);
    bool IsSingleSelection() const;
    void SetViewMode(ViewMode mode);
    ViewMode GetViewMode() const { return m_viewMode; }

    // One column per width (pixels), in order, aligned by GetColumnFormat.
    void InsertColumns(const QList<int>& widths, const QStringList& titles);
    // Widens a column to show its heading and every row's text whole, with
    // the check box and icon the first column carries here.
    void WidenColumnToContents(int nColumn);
    // Appends an item: texts[0] is its label, the others its columns 1, 2, ...;
    // nImage indexes the loaded icons (none when below 0). Returns its index,
    // -1 for an empty texts.
    int AddRow(const QStringList& texts, int nImage = -1);
    int GetItemCount() const;
    QString GetItemText(int nItem, int nColumn) const;
    void SetItemText(int nItem, int nColumn, const QString& strText);
    void DeleteItem(int nItem);
    void DeleteAllItems();
    void SetItemCheck(int nItem, bool bCheck);
    bool GetItemCheck(int nItem) const;

    bool IsItemSelected(int nItem) const;
    void SetItemSelected(int nItem, bool bSelected);
    int GetSelectedCount() const;
    // The focused item; -1 when none.
    int GetFocusedItem() const;
    int GetFirstSelectedItem() const;
    // The first item whose label equals strText or, with bSorted, the first
    // that does not sort below it (else the last), is shown, selected and
    // focused; other items keep their state. -1 when none.
    int SelectItemByText(const QString& strText, bool bSorted);
    // Every item whose label is one of keys is shown, selected and focused,
    // each key serving one item. Returns the number of keys found.
    int SelectItemsByText(const QStringList& keys);

    // Searches the find column for the find text from the item after the last
    // hit; the hit becomes the only selected item. Without a hit a message
    // says so and the selection stays.
    void FindNext();
    // The print identity, when the list has a data file: GetPrintInfo's, else
    // the caption and number of the CQkDlg the list lies in.
    bool GetPrintTarget(int* pnPrintID, QString& strTitle) const;
    bool CanPrint() const;

    // The context menu, adjusted by PrepareContextMenu and with every item
    // enabled by IsCommandEnabled; the caller owns it.
    QMenu* CreateContextMenu();
    void ShowContextMenu(const QPoint& ptScreen);

    QStandardItemModel* model() const { return m_pModel; }
    // The view shown for the present mode.
    QAbstractItemView* currentView() const;

    // Extension points.
    // The labels of the selected items in list order; their count.
    virtual int GetSelectedKeys(QStringList& keys) const;
    // Puts the selected keys on the clipboard under the list's format.
    virtual void CopySelection(bool bCut);
    // Reads keys of the list's format from the clipboard, their source into
    // m_strClipSource; a cut is emptied from the clipboard once read, so that
    // it pastes once. The number of keys; 0 without a valid text.
    virtual int GetClipboardKeys(QStringList& keys, bool* pbCut);
    virtual void PrepareContextMenu(QMenu* pPopup);
    // The derived list's own rule, asked after the built-in one.
    virtual bool IsCommandAllowed(int nId) const;
    virtual bool IsCommandEnabled(int nId) const;
    // kClipPrivateFirst plus the list kind's own number.
    virtual int GetClipboardFormat() const;
    // The data file of the list's rows; empty disables printing.
    virtual QString GetDatabaseName() const;
    // ListPrintSource::Align of a column.
    virtual int GetColumnFormat(int nColumn) const;
    virtual void GetIconIDs(QList<int>& ids) const;
    // The list-print settings number and title; false when the list has none.
    virtual bool GetPrintInfo(int* pnPrintID, QString& strTitle) const;

    // Command handlers.
    virtual void OnNewItem();
    // Also on double-click and Enter.
    virtual void OnOpenItem();
    virtual void OnModifyItem();
    virtual void OnDeleteItem();
    virtual void OnCut();
    virtual void OnCopy();
    // A derived list reads GetClipboardKeys.
    virtual void OnPaste();
    virtual int SelectAll();
    // Returns the item count.
    virtual int InvertSelection();
    virtual void OnPrevious();
    virtual void OnNext();
    virtual void OnPrint();
    virtual void OnPageSetup();
    virtual void OnPrintSetup();
    void OnFind();
    void OnCalculator();

    // ListPrintSource: the details view's columns and the items' texts.
    int GetPrintColumnCount() const override;
    int GetPrintColumnWidth(int nColumn) const override;
    int GetPrintColumnAlign(int nColumn) const override;
    QString GetPrintColumnTitle(int nColumn) const override;
    int GetPrintItemCount() const override;
    QString GetPrintItemText(int nItem, int nColumn) const override;

    int m_nClipFormat;       // clipboard format of the list's keys
    QString m_strDatabase;   // data file of the rows; empty disables printing
    QString m_strClipSource; // data file of the keys GetClipboardKeys read last
    QList<QIcon> m_images;   // drawn 32 or 16 pixels by the view mode
    int m_nIcons = 0;
    bool m_bTypeAhead = true; // the find text was typed (compared with pinyin initials)
    QString m_strFind;
    int m_nFindColumn = 1; // column searched, from 0
    int m_nFindStart = 0;  // item of the last hit
    int m_nColumns = 0;
    QPoint m_ptMenu; // screen point of the last context menu
    bool m_bMenuByMouse = false;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // A key pressed in the list; true when it is used up.
    virtual bool OnKeyDown(QKeyEvent* pEvent);
    CommandTable* commandTable() const { return m_pCommands; }

private:
    void ApplyViewMode();
    void ShowAndFocus(int nItem);
    void SelectCurrentWhenNone();
    QStringList ColumnTexts(int nColumn) const;
    bool ClipboardHasFormat() const;

    QStandardItemModel* m_pModel;
    QItemSelectionModel* m_pSelection;
    QStackedWidget* m_pStack;
    QListView* m_pIconView;     // large icons, small icons, list
    QTableView* m_pDetailsView; // details
    CommandTable* m_pCommands;
    ViewMode m_viewMode = Details;
    bool m_bCheckBoxes = false;
    QList<int> m_aColumnFormats; // GetColumnFormat of each inserted column
};
