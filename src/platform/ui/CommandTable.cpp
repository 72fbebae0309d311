/*
 * Makes menu, toolbar and shortcut actions from command tables and ties each to its command id. A
 * triggered action goes to execute, which asks whether the command is enabled, runs it along the
 * route and announces it. updateActions asks the same question to refresh what the actions show.
 * Both fetch the route anew through m_route, since its targets may change between calls, and both
 * rely on stateOf, which remembers the ids whose update step failed.
 */
#include "platform/ui/CommandTable.h"

#include "platform/CommandTarget.h"
#include "platform/ErrorBoundary.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleOptionMenuItem>
#include <QToolBar>

namespace {
const char* const kCommandId = "vodiCommandId";
const char* const kUpdatedMenu = "vodiUpdatedMenu";

// The tooltip of a toolbar button: the item text without its key and mnemonic.
QString toolTipText(const QString& strText)
{
    // Compiled once: every action of every menu passes here at start-up.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    // For example "保存(&S)\tCtrl+S" is cut at the tab to "保存(&S)" and then loses the bracketed
    // mnemonic, giving "保存". The bracketed form must go before the single ampersands: the other
    // way round "(S)" would stay behind.
    QString text = strText.section(QLatin1Char('\t'), 0, 0);
    text.remove(mnemonic);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Menus as Windows draws them: a toggle that is off shows no empty box, only
// one that is on shows its mark.
class MenuMarkStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override
    {
        const auto* pItem = qstyleoption_cast<const QStyleOptionMenuItem*>(pOption);
        if (element == CE_MenuItem && pItem && pItem->checkType != QStyleOptionMenuItem::NotCheckable &&
            !pItem->checked) {
            // The option is const and belongs to the caller, so the change is made on a copy.
            QStyleOptionMenuItem plain(*pItem);
            plain.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &plain, pPainter, pWidget);
            return;
        }
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
    }
};

// One style for every menu, living as long as the application.
QStyle* menuMarkStyle()
{
    // The application owns the style, because QWidget::setStyle takes no ownership. The QPointer
    // turns null when the application deletes it, so a later call makes a new one instead of
    // returning a dangling pointer.
    static QPointer<QStyle> pStyle;
    if (!pStyle) {
        pStyle = new MenuMarkStyle;
        pStyle->setParent(QCoreApplication::instance());
    }
    return pStyle;
}
} // namespace

CommandTable::CommandTable(RouteFunction route, QObject* pParent)
    : QObject(pParent), m_route(std::move(route))
{
}

int CommandTable::commandId(const QAction* pAction)
{
    // An action without the property yields an invalid QVariant, which converts to 0.
    return pAction ? pAction->property(kCommandId).toInt() : 0;
}

QAction* CommandTable::createAction(const CommandItem& item, QObject* pParent)
{
    auto* pAction = new QAction(item.text, pParent);
    // Id 0 marks a separator in the tables. It leaves before the id is stored, so commandId gives
    // 0 for it and updateActions passes it over.
    if (item.id == 0) {
        pAction->setSeparator(true);
        return pAction;
    }
    pAction->setProperty(kCommandId, item.id);
    pAction->setCheckable(item.checkable);
    pAction->setToolTip(toolTipText(item.text));
    // The status bar's first pane names the command pointed at.
    pAction->setStatusTip(pAction->toolTip());
    const int nId = item.id;
    // The table is the connection's context, so an action that outlives it triggers nothing.
    connect(pAction, &QAction::triggered, this, [this, nId] { execute(nId); });
    return pAction;
}

void CommandTable::fillMenu(QMenu* pMenu, const QList<CommandItem>& items)
{
    for (const CommandItem& item : items)
        pMenu->addAction(createAction(item, pMenu));
    // Connected once per menu, however often it is filled.
    if (!pMenu->property(kUpdatedMenu).toBool()) {
        pMenu->setProperty(kUpdatedMenu, true);
        pMenu->setStyle(menuMarkStyle());
        // The actions are listed when the menu is about to show, so items appended by a later
        // fillMenu are refreshed too.
        connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { updateActions(pMenu->actions()); });
    }
}

QMenu* CommandTable::createMenu(const QString& strTitle, const QList<CommandItem>& items, QWidget* pParent)
{
    auto* pMenu = new QMenu(strTitle, pParent);
    fillMenu(pMenu, items);
    return pMenu;
}

void CommandTable::fillToolBar(QToolBar* pToolBar, const QList<CommandItem>& items)
{
    for (const CommandItem& item : items) {
        if (item.id == 0)
            pToolBar->addSeparator();
        else
            pToolBar->addAction(createAction(item, pToolBar));
    }
    // A toolbar has no aboutToShow to wait for, so its first state is set here.
    updateActions(pToolBar->actions());
}

QList<QAction*> CommandTable::createShortcuts(const QList<ShortcutItem>& items, QObject* pParent)
{
    QList<QAction*> actions;
    for (const ShortcutItem& item : items) {
        // The key string doubles as the action's text, and so as its tooltip and status tip.
        QAction* pAction = createAction({item.id, item.keys, {}}, pParent);
        pAction->setShortcut(QKeySequence::fromString(item.keys, QKeySequence::PortableText));
        actions.append(pAction);
    }
    return actions;
}

bool CommandTable::execute(int nId)
{
    // One route serves both the enabled check and the command itself, so both ask the same
    // targets.
    const QList<CommandTarget*> route = m_route();
    if (!stateOf(route, nId).enabled)
        return false;
    bool bHandled = false;
    // There are three outcomes. No target takes the command: no signal, false. A target finishes
    // it: signal, true. A handler throws: signal, because part of the work may have been done and
    // the toolbars must refresh, but false.
    const bool bCompleted = RunAtBoundary([&] { bHandled = RouteCommand(route, nId); });
    if (!bCompleted)
        bHandled = true; // a handler ran and stopped at its error
    if (bHandled)
        emit commandExecuted(nId);
    return bHandled && bCompleted;
}

CommandState CommandTable::stateOf(const QList<CommandTarget*>& route, int nId) const
{
    CommandState state;
    state.id = nId;
    // The last argument asks for the error to be reported, and holds only while nId is not in the
    // set. The first failure reports and inserts the id, the following ones stay silent, and a
    // success removes it so that a new failure is reported again.
    if (RunAtBoundary([&] { state = RouteUpdate(route, nId); }, !m_failedUpdates.contains(nId))) {
        m_failedUpdates.remove(nId);
        return state;
    }
    m_failedUpdates.insert(nId);
    state.enabled = false;
    return state;
}

void CommandTable::updateActions(const QList<QAction*>& actions) const
{
    const QList<CommandTarget*> route = m_route();
    for (QAction* pAction : actions) {
        const int nId = commandId(pAction);
        if (nId == 0)
            continue;
        const CommandState state = stateOf(route, nId);
        pAction->setEnabled(state.enabled);
        // An unset checked or text leaves the action as it is. An action made as not checkable
        // becomes so here, since setChecked has no effect on it otherwise.
        if (state.checked) {
            pAction->setCheckable(true);
            pAction->setChecked(*state.checked);
        }
        if (state.text && *state.text != pAction->text()) {
            pAction->setText(*state.text);
            pAction->setToolTip(toolTipText(*state.text));
            pAction->setStatusTip(pAction->toolTip());
        }
    }
}
