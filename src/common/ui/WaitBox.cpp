#include "common/ui/WaitBox.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CWaitBox::CWaitBox() : m_pBox(std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::FramelessWindowHint))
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
}

CWaitBox::~CWaitBox()
{
    m_pBox.reset();
    QApplication::restoreOverrideCursor();
}

void CWaitBox::Show()
{
    m_pBox->show();
    m_pBox->repaint();
}

void CWaitBox::Hide()
{
    m_pBox->hide();
}
