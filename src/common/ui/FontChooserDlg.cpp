/*
 * Builds the font dialog around m_choice, which holds the state; the widgets report changes to it
 * and are refreshed from it. Picking a row in a list tells m_choice that a face or size was
 * picked, while the text itself is read from the list for the preview and, at confirmation, by
 * CheckOK. The tabs switch which attribute the one set of radio buttons shows. The colour sample
 * and the preview are plain frames that the dialog paints from its event filter.
 */
#include "common/ui/FontChooserDlg.h"

#include "common/ui/ColorPopupDlg.h"
#include "platform/ui/FontFromLogFont.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

namespace {

const char* const kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                              "20", "22", "24", "26", "28", "36", "48", "72"};

// Selects by text, so the sorted order of the list does not matter. Without an exact match nothing
// is selected: a size of "13" is not among kSizes and leaves the size list without a choice.
void selectExact(QListWidget* pList, const QString& strText)
{
    if (strText.isEmpty())
        return;
    const QList<QListWidgetItem*> found =
        pList->findItems(strText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        pList->setCurrentItem(found.first());
}

} // namespace

CFontChooserDlg::CFontChooserDlg(const LogFont& lf, int crColor, const QString& strMixed, QWidget* pParent)
    : CQkDlg(830, pParent), m_choice(lf, crColor, strMixed), m_pFaceList(new QListWidget(this)),
      m_pSizeList(new QListWidget(this)), m_pTabs(new QTabBar(this)), m_pStates(new QButtonGroup(this)),
      m_pSample(new QFrame(this)), m_pPreview(new QFrame(this))
{
    setWindowTitle(QStringLiteral("字体"));
    m_pFaceList->setObjectName(QStringLiteral("faceList"));
    m_pSizeList->setObjectName(QStringLiteral("sizeList"));
    m_pTabs->setObjectName(QStringLiteral("attributeTabs"));
    m_pSample->setObjectName(QStringLiteral("colorSample"));
    m_pPreview->setObjectName(QStringLiteral("preview"));

    m_pFaceList->setSortingEnabled(true);
    m_pFaceList->addItems(CFontChoice::FaceNames(QFontDatabase::families()));
    for (const char* pszSize : kSizes)
        m_pSizeList->addItem(QString::fromLatin1(pszSize));
    // The starting rows are set before the lists' signals are connected below; otherwise showing
    // the present font would count as the operator picking a face and a size.
    selectExact(m_pFaceList, m_choice.InitialFace());
    selectExact(m_pSizeList, m_choice.InitialSize());

    // The tab index is passed to m_choice as the attribute, so the order of these tabs must follow
    // CFontChoice::Attribute.
    for (const char16_t* pszTab : {u"加粗", u"斜体", u"下划线", u"删除线"})
        m_pTabs->addTab(QString::fromUtf16(pszTab));
    m_pTabs->setUsesScrollButtons(false);
    m_pSizeList->setMaximumWidth(m_pSizeList->fontMetrics().horizontalAdvance(u"00000"_qs) + 24);
    const struct
    {
        const char16_t* text;
        CFontChoice::State state;
        const char* name;
    } radios[] = {{u"需要", CFontChoice::On, "on"},
                  {u"不需要", CFontChoice::Off, "off"},
                  {u"保持原状", CFontChoice::Keep, "keep"}};
    auto* pRadioBox = new QVBoxLayout;
    for (const auto& radio : radios) {
        auto* pButton = new QRadioButton(QString::fromUtf16(radio.text), this);
        pButton->setObjectName(QString::fromLatin1(radio.name));
        // The state doubles as the button's id: idClicked then delivers the state itself, and
        // ShowTabState finds the button by it.
        m_pStates->addButton(pButton, radio.state);
        pRadioBox->addWidget(pButton);
    }

    auto* pColorButton = new QToolButton(this);
    pColorButton->setObjectName(QStringLiteral("colorButton"));
    pColorButton->setArrowType(Qt::DownArrow);
    m_pSample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pSample->setMinimumSize(96, 24);
    m_pPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pPreview->setMinimumSize(320, 72);
    // With the filter the dialog can draw on the two frames without a frame class of its own for
    // either.
    m_pSample->installEventFilter(this);
    m_pPreview->installEventFilter(this);

    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("ok"));
    pButtons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CFontChooserDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CFontChooserDlg::reject);

    auto* pColorRow = new QHBoxLayout;
    pColorRow->addWidget(m_pSample, 1);
    pColorRow->addWidget(pColorButton);
    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(m_pFaceList, 0, 0, 3, 1);
    pLayout->addWidget(m_pSizeList, 0, 1, 3, 1);
    pLayout->addWidget(m_pTabs, 0, 2);
    pLayout->addLayout(pRadioBox, 1, 2);
    pLayout->addLayout(pColorRow, 2, 2);
    pLayout->addWidget(m_pPreview, 3, 0, 1, 3);
    pLayout->addWidget(pButtons, 4, 0, 1, 3);

    // The slot needs no text: update() merely schedules a paint, and DrawPreview then reads the
    // selected row itself.
    connect(m_pFaceList, &QListWidget::currentRowChanged, this, [this] {
        m_choice.PickFace();
        m_pPreview->update();
    });
    connect(m_pSizeList, &QListWidget::currentRowChanged, this, [this] {
        m_choice.PickSize();
        m_pPreview->update();
    });
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int nTab) {
        // Stored first, since ShowTabState looks up the state of m_nTab.
        m_nTab = nTab;
        ShowTabState();
    });
    // idClicked comes from a click and not from setChecked, so the refresh in ShowTabState does
    // not lead back into OnStateClicked.
    connect(m_pStates, &QButtonGroup::idClicked, this, &CFontChooserDlg::OnStateClicked);
    connect(pColorButton, &QToolButton::clicked, this, &CFontChooserDlg::OnColorButton);
    // The first tab became current while it was added, before its signal was connected, so the
    // radios need this one explicit call.
    ShowTabState();
}

QString CFontChooserDlg::SelectedText(const QListWidget* pList) const
{
    const QListWidgetItem* pItem = pList->currentItem();
    // The current item can be deselected and still be current; it then counts as no choice and
    // gives an empty string, as does a list without a current item.
    return pItem && pItem->isSelected() ? pItem->text() : QString();
}

void CFontChooserDlg::ShowTabState()
{
    // GetState must give one of the three ids added in the constructor, as button() returns null
    // for others.
    m_pStates->button(m_choice.GetState(m_nTab))->setChecked(true);
}

void CFontChooserDlg::OnStateClicked(int nState)
{
    m_choice.SetState(m_nTab, CFontChoice::State(nState));
    // Read back from m_choice, so the radios show the state it holds after the call.
    ShowTabState();
    m_pPreview->update();
}

void CFontChooserDlg::OnColorButton()
{
    // The popup is a window of its own and needs screen coordinates: the lower left corner of the
    // sample, with the sample's height beside it. A colour of -1 is passed when none is set.
    const QPoint corner = m_pSample->mapToGlobal(m_pSample->rect().bottomLeft());
    CColorPopupDlg popup(m_choice.HasColor() ? m_choice.SampleColor() : -1, corner.x(), corner.y(),
                         m_pSample->height(), this);
    // A cancelled popup leaves the colour as it was.
    if (popup.exec() == QDialog::Accepted)
        m_choice.ChooseColor(popup.HasColor(), popup.ChosenColor());
    m_pSample->update();
    m_pPreview->update();
}

bool CFontChooserDlg::CheckOK()
{
    // The texts of the lists enter m_choice here, so a caller must not expect the final face and
    // size before the dialog is confirmed. A list without a selection hands over an empty string.
    m_choice.TakeSelection(SelectedText(m_pFaceList), SelectedText(m_pSizeList));
    return true;
}

void CFontChooserDlg::DrawSample(QFrame* pSample)
{
    // Painting on a widget is allowed while it handles its paint event, so this must be called
    // from the event filter's paint branch; the same holds for DrawPreview.
    QPainter painter(pSample);
    // The inset of 2 pixels leaves room for the sunken border.
    const QRect area = pSample->rect().adjusted(2, 2, -2, -2);
    painter.fillRect(area, CColorPopupDlg::ToQColor(m_choice.SampleColor()));
    if (!m_choice.HasColor())
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("保持原状"));
}

void CFontChooserDlg::DrawPreview(QFrame* pPreview)
{
    QPainter painter(pPreview);
    QRect area = pPreview->rect().adjusted(2, 2, -2, -2);
    painter.fillRect(area, palette().color(QPalette::Base));
    area.adjust(2, 2, -2, -2);
    const LogFont lf = m_choice.PreviewFont(SelectedText(m_pFaceList), SelectedText(m_pSizeList));
    // The height is scaled from points to pixels of this screen: 12 points at 96 dpi give 12 * 96
    // / 72 = 16 pixels.
    painter.setFont(FontFromLogFont(lf, lf.lfHeight * pPreview->logicalDpiY() / 72));
    painter.setPen(CColorPopupDlg::ToQColor(m_choice.PreviewColor()));
    // 72 points at 96 dpi are 96 pixels, more than the frame's minimum height of 72, so large text
    // has to be cut at the area's edge.
    painter.setClipRect(area);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("泓岳丰软件Good 598"));
}

bool CFontChooserDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The drawing is done ahead of the frame's own handling, and the event is still passed on to
    // the base class rather than swallowed here.
    if (pEvent->type() == QEvent::Paint && pWatched == m_pSample)
        DrawSample(m_pSample);
    else if (pEvent->type() == QEvent::Paint && pWatched == m_pPreview)
        DrawPreview(m_pPreview);
    return CQkDlg::eventFilter(pWatched, pEvent);
}
