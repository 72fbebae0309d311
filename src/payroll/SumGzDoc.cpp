/*
 * Turns one month of one salary format into a table with a row per chosen department and a column
 * per number item. The choice comes from the stored parameters, may be changed through AskChoice
 * and is written back to the document type. The format must be set before the default columns or
 * the rows are built, as both query by it. LoadData gathers the sums first and fillRow then places
 * them by column kind, so the shown columns may stand in whatever order the template gives.
 */
#include "payroll/SumGzDoc.h"

#include "common/QkNumber.h"
#include "forms/QkDocType.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzValRecord.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"

#include <QHash>

void CSumGzDoc::LoadParameters()
{
    // One cell past the shown columns, where fillRow puts the department's name when no column
    // shows it.
    SetExtraCells(1);
    QStringList params = DocType() ? DocType()->m_arrParams : QStringList();
    // With fewer than three strings no full choice is stored: month 01, format 1 and department 01
    // stand in.
    if (params.size() < 3)
        params = {QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("01")};
    if (DocType())
        DocType()->m_arrParams = params;
    m_strMonth = params[0];
    m_strFormat = params[1];
    m_arrDepartments.clear();
    // Joined again before cutting, so it does not matter where DepartmentParams split the codes:
    // "0102" and "03" give 01, 02 and 03. An odd last character is dropped.
    const QString strCodes = params.mid(2).join(QString());
    for (qsizetype i = 0; i + 2 <= strCodes.size(); i += 2)
        m_arrDepartments.append(strCodes.mid(i, 2));
}

// A stored parameter holds at most 197 characters behind its 3-character
// index: the codes of 99 departments (198 characters) go into two strings.
QStringList CSumGzDoc::DepartmentParams(const QStringList& departments)
{
    // Ninety codes make 180 characters; 99 departments give one string of 180 and one of 18.
    constexpr qsizetype kCodesPerString = 90;
    QStringList params;
    for (qsizetype i = 0; i < departments.size(); i += kCodesPerString)
        params.append(departments.mid(i, kCodesPerString).join(QString()));
    // An empty choice still stores one string: the parameters then count three, and LoadParameters
    // does not put its defaults in their place.
    return params.isEmpty() ? QStringList{QString()} : params;
}

bool CSumGzDoc::AskOpenParameters(bool)
{
    GzSumChoice choice{m_strMonth, m_strFormat, m_arrDepartments};
    if (!AskChoice(choice))
        return false;
    m_strMonth = choice.strMonth;
    m_strFormat = choice.strFormat;
    m_arrDepartments = choice.departments;
    if (DocType())
        DocType()->m_arrParams = QStringList{m_strMonth, m_strFormat} + DepartmentParams(m_arrDepartments);
    GzColRecordArray items;
    RunAtBoundary([&] { GzColRecord::LoadFormat(m_strFormat, items, Db()); });
    if (items.isEmpty()) {
        ShowMessage(QStringLiteral("请先定义工资项目！"), Msg::IconError);
        return false;
    }
    // The template number is the format's number: format "3" uses form 3.
    SetFormNumber(StrToIntDef(m_strFormat, 0));
    return true;
}

void CSumGzDoc::InitTemplateHeader(CQkFormTemplate* pTemplate)
{
    pTemplate->sFna = QStringLiteral("工资汇总表");
    pTemplate->nOpen = 0;
    pTemplate->nTopNum = 2;
}

void CSumGzDoc::CreateDefaultColumns(CQkFormTemplate* pTemplate)
{
    pTemplate->m_arrColumns.clear();
    const std::pair<int, const char*> fixed[] = {{KIND_CODE, "部门代码/MDBSTRING/MID"},
                                                 {KIND_NAME, "部门名称/MDBSTRING/LEFT"},
                                                 {KIND_COUNT, "人数/NUMBER/MID"}};
    for (const auto& [nKind, text] : fixed) {
        CQkFormColumn column;
        column.Set(nKind, 606, 0, 0, QString::fromUtf8(text));
        pTemplate->m_arrColumns.append(column);
    }
    GzColRecordArray items;
    GzColRecord::LoadFormat(m_strFormat, items, Db());
    for (const GzColRecord& item : std::as_const(items)) {
        // Text items cannot be added up and get no column.
        if (item.IsText())
            continue;
        CQkFormColumn column;
        column.Set(item.Number() + 100, 1010, 0, 2, item.ColumnText());
        pTemplate->m_arrColumns.append(column);
    }
    UpdateColumnUse(pTemplate);
}

int CSumGzDoc::GetColumnUse(CQkFormTemplate* pTemplate, int nIndex)
{
    return pTemplate->m_arrColumns[nIndex].KindCode() == KIND_CODE ? 1 : 2;
}

void CSumGzDoc::CreateDefaultNotes(CQkFormTemplate* pTemplate)
{
    const struct
    {
        int bFoot;
        const char* note;
        const char* words;
        int nPos;
    } notes[] = {{0, "工资时间", "系统生成", 45},
                 {1, "复核", "复核：________", 68},
                 {1, "制表", "制表：", 80},
                 {1, "操作员", "系统生成", 86}};
    pTemplate->m_arrNotes.clear();
    for (const auto& n : notes) {
        CQkFormHeadNote note;
        note.Set(n.bFoot, 0, n.nPos, 1, 0, QString::fromUtf8(n.note), QString::fromUtf8(n.words));
        pTemplate->m_arrNotes.append(note);
    }
}

// Sums reach their cells through a lookup by department and item, so that
// ninety-nine departments load in one pass over the sums.
void CSumGzDoc::LoadData()
{
    GzDwRecordArray departments;
    GzValRecordArray sums;
    GzDwRecord::LoadAll(departments, m_strFormat, m_strMonth, Db());
    GzValRecord::SumByDepartment(m_strMonth, m_strFormat, sums, Db());
    QHash<std::pair<QString, int>, double> lookup;
    lookup.reserve(sums.size());
    // An insert replaces an earlier value of the same key, so this counts on one sum per
    // department and item.
    for (const GzValRecord& sum : std::as_const(sums))
        lookup.insert({sum.strDept, sum.nCol}, sum.dMy);
    for (const GzDwRecord& dept : std::as_const(departments)) {
        // Rows follow the order of LoadAll, not that of the choice; a chosen department that
        // LoadAll does not return gets no row.
        if (!m_arrDepartments.contains(dept.strCode))
            continue;
        QStringList row;
        QString mark;
        InitEmptyRow(row, mark);
        // The head count costs a query per department, so it is left out when no column shows it.
        const int nCount = FindShownColumn(KIND_COUNT) >= 0
                               ? GzValRecord::CountEmployees(m_strMonth, dept.strCode, m_strFormat, Db())
                               : 0;
        fillRow(row, dept.strCode, dept.strName, nCount, lookup);
        MutableRows().append(row);
        MutableRowMarks().append(mark);
    }
}

void CSumGzDoc::fillRow(QStringList& row, const QString& strCode, const QString& strName, int nCount,
                        const QHash<std::pair<QString, int>, double>& sums) const
{
    const int nName = FindShownColumn(KIND_NAME);
    // Without a name column the code column names the department too, on the
    // screen, on paper and in the exports alike.
    if (const int nCol = FindShownColumn(KIND_CODE); nCol >= 0)
        row[nCol] = nName >= 0 ? strCode : strCode + u' ' + strName;
    // With five shown columns they fill cells 0 to 4, and a name without a column goes to cell 5,
    // the extra one LoadParameters asked for.
    row[nName >= 0 ? nName : ShownCols()] = strName;
    if (const int nCol = FindShownColumn(KIND_COUNT); nCol >= 0)
        row[nCol] = QString::number(nCount);
    for (int c = 0; c < ShownCols(); ++c) {
        // Position c on the screen leads through ShownIndex to the template's column. Kinds 1 to
        // 96 are item numbers; an item without a sum for the department counts as 0.
        const int nKind = Template().m_arrColumns[ShownIndex()[c]].KindCode();
        if (nKind >= 1 && nKind < KIND_CODE)
            row[c] = CGzEditDoc::AmountText(sums.value({strCode, nKind}));
    }
}

void CSumGzDoc::closeDocument()
{
    // Takes back the form number AskOpenParameters set, before the base class closes the document.
    SetFormNumber(0);
    CQkDoc::closeDocument();
}
