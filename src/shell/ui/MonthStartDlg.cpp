/*
 * Lets the operator change the dates of a year's calendar one row at a time. The constructor sets
 * up the list and the edit row, then Load fills the list. Making a row current copies its caption
 * and date into the edit row and closes an edit left open. The list's modifyRequested signal opens
 * the date edit, typing enables the confirm button, and confirming passes the text to the list for
 * storing. m_nSelected carries the row from selection to confirmation.
 */
#include "shell/ui/MonthStartDlg.h"

#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "shell/MonthStartArray.h"
#include "shell/ui/MonthStartListCtrl.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CMonthStartDlg::CMonthStartDlg(CQkApp& app, Database* pDb, int nYear, QWidget* pParent)
    : CQkDlg(814, pParent), m_app(app), m_pDb(pDb), m_nYear(nYear), m_pList(new CMonthStartListCtrl(this)),
      m_pDate(new QLineEdit(this)), m_pCaption(new QLabel(this)),
      m_pConfirm(new QPushButton(QStringLiteral("&S.确认"), this))
{
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("设置") + m_strKind + QStringLiteral("月"));
    m_pDate->setObjectName(QStringLiteral("1012"));
    m_pDate->setMaxLength(8);
    m_pDate->setEnabled(false);
    m_pConfirm->setEnabled(false);
    m_pConfirm->setAutoDefault(false);

    auto* pEditRow = new QHBoxLayout;
    pEditRow->addWidget(m_pCaption);
    pEditRow->addWidget(m_pDate, 1);
    pEditRow->addWidget(m_pConfirm);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pList, 1);
    pLayout->addLayout(pEditRow);
    resize(320, 420);

    // The year and database must be set before Load below, because Reload reads the calendar
    // through m_pDb.
    m_pList->m_nYear = nYear;
    m_pList->m_pDb = pDb;
    m_pList->Initialize();
    m_pList->SetSingleSelection(true);
    m_pList->InsertColumns({150, 100}, {m_strKind + QStringLiteral("月"), QStringLiteral(" 年 月日")});
    connect(m_pList->currentView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CMonthStartDlg::OnRowChanged);
    connect(m_pList, &CMonthStartListCtrl::modifyRequested, this, &CMonthStartDlg::OnModify);
    // textEdited is emitted for the operator's typing only, so the setText in OnRowChanged leaves
    // the confirm button disabled.
    connect(m_pDate, &QLineEdit::textEdited, this, &CMonthStartDlg::OnDateEdited);
    connect(m_pConfirm, &QPushButton::clicked, this, &CMonthStartDlg::OnConfirm);
    Load();
}

void CMonthStartDlg::Load()
{
    RunAtBoundary([&] {
        m_pList->Reload();
        const int nRows = m_pList->GetItemCount();
        // With no rows the first test decides and no question appears. With 1 to 12 rows the
        // operator is asked, and with 13 or more nothing is repaired.
        const bool bRepair =
            nRows == 0 ||
            (nRows < 13 && ShowMessage(QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?"),
                                       Msg::YesNo | Msg::IconWarning) == Msg::IdYes);
        if (bRepair) {
            CMonthStartArray::ResetDefaults(m_pDb, m_nYear);
            m_pList->Reload();
        }
    });
    if (m_pList->GetItemCount() > 0) {
        m_pList->SelectItemByText(m_pList->GetItemText(0, 0), false);
        m_pList->currentView()->setFocus();
        // Called directly so that the edit row is filled even if the selection above caused no
        // change of the current row.
        OnRowChanged();
    }
}

void CMonthStartDlg::OnRowChanged()
{
    const int nRow = m_pList->GetFocusedItem();
    if (nRow >= 0 && nRow < m_pList->m_rows.size()) {
        m_pCaption->setText(m_pList->m_rows[nRow].m_strName);
        m_pDate->setText(m_pList->m_rows[nRow].m_strDate);
        m_nSelected = nRow;
    }
    // A date typed but not confirmed is dropped with the row.
    if (m_pDate->isEnabled()) {
        m_pDate->setEnabled(false);
        m_pConfirm->setEnabled(false);
    }
}

void CMonthStartDlg::OnModify()
{
    m_pDate->setEnabled(true);
    m_pDate->setFocus();
    // Selects the seventh and eighth characters, so typing replaces just these: in a text like
    // 20240126 it is the 26.
    m_pDate->setSelection(6, 2);
}

void CMonthStartDlg::OnDateEdited()
{
    m_pConfirm->setEnabled(true);
}

void CMonthStartDlg::OnConfirm()
{
    bool bChanged = false;
    // After an error or a refused date the edit stays open with the typed text, which can then be
    // corrected.
    if (!RunAtBoundary([&] { bChanged = m_pList->ChangeMonthStart(m_app, m_nSelected, m_pDate->text()); }) ||
        !bChanged)
        return;
    m_pDate->setEnabled(false);
    m_pConfirm->setEnabled(false);
}
