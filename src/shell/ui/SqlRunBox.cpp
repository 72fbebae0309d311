#include "shell/ui/SqlRunBox.h"

#include "common/ui/ShowPainted.h"

#include <QCoreApplication>

namespace {
// Often enough for 取消 to answer at once, seldom enough to cost the
// statement nothing worth telling.
constexpr int kEventIntervalMs = 100;
} // namespace

CSqlRunBox::CSqlRunBox(QWidget* pParent)
    : CancelBox(QStringLiteral("SQL语言数据维护"), {QStringLiteral("正在执行SQL语句，请稍候……")}, pParent)
{
    ShowPainted(this);
    m_sinceEvents.start();
}

bool CSqlRunBox::Stopped()
{
    if (m_sinceEvents.hasExpired(kEventIntervalMs)) {
        // Asked from inside the engine's step: no timer may run now, as the
        // tool bars' updates, which could read the file through this very
        // connection. The box's clicks and keys and the windows' painting do.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        m_sinceEvents.restart();
    }
    return Cancelled();
}
