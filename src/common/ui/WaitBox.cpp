#include "common/ui/WaitBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr int kMaxExposeWaitMs = 1000;
constexpr int kExposePollMs = 5;
constexpr int kMaxActivateWaitMs = 250;
} // namespace

CWaitBox::CWaitBox()
    : m_pWindow(QApplication::activeWindow()), m_pFocus(QApplication::focusWidget()),
      m_pBox(std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::FramelessWindowHint))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);

    auto* pPicture = new QLabel(QStringLiteral("请稍候……"), m_pBox.get());
    pPicture->setAlignment(Qt::AlignCenter);
    pPicture->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* pLayout = new QVBoxLayout(m_pBox.get());
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pPicture);

    // 187 x 46 dialog units.
    const QFontMetrics metrics(m_pBox->font());
    m_pBox->setFixedSize(187 * metrics.averageCharWidth() / 4, 46 * metrics.height() / 8);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        m_pBox->move(pScreen->availableGeometry().center() - m_pBox->rect().center());
    Show();
    m_previous =
        SetMessageHandler([this](const QString& strText, unsigned nFlags, const QString& strCaption) {
            return showMessage(strText, nFlags, strCaption);
        });
}

CWaitBox::~CWaitBox()
{
    SetMessageHandler(m_previous);
    const bool bWasActive = m_pBox->isActiveWindow();
    m_pBox.reset();
    if (bWasActive || !QApplication::activeWindow())
        giveBackFocus();
    QApplication::restoreOverrideCursor();
}

// The window system activates the window once it has heard the request:
// the box waits for that (briefly), so that a box or message that follows
// at once finds the window active.
void CWaitBox::giveBackFocus()
{
    if (!m_pWindow || !m_pWindow->isVisible())
        return;
    m_pWindow->activateWindow();
    if (m_pFocus && m_pFocus->window() == m_pWindow)
        m_pFocus->setFocus(Qt::ActiveWindowFocusReason);
    QElapsedTimer waited;
    waited.start();
    while (!m_pWindow->isActiveWindow() && waited.elapsed() < kMaxActivateWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!m_pWindow)
            return;
        if (!m_pWindow->isActiveWindow())
            QThread::msleep(kExposePollMs);
    }
}

// The message goes to the handler before this box's own (an outer box's,
// which hides that box in turn); what the box covered is repainted before the
// message box takes the program's attention.
int CWaitBox::showMessage(const QString& strText, unsigned nFlags, const QString& strCaption)
{
    const bool bShown = m_pBox->isVisible();
    if (bShown) {
        Hide();
        giveBackFocus();
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    MessageHandler own = SetMessageHandler(m_previous);
    const int nAnswer = ShowMessage(strText, nFlags, strCaption);
    SetMessageHandler(std::move(own));
    if (bShown)
        Show();
    return nAnswer;
}

// The window system shows a new window only once the program has heard back
// from it, and the work the box stands before keeps the program from
// listening: the box waits for that (a second at most), without taking
// keys or clicks meanwhile, and is painted before the work begins.
void CWaitBox::Show()
{
    m_pBox->show();
    QElapsedTimer waited;
    waited.start();
    const QWindow* pWindow = m_pBox->windowHandle();
    while (pWindow && waited.elapsed() < kMaxExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (pWindow->isExposed())
            break;
        QThread::msleep(kExposePollMs);
    }
    m_pBox->repaint();
    QGuiApplication::sync();
}

void CWaitBox::Hide()
{
    m_pBox->hide();
}
