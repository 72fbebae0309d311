/*
 * Loads, checks and stores one form template, whose header and three item lists live in four
 * tables under the same key. SetKey comes first, as the loads and saves work on the database and
 * key it sets. Loads replace what the object holds and bring some numbers into range; saves check
 * text lengths before touching the database, then delete the key's old item rows and insert the
 * current ones. The insert helpers open no transaction themselves, so that Save can run them all
 * inside one.
 */
#include "forms/QkFormTemplate.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "forms/QkPageSet.h"
#include "platform/Gbk.h"
#include "platform/Transaction.h"

#include <algorithm>

namespace {
const QChar kTab = u'\t';

// Jet's Trim: blanks only, so a leading TAB survives.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// nFact's display and edit widths, each within a form's.
int fittedWidths(int nFact)
{
    // Both parts are clamped separately: 12050 splits into 120 and 50 and comes back as 9950. A
    // negative number gives 0 for both.
    const int nMax = CQkFormTemplate::kMaxWidth;
    return std::clamp(nFact / 100, 0, nMax) * 100 + std::clamp(nFact % 100, 0, nMax);
}

int fittedDecimals(int nDecimals)
{
    return std::clamp(nDecimals, 0, CQkFormTemplate::kMaxDecimals);
}

QString overlong(const QString& text, int nLimit)
{
    // The limit counts GBK bytes, in which a Chinese character takes two, so a limit of 20 holds
    // ten of them. An empty result means the text fits.
    if (GbkLength(text) <= nLimit)
        return {};
    // Both values go in through one arg call, so a "%2" inside the user's text is not taken for a
    // placeholder.
    return QStringLiteral("文档模板的文字“%1”超过%2个字节，不能保存！").arg(text, QString::number(nLimit));
}
} // namespace

bool CQkFormTemplate::operator==(const CQkFormTemplate& other) const
{
    return nFlag == other.nFlag && nForm == other.nForm && sFna == other.sFna && nOpen == other.nOpen &&
           nTopNum == other.nTopNum && m_bPageSum == other.m_bPageSum && m_arrColumns == other.m_arrColumns &&
           m_arrTopWords == other.m_arrTopWords && m_arrNotes == other.m_arrNotes;
}

// Only the key changes; the name and items stay. A Save after it therefore writes the current
// content under the new key, and a load is needed to see what is stored there.
void CQkFormTemplate::SetKey(Database* pDb, int nFlag_, int nForm_)
{
    m_pDb = pDb;
    nFlag = nFlag_;
    nForm = nForm_;
}

int CQkFormTemplate::LoadHeader()
{
    // Reset before the query, so a key without a row does not keep the values of the template
    // loaded earlier.
    sFna.clear();
    nOpen = nTopNum = 0;
    m_bPageSum = false;
    QK_Dbset rs(2, 0, 1, m_pDb);
    rs.m_aLongName = {QStringLiteral("nOpen"), QStringLiteral("nTopNum")};
    rs.m_aTextName = {QStringLiteral("sFna")};
    rs.Open(QStringLiteral("Select sFna,nOpen,nTopNum From QkFormList Where nFlag=? And nForm=?"),
            {nFlag, nForm});
    if (rs.IsEOF())
        return 0;
    sFna = trimBlanks(rs.m_aText[0]);
    // Blanks are trimmed before this test and the TAB is not, so the flag survives. One TAB is
    // removed, which storedName puts back on saving.
    if (sFna.startsWith(kTab)) {
        sFna.remove(0, 1);
        m_bPageSum = true;
    }
    nOpen = int(rs.m_aLong[0]);
    nTopNum = std::clamp(int(rs.m_aLong[1]), 0, kMaxTopRows);
    return 1;
}

// The names in longs and texts also fix the order of the values handed to add, so each caller's
// n[i] and t[i] must match its own lists. Table and order go into the SQL as they are and must be
// fixed text, while the key is bound as parameters.
void CQkFormTemplate::loadItems(const char* table, const QStringList& longs, const QStringList& texts,
                                const char* order,
                                const std::function<void(const QList<int>&, const QStringList&)>& add)
{
    QK_Dbset rs(int(longs.size()), 0, int(texts.size()), m_pDb);
    rs.m_aLongName = longs;
    rs.m_aTextName = texts;
    const QString sql = QStringLiteral("Select ") + (longs + texts).join(u',') + QStringLiteral(" From ") +
                        QLatin1String(table) + QStringLiteral(" Where nFlag=? And nForm=? Order By ") +
                        QLatin1String(order);
    for (rs.Open(sql, {nFlag, nForm}); !rs.IsEOF(); rs.MoveNext()) {
        QList<int> numbers;
        for (long n : std::as_const(rs.m_aLong))
            numbers.append(int(n));
        QStringList trimmed;
        for (const QString& text : std::as_const(rs.m_aText))
            trimmed.append(trimBlanks(text));
        add(numbers, trimmed);
    }
}

int CQkFormTemplate::LoadColumns()
{
    m_arrColumns.clear();
    loadItems(
        "QkFormFormula",
        {QStringLiteral("nType"), QStringLiteral("nFact"), QStringLiteral("nLess"), QStringLiteral("nMore")},
        {QStringLiteral("sFormula")}, "nCol", [this](const QList<int>& n, const QStringList& t) {
            // The stored nCol gives the order and is not kept: rows numbered 0, 2 and 5 become
            // columns 0, 1 and 2, and a save writes those new numbers.
            CQkFormColumn column;
            column.Set(n[0], fittedWidths(n[1]), fittedDecimals(n[2]), fittedDecimals(n[3]), t[0]);
            m_arrColumns.append(column);
        });
    return int(m_arrColumns.size());
}

int CQkFormTemplate::LoadTopWords()
{
    m_arrTopWords.clear();
    loadItems(
        "QkFormTopWord",
        {QStringLiteral("nCol1"), QStringLiteral("nRow1"), QStringLiteral("nCol2"), QStringLiteral("nRow2")},
        {QStringLiteral("sWords")}, "nCol1,nRow1", [this](const QList<int>& n, const QStringList& t) {
            CQkFormTopWord block;
            block.Set(n[0], n[1], n[2], n[3], t[0]);
            m_arrTopWords.append(block);
        });
    return int(m_arrTopWords.size());
}

int CQkFormTemplate::LoadNotes()
{
    m_arrNotes.clear();
    // Within a line by position, the edit length (hundreds) left out.
    loadItems("QkFormHeadNote",
              {QStringLiteral("bIsTail"), QStringLiteral("nRow"), QStringLiteral("nColPecent"),
               QStringLiteral("bIsUse"), QStringLiteral("bIsSystem")},
              {QStringLiteral("sNote"), QStringLiteral("sWords")}, "bIsTail,nRow,(100+nColPecent)%100",
              [this](const QList<int>& n, const QStringList& t) {
                  CQkFormHeadNote note;
                  note.Set(n[0], n[1], n[2], n[3], n[4], t[0], t[1]);
                  // One off the form (a hand-made or damaged file) has no place to be drawn.
                  if (note.IsOnForm())
                      m_arrNotes.append(note);
              });
    // Counts the notes kept, not the rows read. Since SaveNotes deletes all of the key's rows
    // first, saving after this load also removes the skipped ones from the table.
    return int(m_arrNotes.size());
}

int CQkFormTemplate::Load()
{
    const int found = LoadHeader();
    LoadColumns();
    LoadTopWords();
    LoadNotes();
    return found;
}

QString CQkFormTemplate::storedName() const
{
    return m_bPageSum ? kTab + sFna : sFna;
}

QString CQkFormTemplate::CheckTexts() const
{
    // Checked as stored, so with the per-page-sum flag set the TAB uses one of the 200 bytes and
    // leaves 199 for the name.
    QString message = overlong(storedName(), MAX_NAME);
    if (message.isEmpty())
        message = checkColumns();
    if (message.isEmpty())
        message = checkTopWords();
    if (message.isEmpty())
        message = checkNotes();
    return message;
}

QString CQkFormTemplate::checkColumns() const
{
    QString message;
    for (qsizetype i = 0; message.isEmpty() && i < m_arrColumns.size(); ++i)
        message = overlong(m_arrColumns[i].sFormula, MAX_FORMULA);
    return message;
}

QString CQkFormTemplate::checkTopWords() const
{
    QString message;
    for (qsizetype i = 0; message.isEmpty() && i < m_arrTopWords.size(); ++i)
        message = overlong(m_arrTopWords[i].sWords, MAX_TOPWORD);
    return message;
}

QString CQkFormTemplate::checkNotes() const
{
    QString message;
    for (qsizetype i = 0; message.isEmpty() && i < m_arrNotes.size(); ++i) {
        message = overlong(m_arrNotes[i].sNote, MAX_NOTE);
        if (message.isEmpty())
            message = overlong(m_arrNotes[i].sWords, MAX_NOTE_WORDS);
    }
    return message;
}

// Runs in the caller's transaction; on its own it would leave the table without the key's rows if
// the following insert failed.
void CQkFormTemplate::deleteRows(const char* table)
{
    m_pDb->execute(QStringLiteral("Delete From %1 Where nFlag=? And nForm=?").arg(QLatin1String(table)),
                   {nFlag, nForm});
}

void CQkFormTemplate::insertHeader()
{
    m_pDb->execute(QStringLiteral("Insert Into QkFormList(nFlag,nForm,sFna,nOpen,nTopNum) Values(?,?,?,?,?)"),
                   {nFlag, nForm, storedName(), nOpen, nTopNum});
}

void CQkFormTemplate::insertColumns()
{
    deleteRows("QkFormFormula");
    for (qsizetype i = 0; i < m_arrColumns.size(); ++i) {
        const CQkFormColumn& c = m_arrColumns[i];
        // The array position becomes nCol, counted from 0, so reordering m_arrColumns is enough to
        // reorder the stored columns.
        m_pDb->execute(QStringLiteral("Insert Into QkFormFormula(nFlag,nForm,nCol,nType,nFact,nLess,nMore,"
                                      "sFormula) Values(?,?,?,?,?,?,?,?)"),
                       {nFlag, nForm, int(i), c.nType, c.nFact, c.nLess, c.nMore, c.sFormula});
    }
}

void CQkFormTemplate::insertTopWords()
{
    deleteRows("QkFormTopWord");
    for (const CQkFormTopWord& b : std::as_const(m_arrTopWords))
        m_pDb->execute(QStringLiteral("Insert Into QkFormTopWord(nFlag,nForm,nCol1,nRow1,nCol2,nRow2,sWords) "
                                      "Values(?,?,?,?,?,?,?)"),
                       {nFlag, nForm, b.nCol1, b.nRow1, b.nCol2, b.nRow2, b.sWords});
}

void CQkFormTemplate::insertNotes()
{
    deleteRows("QkFormHeadNote");
    for (const CQkFormHeadNote& n : std::as_const(m_arrNotes))
        m_pDb->execute(
            QStringLiteral("Insert Into QkFormHeadNote(nFlag,nForm,bIsTail,nRow,nColPecent,bIsUse,"
                           "bIsSystem,sNote,sWords) Values(?,?,?,?,?,?,?,?,?)"),
            {nFlag, nForm, n.bIsTail, n.nRow, n.nColPecent, n.bIsUse, n.bIsSystem, n.sNote, n.sWords});
}

bool CQkFormTemplate::SaveHeader()
{
    if (!overlong(storedName(), MAX_NAME).isEmpty())
        return false;
    insertHeader();
    return true;
}

// The check has already run when its result arrives here, so a text that is too long returns false
// before a transaction starts. If insert throws, commit is not reached and the old rows stay.
bool CQkFormTemplate::saveItems(const QString& strCheck, void (CQkFormTemplate::*insert)())
{
    if (!strCheck.isEmpty())
        return false;
    Transaction trans(*m_pDb);
    (this->*insert)();
    trans.commit();
    return true;
}

bool CQkFormTemplate::SaveColumns()
{
    return saveItems(checkColumns(), &CQkFormTemplate::insertColumns);
}

bool CQkFormTemplate::SaveTopWords()
{
    return saveItems(checkTopWords(), &CQkFormTemplate::insertTopWords);
}

bool CQkFormTemplate::SaveNotes()
{
    return saveItems(checkNotes(), &CQkFormTemplate::insertNotes);
}

bool CQkFormTemplate::Save()
{
    // All texts are checked before the first delete, so a refused save leaves every table as it
    // was.
    if (!CheckTexts().isEmpty())
        return false;
    Transaction trans(*m_pDb);
    // Only the header needs deleting here, as each item insert below clears its own table first.
    deleteRows("QkFormList");
    insertHeader();
    insertColumns();
    insertTopWords();
    insertNotes();
    trans.commit();
    return true;
}

bool CQkFormTemplate::EnsureOpenTemplate()
{
    // The count covers every template of the type, open or not. When there is none, the object is
    // stored with the name and items it holds at that moment, so a caller wanting a default layout
    // sets it up beforehand.
    if (QueryScalarInt(m_pDb, QStringLiteral("Select Count(*) From QkFormList Where nFlag=?"), {nFlag}) ==
        0) {
        nOpen = 1;
        nForm = 0;
        m_bPageSum = false;
        return Save();
    }
    QList<int> open;
    QK_Dbset rs(1, 0, 0, m_pDb);
    rs.m_aLongName = {QStringLiteral("nForm")};
    for (rs.Open(QStringLiteral("Select nForm From QkFormList Where nFlag=? And nOpen=1 Order By nForm"),
                 {nFlag});
         !rs.IsEOF(); rs.MoveNext())
        open.append(int(rs.m_aLong[0]));
    if (open.isEmpty()) {
        nForm = 0;
        m_pDb->execute(QStringLiteral("Update QkFormList Set nOpen=1 Where nFlag=? And nForm=0"), {nFlag});
    } else {
        // The lowest number wins: with 3, 5 and 8 open, the object is keyed to 3 and the others
        // are closed. Only the key changes here; the name, nOpen and the items still hold their
        // former values until loaded.
        nForm = open.first();
        if (open.size() > 1)
            m_pDb->execute(QStringLiteral("Update QkFormList Set nOpen=0 Where nFlag=? And nForm<>?"),
                           {nFlag, nForm});
    }
    return true;
}

// Reads the header again because the call before it may have changed the key. The items are not
// loaded, so the caller follows with the item loads it needs.
int CQkFormTemplate::EnsureAndLoadHeader()
{
    EnsureOpenTemplate();
    return LoadHeader();
}

int CQkFormTemplate::GetNextNoteRow(int bIsTail, bool bAll) const
{
    int nNext = 0;
    for (const CQkFormHeadNote& n : m_arrNotes)
        if (n.bIsTail == bIsTail && (bAll || n.bIsUse) && n.nRow + 1 > nNext)
            nNext = n.nRow + 1;
    return nNext;
}

void CQkFormTemplate::Delete(int nFlag, int nForm, Database* pDb)
{
    Transaction trans(*pDb);
    for (const char* table : {"QkFormList", "QkFormFormula", "QkFormTopWord", "QkFormHeadNote"})
        pDb->execute(QStringLiteral("Delete From %1 Where nFlag=? And nForm=?").arg(QLatin1String(table)),
                     {nFlag, nForm});
    // The page settings are keyed by the template number as text, and are removed within the same
    // transaction as the four tables.
    CQkPageSet::Delete(pDb, nFlag, QString::number(nForm));
    trans.commit();
}

// The header row alone decides; item rows left under a key without one do not make it stored.
bool CQkFormTemplate::IsStored(Database* pDb, int nFlag, int nForm)
{
    return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From QkFormList Where nFlag=? And nForm=?"),
                          {nFlag, nForm}) > 0;
}
