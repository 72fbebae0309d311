/*
 * Shows itself when built; each Continue writes the page into the third line, then runs pending
 * events so that a click on 取消 counts at once.
 */
#include "platform/ui/PrintingBox.h"

#include <QCoreApplication>
#include <QLabel>

PrintingBox::PrintingBox(const QString& strJob, const QString& strTarget, QWidget* pParent)
    : CancelBox(QStringLiteral("正在打印"), {strJob, QStringLiteral("在 %1 上").arg(strTarget), QString()},
                pParent)
{
    show();
}

bool PrintingBox::Continue(int nPage)
{
    Line(2)->setText(QStringLiteral("第 %1 页").arg(nPage));
    QCoreApplication::processEvents();
    return !Cancelled();
}
