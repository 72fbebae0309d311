#include "shell/ui/SqlRunBox.h"

#include "common/ui/ShowPainted.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Often enough for 取消 to answer at once, seldom enough to cost the
// statement nothing worth telling.
constexpr int kEventIntervalMs = 100;
} // namespace

CSqlRunBox::CSqlRunBox(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("SQL语言数据维护"));
    setWindowModality(Qt::ApplicationModal);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(pCancel, &QPushButton::clicked, this, &CSqlRunBox::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("正在执行SQL语句，请稍候……"), this));
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pCancel);
    pButtons->addStretch();
    pLayout->addLayout(pButtons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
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
    return m_bStopped;
}

void CSqlRunBox::reject()
{
    m_bStopped = true;
    hide();
}
