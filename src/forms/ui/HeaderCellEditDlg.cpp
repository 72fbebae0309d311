/*
 * Edits one header block of a template: its caption and its two corner cells. The constructor
 * loads either the existing block or a free cell into the boxes, and CheckOK reads them back,
 * tests them and writes the block to the template. Nothing is written before the last test has
 * passed, so a refusal or a cancel leaves the template unchanged. The template pointer is kept,
 * not copied, and must outlive the dialog.
 */
#include "forms/ui/HeaderCellEditDlg.h"

#include "common/ui/QkEdit.h"
#include "common/ui/QkSpinBox.h"
#include "forms/QkFormTemplate.h"
#include "forms/TemplateItemEdits.h"
#include "platform/Message.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
CQkSpinBox* makeSpin(QWidget* pParent, const char* id, int nMax)
{
    auto* pSpin = new CQkSpinBox(pParent);
    pSpin->setObjectName(QLatin1String(id));
    // The upper limit is at least 1, so a template without header rows or shown columns still
    // gives a valid range.
    pSpin->SetArrowRange(1, std::max(nMax, 1));
    return pSpin;
}

QWidget* pair(QWidget* pParent, QWidget* pFirst, QWidget* pSecond)
{
    auto* pBox = new QWidget(pParent);
    auto* pLayout = new QHBoxLayout(pBox);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pFirst);
    pLayout->addWidget(pSecond);
    return pBox;
}
} // namespace

CHeaderCellEditDlg::CHeaderCellEditDlg(CQkFormTemplate* pTemplate, int nIndex, CDlgPlacementStore* pStore,
                                       QWidget* pParent)
    : CQkPlacementDlg(856, pStore, pParent), m_pCaption(new CQkEdit(this)), m_pTemplate(pTemplate),
      m_nIndex(nIndex)
{
    setWindowTitle(QStringLiteral("修改栏名、栏头单元块坐标"));
    const int nShown = TemplateItems::ShownColumnCount(*pTemplate);
    m_pCol1 = makeSpin(this, "1029", nShown);
    m_pRow1 = makeSpin(this, "1031", pTemplate->nTopNum);
    m_pCol2 = makeSpin(this, "1033", nShown);
    m_pRow2 = makeSpin(this, "1035", pTemplate->nTopNum);
    m_pCaption->setObjectName(QStringLiteral("1028"));
    m_pCaption->SetInputType(QStringLiteral("STRING NOT |[]'\""), CQkFormTemplate::MAX_TOPWORD);
    m_pCaption->setMaxLength(50);
    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    connect(pOk, &QPushButton::clicked, this, &CHeaderCellEditDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CHeaderCellEditDlg::reject);
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("栏名："), m_pCaption);
    pLayout->addRow(QStringLiteral("左上角："), pair(this, m_pCol1, m_pRow1));
    pLayout->addRow(QStringLiteral("右下角："), pair(this, m_pCol2, m_pRow2));
    pLayout->addRow(pair(this, pOk, pCancel));

    CQkFormTopWord block;
    // A new block opens one cell in size, both corners on the free cell found. When none is found
    // the constructor still runs to its end, and m_bReady carries the result to the caller.
    if (nIndex < 0) {
        int nCol = 0, nRow = 0;
        m_bReady = TemplateItems::FindFreeCell(*pTemplate, nCol, nRow);
        if (!m_bReady)
            ShowMessage(QStringLiteral("栏头单元块已被定义完毕！"), Msg::Ok);
        block.Set(nCol, nRow, nCol, nRow, QString());
    } else {
        block = pTemplate->m_arrTopWords.at(nIndex);
    }
    m_pCaption->setText(block.sWords);
    m_pCol1->setValue(block.nCol1);
    m_pRow1->setValue(block.nRow1);
    m_pCol2->setValue(block.nCol2);
    m_pRow2->setValue(block.nRow2);
    // With a single header row both row corners can only be 1, so there is nothing to choose.
    m_pRow1->setEnabled(pTemplate->nTopNum > 1);
    m_pRow2->setEnabled(pTemplate->nTopNum > 1);
}

// Returns false in every case, so CheckOK can show the message and fail in one statement. pFocus
// is null when no single box is to blame.
bool CHeaderCellEditDlg::refuse(const QString& strMessage, QWidget* pFocus)
{
    ShowMessage(strMessage, Msg::Ok);
    if (pFocus)
        pFocus->setFocus();
    return false;
}

bool CHeaderCellEditDlg::CheckOK()
{
    const std::pair<CQkSpinBox*, const char*> corners[] = {{m_pCol1, "左上角栏坐标超界！"},
                                                           {m_pRow1, "左上角行坐标超界！"},
                                                           {m_pCol2, "右下角栏坐标超界！"},
                                                           {m_pRow2, "右下角行坐标超界！"}};
    for (const auto& [pSpin, message] : corners)
        if (!pSpin->InRange())
            return refuse(QString::fromUtf8(message), pSpin);
    // Trailing spaces go before the comparison and the empty test: a caption of spaces alone
    // counts as empty, while leading spaces stay.
    QString strCaption = m_pCaption->text();
    while (strCaption.endsWith(u' '))
        strCaption.chop(1);
    CQkFormTopWord block;
    block.Set(m_pCol1->value(), m_pRow1->value(), m_pCol2->value(), m_pRow2->value(), strCaption);
    // An unchanged block is accepted before the remaining tests, so an existing block that would
    // fail them can still be closed with OK.
    if (m_nIndex >= 0 && block == m_pTemplate->m_arrTopWords.at(m_nIndex))
        return true;
    // This must come before the overlap loop: with inverted corners the loop would not run at all
    // and no overlap would be found.
    if (block.nCol2 < block.nCol1 || block.nRow2 < block.nRow1)
        return refuse(QStringLiteral("单元块定义不合适！"), nullptr);
    if (strCaption.isEmpty())
        return refuse(QStringLiteral("栏名不能为空！"), m_pCaption);
    // Each cell of the block is tested: columns 2 to 3 and rows 1 to 2 give four cells. m_nIndex
    // is passed along so that a block being changed does not collide with its own old position.
    for (int nCol = block.nCol1; nCol <= block.nCol2; ++nCol)
        for (int nRow = block.nRow1; nRow <= block.nRow2; ++nRow)
            if (TemplateItems::IsCellCovered(*m_pTemplate, nCol, nRow, m_nIndex))
                return refuse(QStringLiteral("当前定义的单元块与已定义的重叠！"), nullptr);
    if (m_nIndex < 0)
        m_pTemplate->m_arrTopWords.append(block);
    else
        m_pTemplate->m_arrTopWords[m_nIndex] = block;
    return true;
}
