#pragma once

#include "forms/QkFormTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

class CQkDoc;

// The item edits of the document-properties sheet's pages on a working copy
// of a template: columns (page 2), header blocks (page 3) and head and foot
// notes (page 4), with the clipboard texts of blocks and notes. Widget-free;
// the pages' dialogs read their controls into these.
namespace TemplateItems {

// Columns.

// The name of a scale exponent, "百万分之一" (-6) to "百万倍" (6); "" outside.
QString ScaleName(int nScale);
// The thirteen names in the order of the exponent from -6.
QStringList ScaleNames();
// The texts of the list row of column nIndex (栏序 to 合计栏).
QStringList ColumnRowTexts(const CQkFormColumn& column, int nIndex);

// What the column dialog holds when its OK is pressed.
struct ColumnInput
{
    QString strCaption; // trailing blanks already removed
    QString strFormula;
    bool bNumber = true;
    QString strAlign;   // "LEFT", "MID" or "RIGHT"
    int nKindSel = 0;   // 0 公式栏, 1 运算栏 (a fixed column: unused)
    int nScaleSel = 6;  // exponent + 6
    int nTotalsSel = 0; // 0 不需要, 1 垂直求和产生, 2 水平运算产生; -1 none
    int nDisplay = 10;  // characters
    int nEdit = 10;     // characters
    int nLess = 2;
    int nMore = 2;
};
// Builds the column at nIndex (a new one inserted there, shown, bound to no
// data field) from the input and moves it to nPosition (from 1); the header
// blocks follow as InsertColumn, RenameColumnCaption and MoveColumn have
// them. "" when stored; the message when its text does not fit
// ("公式长度超界！"), with the template unchanged.
QString StoreColumn(CQkFormTemplate* pTemplate, int nIndex, bool bNew, const ColumnInput& input,
                    int nPosition);

// Header blocks.

int ShownColumnCount(const CQkFormTemplate& t);
// The first header cell no block covers, row by row; false when all are.
bool FindFreeCell(const CQkFormTemplate& t, int& nCol, int& nRow);
// Whether a block other than nExcept (-1: none excepted) covers the cell.
bool IsCellCovered(const CQkFormTemplate& t, int nCol, int nRow, int nExcept);
// Inserts column at nIndex (from 0). The blocks keep their captions over
// their own columns: those right of a new shown column move one column
// right, those spanning its place grow over it, and the header rows below
// them there get a block with the column's caption.
void InsertColumn(CQkFormTemplate* pTemplate, qsizetype nIndex, const CQkFormColumn& column);
// Removes column nIndex; a shown column takes its own blocks along and
// narrows those spanning it, and the blocks right of it move one column left.
void RemoveColumn(CQkFormTemplate* pTemplate, qsizetype nIndex);
// The blocks over column nIndex alone that read strOld read strNew: a
// renamed item's caption, where the clerk left the one it was given.
void RenameColumnCaption(CQkFormTemplate* pTemplate, qsizetype nIndex, const QString& strOld,
                         const QString& strNew);
// Moves column nFrom to nTo (both from 0); those between shift one place.
// The blocks follow as for removing the column and inserting it again, and
// the column's own blocks come along with their captions.
void MoveColumn(CQkFormTemplate* pTemplate, qsizetype nFrom, qsizetype nTo);
// Shows or hides column nIndex: the blocks follow as for removing the column
// and inserting it again, so that every caption stays over its column.
void SetColumnShown(CQkFormTemplate* pTemplate, qsizetype nIndex, bool bShown);

// Clipboard: each item as lines ending with "\n" (blocks: caption, then the
// four corners joined by ","; notes: prompt, text, then bIsTail, nRow,
// nColPecent, bIsUse and bIsSystem one a line).
QString BlocksClipText(const QList<CQkFormTopWord>& blocks);
QString NotesClipText(const QList<CQkFormHeadNote>& notes);
// The clipboard text split at "\n"; a part after the last "\n" is dropped.
QStringList ClipLines(const QString& text);
// The items of the lines; none when the line count does not fit.
QList<CQkFormTopWord> BlocksFromClipLines(const QStringList& lines);
QList<CQkFormHeadNote> NotesFromClipLines(const QStringList& lines);

// Notes.

// The edit-box length a system note may have at most: that of the
// document's default note with its prompt (the first default note when none
// has it); 50 when the document defines no default notes.
int SystemNoteMaxLength(CQkDoc* pDoc, const CQkFormTemplate& t, const QString& sNote);

} // namespace TemplateItems
