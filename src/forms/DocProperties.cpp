/*
 * Carries a template edit from the opening of the properties sheet to the database. The
 * constructor fills a working copy and a second copy to compare with, and both checks and vetoes
 * read that pair. OnOK runs in a fixed order: cheap checks of title, row count, lengths and header
 * cells come first, then the document's vetoes, then the store, and last the parameter rows in the
 * other database. The new row count has to be in the working copy before the header cells are
 * checked, since that check multiplies by it.
 */
#include "forms/DocProperties.h"

#include "common/SysCsTabRow.h"
#include "forms/QkDoc.h"
#include "forms/QkDocType.h"
#include "forms/QkPageSet.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

#include <QSet>

namespace {
// Bounds the set that CheckHeaderCells fills; a larger total is refused before its cells are
// listed.
constexpr qint64 kMaxListedCells = 1'000'000;
// Kept apart from -1, which firstDifference returns for unequal counts and askVetoes passes on as
// an index.
constexpr int kNoDifference = -2;

// The first index where two item lists differ; -1 when their counts differ.
template <class Item> int firstDifference(const QList<Item>& a, const QList<Item>& b)
{
    // Lists a, b, c and a, x, c give 1; adding or removing an item gives -1, whatever the
    // position.
    if (a.size() != b.size())
        return -1;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return int(i);
    return kNoDifference;
}

QString trimTrailingBlanks(QString text)
{
    // Removes only the space character and only at the end, so leading blanks stay; a text of
    // nothing but spaces becomes empty, which OnOK then refuses as a title.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString tooLong(const QString& strField, int nLimit)
{
    return QStringLiteral("%1超过%2个字节，返回修改。").arg(strField, QString::number(nLimit));
}
} // namespace

CDocProperties::CDocProperties(CQkDoc* pDoc) : m_pDoc(pDoc)
{
    // The key has to be set first, because Load reads the header stored under it.
    m_tmplEdit.SetKey(pDoc->Db(), pDoc->Flag(), pDoc->Template().nForm);
    if (m_tmplEdit.Load() == 1)
        pDoc->UpdateColumnUse(&m_tmplEdit);
    else
        m_tmplEdit = pDoc->Template();
    // Copied after the column use was applied, so that a sheet closed without edits compares equal
    // in OnOK.
    m_tmplOld = m_tmplEdit;
}

int CDocProperties::MinTopNum() const
{
    int nMin = 1;
    // Both rows count because a block may still be inverted here. Blocks with rows 1 to 3 and 2 to
    // 2 give 3.
    for (const CQkFormTopWord& b : m_tmplEdit.m_arrTopWords)
        nMin = std::max({nMin, b.nRow1, b.nRow2});
    return nMin;
}

bool CDocProperties::CheckHeaderCells(QString& strMsg) const
{
    // The set holds distinct cells while nCells adds up the block areas, so the two differ as soon
    // as blocks overlap.
    QSet<QPair<qint64, qint64>> cells;
    qint64 nCells = 0;
    for (const CQkFormTopWord& b : m_tmplEdit.m_arrTopWords) {
        // Has to come before the area is computed: an inverted block would give a zero, negative
        // or misleading product.
        if (b.nCol2 < b.nCol1 || b.nRow2 < b.nRow1) {
            strMsg = QStringLiteral(
                         "警告：栏头单元格定义存在不合适的矩形块\n左上角(%1,%2)，右下角(%3,%4)！！\n存盘吗？")
                         .arg(b.nCol1)
                         .arg(b.nRow1)
                         .arg(b.nCol2)
                         .arg(b.nRow2);
            return false;
        }
        // A header has at most 99 x 10 cells; a pasted or loaded block can
        // claim billions, which are counted, never listed.
        nCells += (qint64(b.nCol2) - b.nCol1 + 1) * (qint64(b.nRow2) - b.nRow1 + 1);
        // Tested after each block and before its loops, so the set never grows past the limit.
        if (nCells > kMaxListedCells) {
            strMsg = QStringLiteral("警告：栏头单元块未定义完备！ 存盘吗？");
            return false;
        }
        for (qint64 nCol = b.nCol1; nCol <= b.nCol2; ++nCol)
            for (qint64 nRow = b.nRow1; nRow <= b.nRow2; ++nRow)
                cells.insert({nCol, nRow});
    }
    // A block of columns 1 to 2 and rows 1 to 2 plus one of columns 2 to 3 in row 2 adds up to 6,
    // but the set holds 5.
    if (cells.size() != nCells) {
        strMsg = QStringLiteral("警告：栏头单元格定义存在重复矩形块！！ 存盘吗？");
        return false;
    }
    const auto nShown = std::count_if(m_tmplEdit.m_arrColumns.begin(), m_tmplEdit.m_arrColumns.end(),
                                      [](const CQkFormColumn& c) { return c.IsShown(); });
    // Hidden columns need no header cells: 5 shown columns with 2 header rows call for 10.
    if (nCells != nShown * m_tmplEdit.nTopNum) {
        strMsg = QStringLiteral("警告：栏头单元块未定义完备！ 存盘吗？");
        return false;
    }
    return true;
}

QString CDocProperties::CheckTextLengths() const
{
    const CQkFormTemplate& t = m_tmplEdit;
    // The page-sum mark is stored with the title and takes one byte, so a title of exactly
    // MAX_NAME bytes fits only without it.
    if (GbkLength(t.sFna) + (t.m_bPageSum ? 1 : 0) > CQkFormTemplate::MAX_NAME)
        return tooLong(QStringLiteral("标题名称（含单页求和标记）"), CQkFormTemplate::MAX_NAME);
    // The index is raised by one for the message, so the operator reads columns counted from 1.
    for (qsizetype i = 0; i < t.m_arrColumns.size(); ++i)
        if (GbkLength(t.m_arrColumns[i].sFormula) > CQkFormTemplate::MAX_FORMULA)
            return tooLong(
                QStringLiteral("第%1栏“%2”的栏定义").arg(QString::number(i + 1), t.m_arrColumns[i].Caption()),
                CQkFormTemplate::MAX_FORMULA);
    for (const CQkFormTopWord& b : t.m_arrTopWords)
        if (GbkLength(b.sWords) > CQkFormTemplate::MAX_TOPWORD)
            return tooLong(QStringLiteral("栏头单元块“%1”的栏名").arg(b.sWords),
                           CQkFormTemplate::MAX_TOPWORD);
    for (const CQkFormHeadNote& n : t.m_arrNotes) {
        if (GbkLength(n.sNote) > CQkFormTemplate::MAX_NOTE)
            return tooLong(QStringLiteral("字域提示“%1”").arg(n.sNote), CQkFormTemplate::MAX_NOTE);
        if (GbkLength(n.sWords) > CQkFormTemplate::MAX_NOTE_WORDS)
            return tooLong(QStringLiteral("字域“%1”的显示内容").arg(n.sNote),
                           CQkFormTemplate::MAX_NOTE_WORDS);
    }
    return {};
}

CDocProperties::Result CDocProperties::OnOK(const QString& strTopNum)
{
    m_tmplEdit.sFna = trimTrailingBlanks(m_tmplEdit.sFna);
    if (m_tmplEdit.sFna.isEmpty()) {
        ShowMessage(QStringLiteral("标题名称不能为空，返回修改。"), Msg::IconWarning);
        return Result::StayTitle;
    }
    // Text that is no number converts to 0, which is below the minimum of at least 1 and so is
    // refused below.
    const int nTopNum = strTopNum.trimmed().toInt();
    if (nTopNum < MinTopNum() || nTopNum > kMaxTopNum) {
        ShowMessage(QStringLiteral("栏头行数不合适，返回修改。"), Msg::IconWarning);
        return Result::StayTopNum;
    }
    m_tmplEdit.nTopNum = nTopNum;
    if (const QString strTooLong = CheckTextLengths(); !strTooLong.isEmpty()) {
        ShowMessage(strTooLong, Msg::IconWarning);
        return Result::Stay;
    }
    // Unlike the checks above, this one is only a warning: answering Yes goes on with the blocks
    // as they are.
    if (QString strMsg;
        !CheckHeaderCells(strMsg) && ShowMessage(strMsg, Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return Result::Stay;
    // Nothing was edited, so neither the vetoes nor the database are reached.
    if (m_tmplEdit == m_tmplOld)
        return Result::Close;
    const bool bNewNumber = m_tmplEdit.nForm != m_tmplOld.nForm;
    // A first question about the change as a whole, with -1 for the item; askVetoes later asks
    // about each changed part.
    if (!m_pDoc->CanChangeTemplate(1, -1, 0, &m_tmplOld, &m_tmplEdit))
        return Result::Stay;
    if (bNewNumber && isNumberTaken(m_tmplEdit.nForm)) {
        ShowMessage(QStringLiteral("文档模板的序号已被使用，返回修改！"), Msg::IconError);
        return Result::StayNumber;
    }
    if (!askVetoes())
        return Result::Stay;
    try {
        storeTemplate();
    } catch (const DatabaseError& e) {
        ShowMessage(e.message(), Msg::IconError);
        return Result::Stay;
    }
    // Runs only after storeTemplate has returned, so the parameter rows never move for a template
    // that failed to store.
    if (bNewNumber)
        moveDocumentParameters();
    return bNewNumber || m_tmplEdit.sFna != m_tmplOld.sFna ? Result::CloseRefresh : Result::Close;
}

bool CDocProperties::isNumberTaken(int nForm) const
{
    if (CQkFormTemplate::IsStored(m_tmplEdit.m_pDb, m_tmplEdit.nFlag, nForm))
        return true;
    // The numbers the type's documents choose belong to them even before
    // one is stored.
    const CQkDocType* pType = m_pDoc->DocType();
    // Without a document type only the stored templates count. With m_nChosenForms at 3, the
    // numbers 1, 2 and 3 are taken even if none is stored.
    return pType && (pType->FindEntry(nForm) >= 0 || (nForm >= 1 && nForm <= pType->m_nChosenForms));
}

bool CDocProperties::askVetoes()
{
    const auto ask = [this](int nWhat, int nIndex) {
        return m_pDoc->CanChangeTemplate(1, nWhat, nIndex, &m_tmplOld, &m_tmplEdit);
    };
    const CQkFormTemplate &e = m_tmplEdit, &o = m_tmplOld;
    // Each question is put only for a part that differs, and the first refusal ends the chain, so
    // later parts are not asked.
    if ((e.nForm != o.nForm && !ask(5, 0)) || (e.sFna != o.sFna && !ask(3, 0)) ||
        (e.nTopNum != o.nTopNum && !ask(4, 0)) || (e.m_bPageSum != o.m_bPageSum && !ask(6, 0)))
        return false;
    // The position in this array is the code passed to the veto: 0 for columns, 1 for header
    // blocks, 2 for notes. An added column asks with 0 and -1, a change in the third block with 1
    // and 2.
    const int differences[] = {firstDifference(e.m_arrColumns, o.m_arrColumns),
                               firstDifference(e.m_arrTopWords, o.m_arrTopWords),
                               firstDifference(e.m_arrNotes, o.m_arrNotes)};
    for (int nWhat = 0; nWhat < 3; ++nWhat)
        if (differences[nWhat] != kNoDifference && !ask(nWhat, differences[nWhat]))
            return false;
    return true;
}

// Renumbers the page settings, removes the old template and stores the new
// one with its page settings, all at once. Throws DatabaseError.
void CDocProperties::storeTemplate()
{
    Database* pDb = m_pDoc->Db();
    const int nFlag = m_tmplEdit.nFlag, nOld = m_tmplOld.nForm, nNew = m_tmplEdit.nForm;
    const QString strNew = QString::number(nNew);
    Transaction trans(*pDb);
    // Has to precede pageSet.Load, which looks under the new number. RTrim lets a stored key with
    // trailing blanks still match.
    if (nNew != nOld)
        for (const char* table : {"QKPAGESET", "QKFONT", "FIELDWIDTH"})
            pDb->execute(QStringLiteral("Update %1 Set SFIELDMODE=? Where nFlag=? And RTrim(SFIELDMODE)=?")
                             .arg(QLatin1String(table)),
                         {strNew, nFlag, QString::number(nOld)});
    m_pDoc->UpdateColumnUse(&m_tmplEdit);
    m_tmplEdit.SetKey(pDb, nFlag, nNew);
    CQkPageSet pageSet;
    pageSet.Load(pDb, nFlag, strNew, m_pDoc->DocType() ? m_pDoc->DocType()->Context() : nullptr);
    // Uses the old number, since after a renumbering the Save below writes under another key and
    // would leave the old template behind.
    CQkFormTemplate::Delete(nFlag, nOld, pDb);
    // A false result is turned into an exception, so that the commit is skipped and OnOK shows the
    // text and keeps the sheet open.
    if (!m_tmplEdit.Save() || !pageSet.Save(pDb, nFlag, strNew))
        throw DatabaseError::WithText(-1, m_tmplEdit.CheckTexts() + pageSet.CheckTexts(strNew));
    trans.commit();
}

// After the year file's commit: a failure here leaves that file consistent and
// only the preset parameters under the old number, which the operator is told.
void CDocProperties::moveDocumentParameters()
{
    Database* pParamDb = m_pDoc->ParamDb();
    if (!pParamDb)
        return;
    try {
        pParamDb->execute(QStringLiteral("Update SysCsTab Set CsNa=? Where Cs=? And CsN=? And CsNa=?"),
                          {QString::number(m_tmplEdit.nForm), int(CS_DOC_PARAMS), m_tmplEdit.nFlag,
                           QString::number(m_tmplOld.nForm)});
    } catch (const DatabaseError& e) {
        // The error ends here, so OnOK still reports the template as stored and has the list
        // refreshed.
        ShowMessage(QStringLiteral("文档模板已保存，但文档参数未能移到新的序号：") + e.message(),
                    Msg::IconError);
    }
}
