#include "common/ui/WaitBox.h"

#include "common/ui/ShowPainted.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Steps the box aside when a dialog or a message shows during the work: a
// window of the tool-tip kind would stand over it and hide its buttons.
class StepAside : public QObject
{
public:
    explicit StepAside(QWidget* pBox) : QObject(pBox), m_pBox(pBox) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pObject != m_pBox && pObject->isWidgetType()) {
            const auto* pWidget = static_cast<QWidget*>(pObject);
            const Qt::WindowType type = pWidget->windowType();
            if (pWidget->isWindow() && (type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet))
                m_pBox->hide();
        }
        return false;
    }

private:
    QWidget* m_pBox;
};
} // namespace

// The box never takes the focus (a window of the tool-tip kind is never
// activated): the window under it keeps its keys, and an input method its
// composition, which it would otherwise commit as it stands (raw pinyin)
// into the cell the work is about to save.
CWaitBox::CWaitBox() : m_pBox(std::make_unique<QDialog>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    new StepAside(m_pBox.get());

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
    m_pBox.reset();
    QApplication::restoreOverrideCursor();
}

// The message goes to the handler before this box's own (an outer box's,
// which hides that box in turn); what the box covered is repainted before the
// message box takes the program's attention.
int CWaitBox::showMessage(const QString& strText, unsigned nFlags, const QString& strCaption)
{
    const bool bShown = m_pBox->isVisible();
    if (bShown) {
        Hide();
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

// Painted before the work it stands before begins.
void CWaitBox::Show()
{
    ShowPainted(m_pBox.get());
}

void CWaitBox::Hide()
{
    m_pBox->hide();
}
