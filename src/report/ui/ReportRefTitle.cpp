#include "report/ui/ReportRefTitle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

namespace {
// Room the window frame keeps beside the title for its icon and buttons.
constexpr int kTitleButtonsWidth = 120;
} // namespace

CReportRefTitle::CReportRefTitle(QWidget* pDlg, const QString& strPrefix, const QString& strRef)
    : QObject(pDlg), m_pDlg(pDlg), m_strPrefix(strPrefix), m_strRef(strRef)
{
    m_pDlg->setWindowTitle(m_strPrefix + m_strRef);
    m_pDlg->installEventFilter(this);
}

bool CReportRefTitle::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pDlg && (pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Resize))
        Apply();
    return QObject::eventFilter(pWatched, pEvent);
}

void CReportRefTitle::Apply()
{
    const QFontMetrics metrics(m_pDlg->font());
    const int nRoom = m_pDlg->width() - kTitleButtonsWidth - metrics.horizontalAdvance(m_strPrefix);
    m_pDlg->setWindowTitle(m_strPrefix + metrics.elidedText(m_strRef, Qt::ElideMiddle, qMax(nRoom, 0)));
}
