/*
 * Edits one column of a template in a modal form. The constructor creates the controls, lays them
 * out, fills them from the column at the given index or with starting values for a new one, and
 * connects the change handlers last, so that filling does not run them. CheckOK then validates the
 * fields, gathers them in a ColumnInput and passes that to TemplateItems::StoreColumn, which can
 * still refuse it. Until that call the template is only read.
 */
#include "forms/ui/ColumnEditDlg.h"

#include "common/QkInputType.h"
#include "common/ui/DlgPlacement.h"
#include "common/ui/QkEdit.h"
#include "common/ui/QkSpinBox.h"
#include "forms/QkDoc.h"
#include "forms/TemplateItemEdits.h"
#include "platform/Message.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
// Upper bound of both widths for a new column and for one whose KindCode() is 0. Another existing
// column takes its bounds from the document's default columns, if they reach its index.
constexpr int kMaxWidth = 60;
constexpr int kMaxDecimals = 4;

CQkSpinBox* makeSpin(QWidget* pParent, const char* id)
{
    auto* pSpin = new CQkSpinBox(pParent);
    pSpin->setObjectName(QLatin1String(id));
    return pSpin;
}

QRadioButton* makeRadio(const QString& strText, QWidget* pParent, const char* id)
{
    auto* pRadio = new QRadioButton(strText, pParent);
    pRadio->setObjectName(QLatin1String(id));
    return pRadio;
}
} // namespace

// nIndex counts from 0 and must name an existing column unless bNew is set; for a new one
// initControls uses it only to preset the position. The document and the template are held as
// plain pointers and must outlive the dialog.
CColumnEditDlg::CColumnEditDlg(CQkDoc* pDoc, CQkFormTemplate* pTemplate, int nIndex, bool bNew,
                               CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkPlacementDlg(854, pStore, pParent), m_pPosition(makeSpin(this, "1010")),
      m_pKind(new QComboBox(this)), m_pCaption(new CQkEdit(this)), m_pFormula(new CQkEdit(this)),
      m_pNumber(makeRadio("数值", this, "1012")), m_pText(makeRadio("文字", this, "1013")),
      m_pLeft(makeRadio("居左", this, "1015")), m_pMid(makeRadio("居中", this, "1016")),
      m_pRight(makeRadio("居右", this, "1017")), m_pScale(new QComboBox(this)),
      m_pTotals(new QComboBox(this)), m_pDisplay(makeSpin(this, "1020")), m_pEdit(makeSpin(this, "1022")),
      m_pLess(makeSpin(this, "1024")), m_pMore(makeSpin(this, "1026")), m_pDoc(pDoc), m_pTemplate(pTemplate),
      m_nIndex(nIndex), m_bNew(bNew)
{
    setWindowTitle(QStringLiteral("栏属性修改"));
    m_pKind->setObjectName(QStringLiteral("1019"));
    m_pCaption->setObjectName(QStringLiteral("1014"));
    m_pFormula->setObjectName(QStringLiteral("1018"));
    m_pScale->setObjectName(QStringLiteral("1028"));
    m_pTotals->setObjectName(QStringLiteral("1030"));
    buildLayout();
    initControls();
    // Watching one of the two type buttons is enough: they exclude each other, so choosing either
    // toggles this one.
    connect(m_pNumber, &QRadioButton::toggled, this, &CColumnEditDlg::updateTypeEnabling);
    // editingFinished comes on Enter or when the focus leaves, so a half-typed number does not
    // move the bounds of the other field.
    connect(m_pLess, &QSpinBox::editingFinished, this, &CColumnEditDlg::onLessFinished);
    connect(m_pMore, &QSpinBox::editingFinished, this, &CColumnEditDlg::onMoreFinished);
}

void CColumnEditDlg::buildLayout()
{
    auto* pTypes = new QGroupBox(QStringLiteral("栏值类型"), this);
    auto* pTypeLayout = new QHBoxLayout(pTypes);
    auto* pAligns = new QGroupBox(QStringLiteral("对齐方式"), this);
    auto* pAlignLayout = new QHBoxLayout(pAligns);
    // Adding a button to a group box's layout makes it a child of that box. Radio buttons exclude
    // each other among siblings, so this step turns the five buttons of the dialog into two
    // independent choices. It has to come before initControls, or checking an alignment would
    // uncheck the type.
    for (QRadioButton* pRadio : {m_pNumber, m_pText})
        pTypeLayout->addWidget(pRadio);
    for (QRadioButton* pRadio : {m_pLeft, m_pMid, m_pRight})
        pAlignLayout->addWidget(pRadio);
    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    connect(pOk, &QPushButton::clicked, this, &CColumnEditDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CColumnEditDlg::reject);
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("栏  序："), m_pPosition);
    pLayout->addRow(QStringLiteral("栏类型："), m_pKind);
    pLayout->addRow(QStringLiteral("栏名称："), m_pCaption);
    pLayout->addRow(QStringLiteral("栏公式："), m_pFormula);
    pLayout->addRow(pTypes);
    pLayout->addRow(pAligns);
    pLayout->addRow(QStringLiteral("数值放缩因子："), m_pScale);
    pLayout->addRow(QStringLiteral("栏合计:"), m_pTotals);
    pLayout->addRow(QStringLiteral("显示宽度（个字符）"), m_pDisplay);
    pLayout->addRow(QStringLiteral("编辑框宽度（个字符）"), m_pEdit);
    pLayout->addRow(QStringLiteral("至少保留（位小数）"), m_pLess);
    pLayout->addRow(QStringLiteral("最多保留（位小数）"), m_pMore);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    pLayout->addRow(pButtons);
}

void CColumnEditDlg::initControls()
{
    // The column's text keeps its caption, type, alignment and formula apart by slashes.
    m_pCaption->SetInputType(QStringLiteral("STRING NOT |[]'/"), 50);
    m_pFormula->SetInputType(kMdbStringSpec, 180);
    const int nCount = int(m_pTemplate->m_arrColumns.size());
    // A new column may also go behind the last one: with 5 columns its range is 1 to 6, against 1
    // to 5 for an existing column.
    m_pPosition->SetArrowRange(1, std::max(nCount + (m_bNew ? 1 : 0), 1));
    m_pPosition->setValue(m_nIndex + 1);
    const CQkFormColumn column = m_bNew ? CQkFormColumn() : m_pTemplate->m_arrColumns.at(m_nIndex);
    int nMaxDisplay = kMaxWidth, nMaxEdit = kMaxWidth;
    // KindCode() and the nKind parsed below run opposite ways: KindCode() is 0 for a column bound
    // to no data field, nKind is 0 for a fixed one, which is bound to a field.
    if (!m_bNew && column.KindCode() != 0) {
        // CreateDefaultColumns writes into the template it is given, so it works on a copy here;
        // only the widths are read from the result.
        CQkFormTemplate defaults = *m_pTemplate;
        m_pDoc->CreateDefaultColumns(&defaults);
        if (m_nIndex < defaults.m_arrColumns.size()) {
            // nFact packs both widths as display * 100 + edit: 1210 means 12 characters shown and
            // 10 in the edit box.
            nMaxDisplay = defaults.m_arrColumns[m_nIndex].nFact / 100;
            nMaxEdit = defaults.m_arrColumns[m_nIndex].nFact % 100;
        }
    }
    // A default width of 0 would put the upper bound below the lower one, hence the minimum of 1.
    m_pDisplay->SetArrowRange(1, std::max(nMaxDisplay, 1));
    m_pEdit->SetArrowRange(1, std::max(nMaxEdit, 1));
    m_pLess->SetArrowRange(0, kMaxDecimals);
    m_pMore->SetArrowRange(0, kMaxDecimals);

    QString caption, type, align, formula;
    int nKind = 0, nScale = 0, nTotals = 0;
    column.ParseDefinition(caption, type, align, nKind, formula, nScale, nTotals);
    if (m_bNew) {
        type = QStringLiteral("NUMBER");
        align = QStringLiteral("RIGHT");
        nKind = 1;
    }
    const bool bFixed = nKind == 0;
    m_pKind->addItems(bFixed ? QStringList{QStringLiteral("固定栏")}
                             : QStringList{QStringLiteral("公式栏"), QStringLiteral("运算栏")});
    // Kinds 1 and 2 select entries 0 and 1; a fixed column has a single entry, 0.
    m_pKind->setCurrentIndex(bFixed ? 0 : nKind - 1);
    for (QWidget* pControl : {static_cast<QWidget*>(m_pFormula), static_cast<QWidget*>(m_pKind),
                              static_cast<QWidget*>(m_pNumber), static_cast<QWidget*>(m_pText)})
        pControl->setEnabled(!bFixed);
    m_pCaption->setText(caption);
    m_pFormula->setText(formula);
    m_pScale->addItems(TemplateItems::ScaleNames());
    // Scales -6 to 6 stand at entries 0 to 12, so -2 selects entry 4. Any other value selects
    // nothing, and CheckOK refuses to store while that is so.
    m_pScale->setCurrentIndex(nScale >= -6 && nScale <= 6 ? nScale + 6 : -1);
    m_pTotals->addItems(
        {QStringLiteral("不需要"), QStringLiteral("垂直求和产生"), QStringLiteral("水平运算产生")});
    m_pTotals->setCurrentIndex(nTotals);
    (type.startsWith(u"NUMBER") ? m_pNumber : m_pText)->setChecked(true);
    (align == u"RIGHT" ? m_pRight : align == u"MID" ? m_pMid : m_pLeft)->setChecked(true);
    m_pDisplay->setValue(m_bNew ? 10 : column.nFact / 100);
    m_pEdit->setValue(m_bNew ? 10 : column.nFact % 100);
    m_pLess->setValue(m_bNew ? 2 : column.nLess);
    m_pMore->setValue(m_bNew ? 2 : column.nMore);
    // The toggled signal is not connected yet, so the matching state is set by hand.
    updateTypeEnabling();
}

// Decimals, scale and totals belong to numbers. Disabling leaves their values in place, so a
// change to text and back loses none of them.
void CColumnEditDlg::updateTypeEnabling()
{
    const bool bNumber = m_pNumber->isChecked();
    for (QWidget* pControl : {static_cast<QWidget*>(m_pLess), static_cast<QWidget*>(m_pMore),
                              static_cast<QWidget*>(m_pScale), static_cast<QWidget*>(m_pTotals)})
        pControl->setEnabled(bNumber);
}

// Keeps the minimum of decimals from passing the maximum by raising the other field: with 2 and 2,
// entering 3 here makes the other range 3 to 4 and its value 3. A number out of range moves
// nothing and is left for CheckOK to report.
void CColumnEditDlg::onLessFinished()
{
    if (!m_pLess->InRange())
        return;
    m_pMore->SetArrowRange(m_pLess->value(), kMaxDecimals);
    if (m_pMore->value() < m_pLess->value())
        m_pMore->setValue(m_pLess->value());
}

// Bounds the minimum without setting its value: entering 1 here makes the other range 0 to 1.
// CheckOK refuses a minimum that is still above it.
void CColumnEditDlg::onMoreFinished()
{
    if (m_pMore->InRange())
        m_pLess->SetArrowRange(0, m_pMore->value());
}

// The result is false in every case, so a check can report, move the focus and fail in one return
// statement.
bool CColumnEditDlg::refuse(const QString& strMessage, QWidget* pFocus)
{
    ShowMessage(strMessage, Msg::Ok);
    pFocus->setFocus();
    return false;
}

void CColumnEditDlg::showEvent(QShowEvent* pEvent)
{
    CQkPlacementDlg::showEvent(pEvent);
    // Spontaneous show events come from the window system, for example after minimizing; skipping
    // them leaves the dialog where the operator moved it. The base class runs first, so this
    // placement has the last word.
    if (!pEvent->spontaneous())
        PlaceWindow(nullptr, m_nIDD, this, CDlgPlacementStore::PLACE_BOTTOM_RIGHT, false, nullptr);
}

// Stops at the first failing check, with the focus on the field concerned. It returns true only
// once the column is stored.
bool CColumnEditDlg::CheckOK()
{
    QString strCaption = m_pCaption->text();
    // Only trailing plain spaces go, so a caption of nothing but spaces becomes empty and is
    // refused below.
    while (strCaption.endsWith(u' '))
        strCaption.chop(1);
    if (strCaption.isEmpty())
        return refuse(QStringLiteral("栏名不能为空，重输！"), m_pCaption);
    const std::pair<CQkSpinBox*, const char*> ranges[] = {{m_pPosition, "栏顺序号超界！"},
                                                          {m_pDisplay, "显示宽度超界！"},
                                                          {m_pEdit, "编辑宽度超界！"},
                                                          {m_pLess, "至少保留小数位数不合适！"},
                                                          {m_pMore, "最多保留小数位数不合适！"}};
    for (const auto& [pSpin, message] : ranges)
        if (!pSpin->InRange())
            return refuse(QString::fromUtf8(message), pSpin);
    // The ranges alone do not ensure this: both start as 0 to 4 and are fitted to each other only
    // after one of the fields has been edited.
    if (m_pLess->value() > m_pMore->value())
        return refuse(QStringLiteral("最多保留小数位数不合适！"), m_pMore);
    if (m_pKind->currentIndex() < 0)
        return refuse(QStringLiteral("未选择栏类型！"), m_pKind);
    if (m_pScale->currentIndex() < 0)
        return refuse(QStringLiteral("未选择放缩因子！"), m_pScale);
    TemplateItems::ColumnInput input;
    input.strCaption = strCaption;
    // Disabled controls still return their contents, so a fixed column hands over the formula and
    // type it was loaded with.
    input.strFormula = m_pFormula->text();
    input.bNumber = m_pNumber->isChecked();
    input.strAlign = m_pRight->isChecked() ? QStringLiteral("RIGHT")
                     : m_pMid->isChecked() ? QStringLiteral("MID")
                                           : QStringLiteral("LEFT");
    // This is the list index, not the kind: it is 0 for a fixed column as well as for kind 1.
    input.nKindSel = m_pKind->currentIndex();
    input.nScaleSel = m_pScale->currentIndex();
    input.nTotalsSel = m_pTotals->currentIndex();
    input.nDisplay = m_pDisplay->value();
    input.nEdit = m_pEdit->value();
    input.nLess = m_pLess->value();
    input.nMore = m_pMore->value();
    // An empty answer means the column was stored; otherwise the answer is the message to show.
    const QString strRefused =
        TemplateItems::StoreColumn(m_pTemplate, m_nIndex, m_bNew, input, m_pPosition->value());
    if (!strRefused.isEmpty())
        return refuse(strRefused, m_pFormula);
    // Set only after storing. CColumnListCtrl::EditItem subtracts 1 to get the row.
    m_nPosition = m_pPosition->value();
    return true;
}
