/*
 * Loads, compares and checks database records whose fields lie in three arrays: longs, doubles and
 * texts. A derived class names its table and fields in GetFields, with marks for keys, the code,
 * the name and the level; ParseFieldList decodes them, and the other methods build on that layout.
 * BuildWhere and BuildOrderBy make the clauses that Load joins into one query, where nMode 1 takes
 * a code with its whole branch, 2 its direct children, and any other value the code itself.
 * CheckDelete combines the reference checks with such loads to judge whether a record may go.
 */
#include "common/QkData.h"

#include "common/DbAccess.h"
#include "common/QkClassCode.h"
#include "common/QkDbset.h"
#include "common/QkString.h"
#include "platform/Message.h"

#include <cmath>

namespace {
// Double key fields closer than this count as equal in IsSame.
constexpr double kDoubleTolerance = 1e-7;

// Maps an index into the joined field list to its array: with 2 longs and 1 double, index 2 is
// double 0 and index 3 is text 0.
QVariant fieldValue(const CQkData& rec, const QkFieldLayout& layout, int i)
{
    if (i < layout.nLongs)
        return qint64(rec.m_aLong.value(i));
    if (i < layout.nLongs + layout.nDoubles)
        return rec.m_aDouble.value(i - layout.nLongs);
    return rec.m_aText.value(i - layout.nLongs - layout.nDoubles);
}

// Strips a prefix of one character from name.
bool takePrefix(QString& name, QChar prefix)
{
    if (!name.startsWith(prefix))
        return false;
    name = name.mid(1);
    return true;
}

// GetParentCode takes a single character, so only the first of the separator is used, and '-' when
// the layout has none.
QChar separatorChar(const QkFieldLayout& layout)
{
    return layout.strSeparator.isEmpty() ? QLatin1Char('-') : layout.strSeparator.at(0);
}

// The condition on the code field for nMode; the code is the record's own.
void codeCondition(const CQkData& rec, const QkFieldLayout& layout, int nMode, QStringList& terms,
                   QVariantList& params)
{
    const QString& field = layout.names[layout.nLongs + layout.nDoubles + layout.nCodeField];
    const QString code = rec.m_aText.value(layout.nCodeField);
    const QString sep = LikeLiteral(layout.strSeparator);
    // The separator before the star keeps neighbours out: for code "1-2" the pattern "1-2-*"
    // matches "1-2-5" but not "1-20".
    const QString below = LikeLiteral(code) + sep + QLatin1Char('*');
    if (nMode == 1) {
        // An empty code stands for the root, so no term is added and the whole tree matches,
        // within the other keys.
        if (code.isEmpty())
            return;
        terms.append(QStringLiteral("(%1=? Or %1 Like ?)").arg(field));
        params << code << below;
    } else if (nMode == 2) {
        if (code.isEmpty() && layout.nLevelField >= 0) {
            terms.append(layout.names[layout.nLevelField] + QStringLiteral("=1"));
        } else if (code.isEmpty()) {
            // Without a level field the top level is the codes without a separator.
            terms.append(field + QStringLiteral(" Not Like ?"));
            params << QLatin1Char('*') + sep + QLatin1Char('*');
        } else if (layout.nLevelField < 0) {
            // Direct children without a level field: for code "1", Like "1-*" takes everything
            // below and Not Like "1-*-*" drops the deeper levels.
            terms.append(QStringLiteral("%1 Like ? And %1 Not Like ?").arg(field));
            params << below << below + sep + QLatin1Char('*');
        } else {
            // The children's level is the number of the code's parts plus one: "1-2" has two
            // parts, so 3. Without a separator the code cannot be split, and 2 is used.
            const int nLevel =
                layout.strSeparator.isEmpty() ? 2 : int(code.split(layout.strSeparator).size()) + 1;
            terms.append(field + QStringLiteral(" Like ? And  ") + layout.names[layout.nLevelField] +
                         QStringLiteral("=?"));
            params << below << nLevel;
        }
    } else {
        terms.append(field + QStringLiteral("=?"));
        params << code;
    }
}
} // namespace

// Puts each wildcard in brackets so that Like takes it literally: "a*b" becomes "a[*]b".
QString LikeLiteral(const QString& text)
{
    QString result;
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            result += QLatin1Char('[') + c + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

// Values are reset but the arrays keep their sizes, which ParseFieldList relies on. m_aFlag is
// left as it is.
void CQkData::Clear()
{
    m_aLong.fill(0);
    m_aDouble.fill(0.0);
    FillStringArray(m_aText, QString());
}

void CQkData::GetFields(QString&, QStringList&) const {}

// A class that adds no checks here counts as unreferenced in IsReferencedExcept.
void CQkData::GetReferenceChecks(QList<QkSqlClause>&) const {}

void CQkData::RenameReferences(Database*, const CQkData*) {}

void CQkData::GetFieldSpecs(QList<CQkFieldSpec>&) const {}

void CQkData::PrepareSave(Database*, CQkData*, const CQkData*) {}

// Replaces the arrays whole, sizes included, so pFrom should be a record with the same field list.
// Members added by a derived class are not copied here.
void CQkData::Copy(const CQkData* pFrom)
{
    m_aLong = pFrom->m_aLong;
    m_aDouble = pFrom->m_aDouble;
    m_aText = pFrom->m_aText;
    m_aFlag = pFrom->m_aFlag;
}

// The array sizes decide which names are longs, doubles and texts, so GetFields must list them in
// that order. "#" marks a key, "#-#" a key that is also the code with separator "-", "?" the name
// and "|" the level. The marks exclude one another, and the first code, name or level field found
// wins.
QkFieldLayout CQkData::ParseFieldList() const
{
    QkFieldLayout layout;
    QStringList names;
    GetFields(layout.strTable, names);
    layout.nLongs = int(m_aLong.size());
    layout.nDoubles = int(m_aDouble.size());
    layout.nTexts = int(m_aText.size());
    const int nTextBase = layout.nLongs + layout.nDoubles;
    Q_ASSERT(names.size() == nTextBase + layout.nTexts);
    for (int i = 0; i < names.size(); ++i) {
        QString name = names[i].trimmed();
        const bool bLong = i < layout.nLongs;
        const bool bText = i >= nTextBase;
        bool bKey = false;
        if (takePrefix(name, QLatin1Char('#'))) {
            bKey = true;
            // For "#-#Code" the rest is "-#Code": the second # at 1 gives separator "-" and name
            // "Code". "##Code" gives a code without a separator, "#Id" just a key.
            const qsizetype end = name.indexOf(QLatin1Char('#'));
            if (end >= 0) {
                if (bText && layout.nCodeField < 0) {
                    layout.nCodeField = i - nTextBase;
                    layout.strSeparator = name.left(end);
                }
                name = name.mid(end + 1);
            }
        } else if (takePrefix(name, QLatin1Char('?'))) {
            if (bText && layout.nNameField < 0)
                layout.nNameField = i - nTextBase;
        } else if (takePrefix(name, QLatin1Char('|'))) {
            // Longs come first, so this index also serves for names directly, while nCodeField and
            // nNameField count from the first text.
            if (bLong && layout.nLevelField < 0)
                layout.nLevelField = i;
        }
        layout.names.append(name.trimmed());
        layout.keys.append(bKey);
    }
    return layout;
}

QString CQkData::GetCode() const
{
    const QkFieldLayout layout = ParseFieldList();
    return layout.nCodeField < 0 ? QString() : m_aText.value(layout.nCodeField);
}

// Terms and parameters are added together, since each ? is bound by position. Without key fields
// the clause is empty and every row matches.
QkSqlClause CQkData::BuildWhere(int nMode) const
{
    const QkFieldLayout layout = ParseFieldList();
    const int nCodeIndex = layout.nCodeField < 0 ? -1 : layout.nLongs + layout.nDoubles + layout.nCodeField;
    QStringList terms;
    QkSqlClause where;
    for (int i = 0; i < layout.names.size(); ++i) {
        if (!layout.keys[i])
            continue;
        // Only the code field depends on nMode; every other key must equal the record's value.
        if (i == nCodeIndex) {
            codeCondition(*this, layout, nMode, terms, where.params);
            continue;
        }
        terms.append(layout.names[i] + QStringLiteral("=?"));
        where.params.append(fieldValue(*this, layout, i));
    }
    if (!terms.isEmpty())
        where.strText = QStringLiteral("Where ") + terms.join(QStringLiteral(" And "));
    return where;
}

QkSqlClause CQkData::BuildOrderBy(int nMode) const
{
    const QkFieldLayout layout = ParseFieldList();
    if (nMode == 0 || layout.nCodeField < 0)
        return {};
    const QString& field = layout.names[layout.nLongs + layout.nDoubles + layout.nCodeField];
    if (nMode == 1 || layout.strSeparator.isEmpty())
        return {QStringLiteral("Order By ") + field, {}};
    // By the number of the next level: the part of the code after this
    // record's code, up to the next separator.
    const QString code = m_aText.value(layout.nCodeField);
    // Mid counts from 1: for code "1-2" the next level starts at 3 + 1 + 1 = 5, which in
    // "1-2-15-3" leaves "15-3".
    const int nStart = code.isEmpty() ? 1 : int(code.size() + layout.strSeparator.size()) + 1;
    const QString rest = QStringLiteral("Mid(%1,?)").arg(field);
    const QString next = QStringLiteral("Instr(1,%1,?,0)").arg(rest);
    // Cuts that rest before its next separator and sorts by value, so "1-2-9" comes before
    // "1-2-15". Without a further separator, 999 characters are taken. The start appears three
    // times and the separator twice in the text, hence the five parameters in this order.
    return {QStringLiteral("Order By Val(Rtrim(Mid(%1,1,iif(%2>0,%2,1000)-1)))").arg(rest, next),
            {nStart, nStart, layout.strSeparator, nStart, layout.strSeparator}};
}

// Returns the number of matching rows and keeps the first one in this record. With no row the
// record stays unchanged.
int CQkData::Load(Database* pDb, int nMode, bool bOrder)
{
    const QkFieldLayout layout = ParseFieldList();
    QK_Dbset set(layout.nLongs, layout.nDoubles, layout.nTexts, pDb);
    set.m_aLongName = layout.names.mid(0, layout.nLongs);
    set.m_aDoubleName = layout.names.mid(layout.nLongs, layout.nDoubles);
    set.m_aTextName = layout.names.mid(layout.nLongs + layout.nDoubles);
    const QkSqlClause where = BuildWhere(nMode);
    const QkSqlClause order = bOrder ? BuildOrderBy(nMode) : QkSqlClause();
    const QString sql = QStringLiteral("Select ") + layout.names.join(QLatin1Char(',')) +
                        QStringLiteral(" From ") + layout.strTable + QLatin1Char(' ') + where.strText +
                        QLatin1Char(' ') + order.strText;
    int nRows = 0;
    try {
        // The condition's parameters go first because its placeholders stand before those of the
        // ordering.
        set.Open(sql, where.params + order.params);
        if (set.IsEOF())
            return 0;
        // Copied before the counting loop moves on, so the record holds the first row and not the
        // last.
        m_aLong = set.m_aLong;
        m_aDouble = set.m_aDouble;
        m_aText = set.m_aText;
        for (; !set.IsEOF(); set.MoveNext())
            ++nRows;
    } catch (const DatabaseError&) {
        // A database error also returns 0, so a caller cannot tell it from an empty result. If it
        // comes while counting, the record already holds the first row.
        ShowMessage(QStringLiteral("错误1：\n") + sql);
        return 0;
    }
    return nRows;
}

bool CQkData::IsReferencedExcept(Database* pDb, const QStringList& except) const
{
    QList<QkSqlClause> queries;
    GetReferenceChecks(queries);
    for (const QkSqlClause& query : queries) {
        // The text follows "From", so its first word is the table name; tables in except are
        // skipped in any letter case.
        if (except.contains(GetFirstWord(query.strText), Qt::CaseInsensitive))
            continue;
        if (QueryScalarInt(pDb, QStringLiteral("Select Count(*) From ") + query.strText, query.params) > 0)
            return true;
    }
    return false;
}

// Returns 1 when nothing refers to the record. A referenced one gives 2 when it is the only child
// of its parent, or the only top-level code and has codes below it; otherwise 0. pMsg is filled
// before that is decided, so it can hold a text even with 2.
int CQkData::CheckDelete(Database* pDb, QString* pMsg) const
{
    if (!IsReferenced(pDb))
        return 1;
    const QkFieldLayout layout = ParseFieldList();
    if (layout.nCodeField < 0)
        return 0;
    const QString code = m_aText.value(layout.nCodeField);
    if (pMsg)
        *pMsg = QStringLiteral("“") + code + QStringLiteral("”已被引用，不能删除！");
    const QString parent = GetParentCode(code, separatorChar(layout));
    // Load overwrites the object it is called on, so the queries run on copies. Only the code
    // changes, so the other key values still limit the siblings to the same group.
    std::unique_ptr<CQkData> siblings = CreateObject();
    siblings->Copy(this);
    siblings->m_aText[layout.nCodeField] = parent;
    // Mode 2 on the parent counts this record as well: for "1-2" it finds all direct children of
    // "1", so 1 means no siblings and 0 that the record itself is gone.
    const int n = siblings->Load(pDb, 2, true);
    if (n == 0) {
        if (pMsg)
            *pMsg = QStringLiteral("“") + code + QStringLiteral("”已不存在！");
        return 0;
    }
    if (n > 1)
        return 0;
    if (!parent.isEmpty())
        return 2;
    std::unique_ptr<CQkData> branch = CreateObject();
    branch->Copy(this);
    // Mode 1 also counts the record itself, so more than one row means that codes exist below it.
    return branch->Load(pDb, 1, true) > 1 ? 2 : 0;
}

// Compares key fields only, by this record's layout; pOther needs the same field list. Without any
// key field, two records always count as the same.
bool CQkData::IsSame(const CQkData* pOther) const
{
    const QkFieldLayout layout = ParseFieldList();
    for (int i = 0; i < layout.names.size(); ++i) {
        if (!layout.keys[i])
            continue;
        if (i < layout.nLongs) {
            if (m_aLong.value(i) != pOther->m_aLong.value(i))
                return false;
        } else if (i < layout.nLongs + layout.nDoubles) {
            const int k = i - layout.nLongs;
            if (std::fabs(m_aDouble.value(k) - pOther->m_aDouble.value(k)) > kDoubleTolerance)
                return false;
        } else {
            const int k = i - layout.nLongs - layout.nDoubles;
            if (m_aText.value(k) != pOther->m_aText.value(k))
                return false;
        }
    }
    return true;
}
