#pragma once

#include "forms/QkDoc.h"
#include "payroll/GzValChange.h"
#include "platform/Database.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

struct GzMenRecord;

// The choice of a salary table: month, format and departments.
struct GzTableChoice
{
    QString strMonth;  // "01" to "12"
    QString strFormat; // "1" to "9"
    QStringList departments;
};

// A change a save could not store: its employee moved, left, changed code or
// name, or another program changed its value meanwhile.
struct GzRefusedChange
{
    GzValChange change;
    QString strItem;        // the item column's caption
    bool bComputed = false; // a formula item's result, not the clerk's typing
};

// The salary table of one month and format for the employees of the chosen
// departments: one row per employee, one column per salary item beside the
// code, name and bank-account columns. The editing types (145, 177 to 179)
// write the month's values back into GzVal; the query types (146, 170 to
// 172) are read-only.
//
// A row of m_arrRows holds texts only: one for each shown column that is no
// number item, then the employee's name when no name column is shown, then
// his department code; a cell is found through its column's place in the
// row (cell index m_nShownCols and on for the two behind). A number item's
// cell is held as its amount (m_aAmounts), its text made when it is shown,
// printed or exported, so that ten thousand rows of amounts hold no empty
// text each.
//
// The table remembers what GzVal held for each cell when it was loaded or
// last saved; a save writes only the cells that differ, and only where GzVal
// still holds what it held then and the employee is still the table's, so
// that a second program's changes are never overwritten or undone. A save
// stores every change that still fits and names the others; the table is
// then read again, keeping the clerk's refused typing where he wants it.
//
// Item formulas (gzCol FLA) are computed by CalculateColumns, on F5 and in a
// save when a cell has changed since the last computation.
class CGzEditDoc : public CQkDoc
{
    Q_OBJECT

public:
    // Kind codes of the columns beside the items 1 to 96.
    enum ColumnKind
    {
        KIND_CODE = 97,
        KIND_NAME = 98,
        KIND_BANK = 99,
    };
    static constexpr int kTextBytes = 40; // a text item's stored length, GBK bytes

    // Save As (57604) stays disabled: a salary table is never exported so.
    CGzEditDoc();

    static bool IsEditingType(int nFlag) { return nFlag == 145 || nFlag > 176; }
    // A cell's text for an amount: at most two decimals, no separators, ""
    // for zero.
    static QString AmountText(double dValue, int nMaxDecimals = 2);

    void LoadParameters() override;
    bool AskOpenParameters(bool bOpen) override;
    void InitTemplateHeader(CQkFormTemplate* pTemplate) override;
    void CreateDefaultColumns(CQkFormTemplate* pTemplate) override;
    int GetColumnUse(CQkFormTemplate* pTemplate, int nIndex) override;
    void CreateDefaultNotes(CQkFormTemplate* pTemplate) override;
    bool IsReadOnly() override { return !IsEditingType(Flag()); }
    void LoadData() override;
    bool SaveData(bool bCheckOnly) override;
    bool NeedSave(QString& strPrompt) override;
    void closeDocument() override;
    void OnTemplateLoaded(CQkFormTemplate* pTemplate) override;

    QString CellText(int nRow, int nCol) const override;
    // The employee's name, whether a column shows it or not.
    QString EmployeeName(int nRow) const;
    double CellNumber(int nRow, int nCol) const override;
    bool SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText) override;
    // Whether shown column nCol holds an item of the format. A column of
    // another number, kept in a layout from the file the year was made from,
    // holds nothing: what it took would be stored under no item and show up
    // under the next item of the number. Nor does the column of an item
    // another program has changed since the columns were laid out: read
    // again, its number may name another item, or one of the other kind.
    bool IsItemColumn(int nCol) const;
    // Whether the columns still stand for the items the table read.
    bool ColumnsCurrent() const;
    // The caret left the amount cell typed into: it reads as its number again.
    void EndTyping() { m_nTypedIndex = -1; }
    void CalculateRows() override;
    void ApplyColumnScale() override;
    void AppendEmptyRow() override;
    // The base document's, and every row has its amounts.
    QString checkInvariants() const override;

    // Computes the formula items row by row; messages of its own. Nothing for
    // a query type.
    void CalculateColumns();
    // F5 (44104): CalculateColumns at the clerk's request, after which the
    // table counts as changed.
    void CalculateOnRequest();
    // Writes the item cells whose value differs from what GzVal held when
    // the table was loaded or last saved, and removes the loaded values that
    // no cell holds, in one transaction; a change whose stored value another
    // program has changed meanwhile, or whose employee is no longer in the
    // month, the row's department and the format under his code and name, is
    // left out; with a typed one, so are the computed items of its row.
    // Returns those left out, an employee's together, but for those computed
    // items; bStored, whether any change was stored; since, who wrote to the
    // file since the table read or wrote it. Throws on a database error,
    // leaving GzVal and what the table remembers of it as they were.
    enum class WrittenSince
    {
        Nobody,
        ThisProgram, // another window of it, on the same connection
        AnotherProgram
    };
    QList<GzRefusedChange> WriteChanges(bool& bStored, WrittenSince& since);

    const QStringList& Departments() const { return m_arrDepartments; }
    const QString& DepartmentName() const { return m_strDepartmentName; }
    const QString& Month() const { return m_strMonth; }
    const QString& Format() const { return m_strFormat; }
    int Year() const { return m_nYear; }
    // The data file's year; set before opening.
    void SetYear(int nYear) { m_nYear = nYear; }

protected:
    // Asks month, format and departments; false when cancelled. Without a
    // window the choice stays as the stored parameters give it.
    virtual bool AskChoice(GzTableChoice& /*choice*/) { return true; }
    // Runs a save's work, under the please-wait box where there is a window.
    virtual void RunWaiting(const std::function<void()>& work) { work(); }

    // A row holds the texts only (class comment).
    int RowCells() const override { return m_nTextSlots + ExtraCells(); }

private:
    void applyChoice(const GzTableChoice& choice);
    void readDepartmentName();
    // The places of the shown columns' cells: amounts and texts.
    void layOutCells();
    void resetCells();
    // The place in a row of cell nCol's text; -1 for a number item.
    int textSlot(int nCol) const;
    void loadValues(const QList<GzMenRecord>& employees);
    // The index into m_aAmounts of a number item's cell; -1 for any other.
    qsizetype amountIndex(int nRow, int nCol) const;
    void setAmount(qsizetype nIndex, double dAmount);
    // Where a change is: row and shown column, -1 and -1 for a loaded value
    // of an employee not in the table; whether its item is computed.
    struct ChangedCell
    {
        int nRow;
        int nCol;
        bool bComputed;
    };
    // Hands each change to visit as it would be stored, until visit answers
    // false: first the loaded values of employees not in the table, then row
    // by row the typed items' changes and after them the computed ones'.
    void visitChanges(const std::function<bool(const GzValChange&, const ChangedCell&)>& visit) const;
    // An item as the file keeps it: its row, its name and its kind. The
    // engine may give a freed row to a new item, so a renamed item counts
    // as another one too.
    struct ItemIdentity
    {
        qint64 nRowid = 0;
        QString strName;
        bool bText = false;
        bool operator==(const ItemIdentity&) const = default;
    };
    QHash<int, ItemIdentity> itemsNow() const;
    QSet<int> itemsChangedSinceRead() const;
    // Fills change with the text cell's change; false when it has none.
    bool textChange(int nRow, int nCol, GzValChange& change) const;
    // What GzVal holds at (nRow, nCol) after the cell was written, in row
    // nRowid (0 when not known).
    void takeStored(int nRow, int nCol, qint64 nRowid);
    // Reads the table again and says what a save left out; true when the
    // clerk keeps his typing of the refused cells (the table stays changed).
    bool ReloadAfterRefusal(const QList<GzRefusedChange>& refused, bool bStored);
    // Reads the table again after a save that stored everything over other
    // writes; says so where another program's make the table show other
    // values, or results computed again are left to be saved (then true).
    bool ReloadAfterWrites(WrittenSince since);
    // bStored: the save stored other changes; bAsk: the question whether to
    // keep the refused typing follows; strReloaded: what became of the table.
    static QString RefusalText(const QList<GzRefusedChange>& refused, bool bStored, bool bAsk,
                               const QString& strReloaded);
    // What became of the table read again after a refusal.
    QString ReloadedText(bool bRecomputed) const;
    bool computeStoredAgain();
    struct KeptTyping
    {
        int nRow;
        int nCol;
        GzValChange change;
    };
    QList<KeptTyping> keptTyping(const QList<GzRefusedChange>& refused,
                                 const QHash<int, ItemIdentity>& typedUnder) const;
    void keepTyping(const QList<KeptTyping>& kept);
    // The shown item columns: pairs of item number and shown position.
    QList<std::pair<int, int>> shownItemColumns() const;
    bool isNumberItem(int nShown) const;
    struct ItemFormula;
    enum class Compiled
    {
        Stopped, // a message stopped it
        Nothing, // no formula, or no row
        Ready
    };
    Compiled compileFormulas(QList<ItemFormula>& formulas, QList<std::pair<int, int>>& columns,
                             int* pnHighest);
    static QSet<int> referencedItems(const QList<ItemFormula>& formulas, QChar kind);
    static QList<int> yearToDateItems(const QList<ItemFormula>& formulas);
    double columnTotal(int nCol) const;

    QList<int> m_arrAmountSlot; // per shown column: its slot in a row's amounts, -1 but for a number item
    int m_nAmountSlots = 0;
    QList<int> m_arrTextSlot;       // per shown column: its place in a row of m_arrRows, -1 for a number item
    int m_nTextSlots = 0;           // the two cells behind come after these
    std::vector<double> m_aAmounts; // row * m_nAmountSlots + slot
    std::vector<double> m_aStoredAmounts; // as m_aAmounts; NaN where GzVal held no value
    std::vector<qint64> m_aRowids;        // as m_aAmounts: the stored value's row, 0 when not known
    struct StoredText
    {
        QString strText;
        qint64 nRowid = 0; // 0 when not known
    };
    QHash<qsizetype, StoredText> m_storedTexts; // row * m_nShownCols + column: a text item's stored text
    QSet<qsizetype> m_heldTwice;                // row * m_nShownCols + column: a value GzVal held in two rows
    QList<GzValChange> m_arrUnbound; // loaded values of employees not in the table: a save removes them
    bool m_bComputed = false;        // the formula items are computed from the cells as they stand
    QSet<int> m_computedItems;       // the items with a formula, as last computed
    ChangeMark m_mark; // the file as the table last read or wrote it; another when it may differ
    QHash<int, ItemIdentity> m_readItems;   // the format's items by number, as the table read them
    QHash<int, ItemIdentity> m_layoutItems; // the same, as the columns were laid out for them
    // The amount cell being typed into, as typed ("12." or "-"), while its
    // number is what that text reads as: the next key builds on the text,
    // not on the number's own.
    qsizetype m_nTypedIndex = -1;
    QString m_strTypedText;

    QStringList m_arrDepartments;
    QString m_strDepartmentName; // the department's name when exactly one is chosen
    QString m_strMonth;
    QString m_strFormat;
    int m_nYear = 0; // the data file's year, "#n" of the item formulas
};
