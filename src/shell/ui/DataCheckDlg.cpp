/*
 * Runs the relationship checks for a chosen month and shows the results in the topic list. The
 * button and the list's open command both go through accept() to CheckOK(), which gathers the
 * formulas, has the file checked, evaluates the formulas and writes the states into the list's
 * m_aStates. The list then reloads to show them. CheckOK() answers false in every case, so a run
 * never closes the dialog.
 */
#include "shell/ui/DataCheckDlg.h"

#include "common/ui/ResourceIcon.h"
#include "common/ui/WaitBox.h"
#include "formula/QkVarList.h"
#include "formula/ui/VariablesDlg.h"
#include "platform/DatabaseError.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "shell/CheckTopics.h"
#include "shell/QkApp.h"
#include "shell/ui/CheckTopicListCtrl.h"
#include "platform/ui/DropDownList.h"
#include "platform/ui/PlainLabel.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

CDataCheckDlg::CDataCheckDlg(CQkApp& app, QWidget* pParent)
    : CQkDlg(797, pParent), m_app(app), m_pList(new CCheckTopicListCtrl(app, this)),
      m_pMonth(DropDownList::Extended(this)), m_pFileState(new PlainLabel(this)),
      m_pVariables(new QPushButton(QStringLiteral("&V.变量表"), this)),
      m_pCheck(new QPushButton(QStringLiteral("&S.检测"), this)),
      m_pCancel(new QPushButton(QStringLiteral("&X.取消"), this))
{
    setWindowTitle(QStringLiteral("数据关系检测"));
    setWindowIcon(ResourceIcon(128));
    m_pMonth->setObjectName(QStringLiteral("1072"));
    m_pVariables->setObjectName(QStringLiteral("1069"));
    m_pCheck->setObjectName(QStringLiteral("IDOK"));
    m_pCancel->setObjectName(QStringLiteral("IDCANCEL"));
    // Enter anywhere outside the list runs the check.
    m_bEnterMovesFocus = false;
    connect(m_pVariables, &QPushButton::clicked, this, &CDataCheckDlg::OnVariables);
    connect(m_pCheck, &QPushButton::clicked, this, &CDataCheckDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDataCheckDlg::reject);
    connect(m_pList, &CCheckTopicListCtrl::checkRequested, this, &CDataCheckDlg::accept);

    RunAtBoundary([&] { CCheckTopics::EnsureVariables(m_app.YearFile().GetDatabase()); });

    m_pList->Initialize();
    m_pList->InsertColumns({60, 250, 400},
                           {QStringLiteral("序号"), QStringLiteral("主题"), QStringLiteral("公式")});
    if (auto* pTable = qobject_cast<QTableView*>(m_pList->currentView()))
        pTable->setShowGrid(true);
    m_pList->Reload(false);
    // An operator who may only keep the topics runs no check.
    m_pCheck->setEnabled(m_app.HasRight(QStringLiteral("0003")));

    for (int nMonth = 1; nMonth <= 12; ++nMonth)
        m_pMonth->addItem(QStringLiteral("%1月").arg(nMonth, -3));
    m_pMonth->setCurrentIndex(QDate::currentDate().month() - 1);

    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(new QLabel(QStringLiteral("月份："), this));
    pBottom->addWidget(m_pMonth);
    pBottom->addWidget(m_pFileState);
    pBottom->addStretch();
    pBottom->addWidget(m_pVariables);
    pBottom->addWidget(m_pCheck);
    pBottom->addWidget(m_pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pList);
    pLayout->addLayout(pBottom);
    resize(760, 420);
}

void CDataCheckDlg::OnVariables()
{
    Database* pDb = m_app.YearFile().GetDatabase();
    CQkVarList list;
    // An exception in Load leaves the whole block, so the variables dialog does not open on a
    // half-read list.
    RunAtBoundary([&] {
        list.Load(pDb);
        CVariablesDlg dlg(list, &m_app.Placements(), this);
        if (dlg.exec() != QDialog::Accepted || dlg.m_result == list)
            return;
        // Both lists are passed: the variables as loaded and as edited. An unchanged result has
        // already returned above and writes nothing.
        if (const QString refusal = CCheckTopics::StoreVariables(pDb, list, dlg.m_result); !refusal.isEmpty())
            ShowMessage(refusal, Msg::IconError);
    });
}

bool CDataCheckDlg::CheckOK()
{
    const int nMonth = m_pMonth->currentIndex() + 1;
    // With no month chosen the index is -1, which gives month 0.
    if (nMonth < 1) {
        ShowMessage(QStringLiteral("未选择月份！"), Msg::IconError);
        m_pMonth->setFocus();
        return false;
    }
    // The right is tested again because the list's signal reaches this method without the button,
    // which is disabled for such an operator.
    if (!m_app.HasRight(QStringLiteral("0003")))
        return false;

    // Remembers which row each formula came from. With rows 1 and 4 selected, formulas has two
    // entries, and states[1] belongs to row 4.
    QList<int> rows;
    const bool bSelectedOnly = m_pList->GetSelectedCount() > 0;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        if (!bSelectedOnly || m_pList->IsItemSelected(i))
            rows.append(i);
    QStringList formulas;
    for (int nRow : rows)
        formulas.append(m_pList->GetItemText(nRow, 2));

    SetControlsEnabled(false);
    {
        CWaitBox wait;
        // The outcome does not stop the run: the formulas are evaluated even after damage was
        // reported.
        CheckFile(wait);
        try {
            const QList<CCheckTopics::State> states =
                CCheckTopics::Evaluate(m_app.YearFile().GetDatabase(), m_app.YearFile().GetFileName(),
                                       m_app.YearFile().GetYear(), nMonth, formulas);
            // The states go to the rows gathered above; the second bound covers an answer shorter
            // than the request. If Evaluate throws, no state changes.
            for (qsizetype i = 0; i < rows.size() && i < states.size(); ++i)
                m_pList->m_aStates[rows[i]] = states[i];
        } catch (const DatabaseError& e) {
            wait.Hide();
            ShowMessage(e.message(), Msg::IconError);
        }
        SetControlsEnabled(true);
        // Reload hands the new states to the rows, matching them by topic number, and restores the
        // selection that decided what was checked.
        m_pList->Reload(true);
    }
    return false;
}

// Tells three outcomes apart: an empty text means no damage was found, a text describes the
// damage, and a DatabaseError means the check could not be finished. The last two also show a
// message box.
void CDataCheckDlg::CheckFile(CWaitBox& wait)
{
    CQkEnvironment& file = m_app.YearFile();
    QString state = QStringLiteral("文件检查：未发现损坏。");
    QString text;
    try {
        text = CCheckTopics::CheckFile(file.GetDatabase(), file.GetFileName());
        if (!text.isEmpty())
            state = QStringLiteral("文件检查：数据文件已损坏！");
    } catch (const DatabaseError& e) {
        state = QStringLiteral("文件检查：未能完成。");
        text = e.message();
    }
    m_pFileState->setText(state);
    if (text.isEmpty())
        return;
    wait.Hide();
    ShowMessage(text, Msg::IconError);
    // Shown again because CheckOK() still has the formulas to evaluate.
    wait.Show();
}

void CDataCheckDlg::SetControlsEnabled(bool bEnabled)
{
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pList), static_cast<QWidget*>(m_pMonth),
                             static_cast<QWidget*>(m_pCancel), static_cast<QWidget*>(m_pVariables)})
        pWidget->setEnabled(bEnabled);
    // Handled apart from the loop, so that enabling the controls after a run does not give the
    // check to an operator without right 0003.
    m_pCheck->setEnabled(bEnabled && m_app.HasRight(QStringLiteral("0003")));
}
