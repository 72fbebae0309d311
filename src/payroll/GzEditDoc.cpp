// The salary table: parameters, the default template, loading and saving.
#include "payroll/GzEditDoc.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "formula/FormulaNumber.h"
#include "forms/ColumnEvaluator.h"
#include "forms/QkDocType.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzMonthSpan.h"
#include "payroll/PayrollSql.h"
#include "platform/CommandIds.h"
#include "platform/CommandState.h"
#include "platform/Database.h"
#include "platform/ReadTransaction.h"
#include "platform/Statement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {
// Whether nShown employees are all of the month's in the format. The values
// of them all are read in code order, through the index on month and code,
// mostly the order they lie in: read by department, each department's
// values lie among the others' and the pages two departments share are read
// and decrypted once for each.
bool showsWholeMonth(Database* pDb, const QString& strMonth, const QString& strFormat, qsizetype nShown)
{
    Statement stmt = pDb->prepare(QStringLiteral("Select Count(*) From GzMen Where TT=? And FMT=?"));
    stmt.bindValues({strMonth, strFormat});
    return stmt.step() && stmt.longValue(0) <= nShown;
}

// Whether dept is one of departments (UTF-8), as the engine compares the
// department column: the same bytes but for the case of ASCII letters.
bool isDepartment(QByteArrayView dept, const QList<QByteArray>& departments)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::any_of(departments.cbegin(), departments.cend(), [&](const QByteArray& d) {
        return d.size() == dept.size() && std::equal(d.cbegin(), d.cend(), dept.begin(),
                                                     [&](char a, char b) { return fold(a) == fold(b); });
    });
}

// Whether every value of the month, in any format, lies in one of the
// departments. The month's departments are found through the index on month
// and department, one seek for each, far less than reading each value's
// department with it.
bool valuesWithinDepartments(Database* pDb, const QString& strMonth, const QList<QByteArray>& departments)
{
    Statement nulls =
        pDb->prepare(QStringLiteral("Select Exists(Select 1 From GzVal Where TT=? And DW Is Null)"));
    nulls.bindValues({strMonth});
    if (!nulls.step() || nulls.longValue(0) != 0)
        return false;
    Statement first = pDb->prepare(QStringLiteral("Select Min(DW) From GzVal Where TT=?"));
    first.bindValues({strMonth});
    Statement next = pDb->prepare(QStringLiteral("Select Min(DW) From GzVal Where TT=? And DW>?"));
    for (Statement* pStmt = &first; pStmt->step() && !pStmt->isNull(0); pStmt = &next) {
        const QByteArray dept = pStmt->utf8Value(0).toByteArray();
        if (!isDepartment(dept, departments))
            return false;
        next.reset();
        next.bindValues({strMonth, QString::fromUtf8(dept)});
    }
    return true;
}

// The month's values of a format: code, item, amount and rowid, then the text
// and the department where asked. For the whole month, in rowid order over
// its span where it has one (month and format compared as the file compares
// them, their index left unused), else in code order (nDepartments below 0);
// otherwise those of the departments bound after month and format.
QString valuesQuery(bool bTexts, bool bDepartments, qsizetype nDepartments, bool bSpan)
{
    QString strSql = QStringLiteral("Select KNO,COL,My,rowid");
    if (bTexts)
        strSql += QStringLiteral(",Sy");
    if (bDepartments)
        strSql += QStringLiteral(",DW");
    if (nDepartments >= 0)
        return strSql + QStringLiteral(" From GzVal Where TT=? And FMT=? And DW In (%1)")
                            .arg(QStringList(nDepartments, QStringLiteral("?")).join(u','));
    if (bSpan)
        return strSql + QStringLiteral(" From GzVal Where +TT=? And +FMT=? And rowid Between ? And ?");
    return strSql + QStringLiteral(" From GzVal Where TT=? And FMT=? Order By KNO");
}
} // namespace

CGzEditDoc::CGzEditDoc()
{
    addUpdate(Cmd::FileSaveAs, [](CommandState& state) { state.enabled = false; });
}

QString CGzEditDoc::AmountText(double dValue, int nMaxDecimals)
{
    return DoubleToText(dValue, nMaxDecimals);
}

void CGzEditDoc::LoadParameters()
{
    SetExtraCells(2);
    QStringList params = DocType() ? DocType()->m_arrParams : QStringList();
    if (params.size() < 2)
        params = {QStringLiteral("01"), QStringLiteral("1")};
    if (DocType())
        DocType()->m_arrParams = params;
    m_strMonth = params[0];
    m_strFormat = params[1];
    m_arrDepartments = params.mid(2);
}

bool CGzEditDoc::AskOpenParameters(bool)
{
    GzTableChoice choice{m_strMonth, m_strFormat, m_arrDepartments};
    if (!AskChoice(choice))
        return false;
    applyChoice(choice);
    return true;
}

void CGzEditDoc::applyChoice(const GzTableChoice& choice)
{
    m_strMonth = choice.strMonth;
    m_strFormat = choice.strFormat;
    m_arrDepartments = choice.departments;
    m_arrDepartments.sort();
    if (DocType())
        DocType()->m_arrParams = QStringList{m_strMonth, m_strFormat} + m_arrDepartments;
    readDepartmentName();
    SetFormNumber(StrToIntDef(m_strFormat, 0));
}

// Read again with the table: another program may have given the number to
// another department.
void CGzEditDoc::readDepartmentName()
{
    m_strDepartmentName.clear();
    GzDwRecord dept;
    if (m_arrDepartments.size() == 1 && dept.Load(m_arrDepartments.first(), Db()))
        m_strDepartmentName = dept.strName;
}

void CGzEditDoc::OnTemplateLoaded(CQkFormTemplate*)
{
    m_layoutItems = itemsNow();
}

void CGzEditDoc::InitTemplateHeader(CQkFormTemplate* pTemplate)
{
    pTemplate->sFna = QStringLiteral("工资表");
    pTemplate->nOpen = 0;
    pTemplate->nTopNum = 2;
}

void CGzEditDoc::CreateDefaultColumns(CQkFormTemplate* pTemplate)
{
    pTemplate->m_arrColumns.clear();
    const std::pair<int, const char*> people[] = {
        {KIND_CODE, "代码"}, {KIND_NAME, "姓名"}, {KIND_BANK, "银行账号"}};
    for (const auto& [nKind, caption] : people) {
        CQkFormColumn column;
        column.Set(nKind, 606, 0, 0, QString::fromUtf8(caption) + QStringLiteral("/MDBSTRING/LEFT"));
        pTemplate->m_arrColumns.append(column);
    }
    GzColRecordArray items;
    GzColRecord::LoadFormat(m_strFormat, items, Db());
    for (const GzColRecord& item : std::as_const(items)) {
        CQkFormColumn column;
        column.Set(item.Number() + 100, item.IsText() ? 4040 : 1010, 0, item.IsText() ? 0 : 2,
                   item.ColumnText());
        pTemplate->m_arrColumns.append(column);
    }
    UpdateColumnUse(pTemplate);
}

int CGzEditDoc::GetColumnUse(CQkFormTemplate* pTemplate, int nIndex)
{
    return pTemplate->m_arrColumns[nIndex].KindCode() == KIND_CODE ? 1 : 2;
}

void CGzEditDoc::CreateDefaultNotes(CQkFormTemplate* pTemplate)
{
    const struct
    {
        int bFoot;
        const char* note;
        const char* words;
        int nPos;
    } notes[] = {{0, "部门前导", "部门：", 0},    {0, "部门", "系统生成", 10},
                 {0, "工资时间", "系统生成", 45}, {1, "复核", "复核：________", 68},
                 {1, "制表", "制表：", 80},       {1, "操作员", "系统生成", 86}};
    pTemplate->m_arrNotes.clear();
    for (const auto& n : notes) {
        CQkFormHeadNote note;
        note.Set(n.bFoot, 0, n.nPos, 1, 0, QString::fromUtf8(n.note), QString::fromUtf8(n.words));
        pTemplate->m_arrNotes.append(note);
    }
}

bool CGzEditDoc::IsItemColumn(int nCol) const
{
    if (nCol < 0 || nCol >= ShownCols())
        return false;
    const int nKind = Template().m_arrColumns[ShownIndex()[nCol]].KindCode();
    return nKind >= 1 && nKind < KIND_CODE && m_readItems.contains(nKind) &&
           m_readItems.value(nKind) == m_layoutItems.value(nKind);
}

bool CGzEditDoc::ColumnsCurrent() const
{
    for (const CQkFormColumn& column : Template().m_arrColumns)
        if (const int nKind = column.KindCode();
            nKind >= 1 && nKind < KIND_CODE && m_readItems.value(nKind) != m_layoutItems.value(nKind))
            return false;
    return true;
}

QList<std::pair<int, int>> CGzEditDoc::shownItemColumns() const
{
    QList<std::pair<int, int>> columns;
    for (int nCol = 0; nCol < ShownCols(); ++nCol)
        if (IsItemColumn(nCol))
            columns.append({Template().m_arrColumns[ShownIndex()[nCol]].KindCode(), nCol});
    return columns;
}

bool CGzEditDoc::isNumberItem(int nShown) const
{
    return Types()[ShownIndex()[nShown]] == QLatin1String("NUMBER");
}

void CGzEditDoc::layOutCells()
{
    m_arrAmountSlot = QList<int>(ShownCols(), -1);
    m_nAmountSlots = 0;
    for (const auto& [nItem, nCol] : shownItemColumns())
        if (isNumberItem(nCol))
            m_arrAmountSlot[nCol] = m_nAmountSlots++;
    m_arrTextSlot = QList<int>(ShownCols(), -1);
    m_nTextSlots = 0;
    for (int nCol = 0; nCol < ShownCols(); ++nCol)
        if (m_arrAmountSlot[nCol] < 0)
            m_arrTextSlot[nCol] = m_nTextSlots++;
}

int CGzEditDoc::textSlot(int nCol) const
{
    if (nCol >= 0 && nCol < m_arrTextSlot.size())
        return m_arrTextSlot[nCol];
    const int nBehind = nCol - ShownCols();
    return nBehind >= 0 && nBehind < ExtraCells() ? m_nTextSlots + nBehind : -1;
}

void CGzEditDoc::resetCells()
{
    MutableRows().clear();
    MutableRowMarks().clear();
    layOutCells();
    m_aAmounts.clear();
    m_aStoredAmounts.clear();
    m_aRowids.clear();
    m_storedTexts.clear();
    m_heldTwice.clear();
    m_arrUnbound.clear();
    m_bComputed = false;
    m_nTypedIndex = -1;
}

// One row per employee; the month's values then go straight into their
// cells, amounts as numbers, with no list of records in between.
void CGzEditDoc::LoadData()
{
    // The employees and their values as one state of the file.
    const ReadTransaction read(*Db());
    // Taken before the reading: a write that comes after it makes a later
    // mark differ, whether the reading saw that write or not. It is the
    // table's only once the reading has ended: a table read in part is no
    // longer what the file holds.
    const ChangeMark readMark = Db()->changeMark();
    m_mark = {};
    m_readItems = itemsNow();
    readDepartmentName();
    resetCells();
    QList<GzMenRecord> employees;
    GzMenRecord::LoadForDepartments(m_strMonth, m_arrDepartments, m_strFormat, employees, Db());
    const int nCodeCol = FindShownColumn(KIND_CODE);
    const int nNameCol = FindShownColumn(KIND_NAME);
    const int nBankCol = FindShownColumn(KIND_BANK);
    const QStringList empty(m_nTextSlots + ExtraCells());
    const QString mark(ShownCols(), u'0'); // one text for every row
    MutableRows().reserve(employees.size());
    MutableRowMarks().reserve(employees.size());
    for (const GzMenRecord& man : std::as_const(employees)) {
        QStringList row = empty;
        if (nCodeCol >= 0)
            row[textSlot(nCodeCol)] = man.strCode;
        if (nBankCol >= 0)
            row[textSlot(nBankCol)] = man.strBank;
        row[textSlot(nNameCol >= 0 ? nNameCol : ShownCols())] = man.strName;
        row[textSlot(ShownCols() + 1)] = man.strDept;
        MutableRows().append(row);
        MutableRowMarks().append(mark);
    }
    m_aAmounts.assign(size_t(employees.size()) * size_t(m_nAmountSlots), 0.0);
    m_aStoredAmounts.assign(m_aAmounts.size(), std::numeric_limits<double>::quiet_NaN());
    m_aRowids.assign(m_aAmounts.size(), 0);
    if (!m_arrDepartments.isEmpty())
        loadValues(employees);
    m_mark = readMark;
}

QHash<int, CGzEditDoc::ItemIdentity> CGzEditDoc::itemsNow() const
{
    Statement stmt = Db()->prepare(
        QStringLiteral("Select CAST(KNO As INTEGER),rowid,RTrim(NA),CAST(Trim(bSTR) As INTEGER) From gzCol "
                       "Where FMT=?"));
    stmt.bind(1, m_strFormat);
    QHash<int, ItemIdentity> items;
    while (stmt.step())
        items.insert(int(stmt.longValue(0)), {stmt.longValue(1), stmt.textValue(2), stmt.longValue(3) != 0});
    return items;
}

// The items another program has renamed, taken away, replaced under their
// number or turned into text or numbers since the table read them: their
// cells are not written.
QSet<int> CGzEditDoc::itemsChangedSinceRead() const
{
    const QHash<int, ItemIdentity> now = itemsNow();
    QSet<int> changed;
    for (auto it = m_readItems.cbegin(); it != m_readItems.cend(); ++it)
        if (now.value(it.key()) != it.value())
            changed.insert(it.key());
    return changed;
}

// The values of the chosen departments, the month and the format; a value
// reaches its cell through the employee's row and the item's column. An
// employee's values mostly come together, so the row of the last one is
// tried first. Codes and texts are read as stored and right-trimmed here,
// only where they are used.
void CGzEditDoc::loadValues(const QList<GzMenRecord>& employees)
{
    QHash<QByteArray, int> rowOf;
    rowOf.reserve(employees.size());
    for (int r = int(employees.size()) - 1; r >= 0; --r)
        rowOf.insert(employees[r].strCode.toUtf8(), r);
    QList<int> itemCols(KIND_CODE, -1);
    const QList<std::pair<int, int>> shown = shownItemColumns();
    for (const auto& [nItem, nCol] : shown)
        itemCols[nItem] = nCol;
    // The whole month's values are read in its span or in code order, and
    // their departments checked here (the engine's In over the departments
    // costs a sixth of the reading), each value's only where some value of
    // the month lies outside the departments.
    const bool bWhole = showsWholeMonth(Db(), m_strMonth, m_strFormat, employees.size());
    QVariantList params{m_strMonth, m_strFormat};
    QList<QByteArray> departments;
    for (const QString& strDept : std::as_const(m_arrDepartments)) {
        params.append(strDept);
        departments.append(strDept.toUtf8());
    }
    const bool bCheckDept = bWhole && !valuesWithinDepartments(Db(), m_strMonth, departments);
    // A table of number items only never reads a text.
    const bool bTexts = std::any_of(shown.cbegin(), shown.cend(),
                                    [this](const auto& item) { return m_arrAmountSlot[item.second] < 0; });
    const int nTextCol = bTexts ? 4 : -1;
    const int nDeptCol = bTexts ? 5 : 4;
    const std::optional<GzMonthSpan> span = bWhole ? GzMonthSpan::Find(Db(), m_strMonth) : std::nullopt;
    Statement stmt = Db()->prepare(
        valuesQuery(bTexts, bCheckDept, bWhole ? -1 : m_arrDepartments.size(), span.has_value()));
    if (span)
        stmt.bindValues({m_strMonth, m_strFormat, span->First(), span->Last()});
    else
        stmt.bindValues(bWhole ? params.mid(0, 2) : params);
    QByteArray lastStored, lastCode, lastDept;
    bool bInDept = false;
    int nRow = -1;
    while (stmt.step()) {
        const qint64 nItem = stmt.longValue(1);
        const int nCol = nItem >= 1 && nItem < KIND_CODE ? itemCols[nItem] : -1;
        if (nCol < 0)
            continue;
        if (bCheckDept) {
            // An employee's values mostly share one department.
            const QByteArrayView dept = stmt.utf8Value(nDeptCol);
            if (dept.isEmpty() || dept != lastDept) {
                lastDept = dept.toByteArray();
                bInDept = !stmt.isNull(nDeptCol) && isDepartment(dept, departments);
            }
            if (!bInDept)
                continue;
        }
        // The code is trimmed and looked up only where it changes.
        const char* pszCode = stmt.utf8Text(0);
        if (nRow < 0 || !pszCode || std::strcmp(pszCode, lastStored.constData()) != 0) {
            lastStored = pszCode;
            QByteArrayView code(lastStored);
            while (code.endsWith(' '))
                code.chop(1);
            lastCode = code.toByteArray();
            nRow = rowOf.value(lastCode, -1);
        }
        const int nSlot = m_arrAmountSlot[nCol];
        if (nRow < 0) {
            GzValChange removal;
            removal.strCode = QString::fromUtf8(lastCode);
            removal.nCol = int(nItem);
            removal.bText = nSlot < 0;
            removal.bOld = true;
            removal.dOldMy = stmt.doubleValue(2);
            removal.strOldSy = bTexts ? TrimRight(stmt.textValue(nTextCol)) : QString();
            removal.nRowid = stmt.longValue(3);
            m_arrUnbound.append(removal);
            continue;
        }
        if (nSlot >= 0) {
            const size_t i = size_t(qsizetype(nRow) * m_nAmountSlots + nSlot);
            if (std::isnan(m_aStoredAmounts[i])) {
                m_aAmounts[i] = m_aStoredAmounts[i] = stmt.doubleValue(2);
                m_aRowids[i] = stmt.longValue(3);
            } else {
                m_heldTwice.insert(qsizetype(nRow) * ShownCols() + nCol);
            }
            continue;
        }
        const qsizetype nKey = qsizetype(nRow) * ShownCols() + nCol;
        if (!m_storedTexts.contains(nKey)) {
            QString& text = MutableRows()[nRow][textSlot(nCol)];
            text = TrimRight(stmt.textValue(nTextCol));
            m_storedTexts.insert(nKey, {text, stmt.longValue(3)});
        } else {
            m_heldTwice.insert(nKey);
        }
    }
}

qsizetype CGzEditDoc::amountIndex(int nRow, int nCol) const
{
    if (nCol < 0 || nCol >= m_arrAmountSlot.size() || m_arrAmountSlot[nCol] < 0 || nRow < 0)
        return -1;
    const qsizetype i = qsizetype(nRow) * m_nAmountSlots + m_arrAmountSlot[nCol];
    return i < qsizetype(m_aAmounts.size()) ? i : -1;
}

QString CGzEditDoc::CellText(int nRow, int nCol) const
{
    const qsizetype i = amountIndex(nRow, nCol);
    if (i < 0)
        return Rows().value(nRow).value(textSlot(nCol));
    if (i == m_nTypedIndex)
        return m_strTypedText;
    return AmountText(m_aAmounts[size_t(i)], MaxDecimals().value(ShownIndex()[nCol], 2));
}

QString CGzEditDoc::EmployeeName(int nRow) const
{
    const int nNameCol = FindShownColumn(KIND_NAME);
    return CellText(nRow, nNameCol >= 0 ? nNameCol : ShownCols());
}

double CGzEditDoc::CellNumber(int nRow, int nCol) const
{
    const qsizetype i = amountIndex(nRow, nCol);
    return i < 0 ? CQkDoc::CellNumber(nRow, nCol) : m_aAmounts[size_t(i)];
}

bool CGzEditDoc::SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText)
{
    if (strRegion != QLatin1String("TEXT"))
        return CQkDoc::SetCell(nRow, nCol, strRegion, strText);
    m_bComputed = false;
    const qsizetype i = amountIndex(nRow, nCol);
    const int nSlot = textSlot(nCol);
    if (i < 0 && (nRow < 0 || nRow >= Rows().size() || nSlot < 0 || nSlot >= Rows()[nRow].size()))
        return false;
    const Edit edit(*this, FormChange::Cell(nRow, nCol, strRegion));
    if (i < 0) {
        MutableRows()[nRow][nSlot] = strText;
        return true;
    }
    const int nDecimals = MaxDecimals().value(ShownIndex()[nCol], 2);
    // The stored amount's own text (an undo, Esc, the same figures typed
    // again) is that amount, with the decimals the cell does not show.
    const double dStored = m_aStoredAmounts[size_t(i)];
    const double dAmount = !std::isnan(dStored) && strText == AmountText(dStored, nDecimals)
                               ? dStored
                               : StrToDouble(RemoveChars(strText, QStringLiteral(",")));
    setAmount(i, dAmount);
    if (strText != AmountText(dAmount, nDecimals)) {
        m_nTypedIndex = i;
        m_strTypedText = strText;
    }
    return true;
}

void CGzEditDoc::setAmount(qsizetype nIndex, double dAmount)
{
    m_aAmounts[size_t(nIndex)] = dAmount;
    if (nIndex == m_nTypedIndex)
        m_nTypedIndex = -1;
}

// The template's own column formulas work on texts: each row is handed over
// as it is shown and the results taken back.
void CGzEditDoc::CalculateRows()
{
    CColumnEvaluator eval;
    QList<int> positions;
    QStringList formulas;
    if (!CompileColumnFormulas(&eval, positions, formulas, true))
        return;
    m_bComputed = false;
    for (int r = 0; r < Rows().size(); ++r) {
        QStringList row(ShownCols() + ExtraCells());
        for (int c = 0; c < row.size(); ++c)
            row[c] = CellText(r, c);
        EvaluateRow(&eval, positions, formulas, &row);
        for (const int nCol : std::as_const(positions))
            if (nCol < ShownCols())
                SetCell(r, nCol, QStringLiteral("TEXT"), row[nCol]);
    }
}

// As the base document scales the texts of its number columns: the amounts
// to what the scaled text would read back as, the texts of number columns
// that are no items as the base does.
void CGzEditDoc::ApplyColumnScale()
{
    if (Rows().isEmpty() || !UpdateReadOnly())
        return;
    for (int nCol = 0; nCol < ShownCols(); ++nCol) {
        const int nIndex = ShownIndex()[nCol];
        const double dFactor = std::pow(10.0, Scales()[nIndex]);
        const bool bNumber = Types().value(nIndex).startsWith(QLatin1String("NUMBER"));
        for (int r = 0; r < Rows().size(); ++r) {
            if (const qsizetype i = amountIndex(r, nCol); i >= 0) {
                setAmount(i, RoundedNumber(m_aAmounts[size_t(i)] * dFactor, MaxDecimals()[nIndex]));
            } else if (bNumber && textSlot(nCol) >= 0) {
                QString& text = MutableRows()[r][textSlot(nCol)];
                text = RemoveChars(FormatNumber(StrToDouble(RemoveChars(text, QStringLiteral(","))) * dFactor,
                                                0, 0, MaxDecimals()[nIndex], false),
                                   QStringLiteral(","));
            }
        }
    }
}

// An empty row, as the base document adds one to a table without rows: its
// texts and its amounts.
void CGzEditDoc::AppendEmptyRow()
{
    if (m_arrTextSlot.size() != ShownCols())
        layOutCells();
    MutableRows().append(QStringList(m_nTextSlots + ExtraCells()));
    MutableRowMarks().append(QString(ShownCols(), u'0'));
    const size_t nAmounts = m_aAmounts.size() + size_t(m_nAmountSlots);
    m_aAmounts.resize(nAmounts, 0.0);
    m_aStoredAmounts.resize(nAmounts, std::numeric_limits<double>::quiet_NaN());
    m_aRowids.resize(nAmounts, 0);
}

QString CGzEditDoc::checkInvariants() const
{
    const QString strBase = CQkDoc::checkInvariants();
    if (!strBase.isEmpty())
        return strBase;
    const size_t nAmounts = size_t(Rows().size()) * size_t(m_nAmountSlots);
    if (m_aAmounts.size() != nAmounts || m_aStoredAmounts.size() != nAmounts || m_aRowids.size() != nAmounts)
        return QStringLiteral("%1 amounts for %2 rows").arg(m_aAmounts.size()).arg(Rows().size());
    return {};
}

bool CGzEditDoc::NeedSave(QString& strPrompt)
{
    UpdateReadOnly();
    strPrompt.clear();
    return HasUnsavedEdits();
}

void CGzEditDoc::closeDocument()
{
    SetFormNumber(0);
    CQkDoc::closeDocument();
}
