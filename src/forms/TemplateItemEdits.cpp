/*
 * Edits a template held in memory, keeping its header blocks (m_arrTopWords) in step with its
 * columns (m_arrColumns). Blocks address columns by their place among the shown ones, counted from
 * 1, while callers pass list indexes counted from 0; shownPlace converts between the two.
 * StoreColumn assembles a column and hands it to InsertColumn, or to RenameColumnCaption and then
 * MoveColumn. Moving a column and showing or hiding it are both built from removal and insertion,
 * so the block arithmetic lives in RemoveColumn and insertColumnWith. The clipboard writers and
 * readers share one line layout and must change together.
 */
#include "forms/TemplateItemEdits.h"

#include "forms/QkDoc.h"
#include "platform/Gbk.h"

#include <algorithm>

namespace TemplateItems {

namespace {
// Indexed by exponent + 6, so "原数" at index 6 is exponent 0. ColumnInput::nScaleSel uses the same
// offset.
const char* const kScaleNames[] = {"百万分之一", "十万分之一", "万分之一", "千分之一", "百分之一",
                                   "十分之一",   "原数",       "十倍",     "百倍",     "千倍",
                                   "万倍",       "十万倍",     "百万倍"};
// Prompt, text and the five numbers NotesClipText writes; a field added there changes this count
// and the indexes in NotesFromClipLines.
constexpr int kNoteLines = 7;

QString kindName(int nKind)
{
    return nKind == 0   ? QStringLiteral("固定栏")
           : nKind == 1 ? QStringLiteral("公式栏")
                        : QStringLiteral("运算栏");
}

// An empty alignment counts as left, and a value other than LEFT or RIGHT reads as centred.
QString alignName(const QString& strAlign)
{
    if (strAlign.isEmpty() || strAlign == u"LEFT")
        return QStringLiteral("居左");
    return strAlign == u"RIGHT" ? QStringLiteral("居右") : QStringLiteral("居中");
}

QString totalsMark(int nTotals)
{
    return nTotals == 0 ? QString() : nTotals == 1 ? QStringLiteral("√↓") : QStringLiteral("√→");
}
} // namespace

QString ScaleName(int nScale)
{
    // The range check keeps the index within the table: -6 gives 0 and 6 gives 12.
    return nScale < -6 || nScale > 6 ? QString() : QString::fromUtf8(kScaleNames[nScale + 6]);
}

QStringList ScaleNames()
{
    QStringList names;
    for (const char* name : kScaleNames)
        names.append(QString::fromUtf8(name));
    return names;
}

// nFact packs two widths into one number, display * 100 + edit: 1012 is shown as 10 and 12.
QStringList ColumnRowTexts(const CQkFormColumn& column, int nIndex)
{
    QString caption, type, align, formula;
    int nKind = 0, nScale = 0, nTotals = 0;
    column.ParseDefinition(caption, type, align, nKind, formula, nScale, nTotals);
    return {QString::number(nIndex + 1),
            caption,
            formula,
            kindName(nKind),
            type.startsWith(u"NUMBER") ? QStringLiteral("数值") : QStringLiteral("文字"),
            alignName(align),
            QString::number(column.nFact / 100),
            QString::number(column.nFact % 100),
            QString::number(column.nLess),
            QString::number(column.nMore),
            ScaleName(nScale),
            totalsMark(nTotals)};
}

QString StoreColumn(CQkFormTemplate* pTemplate, int nIndex, bool bNew, const ColumnInput& input,
                    int nPosition)
{
    // An edited column starts from the stored one, so that what the input does not carry, such as
    // nType, survives.
    CQkFormColumn column = bNew ? CQkFormColumn() : pTemplate->m_arrColumns.at(nIndex);
    // The two widths can be told apart again only while nEdit is below 100.
    column.nFact = input.nDisplay * 100 + input.nEdit;
    column.nLess = input.nLess;
    column.nMore = input.nMore;
    QString caption, type, align, formula;
    int nKind = 0, nScale = 0, nTotals = input.nTotalsSel;
    int nUnusedTotals = 0;
    // Of the parsed values only the kind and the type are used further on, and only for a fixed
    // column; caption, alignment, formula and scale come from the input.
    column.ParseDefinition(caption, type, align, nKind, formula, nScale, nUnusedTotals);
    // A fixed column (kind 0) keeps its kind and type. The others take them from the dialog, whose
    // selections 0 and 1 stand for kinds 1 and 2; a text column gets no totals.
    if (bNew || nKind == 1 || nKind == 2) {
        nKind = input.nKindSel + 1;
        type = input.bNumber ? QStringLiteral("NUMBER") : QStringLiteral("MDBSTRING");
        if (!input.bNumber)
            nTotals = 0;
    }
    // The dialog's -1 (nothing selected) is stored as no totals.
    if (nTotals < 0)
        nTotals = 0;
    // A total across the row is kept for kind 2 alone; with a lower kind it becomes a total down
    // the column.
    if (nTotals == 2 && nKind < 2)
        nTotals = 1;
    column.BuildDefinition(input.strCaption, type, input.strAlign, nKind, input.strFormula,
                           input.nScaleSel - 6, nTotals);
    // Tested on the definition as built, and before the template is touched, so that a refusal
    // leaves it unchanged.
    if (GbkLength(column.sFormula) > CQkFormTemplate::MAX_FORMULA)
        return QStringLiteral("公式长度超界！");
    if (bNew) {
        // 100 marks the column as shown, with kind code 0; SetColumnShown composes nType the same
        // way.
        column.nType = 100;
        InsertColumn(pTemplate, nPosition - 1, column);
        return {};
    }
    // Taken before the column is overwritten, since the rename finds its blocks by the old text.
    const QString strOldCaption = pTemplate->m_arrColumns[nIndex].Caption();
    pTemplate->m_arrColumns[nIndex] = column;
    // The rename has to precede the move: nIndex still points at the column here, and MoveColumn
    // then carries the renamed blocks along.
    if (column.Caption() != strOldCaption)
        RenameColumnCaption(pTemplate, nIndex, strOldCaption, column.Caption());
    MoveColumn(pTemplate, nIndex, nPosition - 1);
    return {};
}

int ShownColumnCount(const CQkFormTemplate& t)
{
    return int(std::count_if(t.m_arrColumns.begin(), t.m_arrColumns.end(),
                             [](const CQkFormColumn& c) { return c.IsShown(); }));
}

bool IsCellCovered(const CQkFormTemplate& t, int nCol, int nRow, int nExcept)
{
    // Both corners belong to the block. nExcept is an index into m_arrTopWords, so a block being
    // edited need not collide with itself.
    for (qsizetype i = 0; i < t.m_arrTopWords.size(); ++i) {
        const CQkFormTopWord& b = t.m_arrTopWords[i];
        if (i != nExcept && nCol >= b.nCol1 && nCol <= b.nCol2 && nRow >= b.nRow1 && nRow <= b.nRow2)
            return true;
    }
    return false;
}

namespace {
// The place among the shown columns (from 1) of the column at nIndex.
int shownPlace(const CQkFormTemplate& t, qsizetype nIndex)
{
    // The column itself is not counted: with shown, hidden, shown, index 2 gives place 2. For a
    // hidden column the result is the place it would take if shown.
    return int(std::count_if(t.m_arrColumns.begin(), t.m_arrColumns.begin() + nIndex,
                             [](const CQkFormColumn& c) { return c.IsShown(); })) +
           1;
}

// Inserts the column as InsertColumn does; the blocks it had over itself
// alone (own) come along where its place leaves them rows: the topmost
// reaches up to the first free row, those above it are dropped.
void insertColumnWith(CQkFormTemplate* pTemplate, qsizetype nIndex, const CQkFormColumn& column,
                      QList<CQkFormTopWord> own)
{
    // An index equal to the size is allowed and appends.
    Q_ASSERT(nIndex >= 0 && nIndex <= pTemplate->m_arrColumns.size());
    pTemplate->m_arrColumns.insert(nIndex, column);
    // A hidden column occupies no header cells, so the blocks stay as they are.
    if (!column.IsShown())
        return;
    const int nCol = shownPlace(*pTemplate, nIndex);
    int nFirstFree = 1;
    // A block starting at the new place moves right, and one that starts before it and reaches it
    // grows. Inserting at place 2 turns columns 3-3 into 4-4 and 1-3 into 1-4, while 1-1 stays.
    for (CQkFormTopWord& b : pTemplate->m_arrTopWords) {
        if (b.nCol1 >= nCol) {
            ++b.nCol1;
            ++b.nCol2;
        } else if (b.nCol2 >= nCol) {
            ++b.nCol2;
            // The lowest spanning block decides: if one ends in row 2, the new column's own cells
            // begin at row 3.
            nFirstFree = std::max(nFirstFree, b.nRow2 + 1);
        }
    }
    // The spanning blocks already reach the last header row, or there are no header rows, so no
    // own block fits.
    if (nFirstFree > pTemplate->nTopNum)
        return;
    own.removeIf([nFirstFree](const CQkFormTopWord& b) { return b.nRow2 < nFirstFree; });
    // With no own block left, one block holding the caption fills the free rows.
    if (own.isEmpty()) {
        CQkFormTopWord block;
        block.Set(nCol, nFirstFree, nCol, pTemplate->nTopNum, column.Caption());
        own.append(block);
    }
    // Sorted so that first() is the topmost block, the one stretched up or trimmed to the first
    // free row. With row 2 free first, a single own block in row 3 becomes rows 2-3.
    std::sort(own.begin(), own.end(),
              [](const CQkFormTopWord& a, const CQkFormTopWord& b) { return a.nRow1 < b.nRow1; });
    own.first().nRow1 = nFirstFree;
    for (CQkFormTopWord& b : own) {
        b.nCol1 = b.nCol2 = nCol;
        b.nRow1 = std::max(b.nRow1, nFirstFree);
    }
    pTemplate->m_arrTopWords.append(own);
}

// The blocks over the shown column nCol alone.
QList<CQkFormTopWord> ownBlocks(const CQkFormTemplate& t, int nCol)
{
    QList<CQkFormTopWord> own;
    for (const CQkFormTopWord& b : t.m_arrTopWords)
        if (b.nCol1 == nCol && b.nCol2 == nCol)
            own.append(b);
    return own;
}
} // namespace

void InsertColumn(CQkFormTemplate* pTemplate, qsizetype nIndex, const CQkFormColumn& column)
{
    // The empty list makes a shown column get a fresh block with its caption.
    insertColumnWith(pTemplate, nIndex, column, {});
}

void MoveColumn(CQkFormTemplate* pTemplate, qsizetype nFrom, qsizetype nTo)
{
    Q_ASSERT(nFrom >= 0 && nFrom < pTemplate->m_arrColumns.size());
    Q_ASSERT(nTo >= 0 && nTo < pTemplate->m_arrColumns.size());
    const CQkFormColumn column = pTemplate->m_arrColumns[nFrom];
    const int nCol = shownPlace(*pTemplate, nFrom);
    // A trial move, to see whether the place among the shown columns changes at all.
    pTemplate->m_arrColumns.move(nFrom, nTo);
    // Past hidden columns only it stays under the same header cells.
    if (!column.IsShown() || shownPlace(*pTemplate, nTo) == nCol)
        return;
    // Undone because RemoveColumn needs the column at nFrom and the blocks still match the old
    // order.
    pTemplate->m_arrColumns.move(nTo, nFrom);
    // Collected before RemoveColumn deletes them.
    const QList<CQkFormTopWord> own = ownBlocks(*pTemplate, nCol);
    RemoveColumn(pTemplate, nFrom);
    // nTo is the final index, as in QList::move: moving A in A B C from 0 to 2 leaves B C, and
    // inserting at 2 gives B C A.
    insertColumnWith(pTemplate, nTo, column, own);
}

void RenameColumnCaption(CQkFormTemplate* pTemplate, qsizetype nIndex, const QString& strOld,
                         const QString& strNew)
{
    // For a hidden column shownPlace would name the next shown column's place, and that column's
    // blocks could be renamed instead.
    if (!pTemplate->m_arrColumns[nIndex].IsShown())
        return;
    const int nCol = shownPlace(*pTemplate, nIndex);
    for (CQkFormTopWord& b : pTemplate->m_arrTopWords)
        if (b.nCol1 == nCol && b.nCol2 == nCol && b.sWords == strOld)
            b.sWords = strNew;
}

void RemoveColumn(CQkFormTemplate* pTemplate, qsizetype nIndex)
{
    Q_ASSERT(nIndex >= 0 && nIndex < pTemplate->m_arrColumns.size());
    const bool bShown = pTemplate->m_arrColumns[nIndex].IsShown();
    const int nCol = shownPlace(*pTemplate, nIndex);
    pTemplate->m_arrColumns.removeAt(nIndex);
    if (!bShown)
        return;
    QList<CQkFormTopWord>& blocks = pTemplate->m_arrTopWords;
    // Removed before the loop, which would otherwise turn nCol-nCol into a block ending before it
    // starts.
    blocks.removeIf([nCol](const CQkFormTopWord& b) { return b.nCol1 == nCol && b.nCol2 == nCol; });
    // With place 2 removed, columns 3-4 become 2-3, 2-4 become 2-3 and 1-2 become 1-1.
    for (CQkFormTopWord& b : blocks) {
        if (b.nCol1 > nCol)
            --b.nCol1;
        if (b.nCol2 >= nCol)
            --b.nCol2;
    }
}

void SetColumnShown(CQkFormTemplate* pTemplate, qsizetype nIndex, bool bShown)
{
    CQkFormColumn column = pTemplate->m_arrColumns[nIndex];
    // Without this return an unchanged column would lose its own blocks to a fresh one.
    if (column.IsShown() == bShown)
        return;
    column.nType = column.KindCode() + (bShown ? 100 : 0);
    RemoveColumn(pTemplate, nIndex);
    InsertColumn(pTemplate, nIndex, column);
}

bool FindFreeCell(const CQkFormTemplate& t, int& nCol, int& nRow)
{
    // Without shown columns or header rows the result is false; nCol and nRow mean a cell only
    // when it is true.
    const int nShown = ShownColumnCount(t);
    for (nRow = 1; nRow <= t.nTopNum; ++nRow)
        for (nCol = 1; nCol <= nShown; ++nCol)
            if (!IsCellCovered(t, nCol, nRow, -1))
                return true;
    return false;
}

QString BlocksClipText(const QList<CQkFormTopWord>& blocks)
{
    QString text;
    // The corners go out as column, row, column, row, the order in which BlocksFromClipLines
    // passes them to Set.
    for (const CQkFormTopWord& b : blocks)
        text += b.sWords + u'\n' +
                QStringLiteral("%1,%2,%3,%4\n").arg(b.nCol1).arg(b.nRow1).arg(b.nCol2).arg(b.nRow2);
    return text;
}

QString NotesClipText(const QList<CQkFormHeadNote>& notes)
{
    QString text;
    for (const CQkFormHeadNote& n : notes) {
        text += n.sNote + u'\n' + n.sWords + u'\n';
        for (int nValue : {n.bIsTail, n.nRow, n.nColPecent, n.bIsUse, n.bIsSystem})
            text += QString::number(nValue) + u'\n';
    }
    return text;
}

QStringList ClipLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // split yields at least one part even for empty text, so there is something to remove; ""
    // gives no lines.
    lines.removeLast();
    return lines;
}

QList<CQkFormTopWord> BlocksFromClipLines(const QStringList& lines)
{
    QList<CQkFormTopWord> blocks;
    if (lines.size() % 2 != 0)
        return blocks;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QStringList corners = lines[i + 1].split(u',');
        // A missing or non-numeric corner becomes 0.
        const auto corner = [&corners](int n) {
            return n < corners.size() ? corners[n].trimmed().toInt() : 0;
        };
        CQkFormTopWord block;
        block.Set(corner(0), corner(1), corner(2), corner(3), lines[i]);
        blocks.append(block);
    }
    return blocks;
}

QList<CQkFormHeadNote> NotesFromClipLines(const QStringList& lines)
{
    QList<CQkFormHeadNote> notes;
    if (lines.size() % kNoteLines != 0)
        return notes;
    for (qsizetype i = 0; i < lines.size(); i += kNoteLines) {
        CQkFormHeadNote note;
        note.Set(lines[i + 2].toInt(), lines[i + 3].toInt(), lines[i + 4].toInt(), lines[i + 5].toInt(),
                 lines[i + 6].toInt(), lines[i], lines[i + 1]);
        // Notes for which IsOnForm is false are dropped, so fewer may come back than the lines
        // hold.
        if (note.IsOnForm())
            notes.append(note);
    }
    return notes;
}

int SystemNoteMaxLength(CQkDoc* pDoc, const CQkFormTemplate& t, const QString& sNote)
{
    // The defaults are built in a copy, so t keeps its notes.
    CQkFormTemplate defaults = t;
    defaults.m_arrNotes.clear();
    pDoc->CreateDefaultNotes(&defaults);
    if (defaults.m_arrNotes.isEmpty())
        return CQkFormHeadNote::kMaxLength;
    // The length is in the hundreds of nColPecent: 3050 gives 30.
    for (const CQkFormHeadNote& n : std::as_const(defaults.m_arrNotes))
        if (n.sNote == sNote)
            return n.nColPecent / 100;
    return defaults.m_arrNotes.first().nColPecent / 100;
}

} // namespace TemplateItems
