#pragma once

#include "common/ui/QkDib.h"
#include "platform/CommandTarget.h"

#include <QDialog>
#include <QPixmap>

class CommandTable;
class QLabel;
class QMenu;
class QPushButton;

// The base of the program's dialogs. On top of QDialog it gives every dialog
// the same behaviour:
// - Enter moves the focus to the next control (unless m_bEnterMovesFocus is
//   cleared, when Enter clicks the default push button, or is OK when there
//   is none). A focused push button takes Enter as its click, so Enter ends
//   the dialog only from the OK button.
// - OK (accept) asks CheckOK, where a derived dialog checks and keeps its input.
// - A right-click on the dialog shows 帮助, 计算器 and 改变背景图案...;
//   PrepareContextMenu may change the menu and IsCommandAllowed greys items.
//   Its commands are this object's (CommandTarget), so a derived dialog adds
//   an item with commandTable()->createAction and its handler with addCommand.
// - A background picture (see CDlgPictureFiles), stretched over the dialog.
//   Labels, check boxes and group boxes draw no background of their own, so
//   the picture shows through them.
//
// A derived dialog builds its controls in its constructor, connects its OK
// button to accept() and its Cancel button to reject(), and overrides CheckOK.
class CQkDlg : public QDialog, public CommandTarget
{
    Q_OBJECT

public:
    // How the background picture is drawn (m_nBkMode).
    enum : int
    {
        BK_TILED = 0, // repeated from the top-left corner; any other value too
        BK_STRETCHED = 1,
        BK_CENTRED = 2,
    };

    // nIDTemplate is the dialog's number: it names the dialog's own picture.
    explicit CQkDlg(int nIDTemplate, QWidget* pParent = nullptr);
    ~CQkDlg() override;

    // Takes the picture of the .bmp file strPath, drawn by nMode; a file that
    // cannot be read leaves the dialog without a picture.
    void SetBackgroundBitmap(const QString& strPath, int nMode);
    const CQkDib& Background() const { return m_dib; }

    // The right-click menu as it would show now; the caller owns it.
    QMenu* CreateContextMenu();

    // OK: ends the dialog with Accepted when CheckOK agrees.
    void accept() override;

    const int m_nIDD;               // the dialog's number
    bool m_bEnterMovesFocus = true; // false: Enter outside a push button is the default button
    int m_nBkMode = BK_TILED;

protected:
    // Asked by OK: checks and keeps the input; false keeps the dialog open,
    // after the derived dialog has said why.
    virtual bool CheckOK() { return true; }
    // Adds, removes or renames items of the right-click menu before it shows.
    virtual void PrepareContextMenu(QMenu* pPopup);
    // False greys item nId of the right-click menu.
    virtual bool IsCommandAllowed(int nId);

    CommandTable* commandTable() const { return m_pCommands; }

    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void OnEnterKey();
    QPushButton* defaultButton() const; // null when none is the default
    void OnCalculator();
    void OnChangeBackground();

    CQkDib m_dib;
    QPixmap m_pixmap; // m_dib as drawn
    CommandTable* m_pCommands;
};

// A label for pBuddy: its "&" marks the letter that, with Alt, moves the focus
// to pBuddy. Without a buddy a label shows the "&" as written.
QLabel* CreateBuddyLabel(const QString& strText, QWidget* pBuddy, QWidget* pParent);
