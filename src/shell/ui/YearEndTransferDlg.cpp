/*
 * Runs the year-end transfer as a modal dialog: exec calls InitDialog, which opens the previous
 * year's file and fills the list, and only then shows the window. CheckOK starts the work by
 * calling Transfer for the selected rows and reports the outcome. The rows of the list and the
 * arrays m_aCodes, m_aNames and m_aIcons share one index, and FillItems rebuilds them together.
 * While a transfer runs, a timer and the status callback both advance the progress bar.
 */
#include "shell/ui/YearEndTransferDlg.h"

#include "common/DbAccess.h"
#include "common/ui/WaitBox.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "shell/QkApp.h"
#include "shell/YearEndTransfer.h"
#include "shell/ui/TransferItemListCtrl.h"
#include "platform/ui/PlainLabel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CYearEndTransferDlg::CYearEndTransferDlg(CQkApp& app, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkPlacementDlg(809, pStore, pParent), m_app(app),
      m_pList(new CTransferItemListCtrl([this] { accept(); }, this)), m_pProgress(new QProgressBar(this)),
      m_pUnit(new PlainLabel(this)), m_pFromYear(new QLabel(this)),
      m_pArrow(new QLabel(QStringLiteral("==========>>"), this)), m_pToYear(new QLabel(this)),
      m_pStatus(new PlainLabel(this)), m_pOk(new QPushButton(QStringLiteral("结转(&S)"), this)),
      m_pTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("年末转账"));
    auto* pCancel = new QPushButton(QStringLiteral("关闭(&X)"), this);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pTimer, &QTimer::timeout, this, &CYearEndTransferDlg::OnTimer);
    m_pProgress->hide();
    m_pProgress->setTextVisible(false);

    auto* pYears = new QGridLayout;
    pYears->addWidget(new QLabel(QStringLiteral("账   套:"), this), 0, 0);
    pYears->addWidget(m_pUnit, 0, 1, 1, 3);
    pYears->addWidget(m_pFromYear, 1, 0);
    pYears->addWidget(m_pArrow, 1, 1);
    pYears->addWidget(m_pProgress, 1, 2);
    pYears->addWidget(m_pToYear, 1, 3);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pYears);
    pLayout->addWidget(m_pList, 1);
    pLayout->addWidget(m_pStatus);
    pLayout->addLayout(pButtons);
}

bool CYearEndTransferDlg::InitDialog()
{
    CQkEnvironment& env = m_app.YearFile();
    m_pUnit->setText(env.GetUnitName());
    m_pToYear->setText(QString::number(env.GetYear()));
    bool bBusy = false;
    m_strPreviousPath =
        CYearEndTransfer::FindPreviousYearFile(env.GetFolder(), env.GetYear(), m_app.DataExt(), &bBusy);
    // The file is opened only if the search was not busy and found a path. Busy is told apart
    // here, so that a file in use is not reported below as missing.
    if (bBusy || (!m_strPreviousPath.isEmpty() &&
                  OpenDatabaseChecked(&m_dbPrevious, m_strPreviousPath) == OpenResult::Busy)) {
        ShowMessage(CQkEnvironment::ErrorText(CQkEnvironment::kErrorBusy, 0, QString()), Msg::IconError);
        return false;
    }
    if (m_strPreviousPath.isEmpty() || !m_dbPrevious.isOpen()) {
        ShowMessage(QStringLiteral("无最近十年内的年度数据文件，无法结转!"), Msg::IconError);
        return false;
    }
    m_pFromYear->setText(PreviousYear());
    m_pList->Initialize();
    m_pList->SetViewMode(CQkListCtrl::LargeIcon);
    m_pList->InsertColumns({400}, {QStringLiteral("结转项目")});
    FillItems();
    m_pProgress->setRange(1, 100);
    m_pProgress->setValue(1);
    return true;
}

int CYearEndTransferDlg::exec()
{
    if (!InitDialog())
        return Rejected;
    return CQkPlacementDlg::exec();
}

QString CYearEndTransferDlg::PreviousYear() const
{
    // completeBaseName drops the last extension, so 2023.gzd gives 2023. The name has to begin
    // with the four-digit year, as Transfer turns this text into a number.
    return QFileInfo(m_strPreviousPath).completeBaseName().left(4);
}

void CYearEndTransferDlg::FillItems()
{
    m_pList->DeleteAllItems();
    m_aCodes.clear();
    m_aNames.clear();
    m_aIcons.clear();
    QStringList tables;
    m_app.GetTransferItems(&m_aCodes, &m_aNames, &tables);
    for (qsizetype i = 0; i < m_aCodes.size(); ++i) {
        bool bEmpty = true;
        RunAtBoundary(
            [&] { bEmpty = CYearEndTransfer::IsItemEmpty(m_app.YearFile().GetDatabase(), tables.value(i)); });
        // m_aIcons keeps the icon number, while the row takes its position in GetIconIDs: 0 for
        // 612, 1 for 613.
        m_aIcons.append(bEmpty ? 612 : 613);
        m_pList->AddRow({m_aNames.value(i)}, bEmpty ? 0 : 1);
    }
}

bool CYearEndTransferDlg::CheckOK()
{
    if (m_pList->GetSelectedCount() == 0) {
        ShowMessage(QStringLiteral("未选择结转项目！"), Msg::Ok);
        return false;
    }
    const QStringList failed = Transfer();
    if (failed.isEmpty())
        ShowMessage(QStringLiteral("结转完毕！"), Msg::Ok);
    else
        ShowMessage(QStringLiteral("下列项目未能结转：\n") + failed.join(QLatin1Char('\n')), Msg::IconError);
    // Transfer left the button disabled; it comes back only after the outcome has been reported.
    m_pOk->setEnabled(true);
    return false;
}

QStringList CYearEndTransferDlg::Transfer()
{
    // The codes are collected first, because FillItems below deletes the rows and with them the
    // selection.
    QList<int> codes;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        if (m_pList->IsItemSelected(i))
            codes.append(m_aCodes.value(i));
    QList<int> failed;
    QHash<int, QString> reasons;
    {
        // The inner block ends the wait box before CheckOK shows its message.
        CWaitBox wait;
        m_pOk->setEnabled(false);
        m_pArrow->hide();
        m_pProgress->show();
        m_pTimer->start(10);
        failed = CYearEndTransfer::Transfer(
            m_app, codes, &m_dbPrevious, m_app.YearFile().GetDatabase(), PreviousYear().toInt(),
            m_app.YearFile().GetYear(), [this](const QString& strText) { showStatus(strText); }, &reasons);
        FillItems();
        m_pStatus->clear();
        m_pTimer->stop();
        m_pProgress->hide();
        m_pArrow->show();
    }
    // Failures come back as codes; the position of a code in m_aCodes leads to its name.
    QStringList names;
    for (int code : failed)
        names.append(
            CYearEndTransfer::FailedItemLine(m_aNames.value(m_aCodes.indexOf(code)), reasons.value(code)));
    return names;
}

void CYearEndTransferDlg::showStatus(const QString& strText)
{
    m_pStatus->setText(strText);
    OnTimer();
    // Painting and timers run during the long transfer, but clicks and keys are held back, so that
    // the user cannot close the dialog or start again midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CYearEndTransferDlg::OnTimer()
{
    // The bar wraps around: it only shows that work goes on.
    const int value = m_pProgress->value() + 3;
    // With the range 1 to 100 set in InitDialog the value goes 1, 4, 7 and so on up to 100; the
    // next step, 103, falls back to 1.
    m_pProgress->setValue(value > m_pProgress->maximum() ? m_pProgress->minimum() : value);
}
