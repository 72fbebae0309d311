/*
 * Moves page settings between memory and three tables, and creates those tables. The integers
 * travel by position: the column names, the pointers from integers() and the values of a row share
 * one order, so a change to one list needs the same change in the others. Load takes the page row
 * or the defaults, then lays stored fonts and widths over them. Save checks text lengths, then
 * deletes and reinserts the rows in one transaction. Width and length of a landscape page are
 * exchanged once on the way in and once on the way out, so rows stay in portrait form.
 */
#include "forms/QkPageSet.h"

#include "common/DefaultCellFont.h"
#include "common/QkDbset.h"
#include "module/QkModuleContext.h"
#include "platform/Gbk.h"
#include "platform/Transaction.h"

#include <utility>

namespace {
// Same order as integers(). The 19 names also fix the record size in loadPage and the 21 marks in
// insertRows.
const char* const kPageColumns =
    "AllPage,SelectPage,MaxPage,FromPage,ToPage,PageRow,PageWidth,PageLength,PageLeft,PageTop,PageRight,"
    "PageBottom,PageCopies,TopicColor,HeadColor,TextColor,TailColor,OutBox,FormLine";
// Same order as fontIntegers. The first five are full integers, the other eight are cut to a byte
// on load and save.
const char* const kFontColumns =
    "lfHeight,lfWidth,lfEscapement,lfOrientation,lfWeight,lfItalic,lfUnderline,"
    "lfStrikeOut,lfCharSet,lfOutPrecision,lfClipPrecision,lfQuality,lfPitchAndFamily";
constexpr int kWindowText = 0x000000;

// The pointers lead into f and are used for reading and writing alike, so they must not outlive
// it.
QList<int*> fontIntegers(LogFont& f)
{
    return {&f.lfHeight,        &f.lfWidth,     &f.lfEscapement,    &f.lfOrientation, &f.lfWeight,
            &f.lfItalic,        &f.lfUnderline, &f.lfStrikeOut,     &f.lfCharSet,     &f.lfOutPrecision,
            &f.lfClipPrecision, &f.lfQuality,   &f.lfPitchAndFamily};
}

QStringList columnNames(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','));
}

// Placeholders for a value list: 3 gives "?,?,?".
QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m.append(QStringLiteral("?"));
    return m.join(QLatin1Char(','));
}

// A negative height asks for a character height, not a cell height, as in LOGFONT. A null face
// keeps the one GetDefaultCellFont gave.
LogFont defaultFont(int height, const char* face)
{
    LogFont font = GetDefaultCellFont();
    font.lfHeight = height;
    if (face)
        font.lfFaceName = QString::fromUtf8(face);
    return font;
}
} // namespace

CQkPageSet::CQkPageSet()
{
    SetDefaults();
}

// PageWidth and PageLength stand at indexes 6 and 7; insertRows counts on that.
QList<int*> CQkPageSet::integers()
{
    return {&AllPage,    &SelectPage, &MaxPage,   &FromPage,  &ToPage,     &PageRow,    &PageWidth,
            &PageLength, &PageLeft,   &PageTop,   &PageRight, &PageBottom, &PageCopies, &TopicColor,
            &HeadColor,  &TextColor,  &TailColor, &OutBox,    &FormLine};
}

QList<const int*> CQkPageSet::integers() const
{
    // The cast lets one list serve both overloads; the pointers leave as const int*, so a const
    // object is not written through them.
    QList<const int*> out;
    for (int* p : const_cast<CQkPageSet*>(this)->integers())
        out.append(p);
    return out;
}

bool CQkPageSet::operator!=(const CQkPageSet& other) const
{
    const QList<const int*> mine = integers(), theirs = other.integers();
    for (qsizetype i = 0; i < mine.size(); ++i)
        if (*mine[i] != *theirs[i])
            return true;
    return m_arrWidths != other.m_arrWidths || m_lfTitle != other.m_lfTitle || m_lfHead != other.m_lfHead ||
           m_lfText != other.m_lfText || m_lfTail != other.m_lfTail;
}

// Leaves m_arrWidths, m_strFieldMode and m_pContext alone, so calling it on a loaded object keeps
// its column widths.
void CQkPageSet::SetDefaults()
{
    AllPage = 1;
    SelectPage = 0;
    MaxPage = 5;
    FromPage = 1;
    ToPage = 1;
    PageRow = 25;
    // 210 by 297 mm, which is A4 upright, in line with PageCopies 1 below.
    PageWidth = 2100;
    PageLength = 2970;
    PageLeft = PageTop = PageRight = PageBottom = 200;
    PageCopies = 1;
    TopicColor = HeadColor = TextColor = TailColor = OutBox = FormLine = kWindowText;
    m_lfTitle = defaultFont(-29, "黑体");
    m_lfHead = defaultFont(-14, "楷体_GB2312");
    m_lfText = defaultFont(-14, nullptr);
    m_lfTail = defaultFont(-14, "楷体_GB2312");
}

void CQkPageSet::LoadDefaults(int nFlag, const QString& strKey)
{
    SetDefaults();
    // The page stays in stored form here. loadPage and the SaveDefaults pair do the landscape
    // exchange afterwards; another caller has to allow for it.
    if (m_pContext)
        m_pContext->GetDefaultPageSet(nFlag, strKey, this);
}

// Its own inverse, so it must run exactly once per conversion: a landscape A4 row of 2100 x 2970
// becomes 2970 x 2100, and a second call would turn it back.
void CQkPageSet::swapIfLandscape()
{
    if (PageCopies == 0)
        std::swap(PageWidth, PageLength);
}

void CQkPageSet::Load(Database* pDb, int nFlag, const QString& strKey, CQkModuleContext* pContext)
{
    // Set before loadPage, which may call LoadDefaults and so ask this context.
    m_pContext = pContext;
    // Must come before the fonts: without a page row it resets all four fonts to defaults, which
    // would wipe out fonts already read.
    loadPage(pDb, nFlag, strKey);
    loadFont(pDb, nFlag, strKey, 0, m_lfTitle);
    loadFont(pDb, nFlag, strKey, 1, m_lfHead);
    loadFont(pDb, nFlag, strKey, 2, m_lfText);
    loadFont(pDb, nFlag, strKey, 3, m_lfTail);
    loadWidths(pDb, nFlag, strKey);
}

void CQkPageSet::loadPage(Database* pDb, int nFlag, const QString& strKey)
{
    QK_Dbset rs(19, 0, 0, pDb);
    rs.m_aLongName = columnNames(kPageColumns);
    rs.Open(QStringLiteral("Select %1 From QKPAGESET Where nFlag=? And Trim(sFieldMode)=?")
                .arg(QLatin1String(kPageColumns)),
            {nFlag, strKey.trimmed()});
    if (rs.IsEOF()) {
        LoadDefaults(nFlag, strKey);
    } else {
        // Writes straight into the members through the pointers, the n-th column into the n-th
        // setting.
        const QList<int*> values = integers();
        for (qsizetype i = 0; i < values.size(); ++i)
            *values[i] = int(rs.m_aLong[i]);
    }
    // Both branches leave the stored form, so the exchange follows either.
    swapIfLandscape();
}

void CQkPageSet::loadFont(Database* pDb, int nFlag, const QString& strKey, int nOrd, LogFont& font)
{
    QK_Dbset rs(13, 0, 1, pDb);
    rs.m_aLongName = columnNames(kFontColumns);
    rs.m_aTextName = {QStringLiteral("lfFaceName")};
    rs.Open(QStringLiteral("Select %1,lfFaceName From QKFONT Where nFlag=? And Trim(sFieldMode)=? And nOrd=?")
                .arg(QLatin1String(kFontColumns)),
            {nFlag, strKey.trimmed(), nOrd});
    // Without a row the font keeps its value: the default if loadPage fell back on defaults,
    // otherwise whatever the object held before.
    if (rs.IsEOF())
        return;
    const QList<int*> values = fontIntegers(font);
    // From lfItalic on the LOGFONT fields are unsigned bytes. The mask brings a value stored as a
    // signed byte back into 0 to 255: -122 becomes 134.
    for (qsizetype i = 0; i < values.size(); ++i)
        *values[i] = i < 5 ? int(rs.m_aLong[i]) : int(rs.m_aLong[i] & 0xFF);
    font.lfFaceName = rs.m_aText[0];
}

void CQkPageSet::loadWidths(Database* pDb, int nFlag, const QString& strKey)
{
    // The key is kept as given, untrimmed; the trimmed form serves the query.
    m_strFieldMode = strKey;
    m_arrWidths.clear();
    QK_Dbset rs(1, 0, 0, pDb);
    rs.m_aLongName = {QStringLiteral("NWIDTH")};
    // A width's place in the list is its column number, so the order matters. Gaps in NFIELD close
    // up: rows 0 and 2 land at positions 0 and 1.
    for (rs.Open(QStringLiteral(
                     "Select NWIDTH From FIELDWIDTH Where NFLAG=? And Trim(SFIELDMODE)=? Order By NFIELD"),
                 {nFlag, strKey.trimmed()});
         !rs.IsEOF(); rs.MoveNext())
        m_arrWidths.append(int(rs.m_aLong[0]));
}

QString CQkPageSet::CheckTexts(const QString& strKey) const
{
    // Counted in GBK bytes, not characters: ten Chinese characters already fill the 20.
    if (GbkLength(strKey) > MAX_KEY)
        return QStringLiteral("页面设置的关键字“%1”超过%2个字节，不能保存！")
            .arg(strKey, QString::number(MAX_KEY));
    for (const LogFont* font : {&m_lfTitle, &m_lfHead, &m_lfText, &m_lfTail})
        if (GbkLength(font->lfFaceName) > MAX_FACE)
            return QStringLiteral("字体名“%1”超过%2个字节，不能保存！")
                .arg(font->lfFaceName, QString::number(MAX_FACE));
    return {};
}

bool CQkPageSet::Save(Database* pDb, int nFlag, const QString& strKey) const
{
    if (!CheckTexts(strKey).isEmpty())
        return false;
    Transaction trans(*pDb);
    // The tables are created without a unique key, so rows left behind would become duplicates
    // beside the new ones.
    Delete(pDb, nFlag, strKey);
    insertRows(pDb, nFlag, strKey);
    trans.commit();
    return true;
}

// Starts no transaction of its own; Save calls it inside one, so the three deletions and the
// inserts stand or fall together.
void CQkPageSet::Delete(Database* pDb, int nFlag, const QString& strKey)
{
    pDb->execute(QStringLiteral("Delete From QKPAGESET Where nFlag=? And sFieldMode=?"), {nFlag, strKey});
    pDb->execute(QStringLiteral("Delete From QKFONT Where nFlag=? And sFieldMode=?"), {nFlag, strKey});
    pDb->execute(QStringLiteral("Delete From FIELDWIDTH Where NFLAG=? And RTrim(SFIELDMODE)=?"),
                 {nFlag, strKey});
}

void CQkPageSet::insertRows(Database* pDb, int nFlag, const QString& strKey) const
{
    QVariantList page{nFlag, strKey};
    for (const int* value : integers())
        page.append(*value);
    // The two key values come first, which moves PageWidth from index 6 to 8 and PageLength from 7
    // to 9. The swap works on the list because this method is const and the object must stay as
    // printed.
    if (PageCopies == 0)
        std::swap(page[8], page[9]); // the row keeps the portrait dimensions
    // 21 marks: two key columns and 19 integers.
    pDb->execute(QStringLiteral("Insert Into QKPAGESET(nFlag,sFieldMode,%1) Values(%2)")
                     .arg(QLatin1String(kPageColumns), marks(21)),
                 page);

    const LogFont* fonts[] = {&m_lfTitle, &m_lfHead, &m_lfText, &m_lfTail};
    for (int nOrd = 0; nOrd < 4; ++nOrd) {
        // A copy, because fontIntegers wants a font it may change.
        LogFont font = *fonts[nOrd];
        QVariantList row{nFlag, strKey, nOrd};
        const QList<int*> values = fontIntegers(font);
        for (qsizetype i = 0; i < values.size(); ++i)
            row.append(i < 5 ? *values[i] : (*values[i] & 0xFF));
        row.append(font.lfFaceName);
        // 17 marks: three key columns, 13 integers and the face name.
        pDb->execute(QStringLiteral("Insert Into QKFONT(nFlag,sFieldMode,nOrd,%1,lfFaceName) Values(%2)")
                         .arg(QLatin1String(kFontColumns), marks(17)),
                     row);
    }

    // NFIELD counts from 0, and no widths means no rows, which loadWidths reads back as an empty
    // list.
    for (int i = 0; i < m_arrWidths.size(); ++i)
        pDb->execute(QStringLiteral("Insert Into FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) Values(?,?,?,?)"),
                     {nFlag, strKey, i, m_arrWidths[i]});
}

void CQkPageSet::CreatePageTables(Database* pDb)
{
    // Built from the list the queries use, so table and queries keep the same columns. CHAR(20)
    // below belongs with MAX_KEY.
    QStringList columns;
    for (const QString& name : columnNames(kPageColumns))
        columns.append(name + QStringLiteral(" LONG"));
    pDb->execute(QStringLiteral("CREATE TABLE QKPAGESET(nFlag LONG,sFieldMode CHAR(20),%1)")
                     .arg(columns.join(QLatin1Char(','))));
    pDb->execute(
        QStringLiteral("CREATE TABLE FIELDWIDTH(NFLAG LONG,SFIELDMODE CHAR(20),NFIELD LONG,NWIDTH LONG)"));
}

void CQkPageSet::CreateFontTable(Database* pDb)
{
    QStringList columns;
    for (const QString& name : columnNames(kFontColumns))
        columns.append(name + QStringLiteral(" LONG"));
    // CHAR(60) belongs with MAX_FACE, the limit CheckTexts applies.
    pDb->execute(
        QStringLiteral("CREATE TABLE QKFONT(nFlag LONG,sFieldMode CHAR(20),nOrd LONG,%1,lfFaceName CHAR(60))")
            .arg(columns.join(QLatin1Char(','))));
}

PageSetHooks CQkPageSet::AppHooks()
{
    return {[](Database* pDb) {
                CreatePageTables(pDb);
                CreateFontTable(pDb);
            },
            [](Database* pDb, int nFlag, CQkModuleContext& context) { SaveDefaults(pDb, nFlag, context); }};
}

void CQkPageSet::SaveDefaults(Database* pDb, int nFlag, CQkModuleContext& context)
{
    CQkPageSet pageSet;
    // Set by hand because no Load has run on this object; without it LoadDefaults would give the
    // program's own defaults.
    pageSet.m_pContext = &context;
    pageSet.LoadDefaults(nFlag, QStringLiteral("0"));
    SaveDefaults(pDb, nFlag, pageSet);
}

// Taken by value, so the exchange does not reach the caller's object. Landscape 2100 x 2970
// becomes 2970 x 2100 here, and insertRows writes 2100 x 2970 again.
void CQkPageSet::SaveDefaults(Database* pDb, int nFlag, CQkPageSet pageSet)
{
    pageSet.swapIfLandscape(); // to the page as printed, which Save expects
    pageSet.Save(pDb, nFlag, QStringLiteral("0"));
}
