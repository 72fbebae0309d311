#include "report/ui/BbAuditDlg.h"

#include "common/ui/WaitBox.h"
#include "report/ui/ReportRefTitle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QPushButton* auditButton(QWidget* pParent, const QString& text, const char* id)
{
    auto* pButton = new QPushButton(text, pParent);
    pButton->setObjectName(QLatin1String(id));
    pButton->setAutoDefault(false);
    return pButton;
}
} // namespace

CBbAuditDlg::CBbAuditDlg(CQkbbDoc* pDoc, const QString& strRef, QWidget* pParent)
    : CQkDlg(838, pParent), m_run(pDoc, strRef), m_pStart(auditButton(this, QStringLiteral("OK"), "1063")),
      m_pNext(auditButton(this, QStringLiteral("&N.下一个"), "1062")),
      m_pPause(auditButton(this, QStringLiteral("&E.在公式错误处暂停"), "1060")),
      m_pList(new QTreeWidget(this))
{
    new CReportRefTitle(this, QStringLiteral("报表审核："), strRef);
    m_pStart->setDefault(true);
    m_pPause->setCheckable(true);
    QPushButton* pCancel = auditButton(this, QStringLiteral("&X.取消"), "2");
    m_pList->setObjectName(QStringLiteral("1058"));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHeaderLabels({QStringLiteral("单元格"), QStringLiteral("说明"), QStringLiteral("结果"),
                              QStringLiteral("审核公式")});
    const int widths[] = {50, 200, 70, 200};
    for (int i = 0; i < 4; ++i)
        m_pList->setColumnWidth(i, widths[i]);
    // Sizing to contents measures every row: by default Qt measures a
    // thousand near the view, which can leave out the row the audit paused on.
    m_pList->header()->setResizeContentsPrecision(-1);
    // A wider column brings a scroll bar later, over the row just scrolled to.
    connect(m_pList->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (QTreeWidgetItem* pCurrent = m_pList->currentItem())
            m_pList->scrollToItem(pCurrent);
    });
    auto* pAreas = new QLabel(BbCompute::DescribeAreas(m_run.Areas(), *pDoc), this);
    pAreas->setObjectName(QStringLiteral("1059"));
    connect(m_pStart, &QPushButton::clicked, this, &CBbAuditDlg::OnStart);
    connect(m_pNext, &QPushButton::clicked, this, &CBbAuditDlg::OnNext);
    connect(m_pPause, &QPushButton::clicked, this, &CBbAuditDlg::OnPauseOnError);
    connect(pCancel, &QPushButton::clicked, this, &CBbAuditDlg::reject);

    auto* pArea = new QHBoxLayout;
    pArea->addWidget(new QLabel(QStringLiteral("审核区域："), this));
    pArea->addWidget(pAreas, 1);
    auto* pButtons = new QHBoxLayout;
    for (QPushButton* p : {m_pStart, m_pNext, m_pPause, pCancel})
        pButtons->addWidget(p);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pList);
    pLayout->addLayout(pArea);
    pLayout->addLayout(pButtons);

    m_pPause->setChecked(false);
    UpdateButtons();
    m_run.Bind();
}

void CBbAuditDlg::OnStart()
{
    if (m_run.IsFinished()) {
        accept();
        return;
    }
    {
        // A large table computes for seconds.
        CWaitBox wait;
        m_run.Run(bPauseOnError);
    }
    ShowRows();
    UpdateButtons();
}

void CBbAuditDlg::OnNext()
{
    if (!m_run.IsFinished()) {
        m_run.Step();
        ShowRows();
    }
    UpdateButtons();
}

void CBbAuditDlg::OnPauseOnError()
{
    bPauseOnError = !bPauseOnError;
    m_pPause->setChecked(bPauseOnError);
}

// The list follows the run's rows: rows keep their places, new ones are
// appended, and the row placed last is selected and scrolled into view.
void CBbAuditDlg::ShowRows()
{
    const QList<BbAuditRow>& rows = m_run.Rows();
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* pItem = m_pList->topLevelItem(i);
        if (!pItem)
            pItem = new QTreeWidgetItem(m_pList);
        const BbAuditRow& row = rows[i];
        const QString texts[] = {row.strCell, row.strNote, row.strResult, row.strFormula};
        for (int c = 0; c < 4; ++c) {
            pItem->setText(c, texts[c]);
            // A formula's text may hold a tag: shown as it stands.
            pItem->setToolTip(c, texts[c].isEmpty() ? QString() : Qt::convertFromPlainText(texts[c]));
        }
    }
    m_pList->resizeColumnToContents(2); // the result's message whole
    if (QTreeWidgetItem* pLast = m_pList->topLevelItem(m_run.LastRow())) {
        m_pList->setCurrentItem(pLast);
        m_pList->scrollToItem(pLast);
    }
}

void CBbAuditDlg::UpdateButtons()
{
    m_pStart->setText(m_run.StartCaption());
    m_pNext->setEnabled(!m_run.IsFinished());
}
