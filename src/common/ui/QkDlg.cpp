#include "common/ui/QkDlg.h"

#include "common/DlgPictureFiles.h"
#include "common/ListCommands.h"
#include "common/QkCommandIds.h"
#include "common/ui/BitmapFileDlg.h"
#include "common/ui/CalculatorHook.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ModalDialogsShown.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <climits>
#include <memory>

CQkDlg::CQkDlg(int nIDTemplate, QWidget* pParent)
    : QDialog(pParent), m_nIDD(nIDTemplate),
      m_pCommands(new CommandTable([this] { return QList<CommandTarget*>{this}; }, this))
{
    addCommand(QkCmd::Calculator, [this] { OnCalculator(); });
    addCommand(QkCmd::ChangeBackground, [this] { OnChangeBackground(); });
    // No help file: 帮助 stays greyed, as in the main window.
    addUpdateRange(1, INT_MAX, [this](CommandState& state) {
        state.enabled = state.id != Cmd::Help && IsCommandAllowed(state.id);
    });

    const QString strPicture = CDlgPictureFiles().Find(m_nIDD);
    if (!strPicture.isEmpty())
        SetBackgroundBitmap(strPicture, BK_STRETCHED);
}

CQkDlg::~CQkDlg() = default;

void CQkDlg::SetBackgroundBitmap(const QString& strPath, int nMode)
{
    m_nBkMode = nMode;
    m_dib.Load(strPath);
    m_pixmap = m_dib.IsEmpty() ? QPixmap() : QPixmap::fromImage(m_dib.Image());
}

void CQkDlg::accept()
{
    if (CheckOK())
        QDialog::accept();
}

void CQkDlg::PrepareContextMenu(QMenu*) {}

bool CQkDlg::IsCommandAllowed(int)
{
    return true;
}

QMenu* CQkDlg::CreateContextMenu()
{
    QList<CommandItem> items = ListCommands().menu({Cmd::Help, QkCmd::Calculator, QkCmd::ChangeBackground});
    for (CommandItem& item : items)
        if (item.id == QkCmd::Calculator)
            item.text = QStringLiteral("计算器\tF12"); // here without the lists' mnemonic
    QMenu* pMenu = m_pCommands->createMenu(QStringLiteral("对话框右键菜单"), items, this);
    PrepareContextMenu(pMenu);
    m_pCommands->updateActions(pMenu->actions());
    return pMenu;
}

void CQkDlg::keyPressEvent(QKeyEvent* pEvent)
{
    const int nKey = pEvent->key();
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers() & ~Qt::KeypadModifier;
    if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && modifiers == Qt::NoModifier)
        OnEnterKey();
    else
        QDialog::keyPressEvent(pEvent);
}

void CQkDlg::OnEnterKey()
{
    // Only a button that takes no Enter of its own gets here; a check box or
    // radio button with the focus is a field like the others.
    auto* pButton = qobject_cast<QAbstractButton*>(focusWidget());
    if (pButton && !pButton->isCheckable())
        pButton->click();
    else if (m_bEnterMovesFocus)
        focusNextChild();
    else if (QPushButton* pDefault = defaultButton())
        pDefault->click();
    else
        accept();
}

QPushButton* CQkDlg::defaultButton() const
{
    for (QPushButton* pButton : findChildren<QPushButton*>())
        if (pButton->isDefault())
            return pButton;
    return nullptr;
}

void CQkDlg::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // The keyboard's menu key opens nothing here, as on the caption.
    if (pEvent->reason() != QContextMenuEvent::Mouse) {
        pEvent->ignore();
        return;
    }
    const std::unique_ptr<QMenu> pMenu(CreateContextMenu());
    pMenu->exec(pEvent->globalPos());
}

void CQkDlg::paintEvent(QPaintEvent* pEvent)
{
    if (m_pixmap.isNull()) {
        QDialog::paintEvent(pEvent);
        return;
    }
    QPainter painter(this);
    switch (m_nBkMode) {
    case BK_STRETCHED:
        painter.drawPixmap(rect(), m_pixmap);
        break;
    case BK_CENTRED:
        painter.drawPixmap((width() - m_pixmap.width()) / 2, (height() - m_pixmap.height()) / 2, m_pixmap);
        break;
    default:
        painter.drawTiledPixmap(rect(), m_pixmap);
        break;
    }
}

void CQkDlg::OnCalculator()
{
    QString strResult;
    RunCalculator(false, QString(), strResult);
}

void CQkDlg::OnChangeBackground()
{
    const CDlgPictureFiles files;
    const QString strTarget = files.Target(m_nIDD);
    if (strTarget.isEmpty())
        return;
    CBitmapFileDlg dlg(strTarget, this);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    switch (files.Install(m_nIDD, dlg.selectedFiles().first())) {
    case CDlgPictureFiles::Change::Copied:
        SetBackgroundBitmap(strTarget, BK_STRETCHED);
        update();
        break;
    case CDlgPictureFiles::Change::Failed:
        ShowMessage(QStringLiteral("拷贝文件失败！"), Msg::IconError);
        break;
    case CDlgPictureFiles::Change::Unchanged:
        break;
    }
}

QLabel* CreateBuddyLabel(const QString& strText, QWidget* pBuddy, QWidget* pParent)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setBuddy(pBuddy);
    return pLabel;
}

// A dialog keeps the size of its layout and stays on the screen: some window
// managers offer to minimise or maximise it all the same. A minimised modal
// dialog hid with the window it keeps from input, and nothing on the screen
// led back to it.
void CQkDlg::changeEvent(QEvent* pEvent)
{
    QDialog::changeEvent(pEvent);
    if (pEvent->type() == QEvent::WindowStateChange)
        RefuseWindowStates(this, Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}
