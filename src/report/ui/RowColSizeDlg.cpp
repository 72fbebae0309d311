/*
 * Sets one height for a range of rows and one width for a range of columns, or leaves either as it
 * is. Heights and widths form two groups of edits with a "keep" tick box; ticking it empties and
 * disables the group, and clearing it brings back the range and size the dialog was opened with.
 * The arrows step a text through RowColSizeRules, and leaving an edit with a value out of range
 * beeps. On OK the texts and ticks are gathered by Fields and judged by RowColSizeRules::Check,
 * which also receives m_order.
 */
#include "report/ui/RowColSizeDlg.h"

#include "common/QkColumn.h"
#include "common/ui/QkEdit.h"
#include "platform/Message.h"
#include "report/QkbbData.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <numeric>

namespace {
// Tells an arrow pair which stepping rule its edit follows: a size in millimetres, a row number,
// or column letters.
enum SpinKind : int
{
    SPIN_SIZE,
    SPIN_ROW,
    SPIN_COL,
};

// The start value 0.0 makes the sum run in double, so that many large sizes cannot overflow an
// int.
double Sum(const QList<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}
} // namespace

// The edits are created in the initializer list, before any layout exists, so that the groups
// below can be built from them. uniform[0] speaks for the widths and uniform[1] for the heights; a
// false value opens that group in the "keep" state.
CRowColSizeDlg::CRowColSizeDlg(const CQkbbData& data, const BbRect& rc, const BbPair& size,
                               const bool uniform[2], QWidget* pParent)
    : CQkDlg(829, pParent), m_rcSaved(rc), m_sizeSaved(size), m_nTotalRows(data.nRowNum),
      m_nTotalCols(data.nColNum), m_pKeepHeights(new QCheckBox(QStringLiteral("行高保持原状"), this)),
      m_pKeepWidths(new QCheckBox(QStringLiteral("栏宽保持原状"), this)), m_pStartRow(NewEdit(1004)),
      m_pEndRow(NewEdit(1007)), m_pHeight(NewEdit(1009)), m_pStartCol(NewEdit(1024)),
      m_pEndCol(NewEdit(1027)), m_pWidth(NewEdit(1032))
{
    setWindowTitle(QStringLiteral("行高列宽设置"));
    m_pKeepHeights->setObjectName(QStringLiteral("1015"));
    m_pKeepWidths->setObjectName(QStringLiteral("1016"));
    // The members are plain QLineEdit pointers, but NewEdit makes them as CQkEdit, which is what
    // makes this cast valid. It must be changed together with NewEdit.
    for (QLineEdit* pEdit : {m_pStartCol, m_pEndCol})
        static_cast<CQkEdit*>(pEdit)->SetInputType(QStringLiteral("STRING CHAR"));
    // clicked is sent for a user's click and not for setChecked, so setting the boxes further down
    // does not run OnKeep.
    connect(m_pKeepHeights, &QCheckBox::clicked, this, [this] { OnKeep(true); });
    connect(m_pKeepWidths, &QCheckBox::clicked, this, [this] { OnKeep(false); });

    auto* pRows = new QGroupBox(QStringLiteral("行高"), this);
    auto* pRowGrid = new QGridLayout(pRows);
    const auto addField = [this](QGridLayout* pGrid, int nRow, const char* label, QLineEdit* pEdit, int nSpin,
                                 int nKind, const char* unit, QList<QWidget*>& group) {
        QWidget* pSpin = NewSpin(nSpin, pEdit, nKind);
        pGrid->addWidget(new QLabel(QString::fromUtf8(label), this), nRow, 0);
        pGrid->addWidget(pEdit, nRow, 1);
        pGrid->addWidget(pSpin, nRow, 2);
        if (*unit)
            pGrid->addWidget(new QLabel(QString::fromUtf8(unit), this), nRow, 3);
        // The edit and its arrows join the group's list, which FillGroup enables and disables as
        // one.
        group << pEdit << pSpin;
    };
    addField(pRowGrid, 0, "开始行", m_pStartRow, 1006, SPIN_ROW, "", m_rowGroup);
    addField(pRowGrid, 1, "终止行", m_pEndRow, 1008, SPIN_ROW, "", m_rowGroup);
    addField(pRowGrid, 2, "行高", m_pHeight, 1010, SPIN_SIZE, "毫米", m_rowGroup);
    // The tick box stays out of m_rowGroup; otherwise ticking it would disable it too, and the
    // user could not clear it again.
    pRowGrid->addWidget(m_pKeepHeights, 3, 0, 1, 4);
    auto* pCols = new QGroupBox(QStringLiteral("栏宽"), this);
    auto* pColGrid = new QGridLayout(pCols);
    addField(pColGrid, 0, "开始栏", m_pStartCol, 1026, SPIN_COL, "", m_colGroup);
    addField(pColGrid, 1, "终止栏", m_pEndCol, 1029, SPIN_COL, "", m_colGroup);
    addField(pColGrid, 2, "栏宽", m_pWidth, 1031, SPIN_SIZE, "毫米", m_colGroup);
    pColGrid->addWidget(m_pKeepWidths, 3, 0, 1, 4);

    auto* pTotals = new QGridLayout;
    // Sizes are stored in tenths of a millimetre, so a hundred of them make a centimetre: a sum of
    // 2500 shows as "25.0厘米".
    const QString totals[4] = {QStringLiteral("%1 行").arg(data.nRowNum),
                               QStringLiteral("%1 栏").arg(data.nColNum),
                               QString::asprintf("%.1f厘米", Sum(data.arrRowHeight) * 0.01),
                               QString::asprintf("%.1f厘米", Sum(data.arrColWidth) * 0.01)};
    const char* labels[4] = {"总 行 数:", "总 栏 数:", "行高合计:", "栏宽合计:"};
    const int ids[4] = {1012, 1013, 1037, 1047};
    for (int i = 0; i < 4; ++i) {
        auto* pValue = new QLabel(totals[i], this);
        pValue->setObjectName(QString::number(ids[i]));
        pTotals->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i / 2, (i % 2) * 2);
        pTotals->addWidget(pValue, i / 2, (i % 2) * 2 + 1);
    }

    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CRowColSizeDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CRowColSizeDlg::reject);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pGroups = new QHBoxLayout;
    pGroups->addWidget(pRows);
    pGroups->addWidget(pCols);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGroups);
    pLayout->addLayout(pTotals);
    pLayout->addLayout(pButtons);

    // Mixed sizes open with "keep" ticked, so that pressing OK at once does not ask for one size
    // over rows or columns that differ.
    m_pKeepHeights->setChecked(!uniform[1]);
    m_pKeepWidths->setChecked(!uniform[0]);
    FillGroup(true, uniform[1]);
    FillGroup(false, uniform[0]);
    // Must follow FillGroup, which has just emptied the edit. The size shows although the group is
    // disabled, until a click on the tick box fills the group anew.
    if (!uniform[1])
        m_pHeight->setText(QStringLiteral("8.0"));
    if (!uniform[0])
        m_pWidth->setText(QStringLiteral("20.0"));
}

// The number given as object name is how CheckOK finds the edit again, and the event filter brings
// its focus changes to eventFilter.
QLineEdit* CRowColSizeDlg::NewEdit(int nId)
{
    auto* pEdit = new CQkEdit(this);
    pEdit->setObjectName(QString::number(nId));
    pEdit->installEventFilter(this);
    return pEdit;
}

// Two arrow buttons, "up" and "down", stepping the edit's text; a refused step beeps.
QWidget* CRowColSizeDlg::NewSpin(int nId, QLineEdit* pEdit, int nKind)
{
    auto* pSpin = new QWidget(this);
    pSpin->setObjectName(QString::number(nId));
    auto* pBox = new QVBoxLayout(pSpin);
    pBox->setContentsMargins(0, 0, 0, 0);
    pBox->setSpacing(0);
    for (const bool bUp : {true, false}) {
        auto* pArrow = new QToolButton(pSpin);
        pArrow->setObjectName(bUp ? QStringLiteral("up") : QStringLiteral("down"));
        pArrow->setArrowType(bUp ? Qt::UpArrow : Qt::DownArrow);
        pArrow->setFixedHeight(12);
        pBox->addWidget(pArrow);
        // The edit and the kind are captured by value, because this lambda outlives NewSpin. The
        // totals are read from the members at the click. The rule works on a local copy of the
        // text, which is written back after a refused step as well.
        connect(pArrow, &QToolButton::clicked, this, [this, pEdit, nKind, bUp] {
            QString text = pEdit->text();
            const bool bTaken = nKind == SPIN_SIZE  ? RowColSizeRules::StepSize(text, bUp)
                                : nKind == SPIN_ROW ? RowColSizeRules::StepRow(text, bUp, m_nTotalRows)
                                                    : RowColSizeRules::StepCol(text, bUp, m_nTotalCols);
            if (!bTaken)
                QApplication::beep();
            pEdit->setText(text);
        });
    }
    return pSpin;
}

// Runs after the box has changed, so isChecked gives the new state. Clearing the tick restores the
// opening values and not what was typed before it was set.
void CRowColSizeDlg::OnKeep(bool bHeights)
{
    const bool bKeep = (bHeights ? m_pKeepHeights : m_pKeepWidths)->isChecked();
    FillGroup(bHeights, !bKeep);
}

// bFill: the group enabled with the range and size as opened; else emptied
// and disabled.
void CRowColSizeDlg::FillGroup(bool bHeights, bool bFill)
{
    for (QWidget* p : bHeights ? m_rowGroup : m_colGroup)
        p->setEnabled(bFill);
    const BbRect& rc = m_rcSaved;
    if (bHeights) {
        // The saved range is 0-based with both ends included, the texts 1-based: top 0 and bottom
        // 4 show as "1" and "5". Columns show as letters and need no such shift.
        m_pStartRow->setText(bFill ? QString::number(rc.top + 1) : QString());
        m_pEndRow->setText(bFill ? QString::number(rc.bottom + 1) : QString());
        // The size pair holds the width first and the height second, the same order as uniform.
        m_pHeight->setText(bFill ? RowColSizeRules::MmText(m_sizeSaved.second) : QString());
    } else {
        m_pStartCol->setText(bFill ? GetColumnName(rc.left) : QString());
        m_pEndCol->setText(bFill ? GetColumnName(rc.right) : QString());
        m_pWidth->setText(bFill ? RowColSizeRules::MmText(m_sizeSaved.first) : QString());
    }
}

// The values must stay in the order of RowColSizeFields, as they are matched by position: rows,
// then columns, then the two ticks. A kept group yields empty texts, or the preset size, so its
// tick has to go along with them.
RowColSizeFields CRowColSizeDlg::Fields() const
{
    return {m_pStartRow->text(), m_pEndRow->text(), m_pHeight->text(),           m_pStartCol->text(),
            m_pEndCol->text(),   m_pWidth->text(),  m_pKeepHeights->isChecked(), m_pKeepWidths->isChecked()};
}

bool CRowColSizeDlg::CheckOK()
{
    QString strMessage;
    // The result 0 means accepted; otherwise it is the number of the edit to blame, which gets the
    // focus after the message.
    const int nField = RowColSizeRules::Check(Fields(), m_nTotalRows, m_nTotalCols, m_order, strMessage);
    if (nField == 0)
        return true;
    ShowMessage(strMessage, Msg::Ok);
    if (auto* pField = findChild<QLineEdit*>(QString::number(nField)))
        pField->setFocus();
    return false;
}

// Sizes are tested on the text alone, rows and columns also against the report's totals. An edit
// that is none of the first four is taken as a column, so a new kind of edit needs its own branch
// above.
bool CRowColSizeDlg::InRange(const QLineEdit* pEdit) const
{
    if (pEdit == m_pHeight || pEdit == m_pWidth)
        return RowColSizeRules::IsSizeInRange(pEdit->text());
    if (pEdit == m_pStartRow || pEdit == m_pEndRow)
        return RowColSizeRules::IsRowInRange(pEdit->text(), m_nTotalRows);
    return RowColSizeRules::IsColInRange(pEdit->text(), m_nTotalCols);
}

// Leaving an edit with a bad value just beeps: the text stays and the focus moves on, so that the
// user can correct the fields in any order, and CheckOK gives the verdict. Disabled edits are
// skipped because a kept group is empty on purpose. The event is passed on in either case, since
// the edit needs its own focus handling.
bool CRowColSizeDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    auto* pEdit = qobject_cast<QLineEdit*>(pWatched);
    if (pEdit && pEvent->type() == QEvent::FocusOut && pEdit->isEnabled() && !InRange(pEdit))
        QApplication::beep();
    return CQkDlg::eventFilter(pWatched, pEvent);
}
