/*
 * Keeps one item model and one selection model behind two stacked views, an icon view and a table,
 * so that rows, checks and selection stay the same when the look of the list changes. Keys and
 * context menu events are caught by an event filter on both views; keys become command ids, which
 * run through the same handlers and the same enabling rule as the menu items. A specific list
 * fills in the hooks for icons, column formats, database name and print identity. Initialize comes
 * before rows that need icons, and InsertColumns before the rows, because AddRow drops texts
 * beyond the known columns.
 */
#include "common/ui/QkListCtrl.h"

#include "common/ListClipText.h"
#include "common/ListCommandRules.h"
#include "common/ListCommands.h"
#include "common/DbAccess.h"
#include "common/ListFind.h"
#include "common/QkCommandIds.h"
#include "common/ui/AppMainWindow.h"
#include "common/ui/CalculatorHook.h"
#include "common/ui/ListFindDlg.h"
#include "common/ui/ListPageSetupDlg.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/QkDlg.h"
#include "common/ui/QkListPrintJob.h"
#include "common/ui/ResourceIcon.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/MainFrame.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QStandardItemModel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>

namespace {
// Left and Right are not counted, so pressing them does not make OnKeyDown select the current row
// first.
bool IsMovingKey(int nKey)
{
    switch (nKey) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Menu 300 "列表框右键菜单".
QList<CommandItem> listMenuItems()
{
    return ListCommands().menu({QkCmd::NewItem,
                                QkCmd::OpenItem,
                                QkCmd::ModifyItem,
                                QkCmd::DeleteItem,
                                0,
                                Cmd::EditCut,
                                Cmd::EditCopy,
                                Cmd::EditPaste,
                                Cmd::EditSelectAll,
                                QkCmd::InvertSelection,
                                Cmd::EditFind,
                                Cmd::EditRepeat,
                                0,
                                Cmd::Help,
                                QkCmd::Calculator,
                                0,
                                Cmd::FilePrint,
                                Cmd::FilePageSetup,
                                Cmd::FilePrintSetup,
                                0,
                                QkCmd::ViewLargeIcon,
                                QkCmd::ViewSmallIcon,
                                QkCmd::ViewList,
                                QkCmd::ViewDetails});
}

// Whatever GetColumnFormat returns, the result is usable: a value that is neither right nor centre
// counts as left.
Qt::Alignment alignmentOf(int nFormat)
{
    switch (nFormat) {
    case ListPrintSource::AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ListPrintSource::AlignCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A command meant for the whole program goes to the main window.
void sendToMainWindow(int nId)
{
    // The cast gives null when there is no main window or it is not a MainFrame; the command is
    // then dropped silently.
    if (auto* pMain = qobject_cast<MainFrame*>(AppMainWindow()))
        pMain->executeCommand(nId);
}

// Qt measures a header's sections in bold, the font of a highlighted section.
// The list never highlights one, so its sections are measured in the font they
// are drawn in: no bold font is loaded for them (a few milliseconds of the
// program's start-up, for the template list), and a column widened to its
// title is as wide as the title drawn.
class PlainHeaderView : public QHeaderView
{
public:
    explicit PlainHeaderView(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent)
    {
        // A header created by hand is not clickable, unlike the one a QTableView makes for itself.
        setSectionsClickable(true);
    }

protected:
    QSize sectionSizeFromContents(int nSection) const override
    {
        // The plain measure below knows only the title text, so a section that needs more (room
        // for a sort arrow, a bold highlight, a size, font or picture of its own) is left to Qt.
        if (highlightSections() || isSortIndicatorShown() || hasOwnSize(nSection))
            return QHeaderView::sectionSizeFromContents(nSection);
        // Polishing may still change the header's font, so it has to come before the font metrics
        // are read.
        ensurePolished();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = nSection;
        option.text = model()->headerData(nSection, orientation()).toString();
        option.fontMetrics = fontMetrics();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }

private:
    // A size, font or picture of the section's own, which Qt's measure heeds.
    bool hasOwnSize(int nSection) const
    {
        // A role that was never set comes back as an invalid QVariant. The title alignment set by
        // InsertColumns is not asked for, since it does not change the size.
        for (const int nRole : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole})
            if (model()->headerData(nSection, orientation(), nRole).isValid())
                return true;
        return false;
    }
};

// The details view selects whole rows: bringing an item into view moves it up
// or down only, so a click on a wide column never scrolls the first ones away.
class RowScrollTableView : public QTableView
{
public:
    // The table takes over the new header and deletes the one it was built with.
    RowScrollTableView() { setHorizontalHeader(new PlainHeaderView(this)); }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        // QTableView may scroll both ways to show the cell; putting the horizontal position back
        // afterwards leaves only the vertical move.
        const int nLeft = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(nLeft);
    }

protected:
    // Home and End go to the first and last row, as in a list; a table would
    // move along the row, where whole-row selection shows nothing.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const int nRows = model() ? model()->rowCount(rootIndex()) : 0;
        // An empty model has no first or last row to go to, so it is left to Qt together with all
        // the other moves.
        if ((action != MoveHome && action != MoveEnd) || nRows == 0)
            return QTableView::moveCursor(action, modifiers);
        // The column of the current cell is kept: with 5 rows and the focus in column 2, End goes
        // to row 4, column 2.
        const int nColumn = currentIndex().isValid() ? currentIndex().column() : 0;
        return model()->index(action == MoveHome ? 0 : nRows - 1, nColumn, rootIndex());
    }
};

// Must run after setModel, because setModel gives the view a fresh selection model and would throw
// the shared one out again.
void setUpView(QAbstractItemView* pView, QItemSelectionModel* pSelection)
{
    QItemSelectionModel* pOwn = pView->selectionModel();
    pView->setSelectionModel(pSelection);
    // A view does not delete the selection model it is made to give up, so the replaced one is
    // deleted here, after the view has let go of it.
    delete pOwn;
    pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    pView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
}
} // namespace

CQkListCtrl::CQkListCtrl(QWidget* pParent)
    : QWidget(pParent), m_nClipFormat(kClipPrivateFirst), m_pModel(new QStandardItemModel(this)),
      m_pSelection(new QItemSelectionModel(m_pModel, this)), m_pStack(new QStackedWidget(this)),
      m_pIconView(new QListView), m_pDetailsView(new RowScrollTableView),
      m_pCommands(new CommandTable([this] { return QList<CommandTarget*>{this}; }, this))
{
    // Focus asked of the list (a label's Alt key) goes on to its view, the focus proxy.
    setFocusPolicy(Qt::StrongFocus);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pStack);
    // Both views were created without a parent; adding them makes the stack their owner.
    m_pStack->addWidget(m_pIconView);
    m_pStack->addWidget(m_pDetailsView);

    for (QAbstractItemView* pView :
         {static_cast<QAbstractItemView*>(m_pIconView), static_cast<QAbstractItemView*>(m_pDetailsView)}) {
        pView->setModel(m_pModel);
        setUpView(pView, m_pSelection);
        pView->installEventFilter(this);
        // Keys arrive at the view, which holds the focus, but a context menu asked for with the
        // mouse arrives at its viewport, so both are watched.
        pView->viewport()->installEventFilter(this);
        connect(pView, &QAbstractItemView::doubleClicked, this, [this] { OnOpenItem(); });
    }
    m_pIconView->setModelColumn(0);
    m_pDetailsView->verticalHeader()->hide();
    // The row height follows the font with 6 pixels to spare: a font 15 pixels high gives rows of
    // 21.
    m_pDetailsView->verticalHeader()->setDefaultSectionSize(m_pDetailsView->fontMetrics().height() + 6);
    // Also the condition for PlainHeaderView's own measure, which hands over to Qt's as soon as
    // sections are highlighted.
    m_pDetailsView->horizontalHeader()->setHighlightSections(false);
    m_pDetailsView->setShowGrid(false);
    m_pDetailsView->setWordWrap(false);
    // Tab leaves the list for the next control of the dialog instead of walking from cell to cell.
    m_pDetailsView->setTabKeyNavigation(false);
    m_pDetailsView->setCornerButtonEnabled(false);

    const std::pair<int, void (CQkListCtrl::*)()> handlers[] = {
        {QkCmd::NewItem, &CQkListCtrl::OnNewItem},
        {QkCmd::OpenItem, &CQkListCtrl::OnOpenItem},
        {QkCmd::ModifyItem, &CQkListCtrl::OnModifyItem},
        {QkCmd::DeleteItem, &CQkListCtrl::OnDeleteItem},
        {Cmd::EditCut, &CQkListCtrl::OnCut},
        {Cmd::EditCopy, &CQkListCtrl::OnCopy},
        {Cmd::EditPaste, &CQkListCtrl::OnPaste},
        {QkCmd::PreviousItem, &CQkListCtrl::OnPrevious},
        {QkCmd::NextItem, &CQkListCtrl::OnNext},
        {Cmd::FilePrint, &CQkListCtrl::OnPrint},
        {Cmd::FilePageSetup, &CQkListCtrl::OnPageSetup},
        {Cmd::FilePrintSetup, &CQkListCtrl::OnPrintSetup},
        {Cmd::EditFind, &CQkListCtrl::OnFind},
        {Cmd::EditRepeat, &CQkListCtrl::FindNext},
        {QkCmd::Calculator, &CQkListCtrl::OnCalculator},
    };
    // A call through a member pointer still reaches a derived list's override where the handler is
    // virtual.
    for (const auto& [nId, handler] : handlers)
        addCommand(nId, [this, pHandler = handler] { (this->*pHandler)(); });
    // SelectAll and InvertSelection return a count, so they do not fit the table of void handlers
    // above and are bound by hand.
    addCommand(Cmd::EditSelectAll, [this] { SelectAll(); });
    addCommand(QkCmd::InvertSelection, [this] { InvertSelection(); });
    // The distance from the first id is used as the ViewMode, ViewLargeIcon itself giving 0, so
    // the four view command ids must stay consecutive and in the order of the enum.
    addCommandRange(QkCmd::ViewLargeIcon, QkCmd::ViewDetails,
                    [this](int nId) { SetViewMode(ViewMode(nId - QkCmd::ViewLargeIcon)); });
    // Every item of the menu, a derived list's own included, is enabled by the one rule.
    addUpdateRange(1, INT_MAX, [this](CommandState& state) { state.enabled = IsCommandEnabled(state.id); });

    // Puts the stack, the icon settings and the focus proxy in step with the initial mode.
    ApplyViewMode();
}

CQkListCtrl::~CQkListCtrl() = default;

// Called from the constructor, these hooks would run in this class's own versions, not in a
// derived list's, so this is a separate step after construction. Without it the list has no icons
// and no database name, and GetPrintTarget refuses to print.
void CQkListCtrl::Initialize()
{
    m_nClipFormat = GetClipboardFormat();
    m_strDatabase = GetDatabaseName();
    LoadIcons();
}

void CQkListCtrl::LoadIcons()
{
    QList<int> ids;
    GetIconIDs(ids);
    m_nIcons = int(ids.size());
    if (ids.isEmpty())
        return;
    m_images.clear();
    // The position in the list of ids becomes the image number that AddRow takes: the first id is
    // image 0.
    for (int nId : ids)
        m_images.append(ResourceIcon(nId));
}

// Only the check box bit has an effect, and once on it stays on. Rows already in the list get
// their boxes here, later ones in AddRow.
void CQkListCtrl::AddExtendedStyle(unsigned nStyle)
{
    if (!(nStyle & ExCheckBoxes) || m_bCheckBoxes)
        return;
    m_bCheckBoxes = true;
    for (int i = 0; i < m_pModel->rowCount(); ++i) {
        QStandardItem* pItem = m_pModel->item(i, 0);
        pItem->setCheckable(true);
        // A state set earlier through SetItemCheck is kept; the other rows start unchecked.
        if (!pItem->data(Qt::CheckStateRole).isValid())
            pItem->setCheckState(Qt::Unchecked);
    }
}

void CQkListCtrl::SetSingleSelection(bool bSingle)
{
    const auto mode = bSingle ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
    m_pIconView->setSelectionMode(mode);
    m_pDetailsView->setSelectionMode(mode);
}

bool CQkListCtrl::IsSingleSelection() const
{
    // SetSingleSelection changes both views together, so one can answer for both.
    return m_pDetailsView->selectionMode() == QAbstractItemView::SingleSelection;
}

void CQkListCtrl::SetViewMode(ViewMode mode)
{
    m_viewMode = mode;
    ApplyViewMode();
}

void CQkListCtrl::ApplyViewMode()
{
    const bool bHadFocus = currentView()->hasFocus();
    if (m_viewMode == Details) {
        m_pStack->setCurrentWidget(m_pDetailsView);
    } else {
        // Setting the view mode resets flow, wrapping and movement.
        m_pIconView->setViewMode(m_viewMode == LargeIcon ? QListView::IconMode : QListView::ListMode);
        // The small icon and list modes share Qt's ListMode and the 16-pixel icons. What tells
        // them apart is the flow: List fills a column downwards before starting the next,
        // SmallIcon fills a row first.
        m_pIconView->setIconSize(m_viewMode == LargeIcon ? QSize(32, 32) : QSize(16, 16));
        m_pIconView->setFlow(m_viewMode == List ? QListView::TopToBottom : QListView::LeftToRight);
        m_pIconView->setWrapping(true);
        // Static keeps the user from dragging icons about, and Adjust lays them out again when the
        // list is resized.
        m_pIconView->setMovement(QListView::Static);
        m_pIconView->setResizeMode(QListView::Adjust);
        m_pStack->setCurrentWidget(m_pIconView);
    }
    setFocusProxy(currentView());
    if (bHadFocus)
        currentView()->setFocus();
    // Each view has its own scroll position, so the current row may be out of sight in the one
    // just brought to the front.
    if (m_pSelection->currentIndex().isValid())
        currentView()->scrollTo(m_pSelection->currentIndex());
}

QAbstractItemView* CQkListCtrl::currentView() const
{
    if (m_viewMode == Details)
        return m_pDetailsView;
    return m_pIconView;
}

// The number of widths decides the number of columns; a missing title becomes an empty one. The
// formats are asked for once and stored, and AddRow, SetItemText and printing then work from the
// stored copy.
void CQkListCtrl::InsertColumns(const QList<int>& widths, const QStringList& titles)
{
    m_nColumns = int(widths.size());
    m_aColumnFormats.clear();
    // The model must have its columns before the loop, as the table can set a width only for a
    // section that exists.
    m_pModel->setColumnCount(m_nColumns);
    for (int i = 0; i < m_nColumns; ++i) {
        m_aColumnFormats.append(GetColumnFormat(i));
        auto* pHeader = new QStandardItem(titles.value(i));
        pHeader->setTextAlignment(alignmentOf(m_aColumnFormats[i]));
        m_pModel->setHorizontalHeaderItem(i, pHeader);
        m_pDetailsView->setColumnWidth(i, widths[i]);
    }
}

void CQkListCtrl::WidenColumnToContents(int nColumn)
{
    // QTableView makes sizeHintForColumn protected, while the base class has it public, hence the
    // base pointer.
    const QAbstractItemView* pView = m_pDetailsView;
    const int nNeeded = std::max(pView->sizeHintForColumn(nColumn),
                                 m_pDetailsView->horizontalHeader()->sectionSizeHint(nColumn));
    // A column is never narrowed: with 120 pixels needed, a width of 80 becomes 120 and a width of
    // 200 stays.
    if (nNeeded > m_pDetailsView->columnWidth(nColumn))
        m_pDetailsView->setColumnWidth(nColumn, nNeeded);
}

// Returns the new row's index, or -1 when there are no texts. With 3 columns, 5 texts lose the
// last two, and 2 texts leave the third cell without an item, which GetItemText reads as empty and
// SetItemText creates when needed. While there are no columns, only the first text is kept.
int CQkListCtrl::AddRow(const QStringList& texts, int nImage)
{
    if (texts.isEmpty())
        return -1;
    // Like the list's columns, texts beyond them have no place to go.
    const int nTexts = m_nColumns > 0 ? std::min(int(texts.size()), m_nColumns) : 1;
    QList<QStandardItem*> row;
    for (int i = 0; i < nTexts; ++i) {
        auto* pItem = new QStandardItem(texts[i]);
        pItem->setEditable(false);
        // The label keeps to the left, as in every view mode.
        if (i > 0)
            pItem->setTextAlignment(alignmentOf(m_aColumnFormats.value(i)));
        row.append(pItem);
    }
    // An image number outside the loaded icons, such as -1, simply gives a row without an icon.
    if (nImage >= 0 && nImage < m_images.size())
        row[0]->setIcon(m_images[nImage]);
    if (m_bCheckBoxes) {
        row[0]->setCheckable(true);
        row[0]->setCheckState(Qt::Unchecked);
    }
    // The model owns the items from here on.
    m_pModel->appendRow(row);
    return m_pModel->rowCount() - 1;
}

int CQkListCtrl::GetItemCount() const
{
    return m_pModel->rowCount();
}

QString CQkListCtrl::GetItemText(int nItem, int nColumn) const
{
    // The item is null for an index out of range as well as for a cell that AddRow left without a
    // text; both read as an empty string.
    const QStandardItem* pItem = m_pModel->item(nItem, nColumn);
    return pItem ? pItem->text() : QString();
}

void CQkListCtrl::SetItemText(int nItem, int nColumn, const QString& strText)
{
    // The range is checked first because the model's setItem would grow the model to fit an index
    // beyond its end. The label can be set even while no columns are defined.
    if (nItem < 0 || nItem >= GetItemCount() || nColumn < 0 || nColumn >= std::max(m_nColumns, 1))
        return;
    if (QStandardItem* pItem = m_pModel->item(nItem, nColumn)) {
        pItem->setText(strText);
        return;
    }
    // Reached for a cell inside the list that has no item yet, as in a row added with fewer texts
    // than columns.
    auto* pItem = new QStandardItem(strText);
    pItem->setEditable(false);
    pItem->setTextAlignment(alignmentOf(m_aColumnFormats.value(nColumn)));
    m_pModel->setItem(nItem, nColumn, pItem);
}

// The rows below move up by one, so a caller deleting several has to work from the last to the
// first.
void CQkListCtrl::DeleteItem(int nItem)
{
    m_pModel->removeRow(nItem);
}

void CQkListCtrl::DeleteAllItems()
{
    // Removing the rows, rather than clearing the model, keeps the column titles.
    m_pModel->removeRows(0, m_pModel->rowCount());
}

void CQkListCtrl::SetItemCheck(int nItem, bool bCheck)
{
    if (QStandardItem* pItem = m_pModel->item(nItem, 0))
        pItem->setCheckState(bCheck ? Qt::Checked : Qt::Unchecked);
}

bool CQkListCtrl::GetItemCheck(int nItem) const
{
    const QStandardItem* pItem = m_pModel->item(nItem, 0);
    return pItem && pItem->checkState() == Qt::Checked;
}

bool CQkListCtrl::IsItemSelected(int nItem) const
{
    // Rows are selected whole, so the first cell speaks for its row; a row that does not exist
    // counts as not selected.
    return m_pSelection->isSelected(m_pModel->index(nItem, 0));
}

void CQkListCtrl::SetItemSelected(int nItem, bool bSelected)
{
    const QModelIndex index = m_pModel->index(nItem, 0);
    if (index.isValid())
        m_pSelection->select(index,
                             (bSelected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

int CQkListCtrl::GetSelectedCount() const
{
    int nCount = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        nCount += IsItemSelected(i) ? 1 : 0;
    return nCount;
}

// The row with the focus need not be selected, and the other way round; -1 means that no row has
// it.
int CQkListCtrl::GetFocusedItem() const
{
    const QModelIndex index = m_pSelection->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// First in row order, not in the order of clicking; -1 when nothing is selected.
int CQkListCtrl::GetFirstSelectedItem() const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            return i;
    return -1;
}

// Adds to the selection and clears nothing: FindNext clears it beforehand to end with one row,
// while SelectItemsByText counts on the rows it has just selected staying so.
void CQkListCtrl::ShowAndFocus(int nItem)
{
    const QModelIndex index = m_pModel->index(nItem, 0);
    m_pSelection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Made current through the view, the row is where Shift and a moving key
    // select from, not a row clicked before; the view selects nothing here.
    QAbstractItemView* pView = currentView();
    const QAbstractItemView::SelectionMode mode = pView->selectionMode();
    pView->setSelectionMode(QAbstractItemView::NoSelection);
    pView->setCurrentIndex(index);
    // The saved mode has to be put back, or the user could no longer select anything in this view.
    pView->setSelectionMode(mode);
    pView->scrollTo(index);
}

// A plain moving key selects the row it leaves the focus on, also where the
// focus stays (the only row, Home on the first): selected first, a row the
// key moves from is unselected by the move itself.
void CQkListCtrl::SelectCurrentWhenNone()
{
    const QModelIndex current = m_pSelection->currentIndex();
    if (current.isValid() && !m_pSelection->hasSelection())
        m_pSelection->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Unsorted, only an equal label is found, otherwise the result is -1. With bSorted the rows must
// already be in GBK byte order, and the place where the text belongs is taken: among A, C, E the
// text B finds row 1, and F, greater than all, the last row, 2.
int CQkListCtrl::SelectItemByText(const QString& strText, bool bSorted)
{
    const int nCount = GetItemCount();
    if (nCount == 0)
        return -1;
    const QByteArray gbkText = ToGbk(strText);
    int nFound = -1;
    for (int i = 0; i < nCount && nFound < 0; ++i) {
        const QString label = GetItemText(i, 0);
        if (bSorted ? ToGbk(label) >= gbkText : label == strText)
            nFound = i;
    }
    if (nFound < 0 && bSorted)
        nFound = nCount - 1;
    if (nFound >= 0)
        ShowAndFocus(nFound);
    return nFound;
}

// One selection of runs of rows: item by item, ten thousand pasted employees
// took minutes to select.
int CQkListCtrl::SelectItemsByText(const QStringList& keys)
{
    // Counts how often each key is still wanted: a key given twice selects the first two rows with
    // that label and leaves a third alone.
    QHash<QString, int> remaining;
    for (const QString& key : keys)
        ++remaining[key];
    QItemSelection selection;
    int nFound = 0, nRunStart = -1, nLast = -1;
    const auto closeRun = [&] {
        if (nRunStart >= 0)
            selection.select(m_pModel->index(nRunStart, 0), m_pModel->index(nLast, 0));
    };
    // The loop ends early once as many rows are found as there are keys.
    for (int i = 0; i < GetItemCount() && nFound < keys.size(); ++i) {
        const auto it = remaining.find(GetItemText(i, 0));
        if (it == remaining.end() || it.value() == 0)
            continue;
        --it.value();
        ++nFound;
        // A gap in the matching rows starts a new run: matches in rows 2, 3, 4 and 7 become the
        // ranges 2 to 4 and 7 to 7.
        if (nRunStart < 0 || nLast != i - 1) {
            closeRun();
            nRunStart = i;
        }
        nLast = i;
    }
    // The last run has no later match to close it, so it is closed here; with no match at all this
    // does nothing.
    closeRun();
    if (nFound == 0)
        return 0;
    m_pSelection->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The match lowest in the list gets the focus, whatever the order of the keys.
    ShowAndFocus(nLast);
    return nFound;
}

QStringList CQkListCtrl::ColumnTexts(int nColumn) const
{
    QStringList texts;
    for (int i = 0; i < GetItemCount(); ++i)
        texts.append(GetItemText(i, nColumn));
    return texts;
}

void CQkListCtrl::FindNext()
{
    if (GetItemCount() == 0)
        return;
    const int nHit = FindListText(ColumnTexts(m_nFindColumn), m_strFind, m_nFindStart, m_bTypeAhead);
    // A failed search leaves the selection and the starting row as they were.
    if (nHit < 0) {
        ShowMessage(ListFindFailedText(m_strFind), Msg::Ok);
        return;
    }
    // The hit is remembered, so that a repeated search goes on from it.
    m_nFindStart = nHit;
    m_pSelection->clearSelection();
    ShowAndFocus(nHit);
}

// A list of its own dialog prints under the dialog's caption and number
// when it names no print identity itself.
bool CQkListCtrl::GetPrintTarget(int* pnPrintID, QString& strTitle) const
{
    // Printing and page setup both open the list's database, so a list that names none cannot
    // print.
    if (m_strDatabase.isEmpty())
        return false;
    if (GetPrintInfo(pnPrintID, strTitle))
        return true;
    const auto* pDlg = qobject_cast<const CQkDlg*>(window());
    if (!pDlg)
        return false;
    // pnPrintID may be null when the caller wants only the title.
    if (pnPrintID)
        *pnPrintID = pDlg->m_nIDD;
    strTitle = pDlg->windowTitle();
    return true;
}

bool CQkListCtrl::CanPrint() const
{
    int nPrintID = 0;
    QString strTitle;
    return GetPrintTarget(&nPrintID, strTitle);
}

// The caller owns the menu and deletes it, as ShowContextMenu does.
QMenu* CQkListCtrl::CreateContextMenu()
{
    QMenu* pMenu = m_pCommands->createMenu(QStringLiteral("列表框右键菜单"), listMenuItems(), this);
    PrepareContextMenu(pMenu);
    // Comes after PrepareContextMenu, so that items put in there get their enabled state as well.
    m_pCommands->updateActions(pMenu->actions());
    return pMenu;
}

void CQkListCtrl::ShowContextMenu(const QPoint& ptScreen)
{
    // Both are set before the menu runs because OnFind, when chosen from it, takes the search
    // column from this point.
    m_ptMenu = ptScreen;
    m_bMenuByMouse = true;
    QMenu* pMenu = CreateContextMenu();
    pMenu->exec(ptScreen);
    delete pMenu;
}

bool CQkListCtrl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyPress:
        return OnKeyDown(static_cast<QKeyEvent*>(pEvent));
    case QEvent::ShortcutOverride: {
        // The list's own keys win over the window's shortcuts while it has the focus.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (ListKeyCommand(pKey->key(), pKey->modifiers() & Qt::ControlModifier,
                           pKey->modifiers() & Qt::ShiftModifier)) {
            // An accepted ShortcutOverride makes Qt deliver the key as an ordinary key press,
            // which then comes to OnKeyDown.
            pKey->accept();
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        ShowContextMenu(static_cast<QContextMenuEvent*>(pEvent)->globalPos());
        // The event ends here; passed on, it would travel from the viewport to the view and open a
        // second menu.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

bool CQkListCtrl::OnKeyDown(QKeyEvent* pEvent)
{
    // After a key press OnFind no longer looks at the menu's position and keeps the column used
    // last.
    m_bMenuByMouse = false;
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    // Arrow keys on the numeric keypad carry KeypadModifier, which must not count as a modifier.
    // With Shift or Ctrl held the selection is left to the view.
    if ((modifiers & ~Qt::KeypadModifier) == Qt::NoModifier && IsMovingKey(pEvent->key()))
        SelectCurrentWhenNone();
    if (const int nId =
            ListKeyCommand(pEvent->key(), modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier)) {
        // The calculator depends on no row, so it skips the enabling rule. A key whose command is
        // disabled does nothing but is still used up, apart from the keys passed on below.
        if (nId == QkCmd::Calculator || IsCommandEnabled(nId))
            onCommand(nId);
        // Moving keys go on to the view; the others are used up, so that the
        // view's own copy cannot replace the list's clipboard text.
        switch (pEvent->key()) {
        case Qt::Key_Home:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return false;
        default:
            return true;
        }
    }
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        // The row with the focus frame is the one opened, selected or not.
        SelectCurrentWhenNone();
        OnOpenItem();
        return true;
    }
    const QString text = pEvent->text();
    const bool bPlain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (bPlain && text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetter()) {
        // Typed letters are found by pinyin initials, not by the view's own search.
        if (!m_bTypeAhead)
            m_strFind.clear();
        // Letters typed one after another build up one search text: z gives "Z", a following h
        // "ZH". The first letter after a search by dialog starts afresh, so the dialog's text is
        // not continued.
        m_bTypeAhead = true;
        m_strFind = (m_strFind + text).toUpper();
        FindNext();
        return true;
    }
    // A digit, a space or Backspace ends the typed search, while keys without text, such as the
    // arrows, leave it standing.
    if (!text.isEmpty())
        m_strFind.clear();
    return false;
}

bool CQkListCtrl::ClipboardHasFormat() const
{
    // The :: is needed because this method hides the clipboard function of the same name.
    return ::ClipboardHasFormat(m_nClipFormat);
}

// The keys are the labels of column 0, in row order.
int CQkListCtrl::GetSelectedKeys(QStringList& keys) const
{
    keys.clear();
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            keys.append(GetItemText(i, 0));
    return int(keys.size());
}

void CQkListCtrl::CopySelection(bool bCut)
{
    QStringList keys;
    // With nothing selected the clipboard keeps what it holds.
    if (GetSelectedKeys(keys) == 0)
        return;
    // A cut removes no row here; it differs from a copy only in the flag handed to
    // BuildListClipText.
    SetClipboardText(BuildListClipText(bCut, m_strDatabase, keys), m_nClipFormat);
}

// Returns 0 with keys empty when the clipboard holds no text of the list's format; *pbCut and the
// remembered source then keep their old values.
int CQkListCtrl::GetClipboardKeys(QStringList& keys, bool* pbCut)
{
    keys.clear();
    QString text;
    ListClipContent content;
    if (!GetClipboardText(text, m_nClipFormat) || !ParseListClipText(text, content))
        return 0;
    if (pbCut)
        *pbCut = content.bCut;
    m_strClipSource = content.strSource;
    keys = content.keys;
    // Cut keys can be taken only once, so the clipboard is emptied after the first read; copied
    // ones can be pasted again.
    if (content.bCut)
        QGuiApplication::clipboard()->clear();
    return int(keys.size());
}

void CQkListCtrl::PrepareContextMenu(QMenu*) {}

bool CQkListCtrl::IsCommandAllowed(int) const
{
    return true;
}

bool CQkListCtrl::IsCommandEnabled(int nId) const
{
    ListCommandContext context;
    context.nItems = GetItemCount();
    context.nSelected = GetSelectedCount();
    context.bSingleSelection = IsSingleSelection();
    context.bHasFindText = !m_strFind.isEmpty();
    // This runs for every item each time a menu is updated, so the print target and the clipboard
    // are looked at only for the commands that depend on them.
    if (nId == Cmd::FilePrint || nId == Cmd::FilePageSetup)
        context.bCanPrint = CanPrint();
    if (nId == Cmd::EditPaste)
        context.bClipboardHasFormat = ClipboardHasFormat();
    // Both must agree: IsCommandAllowed can take a command away but cannot enable one that the
    // general rule refuses.
    return IsListCommandEnabled(nId, context) && IsCommandAllowed(nId);
}

int CQkListCtrl::GetClipboardFormat() const
{
    return kClipPrivateFirst;
}

QString CQkListCtrl::GetDatabaseName() const
{
    return {};
}

int CQkListCtrl::GetColumnFormat(int) const
{
    return AlignLeft;
}

void CQkListCtrl::GetIconIDs(QList<int>&) const {}

// The false return sends GetPrintTarget on to the caption and number of the surrounding dialog.
bool CQkListCtrl::GetPrintInfo(int* pnPrintID, QString& strTitle) const
{
    if (pnPrintID)
        *pnPrintID = 0;
    strTitle.clear();
    return false;
}

void CQkListCtrl::OnNewItem() {}

// The shared end of a double click, Enter and the menu's open command; this default does nothing.
void CQkListCtrl::OnOpenItem() {}

void CQkListCtrl::OnModifyItem() {}

void CQkListCtrl::OnDeleteItem() {}

void CQkListCtrl::OnCut()
{
    CopySelection(true);
}

void CQkListCtrl::OnCopy()
{
    CopySelection(false);
}

void CQkListCtrl::OnPaste() {}

int CQkListCtrl::SelectAll()
{
    // Without rows the range below would need a row -1.
    if (GetItemCount() == 0)
        return 0;
    // One range over the whole list changes the selection in a single step, not row by row.
    m_pSelection->select(
        QItemSelection(m_pModel->index(0, 0),
                       m_pModel->index(GetItemCount() - 1, std::max(m_pModel->columnCount(), 1) - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return GetItemCount();
}

int CQkListCtrl::InvertSelection()
{
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemSelected(i, !IsItemSelected(i));
    return GetItemCount();
}

void CQkListCtrl::OnPrevious() {}

void CQkListCtrl::OnNext() {}

void CQkListCtrl::OnPrint()
{
    CQkListPrintJob job;
    if (!GetPrintTarget(&job.m_settings.m_nPrintId, job.m_settings.m_strTitle))
        return;
    job.m_pList = this;
    // A file that cannot be opened prints with the default settings.
    OpenDatabase(&job.m_db, m_strDatabase);
    job.DoPrint(Cmd::FilePrint);
}

void CQkListCtrl::OnPageSetup()
{
    CListPageSetupDlg dlg(window());
    // Takes the identity from the same place as OnPrint, so that page setup and printing work on
    // the same id and title.
    if (!GetPrintTarget(&dlg.m_settings.m_nPrintId, dlg.m_settings.m_strTitle))
        return;
    OpenDatabase(&dlg.m_db, m_strDatabase);
    dlg.exec();
}

void CQkListCtrl::OnPrintSetup()
{
    sendToMainWindow(Cmd::FilePrintSetup);
}

void CQkListCtrl::OnFind()
{
    m_bTypeAhead = false;
    // Cancelling the dialog therefore leaves no text to find, which IsCommandEnabled reports to
    // the rule through bHasFindText.
    m_strFind.clear();
    if (m_bMenuByMouse) {
        // The column under the point where the menu was opened.
        QList<int> widths;
        for (int i = 0; i < m_nColumns; ++i)
            widths.append(m_pDetailsView->columnWidth(i));
        const QAbstractItemView* pView = currentView();
        // The first cell's left edge carries the horizontal scrolling: scrolled by 50 pixels it
        // lies at -50, so a click at 120 becomes 170, measured from the start of the columns. An
        // empty list has no such cell and uses 0.
        const QRect rectFirst = pView->visualRect(m_pModel->index(0, 0));
        const int x =
            pView->viewport()->mapFromGlobal(m_ptMenu).x() - (rectFirst.isValid() ? rectFirst.x() : 0);
        m_nFindColumn = ColumnAtX(widths, x);
    }
    // With nothing selected GetFirstSelectedItem gives -1, which becomes row 0.
    m_nFindStart = std::max(GetFirstSelectedItem(), 0);
    CListFindDlg dlg(m_nFindColumn, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_strFind = dlg.m_strFind;
    FindNext();
}

void CQkListCtrl::OnCalculator()
{
    QString strResult;
    // A list has no field to take the number, so the result is dropped.
    RunCalculator(false, QString(), strResult);
}

int CQkListCtrl::GetPrintColumnCount() const
{
    return m_nColumns;
}

int CQkListCtrl::GetPrintColumnWidth(int nColumn) const
{
    // Printing follows the widths of the details view, also while icons are shown.
    return m_pDetailsView->columnWidth(nColumn);
}

int CQkListCtrl::GetPrintColumnAlign(int nColumn) const
{
    // A column without a stored format prints aligned to the left.
    return m_aColumnFormats.value(nColumn, AlignLeft);
}

QString CQkListCtrl::GetPrintColumnTitle(int nColumn) const
{
    const QStandardItem* pHeader = m_pModel->horizontalHeaderItem(nColumn);
    return pHeader ? pHeader->text() : QString();
}

int CQkListCtrl::GetPrintItemCount() const
{
    return GetItemCount();
}

QString CQkListCtrl::GetPrintItemText(int nItem, int nColumn) const
{
    return GetItemText(nItem, nColumn);
}
