// The base document's invariants, which debug builds check at every
// announcement.
#include "forms/QkDoc.h"

// Returns at the first broken rule. The order matters: sizes are compared before elements are
// read, so that a later check can index the lists without running past their ends.
QString CQkDoc::checkInvariants() const
{
#ifdef NDEBUG
    return {};
#else
    const qsizetype nColumns = m_template.m_arrColumns.size();
    for (const qsizetype n :
         {m_arrType.size(), m_arrAlign.size(), m_arrFormula.size(), m_arrKind.size(), m_arrScale.size(),
          m_arrTotals.size(), m_arrEditWidth.size(), m_arrMinDec.size(), m_arrMaxDec.size()})
        if (n != nColumns)
            return QStringLiteral("a column array of %1 for %2 template columns").arg(n).arg(nColumns);
    if (m_arrShownIndex.size() != m_nShownCols || m_arrShownWidth.size() != m_nShownCols)
        return QStringLiteral("%1 shown columns listed for %2").arg(m_arrShownIndex.size()).arg(m_nShownCols);
    for (qsizetype i = 0; i < m_arrShownIndex.size(); ++i) {
        const int nIndex = m_arrShownIndex[i];
        // Shown indexes must lie inside the template and strictly increase, which also rules out
        // duplicates.
        if (nIndex < 0 || nIndex >= nColumns || (i > 0 && nIndex <= m_arrShownIndex[i - 1]))
            return QStringLiteral("shown column %1 at template column %2").arg(i).arg(nIndex);
    }
    if (m_arrRowMarks.size() != m_arrRows.size())
        return QStringLiteral("%1 row marks for %2 rows").arg(m_arrRowMarks.size()).arg(m_arrRows.size());
    // RowCells is virtual, so a document type with another row layout is measured by its own
    // width.
    const int nCells = RowCells();
    for (qsizetype r = 0; r < m_arrRows.size(); ++r)
        if (m_arrRows[r].size() != nCells)
            return QStringLiteral("row %1 of %2 cells, not %3").arg(r).arg(m_arrRows[r].size()).arg(nCells);
    const QString strHead = checkNoteLines(false);
    return strHead.isEmpty() ? checkNoteLines(true) : strHead;
#endif
}

// Checks that the cells still match the notes they point to, by the same three conditions
// buildNoteLines used to pick them: system note, same line, same region.
QString CQkDoc::checkNoteLines(bool bFoot) const
{
    const QList<QList<int>>& cells = bFoot ? m_arrFootCells : m_arrHeadCells;
    const QList<QStringList>& texts = bFoot ? m_arrFootTexts : m_arrHeadTexts;
    const QString strWhere = bFoot ? QStringLiteral("foot") : QStringLiteral("head");
    // Compared first, because the loop reads texts by the line numbers of cells.
    if (texts.size() != cells.size())
        return QStringLiteral("%1 %2 lines of texts for %3")
            .arg(texts.size())
            .arg(strWhere)
            .arg(cells.size());
    for (qsizetype nLine = 0; nLine < cells.size(); ++nLine) {
        if (texts[nLine].size() != cells[nLine].size())
            return QStringLiteral("%1 line %2: %3 texts for %4 cells")
                .arg(strWhere)
                .arg(nLine)
                .arg(texts[nLine].size())
                .arg(cells[nLine].size());
        for (const int nNote : cells[nLine]) {
            // value() gives a default note for an index outside the list, where operator[] would
            // not tolerate one.
            const CQkFormHeadNote note = m_template.m_arrNotes.value(nNote);
            // The line must agree because FindNoteCell reports a cell's place from these lists,
            // not from the note's own nRow.
            if (!note.bIsSystem || note.nRow != nLine || note.bIsTail != int(bFoot))
                return QStringLiteral("%1 line %2 holds note %3").arg(strWhere).arg(nLine).arg(nNote);
        }
    }
    return {};
}
