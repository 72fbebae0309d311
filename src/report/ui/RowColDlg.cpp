/*
 * Asks for a start row, a start column and two counts, for inserting or deleting rows and columns.
 * The caller fills in the report's size and current cell after construction, so the edits get
 * their texts at the first show and not in the constructor. The arrow buttons step those texts
 * through StepUpDown within limits taken from the report's size. On OK, CheckOK passes the texts
 * to CheckRowColInput and, once they are accepted, stores the outcome in the result members.
 */
#include "report/ui/RowColDlg.h"

#include "common/QkColumn.h"
#include "common/QkNumber.h"
#include "common/ui/QkEdit.h"
#include "platform/Message.h"
#include "report/QkbbData.h"
#include "report/RowColRules.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// bInsert changes the wording of the two labels here and is passed on to the check in CheckOK; the
// layout is the same for both uses.
CRowColDlg::CRowColDlg(bool bInsert, QWidget* pParent)
    : CQkDlg(825, pParent), m_bInsert(bInsert), m_pStartRow(new QLineEdit(this)),
      m_pStartCol(new CQkEdit(this)), m_pRowCount(new QLineEdit(this)), m_pColCount(new QLineEdit(this)),
      m_pRowLabel(new QLabel(this)), m_pColLabel(new QLabel(this))
{
    setWindowTitle(QStringLiteral("行、栏操作"));
    setFont(QFont(QStringLiteral("宋体")));
    // The object names are more than labels: CheckRowColInput reports a bad field by number, and
    // CheckOK finds the edit to focus by that name.
    m_pStartRow->setObjectName(QStringLiteral("1025"));
    m_pStartCol->setObjectName(QStringLiteral("1027"));
    m_pStartCol->SetInputType(QStringLiteral("STRING CHAR"));
    m_pRowCount->setObjectName(QStringLiteral("1029"));
    m_pColCount->setObjectName(QStringLiteral("1031"));
    m_pRowLabel->setObjectName(QStringLiteral("1047"));
    m_pColLabel->setObjectName(QStringLiteral("1048"));
    m_pRowLabel->setText(bInsert ? QStringLiteral("行处开始增加") : QStringLiteral("行处开始删除"));
    m_pColLabel->setText(bInsert ? QStringLiteral("栏处开始增加") : QStringLiteral("栏处开始删除"));
    auto* pGrid = new QGridLayout;
    // Builds one line of the form "从第 [start] 行处开始增加 [count] 行", with an arrow pair after both
    // edits.
    const auto row = [&](int nRow, QLineEdit* pStart, int nStartId, QLabel* pLabel, QLineEdit* pCount,
                         int nCountId, const QString& strUnit) {
        pGrid->addWidget(new QLabel(QStringLiteral("从第"), this), nRow, 0);
        pGrid->addWidget(pStart, nRow, 1);
        pGrid->addWidget(UpDown(nStartId), nRow, 2);
        pGrid->addWidget(pLabel, nRow, 3);
        pGrid->addWidget(pCount, nRow, 4);
        pGrid->addWidget(UpDown(nCountId), nRow, 5);
        pGrid->addWidget(new QLabel(strUnit, this), nRow, 6);
    };
    row(0, m_pStartRow, 1026, m_pRowLabel, m_pRowCount, 1030, QStringLiteral("行"));
    row(1, m_pStartCol, 1028, m_pColLabel, m_pColCount, 1032, QStringLiteral("栏"));
    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CRowColDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CRowColDlg::reject);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pButtons);
    // The edits are made column by column; Tab goes row by row, as they read.
    setTabOrder(m_pStartRow, m_pRowCount);
    // setTabOrder links two widgets at a time, so the calls must chain: the second of one call is
    // the first of the next.
    setTabOrder(m_pRowCount, m_pStartCol);
    setTabOrder(m_pStartCol, m_pColCount);
}

// The box carries the up-down's number as its name, and its arrows pass the same number to
// StepUpDown, which picks the edit from it.
QWidget* CRowColDlg::UpDown(int nId)
{
    auto* pBox = new QWidget(this);
    pBox->setObjectName(QString::number(nId));
    auto* pLayout = new QVBoxLayout(pBox);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    // The up arrow comes first and so sits on top; it stands for delta -1, although it raises the
    // value.
    for (const int nDelta : {-1, 1}) {
        auto* pArrow = new QToolButton(pBox);
        pArrow->setArrowType(nDelta < 0 ? Qt::UpArrow : Qt::DownArrow);
        pArrow->setAutoRepeat(true);
        // Tab goes from edit to edit and on to the buttons, not through the arrows.
        pArrow->setFocusPolicy(Qt::NoFocus);
        connect(pArrow, &QToolButton::clicked, this, [this, nId, nDelta] { StepUpDown(nId, nDelta); });
        pLayout->addWidget(pArrow);
    }
    return pBox;
}

// Filled once, so that hiding and showing the dialog again keeps what the user typed. The members
// must be set before the first show; later changes to the current cell do not reach the edits.
void CRowColDlg::showEvent(QShowEvent* pEvent)
{
    if (!m_bFilled) {
        m_bFilled = true;
        // The current cell is 0-based, the text 1-based: row index 4 shows as "5". The column
        // shows as its letters.
        m_pStartRow->setText(QString::number(m_nCurRow + 1));
        m_pStartCol->setText(GetColumnName(m_nCurCol));
        m_pRowCount->setText(QStringLiteral("0"));
        m_pColCount->setText(QStringLiteral("0"));
    }
    CQkDlg::showEvent(pEvent);
}

void CRowColDlg::StepUpDown(int nId, int nDelta)
{
    const bool bUp = nDelta < 0;
    // The start column holds letters, so it is stepped as a 0-based index and turned back into a
    // name. -1 marks a refused step, as 0 is a valid index. With 5 columns, index 3 steps up to 4,
    // and a further step up beeps.
    if (nId == 1028) {
        const int n = ColumnNameToIndex(m_pStartCol->text());
        const int nNew = bUp ? (n < m_nCols - 1 ? n + 1 : -1) : (n > 0 ? n - 1 : -1);
        if (nNew < 0)
            QApplication::beep();
        else
            m_pStartCol->setText(GetColumnName(nNew));
        return;
    }
    QLineEdit* pEdit = nId == 1026 ? m_pStartRow : nId == 1030 ? m_pRowCount : m_pColCount;
    // The start row is 1-based and runs from 1 to m_nRows; the two counts may go down to 0, which
    // leaves rows or columns alone.
    const int nLow = nId == 1026 ? 1 : 0;
    const int nHigh = nId == 1026   ? m_nRows
                      : nId == 1030 ? kMaxReportRows - m_nRows
                                    : kMaxReportCols - m_nCols;
    // A text that is no number counts as 0, so one step up from an empty edit gives 1.
    const int n = StrToIntDef(pEdit->text(), 0);
    if ((bUp && n >= nHigh) || (!bUp && n <= nLow)) {
        QApplication::beep();
        return;
    }
    // A typed number beyond a limit is not pulled back to it: with a limit of 10, 15 steps down to
    // 14, while a step up beeps.
    pEdit->setText(QString::number(bUp ? n + 1 : n - 1));
}

// The result members are written after the check has passed, so a refused OK leaves them as they
// were. A return of 0 from the check means accepted; another value is the number of the edit to
// correct.
bool CRowColDlg::CheckOK()
{
    RowColInput in{
        m_bInsert,          m_nRows, m_nCols, m_pStartRow->text(), m_pStartCol->text(), m_pRowCount->text(),
        m_pColCount->text()};
    RowColResult out;
    QString strMessage;
    const int nFocus = CheckRowColInput(in, out, strMessage);
    if (nFocus != 0) {
        ShowMessage(strMessage, Msg::IconWarning, QStringLiteral("泓岳丰软件"));
        // The search is for QLineEdit so that it also finds the start column, whose CQkEdit is
        // handled as a QLineEdit throughout this dialog.
        if (auto* pEdit = findChild<QLineEdit*>(QString::number(nFocus)))
            pEdit->setFocus();
        return false;
    }
    m_nStartRow = out.nStartRow;
    m_nStartCol = out.nStartCol;
    m_nRowCount = out.nRowCount;
    m_nColCount = out.nColCount;
    return true;
}
