#include "payroll/GzColRecord.h"

#include "common/DbAccess.h"
#include "forms/QkFormTemplate.h"
#include "forms/TemplateItemEdits.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

namespace {
const int kLastItemKind = 96; // column kinds above belong to the documents

int countItem(Database* pDb, const QString& strFormat, const QString& strCode)
{
    return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From gzCol Where FMT=? And KNO=?"),
                          {strFormat, strCode});
}

QString payrollFlags()
{
    QStringList flags;
    for (int nFlag : PAYROLL_FORM_FLAGS)
        flags.append(QString::number(nFlag));
    return flags.join(u',');
}

// Where the column of item n goes: before the first item column not below n.
qsizetype insertPosition(const QList<CQkFormColumn>& columns, int n)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int kind = columns[i].KindCode();
        if (kind <= kLastItemKind && kind >= n)
            return i;
    }
    return columns.size();
}

// A new item's column, shown: ten characters wide, two decimals kept for a
// number item.
CQkFormColumn newColumn(const GzColRecord& item)
{
    CQkFormColumn column;
    column.Set(item.Number() + 100, 1010, 0, item.IsText() ? 0 : 2, item.ColumnText());
    return column;
}

const char* const kSelectItem =
    "Select Trim(FMT),Trim(KNO),Trim(NA),Trim(COPY),Trim(FLA),Trim(bSTR) From gzCol ";

GzColRecord readItem(const Statement& stmt)
{
    GzColRecord r;
    r.strFormat = stmt.textValue(0);
    r.strCode = stmt.textValue(1);
    r.strName = stmt.textValue(2);
    r.strCopy = stmt.textValue(3);
    r.strFormula = stmt.textValue(4);
    r.nStr = CodeNumber(stmt.textValue(5));
    return r;
}
} // namespace

int GzColRecord::Number() const
{
    return CodeNumber(strCode);
}

bool GzColRecord::ShowsAs(const GzColRecord& other) const
{
    return strName == other.strName && IsText() == other.IsText() && strFormula == other.strFormula &&
           strCopy == other.strCopy;
}

QString GzColRecord::ColumnText() const
{
    // The column's text keeps its parts apart by "/": a name with one,
    // stored before names refused it, would split into type and alignment.
    return QString(strName).replace(u'/', u'／') +
           (IsText() ? QStringLiteral("/MDBSTRING/LEFT/0/0/") : QStringLiteral("/NUMBER/RIGHT/0/0/"));
}

bool GzColRecord::Modify(const QString& strOldCode, Database* pDb, const GzColRecord* pOpened) const
{
    return WriteOrRefuse(pDb, [&]() -> QString {
        GzColRecord now;
        const bool bFound = now.Load(strFormat, strOldCode, pDb);
        if (pOpened && !bFound)
            return QStringLiteral("被修改对象已不存在,修改失败!");
        if (pOpened && !now.ShowsAs(*pOpened))
            return QStringLiteral("被修改对象已被其他用户修改,修改失败!");
        pDb->execute(QStringLiteral("Update gzCol Set KNO=?,NA=?,COPY=?,bSTR=?,FLA=? Where FMT=? And KNO=?"),
                     {strCode, strName, strCopy, QString::number(nStr), strFormula, strFormat, strOldCode});
        if (countItem(pDb, strFormat, strCode) != 1)
            return QStringLiteral("工资项目号重复,修改失败!");
        if (strCode != strOldCode)
            pDb->execute(QStringLiteral("Update GzVal Set COL=? Where FMT=? And COL=?"),
                         {strCode, strFormat, strOldCode});
        pDb->execute(IsText() ? QStringLiteral("Update GzVal Set My=0 Where FMT=? And COL=?")
                              : QStringLiteral("Update GzVal Set Sy='' Where FMT=? And COL=?"),
                     {strFormat, strCode});
        moveTemplateColumns(CodeNumber(strOldCode), bFound && now.IsText() != IsText(), pDb);
        if (bFound && strName != now.strName)
            renameTemplateCaptions(now.strName, pDb);
        return {};
    });
}

bool GzColRecord::Delete(const QString& strCode_, Database* pDb, const GzColRecord* pListed) const
{
    return WriteOrRefuse(pDb, [&]() -> QString {
        if (pListed)
            if (QString strChanged = pListed->ChangedSinceListed(pDb); !strChanged.isEmpty())
                return strChanged;
        pDb->execute(QStringLiteral("Delete From gzCol Where FMT=? And KNO=?"), {strFormat, strCode_});
        if (RowExists(pDb, QStringLiteral("Select 1 From GzVal Where FMT=? And COL=?"),
                      {strFormat, strCode_}))
            return QStringLiteral("此工资项目已有工资数据!");
        removeTemplateColumns(CodeNumber(strCode_), pDb);
        return {};
    });
}

QString GzColRecord::ChangedSinceListed(Database* pDb) const
{
    GzColRecord now;
    if (now.Load(strFormat, strCode, pDb) && now.ShowsAs(*this))
        return {};
    return QStringLiteral("项目“%1 %2”已被其他用户修改，请重新选择！").arg(strCode, strName);
}

bool GzColRecord::Insert(Database* pDb) const
{
    const QString strRefusal = InsertOrRefuse(pDb);
    return strRefusal.isEmpty() || RefuseWrite(strRefusal);
}

QString GzColRecord::InsertOrRefuse(Database* pDb) const
{
    Transaction trans(*pDb);
    // Another program may have deleted or renumbered the format the list
    // shows: its item would wait there for the next format of the number.
    if (!RowExists(pDb, QStringLiteral("Select 1 From GzFmt Where KNO=?"), {strFormat}))
        return QStringLiteral("工资表格式已不存在,增加失败!");
    pDb->execute(QStringLiteral("Insert Into gzCol (KNO,NA,FLA,FMT,COPY,bSTR) Values (?,?,?,?,?,?)"),
                 {strCode, strName, strFormula, strFormat, strCopy, QString::number(nStr)});
    if (countItem(pDb, strFormat, strCode) != 1)
        return QStringLiteral("工资项目号重复!");
    insertTemplateColumns(pDb);
    trans.commit();
    return {};
}

// A template not created yet (no columns) gets none: the document builds it
// from the items when it is first opened. A column of the number kept from
// the file the year was made from gives way to the new item's: a second
// column of one item would drop what is typed in the other, and the old
// one holds another item's caption and kind.
void GzColRecord::insertTemplateColumns(Database* pDb) const
{
    const int n = Number();
    const CQkFormColumn column = newColumn(*this);
    for (int nFlag : PAYROLL_FORM_FLAGS) {
        CQkFormTemplate form;
        if (!loadTemplate(form, nFlag, pDb))
            continue;
        for (qsizetype i = form.m_arrColumns.size() - 1; i >= 0; --i)
            if (form.m_arrColumns[i].KindCode() == n)
                TemplateItems::RemoveColumn(&form, i);
        TemplateItems::InsertColumn(&form, insertPosition(form.m_arrColumns, n), column);
        saveColumnsAndBlocks(form);
    }
}

// The columns of item m take the item's number, kind and caption. A column
// of the number kept from the file the year was made from gives way, as on
// insert. A new kind brings a new item's width and decimals: a text column's
// none would join the digits of an amount typed into it.
void GzColRecord::moveTemplateColumns(int m, bool bNewKind, Database* pDb) const
{
    const int n = Number();
    if (n != m)
        removeTemplateColumns(n, pDb);
    const CQkFormColumn fresh = newColumn(*this);
    for (int shown : {0, 100}) {
        QVariantList params{n + shown, ColumnText()};
        if (bNewKind)
            params << fresh.nFact << fresh.nLess << fresh.nMore;
        params << CodeNumber(strFormat) << m + shown;
        pDb->execute(
            QStringLiteral("Update QkFormFormula Set nType=?,sFormula=?%1 Where nFlag In (%2) And "
                           "nForm=? And nType=?")
                .arg(bNewKind ? QStringLiteral(",nFact=?,nLess=?,nMore=?") : QString(), payrollFlags()),
            params);
    }
}

// The header draws the caption from the column's block, not from the column.
void GzColRecord::renameTemplateCaptions(const QString& strOldName, Database* pDb) const
{
    for (int nFlag : PAYROLL_FORM_FLAGS) {
        CQkFormTemplate form;
        if (!loadTemplate(form, nFlag, pDb))
            continue;
        for (qsizetype i = 0; i < form.m_arrColumns.size(); ++i)
            if (form.m_arrColumns[i].KindCode() == Number())
                TemplateItems::RenameColumnCaption(&form, i, strOldName, strName);
        saveColumnsAndBlocks(form);
    }
}

void GzColRecord::removeTemplateColumns(int n, Database* pDb) const
{
    for (int nFlag : PAYROLL_FORM_FLAGS) {
        CQkFormTemplate form;
        if (!loadTemplate(form, nFlag, pDb))
            continue;
        const qsizetype nBefore = form.m_arrColumns.size();
        for (qsizetype i = nBefore - 1; i >= 0; --i)
            if (form.m_arrColumns[i].KindCode() == n)
                TemplateItems::RemoveColumn(&form, i);
        if (form.m_arrColumns.size() != nBefore)
            saveColumnsAndBlocks(form);
    }
}

// Loads the format's template of nFlag with its header rows and blocks;
// false when it has no columns.
bool GzColRecord::loadTemplate(CQkFormTemplate& form, int nFlag, Database* pDb) const
{
    form.SetKey(pDb, nFlag, CodeNumber(strFormat));
    if (form.LoadColumns() == 0)
        return false;
    form.LoadHeader();
    form.LoadTopWords();
    return true;
}

void GzColRecord::saveColumnsAndBlocks(CQkFormTemplate& form)
{
    if (!form.SaveColumns() || !form.SaveTopWords())
        throw DatabaseError::WithText(-1, form.CheckTexts());
}

bool GzColRecord::Load(const QString& strFormat_, const QString& strCode_, Database* pDb)
{
    Statement stmt = pDb->prepare(QLatin1String(kSelectItem) + QStringLiteral("Where FMT=? And KNO=?"));
    stmt.bindValues({strFormat_, strCode_});
    if (!stmt.step())
        return false;
    *this = readItem(stmt);
    strFormat = strFormat_;
    return true;
}

int GzColRecord::LoadAllCodes(QList<GzColRecord>& arr, Database* pDb)
{
    Statement stmt = pDb->prepare(QLatin1String(kSelectItem) + QStringLiteral("Order By KNO,FMT"));
    int nCodes = 0;
    QString strLast;
    bool bFirst = true;
    while (stmt.step()) {
        GzColRecord r = readItem(stmt);
        if (!bFirst && r.strCode == strLast)
            continue;
        bFirst = false;
        strLast = r.strCode;
        arr.append(r);
        ++nCodes;
    }
    return nCodes;
}

int GzColRecord::LoadFormat(const QString& strFormat_, QList<GzColRecord>& arr, Database* pDb)
{
    Statement stmt = pDb->prepare(QLatin1String(kSelectItem) + QStringLiteral("Where FMT=? Order By KNO"));
    stmt.bind(1, strFormat_);
    int nRead = 0;
    for (; stmt.step(); ++nRead) {
        arr.append(readItem(stmt));
        arr.last().strFormat = strFormat_;
    }
    return nRead;
}

void GzColRecord::ClearValues(const QString& strCode_, Database* pDb) const
{
    pDb->execute(QStringLiteral("Delete From GzVal Where FMT=? And COL=?"), {strFormat, strCode_});
}
