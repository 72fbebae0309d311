/*
 * Offers twelve check boxes as two groups, eight horizontal and four vertical, and turns the
 * checked ones into alignment codes. The constructor checks boxes from the codes passed in, OnBox
 * keeps a single box checked in the clicked group, and CheckOK writes the result into the public
 * members for the caller to read.
 */
#include "report/ui/CellAlignDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The order matters: the first eight positions are the horizontal codes themselves, and the last
// four index kVerticalCodes.
constexpr const char* kCaptions[12] = {"居左(&A)",     "居右(&B)",     "居中(&C)",     "分散(&D)",
                                       "跨栏居左(&E)", "跨栏居右(&F)", "跨栏居中(&G)", "跨栏分散(&H)",
                                       "居中(&I)",     "靠下(&J)",     "靠上(&K)",     "跨行(&L)"};
// Code 3 has no box, so the fourth vertical box stands for 4.
constexpr int kVerticalCodes[4] = {0, 1, 2, 4};
constexpr int kFirstVertical = 8;

QGroupBox* Group(const QString& title, QWidget* pParent)
{
    auto* pGroup = new QGroupBox(title, pParent);
    pGroup->setObjectName(title == QStringLiteral("水平对齐") ? QStringLiteral("1034")
                                                              : QStringLiteral("1035"));
    return pGroup;
}
} // namespace

CCellAlignDlg::CCellAlignDlg(int h, int v, bool bSetHIn, bool bSetVIn, bool bMultiRange, QWidget* pParent)
    : CQkDlg(826, pParent), nAlignH(h), nAlignV(v), bSetH(bSetHIn), bSetV(bSetVIn)
{
    setWindowTitle(QStringLiteral("对齐格式"));
    QGroupBox* pH = Group(QStringLiteral("水平对齐"), this);
    QGroupBox* pV = Group(QStringLiteral("垂直对齐"), this);
    auto* pHGrid = new QGridLayout(pH);
    auto* pVBox = new QVBoxLayout(pV);
    for (int i = 0; i < 12; ++i) {
        m_pBoxes[i] = new QCheckBox(QString::fromUtf8(kCaptions[i]), i < kFirstVertical ? pH : pV);
        m_pBoxes[i]->setObjectName(QString::number(1041 + i));
        connect(m_pBoxes[i], &QCheckBox::clicked, this, [this, i] { OnBox(i); });
        // Four boxes to a column: box 5 goes to row 1, column 1, beside box 1.
        if (i < kFirstVertical)
            pHGrid->addWidget(m_pBoxes[i], i % 4, i / 4);
        else
            pVBox->addWidget(m_pBoxes[i]);
    }
    if (!bSetH && !bSetV) {
        nAlignH = nAlignV = -1;
    } else {
        if (!bSetH)
            nAlignH = -1;
        if (!bSetV)
            nAlignV = -1;
        // A code outside 0..6 falls to box 7. Likewise a vertical code outside 0..2 falls to the
        // fourth box, which CheckOK turns into 4.
        if (bSetH)
            m_pBoxes[nAlignH >= 0 && nAlignH <= 6 ? nAlignH : 7]->setChecked(true);
        if (bSetV)
            m_pBoxes[kFirstVertical + (nAlignV >= 0 && nAlignV <= 2 ? nAlignV : 3)]->setChecked(true);
    }
    // Disabling does not uncheck: a span box checked above still counts in CheckOK until another
    // box of its group is clicked.
    if (bMultiRange)
        for (const int i : {4, 5, 6, 7, 11})
            m_pBoxes[i]->setEnabled(false);

    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CCellAlignDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CCellAlignDlg::reject);
    auto* pButtons = new QVBoxLayout;
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    pButtons->addStretch();
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addWidget(pH);
    pLayout->addWidget(pV);
    pLayout->addLayout(pButtons);
}

// Clicking a checked box unchecks it first, and this checks it again, so a group cannot be emptied
// by clicks. setChecked does not emit clicked, so there is no recursion.
void CCellAlignDlg::OnBox(int nIndex)
{
    const bool bVertical = nIndex >= kFirstVertical;
    for (int i = bVertical ? kFirstVertical : 0; i < (bVertical ? 12 : kFirstVertical); ++i)
        m_pBoxes[i]->setChecked(i == nIndex);
}

int CCellAlignDlg::CheckedIn(int nFirst, int nLast) const
{
    for (int i = nFirst; i <= nLast; ++i)
        if (m_pBoxes[i]->isChecked())
            return i - nFirst;
    return -1;
}

bool CCellAlignDlg::CheckOK()
{
    const int h = CheckedIn(0, kFirstVertical - 1);
    const int v = CheckedIn(kFirstVertical, 11);
    // With no box checked the code stays as it was, -1 for a mixed selection.
    if (h >= 0)
        nAlignH = h;
    if (v >= 0)
        nAlignV = kVerticalCodes[v];
    // A flag can only be raised here. For a mixed selection where just box 10 is clicked, nAlignV
    // becomes 2 and bSetV true, while nAlignH stays -1 and bSetH false.
    bSetH = bSetH || (nAlignH >= 0 && nAlignH <= 7);
    bSetV = bSetV || (nAlignV >= 0 && nAlignV <= 4 && nAlignV != 3);
    return true;
}
