#include "report/ui/ReportRefTitle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

namespace {
// Room the window frame keeps beside the title for its icon and buttons.
constexpr int kTitleButtonsWidth = 120;

// Window managers draw titles bold and in a font of their own, often larger
// than the program's: measure with a third more, so that the manager never
// has to cut the title itself, in the middle of a name.
QFontMetrics TitleMetrics(const QWidget* pDlg)
{
    QFont font = pDlg->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 4 / 3);
    return QFontMetrics(font);
}

// strRef within nRoom pixels: whole, else without as many leading folders as
// need be ("…/zt1/2024.gzd\1\1"), else its end.
QString FitReference(const QString& strRef, const QFontMetrics& metrics, int nRoom)
{
    if (metrics.horizontalAdvance(strRef) <= nRoom)
        return strRef;
    const QString strEllipsis(QChar(0x2026));
    for (qsizetype i = strRef.indexOf(u'/', 1); i > 0; i = strRef.indexOf(u'/', i + 1)) {
        const QString strTail = strEllipsis + strRef.mid(i);
        if (metrics.horizontalAdvance(strTail) <= nRoom)
            return strTail;
    }
    return metrics.elidedText(strRef, Qt::ElideLeft, qMax(nRoom, 0));
}
} // namespace

CReportRefTitle::CReportRefTitle(QWidget* pDlg, const QString& strPrefix, const QString& strRef)
    : QObject(pDlg), m_pDlg(pDlg), m_strPrefix(strPrefix), m_strRef(strRef)
{
    m_pDlg->setWindowTitle(m_strPrefix + m_strRef);
    m_pDlg->installEventFilter(this);
}

bool CReportRefTitle::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pDlg && pEvent->type() == QEvent::Show)
        Widen();
    if (pWatched == m_pDlg && (pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Resize))
        Apply();
    return QObject::eventFilter(pWatched, pEvent);
}

// The dialog opens wide enough for the whole title where the screen allows.
void CReportRefTitle::Widen()
{
    const int nNeeded = TitleMetrics(m_pDlg).horizontalAdvance(m_strPrefix + m_strRef) + kTitleButtonsWidth;
    const QScreen* pScreen = m_pDlg->screen();
    const int nMost = pScreen ? pScreen->availableGeometry().width() * 9 / 10 : nNeeded;
    if (m_pDlg->width() < nNeeded)
        m_pDlg->resize(qMax(m_pDlg->width(), qMin(nNeeded, nMost)), m_pDlg->height());
}

void CReportRefTitle::Apply()
{
    const QFontMetrics metrics = TitleMetrics(m_pDlg);
    const int nRoom = m_pDlg->width() - kTitleButtonsWidth - metrics.horizontalAdvance(m_strPrefix);
    m_pDlg->setWindowTitle(m_strPrefix + FitReference(m_strRef, metrics, nRoom));
}
