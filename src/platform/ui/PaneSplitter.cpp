/*
 * Keeps a fixed frame of two rows of two cells and fills or empties the cells as the split
 * changes. A split request or a dragged handle first sets the row and column counts, then
 * makePanes() builds or deletes panes until the cells match. The counts, not the sizes, decide
 * which panes exist, so they must be set before makePanes() runs.
 */
#include "platform/ui/PaneSplitter.h"

#include "platform/DocumentView.h"
#include "platform/ui/PaneSplitBox.h"

#include <QApplication>
#include <QPoint>
#include <QSplitter>
#include <QVBoxLayout>

PaneSplitter::PaneSplitter(PaneFactory makePane, QWidget* pParent)
    : QWidget(pParent), m_makePane(std::move(makePane)), m_pRows(new QSplitter(Qt::Vertical))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pRows);
    for (int r = 0; r < 2; ++r) {
        m_pCols[r] = new QSplitter(Qt::Horizontal);
        for (int c = 0; c < 2; ++c) {
            // The cells stay for the splitter's whole life and only the panes in them come and go,
            // so a collapsed part can still be dragged open.
            m_pCells[r][c] = new QWidget;
            auto* pCellLayout = new QVBoxLayout(m_pCells[r][c]);
            pCellLayout->setContentsMargins(0, 0, 0, 0);
            m_pCols[r]->addWidget(m_pCells[r][c]);
        }
        m_pRows->addWidget(m_pCols[r]);
        connect(m_pCols[r], &QSplitter::splitterMoved, this, [this, r] { followHandles(m_pCols[r]); });
    }
    connect(m_pRows, &QSplitter::splitterMoved, this, [this] { followHandles(m_pRows); });

    // The first pane is read by its frame's initial update like any other view.
    m_pPanes[0][0] = m_makePane();
    m_pCells[0][0]->layout()->addWidget(m_pPanes[0][0]);
    m_pRows->setSizes({1, 0});
    m_pCols[0]->setSizes({1, 0});
    m_pCols[1]->setSizes({1, 0});
}

QWidget* PaneSplitter::pane(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols)
        return nullptr;
    return m_pPanes[nRow][nCol];
}

int PaneSplitter::paneIndex(const QWidget* pPane) const
{
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            const QWidget* p = m_pPanes[r][c];
            // Row 1, column 0 gives 2 in a 2 x 2 split but 1 in a 2 x 1 split, so an index holds
            // only until the split changes.
            if (p && (p == pPane || p->isAncestorOf(pPane)))
                return r * m_nCols + c;
        }
    }
    return -1;
}

QList<QWidget*> PaneSplitter::panes() const
{
    QList<QWidget*> result;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            result.append(m_pPanes[r][c]);
    return result;
}

void PaneSplitter::split(int nRows, int nCols)
{
    Q_ASSERT(nRows >= 1 && nRows <= 2 && nCols >= 1 && nCols <= 2);
    // Counted here, not from the sizes: a splitter not yet laid out has none.
    m_nRows = nRows;
    m_nCols = nCols;
    // The sizes act as weights scaled to the splitter's length: {1, 1} gives two halves, {1, 0}
    // collapses the second part.
    m_pRows->setSizes({1, nRows - 1});
    m_pCols[0]->setSizes({1, nCols - 1});
    m_pCols[1]->setSizes({1, nCols - 1});
    makePanes();
}

void PaneSplitter::splitAt(Qt::Orientation o, int nPos)
{
    const bool bRows = o == Qt::Vertical;
    const int nLength = bRows ? m_pRows->height() : m_pRows->width();
    if (nPos <= 0 || nPos >= nLength)
        return;
    if (bRows) {
        m_nRows = 2;
        m_pRows->setSizes({nPos, nLength - nPos});
    } else {
        m_nCols = 2;
        // Both rows get the same sizes to keep the columns aligned: 300 of 800 pixels gives {300,
        // 500}.
        m_pCols[0]->setSizes({nPos, nLength - nPos});
        m_pCols[1]->setSizes({nPos, nLength - nPos});
    }
    makePanes();
}

void PaneSplitter::activateNextPane(bool bPrevious)
{
    const QList<QWidget*> all = panes();
    const int nCount = int(all.size());
    int nIndex = paneIndex(focusWidget());
    // Adding nCount - 1 steps back without going negative: from pane 0 of 4, (0 + 3) % 4 is 3.
    // Without a focused pane the first one is taken.
    nIndex = nIndex < 0 ? 0 : (nIndex + (bPrevious ? nCount - 1 : 1)) % nCount;
    all[nIndex]->setFocus();
}

void PaneSplitter::followHandles(QSplitter* pMoved)
{
    if (pMoved != m_pRows) {
        QSplitter* pOther = pMoved == m_pCols[0] ? m_pCols[1] : m_pCols[0];
        // setSizes() does not emit splitterMoved, so this does not re-enter. It must come before
        // the column count below, which reads m_pCols[0] whichever row was dragged.
        pOther->setSizes(pMoved->sizes());
    }
    m_nRows = m_pRows->sizes().value(1) > 0 ? 2 : 1;
    m_nCols = m_pCols[0]->sizes().value(1) > 0 ? 2 : 1;
    makePanes();
}

void PaneSplitter::makePanes()
{
    bool bChanged = false;
    QPoint lostFocus(-1, -1); // the closed pane that had the keys: column, row
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            QWidget*& pPane = m_pPanes[r][c];
            const bool bWanted = r < m_nRows && c < m_nCols;
            if (bWanted && !pPane) {
                pPane = m_makePane();
                m_pCells[r][c]->layout()->addWidget(pPane);
                if (auto* pView = dynamic_cast<DocumentView*>(pPane))
                    pView->onInitialUpdate();
                bChanged = true;
            } else if (!bWanted && pPane) {
                // Looked up before the delete, because the focus is gone once the widget is.
                const QWidget* pFocus = QApplication::focusWidget();
                if (pFocus && (pFocus == pPane || pPane->isAncestorOf(pFocus)))
                    lostFocus = QPoint(c, r);
                delete pPane;
                pPane = nullptr;
                bChanged = true;
            }
        }
    }
    // The keys go on to the pane left in the closed one's row or column,
    // not nowhere.
    if (lostFocus.x() >= 0)
        m_pPanes[qMin(lostFocus.y(), m_nRows - 1)][qMin(lostFocus.x(), m_nCols - 1)]->setFocus();
    // Runs after the loop so that boxes in newly made panes are found too.
    showSplitBoxes();
    // Moving a handle without opening or closing a pane emits nothing.
    if (bChanged)
        emit splitChanged();
}

void PaneSplitter::showSplitBoxes()
{
    for (PaneSplitBox* pBox : findChildren<PaneSplitBox*>())
        pBox->setVisible(pBox->orientation() == Qt::Vertical ? m_nRows == 1 : m_nCols == 1);
}
