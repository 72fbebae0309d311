#pragma once

#include <QWidget>

#include <functional>

class QSplitter;

// A window client split into up to 2 x 2 panes, each a view on the same
// document. It starts with one pane; dragging the handle at the right or
// bottom edge out makes a second column or row of panes, dragging it back
// removes them. The panes of a column keep the same width and those of a row
// the same height. Split boxes at the ends of the panes' scroll bars split
// where they are dropped.
class PaneSplitter : public QWidget
{
    Q_OBJECT

public:
    // Makes a pane: a view attached to the document.
    using PaneFactory = std::function<QWidget*()>;

    explicit PaneSplitter(PaneFactory makePane, QWidget* pParent = nullptr);

    int rowCount() const { return m_nRows; }
    int columnCount() const { return m_nCols; }
    // The pane at nRow, nCol; null outside the current split.
    QWidget* pane(int nRow, int nCol) const;
    // nRow * columnCount() + nCol of pPane (or of the pane that holds it), -1 when none.
    int paneIndex(const QWidget* pPane) const;
    QList<QWidget*> panes() const;

    // Splits into nRows x nCols panes (1 or 2 each), as dragging the handles would.
    void split(int nRows, int nCols);
    // Splits into two rows (Qt::Vertical) at nPos pixels from the top, or two
    // columns (Qt::Horizontal) at nPos from the left, as dragging a split box
    // (PaneSplitBox) there does; nothing at either end.
    void splitAt(Qt::Orientation o, int nPos);
    // Gives the focus to the next pane in row order, or the previous one, wrapping round.
    void activateNextPane(bool bPrevious = false);

signals:
    void splitChanged();

private:
    void followHandles(QSplitter* pMoved);
    void makePanes();
    // Shows the split boxes of the panes only for a direction not yet split.
    void showSplitBoxes();

    PaneFactory m_makePane;
    QSplitter* m_pRows;
    QSplitter* m_pCols[2];
    QWidget* m_pCells[2][2];
    QWidget* m_pPanes[2][2] = {};
    int m_nRows = 1;
    int m_nCols = 1;
};
