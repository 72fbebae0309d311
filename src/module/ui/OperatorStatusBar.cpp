/*
 * Adds three sunken panes to a status bar and composes the text for the first; the caller keeps
 * the returned label and sets that text on it.
 */
#include "module/ui/OperatorStatusBar.h"

#include "module/QkEnvironment.h"
#include "platform/ui/PlainLabel.h"

#include <QLabel>
#include <QStatusBar>

QLabel* AddOperatorPanes(QStatusBar* pBar, Qt::Alignment alignment)
{
    QLabel* pOperator = new PlainLabel(pBar);
    auto* pCaps = new QLabel(QStringLiteral("大写"), pBar);
    auto* pNum = new QLabel(QStringLiteral("数字"), pBar);
    // Measured in the label's font, so the panes grow with it: a text 24 pixels wide gives lock
    // panes of at least 36 and an operator pane of at least 180.
    const int nLockWidth = pNum->fontMetrics().horizontalAdvance(QStringLiteral("数字")) + 12;
    for (QLabel* pPane : {pOperator, pCaps, pNum}) {
        pPane->setFrameShape(QFrame::Panel);
        pPane->setFrameShadow(QFrame::Sunken);
        pPane->setAlignment(alignment);
        pPane->setMinimumWidth(pPane == pOperator ? 5 * nLockWidth : nLockWidth);
        pBar->addPermanentWidget(pPane);
    }
    pCaps->setEnabled(false);
    pNum->setEnabled(false);
    return pOperator;
}

QString OperatorPaneText(const CQkYearFile& yearFile)
{
    // A snapshot of the operator, so the caller must build it again after another login.
    return QStringLiteral("操作：") + yearFile.GetOperatorNo() + QLatin1Char(',') +
           yearFile.GetOperatorName();
}
