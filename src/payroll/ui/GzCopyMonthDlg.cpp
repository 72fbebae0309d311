/*
 * Copies one month's salary data over another month. The constructor lists the months that hold
 * data as sources and proposes a pair; exec turns the user away when there is no source. OnCopy
 * checks the choice, asks before replacing a month that holds data, and leaves the dialog open, so
 * that several copies can follow one another.
 */
#include "payroll/ui/GzCopyMonthDlg.h"

#include "common/ui/WaitBox.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzMonthCopy.h"
#include "payroll/ui/PayrollDlgParts.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/DropDownList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CGzCopyMonthDlg::CGzCopyMonthDlg(Database* pDb, QWidget* pParent)
    : CQkDlg(912, pParent), m_pDb(pDb), m_pSource(DropDownList::Extended(this)),
      m_pTarget(DropDownList::Extended(this))
{
    setWindowTitle(QStringLiteral("复制工资信息"));
    FillMonths(m_pTarget);
    QStringList months;
    RunAtBoundary([&] { GzMenRecord::LoadMonths(months, pDb); });
    m_pSource->addItems(months);
    QString strFrom, strTo;
    if (GzMonthCopy::Propose(months, &strFrom, &strTo)) {
        m_pSource->setCurrentIndex(m_pSource->findText(strFrom));
        m_pTarget->setCurrentIndex(m_pTarget->findText(strTo));
    } else {
        // A combo box selects its first entry by itself when filled; clearing both makes the user
        // pick the months, as OnCopy refuses an empty selection.
        m_pSource->setCurrentIndex(-1);
        m_pTarget->setCurrentIndex(-1);
    }

    auto* pCopy = new QPushButton(QStringLiteral("&C.复制"), this);
    auto* pClose = new QPushButton(QStringLiteral("&X.关闭"), this);
    connect(pCopy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("复制往月的工资数据"), this), 0, 0, 1, 5);
    pLayout->addWidget(new QLabel(QStringLiteral("从"), this), 1, 0);
    pLayout->addWidget(m_pSource, 1, 1);
    pLayout->addWidget(new QLabel(QStringLiteral("月复制到"), this), 1, 2);
    pLayout->addWidget(m_pTarget, 1, 3);
    pLayout->addWidget(new QLabel(QStringLiteral("月"), this), 1, 4);
    pLayout->addWidget(
        new QLabel(QStringLiteral("    注意：复制时系统将自动删除\r\n\r\n目标月的月份数据，并且不可恢复！"),
                   this),
        2, 0, 1, 5);
    pLayout->addWidget(pCopy, 3, 1);
    pLayout->addWidget(pClose, 3, 3);
}

int CGzCopyMonthDlg::exec()
{
    // Also the way out when the constructor could not read the months, since the source list is
    // then empty.
    if (m_pSource->count() == 0) {
        ShowMessage(QStringLiteral("无任何数据可复制！"), Msg::Ok);
        return Rejected;
    }
    return CQkDlg::exec();
}

bool CGzCopyMonthDlg::refuse(const QString& strMessage, QComboBox* pBox)
{
    ShowMessage(strMessage, Msg::Ok);
    pBox->setFocus();
    return false;
}

void CGzCopyMonthDlg::OnCopy()
{
    if (m_pSource->currentIndex() < 0) {
        refuse(QStringLiteral("请选择从哪个月进行复制数据！"), m_pSource);
        return;
    }
    if (m_pTarget->currentIndex() < 0) {
        refuse(QStringLiteral("请选择复制数据到哪个月！"), m_pTarget);
        return;
    }
    const QString strFrom = m_pSource->currentText(), strTo = m_pTarget->currentText();
    if (strFrom == strTo) {
        refuse(QStringLiteral("同月数据无需复制！"), m_pTarget);
        return;
    }
    // The months as the file holds them now, not as the dialog opened.
    QStringList months;
    // Without a current list it is unknown whether the target holds data, so a failed read ends
    // the copy before anything is replaced.
    if (!RunAtBoundary([&] { GzMenRecord::LoadMonths(months, m_pDb); }))
        return;
    // Decides whether to ask, and is passed on to Copy, so that the copy goes by the same finding
    // the user answered to.
    const bool bTargetHeld = months.contains(strTo);
    if (bTargetHeld &&
        ShowMessage(
            QStringLiteral("    目标月份 %1 已有工资信息，若坚持复制，\r\n则系统自动删除这些信息。\r\n\r\n"
                           "坚持复制吗？")
                .arg(strTo),
            Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return;
    int nCopied = 0;
    bool bDone = false;
    {
        // The block takes the wait box down before the closing message appears.
        CWaitBox wait;
        bDone = RunAtBoundary([&] { nCopied = GzMonthCopy::Copy(strFrom, strTo, bTargetHeld, m_pDb); });
    }
    // A failed copy or a negative count ends without the message that the copy is done; a count of
    // 0 still gets it.
    if (!bDone || nCopied < 0)
        return;
    // A target that has just received data can serve as a source for the next copy. It is entered
    // once and in order: 03 goes between 02 and 04, at index 2 of 01, 02, 04. Comparing as text is
    // enough for two-digit months.
    if (nCopied > 0 && m_pSource->findText(strTo) < 0) {
        int nAt = 0;
        while (nAt < m_pSource->count() && m_pSource->itemText(nAt) < strTo)
            ++nAt;
        m_pSource->insertItem(nAt, strTo);
    }
    ShowMessage(QStringLiteral("复制完毕！"), Msg::Ok);
}
