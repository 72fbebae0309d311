#pragma once

#include "platform/CommandTarget.h"

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

class CommandTable;
class QMenu;

// The tree from which the program's trees derive (account sets and year
// files, the report catalogue, the report export tree). Like the list it
// gives them one behaviour: a context menu and keys for new, open, modify,
// delete, cut, copy, paste, help and calculator, each enabled by one rule a
// derived tree narrows (IsCommandAllowed); copy and cut of the selected
// item's path from the root in a clipboard format of the tree's kind,
// carrying the data file it came from; check boxes whose change passes on to
// every descendant; open on double-click of a leaf. A derived tree supplies
// its data file, clipboard format and icons and implements the item
// commands; its owner calls Initialize once.
class CQkTreeCtrl : public QTreeWidget, public CommandTarget
{
    Q_OBJECT

public:
    explicit CQkTreeCtrl(QWidget* pParent = nullptr);
    ~CQkTreeCtrl() override;

    virtual void OnCalculator();
    // Takes the clipboard format and the data file from the derived tree and
    // loads its images.
    virtual void Initialize();
    // Fills m_images and m_images2 from GetIconIDs.
    virtual void LoadImages();
    // kClipPrivateFirst plus the tree kind's own number.
    virtual int GetClipboardFormat() const;
    virtual QString GetDatabaseName() const;
    // Two icon lists of equal length.
    virtual void GetIconIDs(QList<int>& ids, QList<int>& ids2) const;
    virtual void PrepareContextMenu(QMenu* pPopup);
    virtual bool IsCommandEnabled(int nId) const;
    // The derived tree's own rule, asked after the built-in one.
    virtual bool IsCommandAllowed(int nId) const;
    // The texts from the root down to pItem (the selected item when null);
    // their count, 0 without an item.
    virtual int GetItemPath(QStringList& keys, QTreeWidgetItem* pItem = nullptr) const;
    // The selected item's text; false (and an empty text) without one.
    virtual bool GetSelectedText(QString& strText) const;
    // Puts the selected item's path on the clipboard under the tree's format.
    virtual void CopySelection(bool bCut);
    // Reads keys of the tree's format from the clipboard, their source into
    // m_strClipSource; a cut is emptied from the clipboard once read. True
    // when the text was valid.
    virtual bool GetClipboardKeys(QStringList& keys, bool* pbCut);
    // The operator changed pItem's check box to bChecked.
    virtual void OnCheckChanged(QTreeWidgetItem* pItem, bool bChecked);
    // Every descendant of pParent gets bCheck.
    virtual void CheckChildren(QTreeWidgetItem* pParent, bool bCheck);

    // Command handlers.
    virtual void OnDeleteItem();
    virtual void OnNewItem();
    virtual void OnModifyItem();
    // Also on double-click of a leaf.
    virtual void OnOpenItem();
    virtual void OnCopy();
    virtual void OnCut();
    // A derived tree reads GetClipboardKeys.
    virtual void OnPaste();

    // The selected item; null when none.
    QTreeWidgetItem* selectedItem() const;
    // The context menu, adjusted by PrepareContextMenu and with every item
    // enabled by IsCommandEnabled; the caller owns it.
    QMenu* CreateContextMenu();
    void ShowContextMenu(const QPoint& ptScreen);

    int m_nClipFormat;       // clipboard format of the tree's keys
    QString m_strDatabase;   // data file of the tree's items
    QString m_strClipSource; // data file of the keys GetClipboardKeys read last
    QList<QIcon> m_images;   // 16 x 16; a derived tree sets them on its items
    QList<QIcon> m_images2;
    int m_nIcons = 0; // in each list

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    CommandTable* commandTable() const { return m_pCommands; }

private:
    bool ClipboardHasFormat() const;

    CommandTable* m_pCommands;
};
