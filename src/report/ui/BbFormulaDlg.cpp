/*
 * Lets the user edit the fetch formula of the current cell and try it before the caller takes it.
 * The constructor fills the edit from the formula layer of the cell that is current in the report
 * at that moment. OnTest hands the text as it stands to BbCompute::TestFormula and shows the
 * outcome in the read-only field. The report pointer is kept for these tests, so the report must
 * outlive the dialog.
 */
#include "report/ui/BbFormulaDlg.h"

#include "common/ui/QkEdit.h"
#include "common/ui/WaitBox.h"
#include "report/BbCalcRun.h"
#include "report/CellLayers.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CBbFormulaDlg::CBbFormulaDlg(CQkbbDoc* pDoc, const QString& strRef, CDlgPlacementStore* pStore,
                             QWidget* pParent)
    : CQkPlacementDlg(840, pStore, pParent), m_pDoc(pDoc), m_strRef(strRef), m_pFormula(new CQkEdit(this)),
      m_pResult(new QLineEdit(this))
{
    const CQkbbData& data = pDoc->Data();
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("编辑单元格 ") + CellName(data.nCurRow, data.nCurCol) +
                   QStringLiteral(" 的公式："));
    m_pFormula->setObjectName(QStringLiteral("1045"));
    // Cells are stored row by row: with 10 columns, column 3 of row 2 is element 23. An index
    // outside the array yields a default text instead of an invalid access.
    m_pFormula->setText(CellBytesToText(CellLayers::GetLayerText(
        data.arrCellText.value(data.nCurCol + data.nCurRow * data.nColNum), EDIT_MODE_FETCH_FORMULA, false)));
    m_pFormula->SetInputType(QStringLiteral("MDBSTRING"), 250, -1);
    // A fetch formula runs long: some eighty characters of it in sight.
    m_pFormula->setMinimumWidth(m_pFormula->fontMetrics().averageCharWidth() * 80);
    m_pResult->setObjectName(QStringLiteral("1097"));
    m_pResult->setReadOnly(true);
    auto* pTest = new QPushButton(QStringLiteral("&D.测试"), this);
    pTest->setObjectName(QStringLiteral("1098"));
    // An auto-default button would take over Enter while it has the focus; without it 确认 stays the
    // default.
    pTest->setAutoDefault(false);
    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    pCancel->setAutoDefault(false);
    connect(pTest, &QPushButton::clicked, this, &CBbFormulaDlg::OnTest);
    connect(pOk, &QPushButton::clicked, this, &CBbFormulaDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CBbFormulaDlg::reject);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(m_pFormula, 0, 0, 1, 2);
    pLayout->addWidget(new QLabel(QStringLiteral("测试结果："), this), 1, 0);
    pLayout->addWidget(m_pResult, 1, 1);
    auto* pButtons = new QHBoxLayout;
    for (QPushButton* p : {pTest, pOk, pCancel})
        pButtons->addWidget(p);
    pLayout->addLayout(pButtons, 2, 0, 1, 2);
}

QString CBbFormulaDlg::Formula() const
{
    return m_pFormula->text();
}

QString CBbFormulaDlg::TestResult() const
{
    return m_pResult->text();
}

// The result field changes only when TestFormula returns true; otherwise it keeps the text of the
// test before. The wait box lasts until the function returns.
void CBbFormulaDlg::OnTest()
{
    CWaitBox wait;
    QString strShown;
    if (BbCompute::TestFormula(*m_pDoc, m_strRef, m_pFormula->text(), strShown))
        m_pResult->setText(strShown);
}
