/*
 * Edits a copy of a report's page values and previews the sheet they give. The constructor builds
 * the groups and loads the widgets through FillFromValues; from then on the texts lead, and
 * ReadValues turns them into m_values before the room checks, the labels and each paint. The fixed
 * counts, breaks, page order and orientation wait for CheckOK, which reads everything, validates
 * it and keeps the dialog open on a message. m_bCm tells ReadValues in which unit the six size
 * texts are written, so the flag and the texts have to change together.
 */
#include "report/ui/BbPageSetupDlg.h"

#include "common/QkColumn.h"
#include "common/QkNumber.h"
#include "platform/Message.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A position clipped before it becomes a whole pixel: a margin typed far
// larger than its sheet lies beyond int's range, and a sheet of a negative
// size (refused at 确认) has its ends the wrong way round.
int clipped(double dPos, int nLow, int nHigh)
{
    // Clamping happens in double, before the cast, because casting a double beyond int's range is
    // undefined. The inner max keeps the bounds in order, which std::clamp requires: with nLow 10
    // and nHigh 4 every position becomes 10.
    return int(std::clamp(dPos, double(nLow), double(std::max(nLow, nHigh))));
}

constexpr int kShadow = 4; // pixels of the preview kept free for the sheet's shadow, across and down

// Both tables follow the SizeEdit enum: entry 1, kLength, is edit 1007 with up-down 1016. The ids
// themselves are not in step, so a new entry needs its place in the enum and in both tables.
constexpr int kSizeIds[] = {1005, 1007, 1008, 1009, 1010, 1011};
constexpr int kSpinIds[] = {1006, 1016, 1012, 1013, 1014, 1015};
// These two follow CountEdit in the same way: entry 2, kLeftCols, is edit 1019 with up-down 1023.
constexpr int kCountIds[] = {1017, 1018, 1019, 1020};
constexpr int kCountSpinIds[] = {1021, 1022, 1023, 1024};

// The sheet's preview: drawn by the dialog on every paint.
class PreviewFrame : public QWidget
{
public:
    // The frame is created in the dialog's member initialisers, before the size edits exist, so
    // nothing here may call into the dialog beyond storing the pointer. Painting comes later, from
    // the event loop.
    explicit PreviewFrame(CBbPageSetupDlg* pDlg) : QWidget(pDlg), m_pDlg(pDlg)
    {
        setObjectName(QStringLiteral("1043"));
        setMinimumSize(160, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pDlg->DrawPreview(painter, rect());
    }

private:
    CBbPageSetupDlg* m_pDlg;
};

// Bitmaps 409 (pages down first) and 410 (across first), 71 x 47: four
// sheets and the path the pages take over them.
QPixmap OrderPicture(bool bDownFirst)
{
    QPixmap pixmap(71, 47);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    const QRect sheets[] = {{4, 3, 24, 18}, {40, 3, 24, 18}, {4, 25, 24, 18}, {40, 25, 24, 18}};
    for (const QRect& rc : sheets)
        p.drawRect(rc);
    p.setPen(QPen(Qt::blue, 2));
    // Indexes into sheets, which lists the top pair and then the bottom pair. Down first visits 0,
    // 2, 1, 3 and across first 0, 1, 2, 3; the first and last sheet are the same either way.
    const int order[] = {0, bDownFirst ? 2 : 1, bDownFirst ? 1 : 2, 3};
    for (int i = 0; i + 1 < 4; ++i)
        p.drawLine(sheets[order[i]].center(), sheets[order[i + 1]].center());
    return pixmap;
}
} // namespace

CBbPageSetupDlg::CBbPageSetupDlg(const BbPageValues& values, QWidget* pParent)
    : CQkDlg(831, pParent), m_values(values), m_pMm(new QRadioButton(QStringLiteral("毫米"), this)),
      m_pCm(new QRadioButton(QStringLiteral("厘米"), this)),
      m_pRowFirst(new QRadioButton(QStringLiteral("先行后栏"), this)),
      m_pColFirst(new QRadioButton(QStringLiteral("先栏后行"), this)),
      m_pPortrait(new QRadioButton(QStringLiteral("纵向(正常)"), this)),
      m_pLandscape(new QRadioButton(QStringLiteral("横向"), this)), m_pRowBreaks(new QListWidget(this)),
      m_pColBreaks(new QListWidget(this)), m_pScale(new QComboBox(this)), m_pWidthLabel(new QLabel(this)),
      m_pLengthLabel(new QLabel(this)), m_pOrderPicture(new QLabel(this)), m_pPreview(new PreviewFrame(this))
{
    setWindowTitle(QStringLiteral("泓岳丰软件--页面设置"));
    // Clamped before FillFromValues, because the labels use the value and the scale list is
    // searched for it.
    m_values.nLpFact = CBbPageSetupRules::ClampScale(m_values.nLpFact);
    const std::pair<QWidget*, int> ids[] = {
        {m_pMm, 1036},       {m_pCm, 1035},         {m_pRowFirst, 1025},   {m_pColFirst, 1026},
        {m_pPortrait, 1037}, {m_pLandscape, 1038},  {m_pRowBreaks, 1032},  {m_pColBreaks, 1033},
        {m_pScale, 1190},    {m_pWidthLabel, 1048}, {m_pLengthLabel, 1049}};
    for (const auto& [pWidget, nId] : ids)
        pWidget->setObjectName(QString::number(nId));
    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CBbPageSetupDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CBbPageSetupDlg::reject);

    auto* pPreviewGroup = new QGroupBox(QStringLiteral("预览"), this);
    (new QVBoxLayout(pPreviewGroup))->addWidget(m_pPreview);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(BuildPaperGroup(), 0, 0);
    pGrid->addWidget(BuildFixedGroup(), 1, 0);
    pGrid->addWidget(BuildBreakGroup(), 0, 1, 2, 1);
    pGrid->addWidget(BuildOrderGroup(), 2, 0);
    pGrid->addWidget(pPreviewGroup, 2, 1);
    pGrid->addWidget(m_pWidthLabel, 3, 0);
    pGrid->addWidget(m_pLengthLabel, 3, 1);
    pGrid->addLayout(pButtons, 4, 0, 1, 2);

    // The clicked signal, unlike toggled, is not sent by setChecked, so filling the dialog starts
    // no unit conversion.
    connect(m_pMm, &QRadioButton::clicked, this, [this] { SetUnit(false); });
    connect(m_pCm, &QRadioButton::clicked, this, [this] { SetUnit(true); });
    connect(m_pScale, &QComboBox::currentIndexChanged, this, [this] { OnScaleChanged(); });
    // One connection serves both buttons: they exclude each other, so choosing either one toggles
    // this one.
    connect(m_pRowFirst, &QRadioButton::toggled, this, [this] { UpdateOrderPicture(); });
    for (QListWidget* pList : {m_pRowBreaks, m_pColBreaks}) {
        // Rows and columns are marked one by one, so a click toggles its item and leaves the
        // others alone. The event filter adds the same by keyboard.
        pList->setSelectionMode(QAbstractItemView::MultiSelection);
        pList->installEventFilter(this);
    }
    // Has to follow the Build functions. They create the size and count edits, and their layouts
    // move each pair of radio buttons into its own group box. Radio buttons exclude each other per
    // parent, so while all six still belong to the dialog, checking one would clear another pair's
    // choice.
    FillFromValues();
}

// Each click calls step once, with -1 from the up arrow and 1 from the down arrow; StepSize and
// StepCount take the negative one as an increase. The function is copied into both connections, so
// the caller may pass a temporary lambda.
QWidget* CBbPageSetupDlg::MakeUpDown(int nId, std::function<void(int)> step)
{
    auto* pBox = new QWidget(this);
    pBox->setObjectName(QString::number(nId));
    auto* pLayout = new QVBoxLayout(pBox);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    for (const int nDelta : {-1, 1}) {
        auto* pArrow = new QToolButton(pBox);
        pArrow->setArrowType(nDelta < 0 ? Qt::UpArrow : Qt::DownArrow);
        pArrow->setObjectName(nDelta < 0 ? QStringLiteral("up") : QStringLiteral("down"));
        pArrow->setFixedSize(16, 10);
        connect(pArrow, &QToolButton::clicked, this, [step, nDelta] { step(nDelta); });
        pLayout->addWidget(pArrow);
    }
    return pBox;
}

QWidget* CBbPageSetupDlg::BuildPaperGroup()
{
    auto* pGroup = new QGroupBox(QStringLiteral("纸张大小、页面边距"), this);
    auto* pGrid = new QGridLayout(pGroup);
    // In SizeEdit order, since the loop index picks the label, the edit and the up-down and is
    // what StepSize receives.
    const char* labels[] = {"宽(&W)", "长(&E)", "上(&T)", "下(&B)", "左(&L)", "右(&R)"};
    for (int i = 0; i < 6; ++i) {
        m_size[i] = new QLineEdit(pGroup);
        m_size[i]->setObjectName(QString::number(kSizeIds[i]));
        // Losing the focus is what makes a typed size count: the filter then calls OnSizeEditLeft.
        m_size[i]->installEventFilter(this);
        auto* pLabel = new QLabel(QString::fromUtf8(labels[i]), pGroup);
        pLabel->setBuddy(m_size[i]);
        pGrid->addWidget(pLabel, i, 0);
        pGrid->addWidget(m_size[i], i, 1);
        pGrid->addWidget(MakeUpDown(kSpinIds[i], [this, i](int nDelta) { StepSize(i, nDelta); }), i, 2);
    }
    auto* pUnit = new QGroupBox(QStringLiteral("纸张、页面单位"), pGroup);
    auto* pUnitLayout = new QHBoxLayout(pUnit);
    pUnitLayout->addWidget(m_pMm);
    pUnitLayout->addWidget(m_pCm);
    pGrid->addWidget(pUnit, 6, 0, 1, 3);
    return pGroup;
}

// The count edits get no event filter: neither the labels nor the preview depend on them, so their
// texts are read only by StepCount and at 确认.
QWidget* CBbPageSetupDlg::BuildFixedGroup()
{
    auto* pGroup = new QGroupBox(QStringLiteral("固定参照行、栏"), this);
    auto* pGrid = new QGridLayout(pGroup);
    const char* before[] = {"上边固定", "下边固定", "左边固定", "右边固定"};
    const char* after[] = {"行", "行", "栏", "栏"};
    for (int i = 0; i < 4; ++i) {
        m_count[i] = new QLineEdit(pGroup);
        m_count[i]->setObjectName(QString::number(kCountIds[i]));
        pGrid->addWidget(new QLabel(QString::fromUtf8(before[i]), pGroup), i, 0);
        pGrid->addWidget(m_count[i], i, 1);
        pGrid->addWidget(MakeUpDown(kCountSpinIds[i], [this, i](int nDelta) { StepCount(i, nDelta); }), i, 2);
        pGrid->addWidget(new QLabel(QString::fromUtf8(after[i]), pGroup), i, 3);
    }
    return pGroup;
}

QWidget* CBbPageSetupDlg::BuildBreakGroup()
{
    auto* pBox = new QWidget(this);
    auto* pGrid = new QGridLayout(pBox);
    auto* pRows = new QLabel(QStringLiteral("行分页(&V)"), pBox);
    pRows->setBuddy(m_pRowBreaks);
    auto* pCols = new QLabel(QStringLiteral("栏分页(&H)"), pBox);
    pCols->setBuddy(m_pColBreaks);
    auto* pScale = new QLabel(QStringLiteral("打印缩放比例(&Z)"), pBox);
    pScale->setBuddy(m_pScale);
    pGrid->addWidget(pRows, 0, 0);
    pGrid->addWidget(pCols, 0, 1);
    pGrid->addWidget(m_pRowBreaks, 1, 0);
    pGrid->addWidget(m_pColBreaks, 1, 1);
    pGrid->addWidget(pScale, 2, 0, 1, 2);
    pGrid->addWidget(m_pScale, 3, 0, 1, 2);
    return pBox;
}

QWidget* CBbPageSetupDlg::BuildOrderGroup()
{
    auto* pBox = new QWidget(this);
    auto* pLayout = new QHBoxLayout(pBox);
    auto* pOrder = new QGroupBox(QStringLiteral("打印顺序"), pBox);
    auto* pOrderLayout = new QGridLayout(pOrder);
    pOrderLayout->addWidget(m_pRowFirst, 0, 0);
    pOrderLayout->addWidget(m_pColFirst, 1, 0);
    pOrderLayout->addWidget(m_pOrderPicture, 0, 1, 2, 1, Qt::AlignVCenter);
    auto* pDirection = new QGroupBox(QStringLiteral("打印方向"), pBox);
    auto* pDirectionLayout = new QVBoxLayout(pDirection);
    pDirectionLayout->addWidget(m_pPortrait);
    pDirectionLayout->addWidget(m_pLandscape);
    pLayout->addWidget(pOrder);
    pLayout->addWidget(pDirection);
    return pBox;
}

// Meant to run once: the scale, row and column items are appended, so a second call would double
// them.
void CBbPageSetupDlg::FillFromValues()
{
    const BbPageValues& v = m_values;
    const int sizes[] = {v.nPaperWidth,      v.nPaperLength,   v.rectBound.top,
                         v.rectBound.bottom, v.rectBound.left, v.rectBound.right};
    for (int i = 0; i < 6; ++i)
        m_size[i]->setText(CBbPageSetupRules::FormatSize(sizes[i], false));
    const int counts[] = {v.rectStatic.top, v.rectStatic.bottom, v.rectStatic.left, v.rectStatic.right};
    for (int i = 0; i < 4; ++i)
        m_count[i]->setText(QString::number(counts[i]));
    // Matches the initial m_bCm of false and the sizes formatted above.
    m_pMm->setChecked(true);
    (v.bColFirst ? m_pColFirst : m_pRowFirst)->setChecked(true);
    (v.bLandscape ? m_pLandscape : m_pPortrait)->setChecked(true);
    // Adding items to an empty combo box makes the first one current. Unblocked, that would run
    // OnScaleChanged and overwrite m_values.nLpFact, which v refers to, before the stored scale is
    // looked up on the line after.
    const QSignalBlocker block(m_pScale);
    m_pScale->addItems(CBbPageSetupRules::ScaleItems());
    m_pScale->setCurrentIndex(CBbPageSetupRules::ScaleItemIndex(v.nLpFact));
    for (int r = 0; r < v.nRowNum; ++r)
        m_pRowBreaks->addItem(QString::number(r + 1));
    for (int c = 0; c < v.nColNum; ++c)
        m_pColBreaks->addItem(GetColumnName(c));
    // Breaks are zero-based while the list counts from 1: break 4 selects the item shown as 5. For
    // a break outside the table item() returns null, so it is passed over and is gone from the
    // values after a full read.
    for (const int r : v.arrRowBreaks)
        if (QListWidgetItem* pItem = m_pRowBreaks->item(r))
            pItem->setSelected(true);
    for (const int c : v.arrColBreaks)
        if (QListWidgetItem* pItem = m_pColBreaks->item(c))
            pItem->setSelected(true);
    UpdateLabels();
    // Needed for 先栏后行: m_pRowFirst was never on in that case, so it sends no toggled signal and
    // the picture would stay empty.
    UpdateOrderPicture();
}

// The short form serves steps, focus changes, scale changes and paints. It leaves the counts,
// breaks, order and orientation in m_values as they were loaded until CheckOK asks for the full
// read.
void CBbPageSetupDlg::ReadValues(bool bAll)
{
    BbPageValues& v = m_values;
    // The order must stay that of SizeEdit, because entry i receives the text of m_size[i]; the
    // counts below follow CountEdit likewise.
    int* sizes[] = {&v.nPaperWidth,      &v.nPaperLength,   &v.rectBound.top,
                    &v.rectBound.bottom, &v.rectBound.left, &v.rectBound.right};
    for (int i = 0; i < 6; ++i)
        *sizes[i] = CBbPageSetupRules::ParseSize(m_size[i]->text(), m_bCm);
    if (!bAll)
        return;
    int* counts[] = {&v.rectStatic.top, &v.rectStatic.bottom, &v.rectStatic.left, &v.rectStatic.right};
    for (int i = 0; i < 4; ++i)
        *counts[i] = CBbPageSetupRules::ParseCount(m_count[i]->text());
    // Rebuilt from the selection, so the breaks come out without duplicates and rows in ascending
    // order.
    v.arrRowBreaks.clear();
    v.arrColBreaks.clear();
    for (int r = 0; r < m_pRowBreaks->count(); ++r)
        if (m_pRowBreaks->item(r)->isSelected())
            v.arrRowBreaks.append(r);
    // Columns return through their shown names, so ColumnNameToIndex has to undo the GetColumnName
    // of FillFromValues.
    for (int c = 0; c < m_pColBreaks->count(); ++c)
        if (m_pColBreaks->item(c)->isSelected())
            v.arrColBreaks.append(ColumnNameToIndex(m_pColBreaks->item(c)->text()));
    // Without a selected item the stored scale stays.
    if (m_pScale->currentIndex() >= 0)
        v.nLpFact = CBbPageSetupRules::ClampScale(CBbPageSetupRules::ScaleFromItem(m_pScale->currentText()));
    v.bColFirst = m_pColFirst->isChecked();
    v.bLandscape = m_pLandscape->isChecked();
}

// Reads the texts first, so the flags describe what is typed now. With paper 210 and margins 100
// and 110 nothing is left over: the strict test that StepSize uses says no room, while the other
// one, used when an edit is left, accepts the exact fit.
void CBbPageSetupDlg::UpdateRoomFlags(bool bStrict)
{
    ReadValues(false);
    const BbPageValues& v = m_values;
    const int nWidthMargins = v.rectBound.left + v.rectBound.right;
    const int nLengthMargins = v.rectBound.top + v.rectBound.bottom;
    m_bWidthRoom = bStrict ? v.nPaperWidth > nWidthMargins : v.nPaperWidth >= nWidthMargins;
    m_bLengthRoom = bStrict ? v.nPaperLength > nLengthMargins : v.nPaperLength >= nLengthMargins;
}

// Works from m_values alone, so a caller that has changed a text must run ReadValues first.
void CBbPageSetupDlg::UpdateLabels()
{
    const BbPageValues& v = m_values;
    m_pWidthLabel->setText(
        CBbPageSetupRules::WidthLabel(v.nTableWidth, v.nLpFact, v.rectBound.left, v.rectBound.right));
    m_pLengthLabel->setText(
        CBbPageSetupRules::LengthLabel(v.nTableLength, v.nLpFact, v.rectBound.top, v.rectBound.bottom));
}

// Handles one click for any of the six sizes; a refused click beeps and leaves the text alone.
void CBbPageSetupDlg::StepSize(int nEdit, int nDelta)
{
    UpdateRoomFlags(true);
    const double dValue = StrToDouble(m_size[nEdit]->text());
    const bool bIncrease = nDelta < 0;
    const bool bWidthAxis = nEdit == kWidth || nEdit == kLeft || nEdit == kRight;
    const bool bRoom = bWidthAxis ? m_bWidthRoom : m_bLengthRoom;
    const bool bPaper = nEdit == kWidth || nEdit == kLength;
    // Only the two moves that use up room, a growing margin and a shrinking paper, need the flag
    // of their axis; the other two need just the limit of 9999 or 0. With width 210 and margins
    // 100 and 110, up on the left margin beeps, but up on the width gives 210.10.
    const bool bAllowed = bIncrease ? dValue < 9999 && (bPaper || bRoom) : dValue > 0 && (!bPaper || bRoom);
    if (!bAllowed) {
        QApplication::beep();
        return;
    }
    // The step is 0.1 of the shown unit, so it is ten times as large in centimetres as in
    // millimetres.
    m_size[nEdit]->setText(QString::asprintf("%.2f", dValue + (bIncrease ? 0.1 : -0.1)));
    // Read again because UpdateRoomFlags saw the text before the step, and the labels would
    // otherwise lag one click behind.
    ReadValues(false);
    UpdateLabels();
    m_pPreview->update();
}

void CBbPageSetupDlg::StepCount(int nEdit, int nDelta)
{
    // Wide: a count typed on past int reads as int's end.
    const qint64 nValue = StrToIntDef(m_count[nEdit]->text(), 0);
    // Flipping the lowest bit gives the opposite side: 0 and 1 are top and bottom, 2 and 3 left
    // and right.
    const qint64 nOther = StrToIntDef(m_count[nEdit ^ 1]->text(), 0);
    const int nTotal = nEdit <= kBottomRows ? m_values.nRowNum : m_values.nColNum;
    const bool bIncrease = nDelta < 0;
    // The two opposite counts together may not be stepped past the table. With 20 rows and 5 fixed
    // at the bottom, the top count rises to 15 and the next click beeps.
    if (bIncrease ? nValue >= nTotal - nOther : nValue <= 0) {
        QApplication::beep();
        return;
    }
    m_count[nEdit]->setText(QString::number(nValue + (bIncrease ? 1 : -1)));
}

// Runs when a size edit loses the focus. If the margins exceed the paper it beeps and leaves the
// labels as they were; the typed text stays, and m_values already holds it.
void CBbPageSetupDlg::OnSizeEditLeft(int nEdit)
{
    UpdateRoomFlags(false);
    const bool bWidthAxis = nEdit == kWidth || nEdit == kLeft || nEdit == kRight;
    if (!(bWidthAxis ? m_bWidthRoom : m_bLengthRoom)) {
        QApplication::beep();
        return;
    }
    UpdateLabels();
    m_pPreview->update();
}

void CBbPageSetupDlg::SetUnit(bool bCm)
{
    // A click on the unit already chosen must stop here, or the texts would be converted a second
    // time.
    if (bCm == m_bCm)
        return;
    // m_values needs no conversion: ReadValues parses the new texts with the new flag.
    m_bCm = bCm;
    for (QLineEdit* pEdit : m_size)
        pEdit->setText(CBbPageSetupRules::ConvertUnit(pEdit->text(), bCm));
}

void CBbPageSetupDlg::OnScaleChanged()
{
    if (m_pScale->currentIndex() < 0)
        return;
    // Stored here because ReadValues(false) leaves the scale out; it is still called so that the
    // labels combine the new scale with the margins as typed.
    m_values.nLpFact =
        CBbPageSetupRules::ClampScale(CBbPageSetupRules::ScaleFromItem(m_pScale->currentText()));
    ReadValues(false);
    UpdateLabels();
    m_pPreview->update();
}

void CBbPageSetupDlg::UpdateOrderPicture()
{
    m_pOrderPicture->setPixmap(OrderPicture(m_pColFirst->isChecked()));
}

bool CBbPageSetupDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The event is only observed, not consumed: every path ends in the base class's filter.
    if (pEvent->type() == QEvent::FocusOut) {
        for (int i = 0; i < 6; ++i)
            if (pWatched == m_size[i])
                OnSizeEditLeft(i);
    }
    auto* pList = qobject_cast<QListWidget*>(pWatched);
    if (pList && pEvent->type() == QEvent::FocusIn)
        m_pFocusList = pList;
    if (pList && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bArrow = pKey->key() == Qt::Key_Up || pKey->key() == Qt::Key_Down ||
                            pKey->key() == Qt::Key_Left || pKey->key() == Qt::Key_Right;
        // A filter runs before the watched widget, so the item toggled is the one that was current
        // before the list handles the arrow key.
        if (bArrow && (pKey->modifiers() & Qt::ControlModifier) && pList->currentItem())
            pList->currentItem()->setSelected(!pList->currentItem()->isSelected());
    }
    return CQkDlg::eventFilter(pWatched, pEvent);
}

void CBbPageSetupDlg::DrawPreview(QPainter& painter, const QRect& rcFrame)
{
    // Read on each paint, so the sheet follows the texts even while an edit still has the focus.
    ReadValues(false);
    const BbPageValues& v = m_values;
    painter.fillRect(rcFrame, palette().color(QPalette::Window));
    // With just one side above 0 the drawing goes on; the qMax calls below then keep the divisor
    // at 1 or more.
    if (v.nPaperWidth <= 0 && v.nPaperLength <= 0)
        return;
    // A frame of 160 x 160 leaves 156 x 156 here, and 152 each way without the shadow's 4 pixels.
    // A paper of 2100 x 2970 is then scaled by 152 / 2970, about 0.051, to some 107 x 152 pixels.
    const QRect rc = rcFrame.adjusted(2, 2, -2, -2);
    // The frame is rarely square: the sheet takes the scale at which both of
    // its sides fit, with room left for its shadow.
    const double p = qMin(double(rc.width() - kShadow) / qMax(v.nPaperWidth, 1),
                          double(rc.height() - kShadow) / qMax(v.nPaperLength, 1));
    const QPoint c = rc.center();
    const auto clipX = [&rc](double x) { return clipped(x, rc.left(), rc.right()); };
    const auto clipY = [&rc](double y) { return clipped(y, rc.top(), rc.bottom()); };
    const QRect sheet(QPoint(clipX(c.x() - v.nPaperWidth * p / 2), clipY(c.y() - v.nPaperLength * p / 2)),
                      QPoint(clipX(c.x() + v.nPaperWidth * p / 2), clipY(c.y() + v.nPaperLength * p / 2)));
    // The margin box is clipped to the sheet rather than to the frame, so an oversized margin
    // cannot draw outside the paper.
    const auto inX = [&sheet](double x) { return clipped(x, sheet.left(), sheet.right()); };
    const auto inY = [&sheet](double y) { return clipped(y, sheet.top(), sheet.bottom()); };
    // Each side is measured from the centre: with a width of 2100 and a left margin of 300, the
    // left side lies 1050 - 300 = 750 units left of it. A margin above half the paper makes this
    // negative and moves the side across the centre.
    const QRect box(QPoint(inX(c.x() - p * (v.nPaperWidth / 2.0 - v.rectBound.left)),
                           inY(c.y() - p * (v.nPaperLength / 2.0 - v.rectBound.top))),
                    QPoint(inX(c.x() + p * (v.nPaperWidth / 2.0 - v.rectBound.right)),
                           inY(c.y() + p * (v.nPaperLength / 2.0 - v.rectBound.bottom))));
    // The black rectangle is one pixel larger all round, and what the white one leaves uncovered
    // is the sheet's outline.
    painter.fillRect(sheet.adjusted(-1, -1, 1, 1), Qt::black);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.drawLine(box.topLeft(), box.topRight());
    // The lines are a fixed 10 pixels apart and stand for a table in general, not for the report's
    // rows. A box less than 10 high, or upside down, gets none.
    for (int y = box.top() + 10; y < box.bottom(); y += 10)
        painter.drawLine(box.left(), y, box.right(), y);
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    // A pen 3 wide, 3 pixels outside the sheet, covers 2 to 4 pixels beyond its edge. A change of
    // either number has to be matched against kShadow and the inset of rc.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(sheet.right() + 3, sheet.top() + 6, sheet.right() + 3, sheet.bottom() + 3);
    painter.drawLine(sheet.left() + 6, sheet.bottom() + 3, sheet.right() + 3, sheet.bottom() + 3);
}

// Works because the controls carry their ids as object names; an id that no widget has leaves the
// focus where it is.
void CBbPageSetupDlg::FocusControl(int nId)
{
    if (auto* pWidget = findChild<QWidget*>(QString::number(nId)))
        pWidget->setFocus();
}

// The full read comes before Validate, which judges m_values and not the widgets. The values
// therefore hold the typed input even after a refusal, so a caller should take them only from a
// confirmed dialog. An empty message means that all is in order; otherwise nFocus names the
// control to return to.
bool CBbPageSetupDlg::CheckOK()
{
    ReadValues(true);
    const BbPageCheck check = CBbPageSetupRules::Validate(m_values);
    if (check.strMessage.isEmpty())
        return true;
    ShowMessage(check.strMessage, Msg::IconWarning, QStringLiteral("泓岳丰软件"));
    FocusControl(check.nFocus);
    return false;
}
