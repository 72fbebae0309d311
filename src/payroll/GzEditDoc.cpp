// The salary table: parameters, the default template, loading and saving.
#include "payroll/GzEditDoc.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "forms/QkDocType.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"
#include "platform/CommandIds.h"
#include "platform/CommandState.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

#include <QHash>

#include <cmath>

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
    m_nExtraCells = 2;
    QStringList params = m_pDocType ? m_pDocType->m_arrParams : QStringList();
    if (params.size() < 2)
        params = {QStringLiteral("01"), QStringLiteral("1")};
    if (m_pDocType)
        m_pDocType->m_arrParams = params;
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
    if (m_pDocType)
        m_pDocType->m_arrParams = QStringList{m_strMonth, m_strFormat} + m_arrDepartments;
    m_strDepartmentName.clear();
    GzDwRecord dept;
    if (m_arrDepartments.size() == 1 && dept.Load(m_arrDepartments.first(), m_pDb))
        m_strDepartmentName = dept.strName;
    m_entry.m_nForm = StrToIntDef(m_strFormat, 0);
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
    GzColRecord::LoadFormat(m_strFormat, items, m_pDb);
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

QList<std::pair<int, int>> CGzEditDoc::shownItemColumns() const
{
    QList<std::pair<int, int>> columns;
    for (int nCol = 0; nCol < m_nShownCols; ++nCol) {
        const int nKind = m_template.m_arrColumns[m_arrShownIndex[nCol]].KindCode();
        if (nKind >= 1 && nKind < KIND_CODE)
            columns.append({nKind, nCol});
    }
    return columns;
}

bool CGzEditDoc::isNumberItem(int nShown) const
{
    return m_arrType[m_arrShownIndex[nShown]] == QLatin1String("NUMBER");
}

// Values reach their cells through a lookup by employee and item, so that
// ten thousand employees load in one pass over the values.
void CGzEditDoc::LoadData()
{
    QList<GzMenRecord> employees;
    GzValRecordArray values;
    GzMenRecord::LoadForDepartments(m_strMonth, m_arrDepartments, m_strFormat, employees, m_pDb);
    GzValRecord::LoadForDepartments(m_strMonth, m_arrDepartments, m_strFormat, values, m_pDb);
    QHash<std::pair<QString, int>, qsizetype> lookup;
    lookup.reserve(values.size());
    for (qsizetype i = values.size() - 1; i >= 0; --i)
        lookup.insert({values[i].strCode, values[i].nCol}, i);

    const int nCodeCol = FindShownColumn(KIND_CODE);
    const int nNameCol = FindShownColumn(KIND_NAME);
    const int nBankCol = FindShownColumn(KIND_BANK);
    const QList<std::pair<int, int>> items = shownItemColumns();
    m_arrRows.reserve(employees.size());
    for (const GzMenRecord& man : std::as_const(employees)) {
        QStringList row;
        QString mark;
        InitEmptyRow(row, mark);
        if (nCodeCol >= 0)
            row[nCodeCol] = man.strCode;
        if (nBankCol >= 0)
            row[nBankCol] = man.strBank;
        row[nNameCol >= 0 ? nNameCol : m_nShownCols] = man.strName;
        row[m_nShownCols + 1] = man.strDept;
        for (const auto& [nItem, nCol] : items) {
            const qsizetype i = lookup.value({man.strCode, nItem}, -1);
            if (i >= 0)
                row[nCol] = isNumberItem(nCol) ? AmountText(values[i].dMy) : values[i].strSy;
        }
        m_arrRows.append(row);
        m_arrRowMarks.append(mark);
    }
}

GzValRecordArray CGzEditDoc::CollectValues() const
{
    GzValRecordArray values;
    const int nCodeCol = FindShownColumn(KIND_CODE);
    if (nCodeCol < 0)
        return values;
    const QList<std::pair<int, int>> items = shownItemColumns();
    for (const QStringList& row : m_arrRows) {
        const QString& strCode = row[nCodeCol];
        const QString& strDept = row[m_nShownCols + 1];
        for (const auto& [nItem, nCol] : items) {
            if (!isNumberItem(nCol)) {
                const QString text = FromGbk(TrimBrokenDbcsTail(ToGbk(row[nCol]).left(kTextBytes)));
                if (!text.isEmpty())
                    values.append({strCode, strDept, nItem, 0.0, text});
                continue;
            }
            const double dValue = StrToDouble(RemoveChars(row[nCol], QStringLiteral(",")));
            if (std::fabs(dValue) >= 0.001)
                values.append({strCode, strDept, nItem, dValue, QString()});
        }
    }
    return values;
}

// One delete for all chosen departments and shown items, with both lists
// bound: it passes over the departments' values of the month once, where a
// delete per department and item passed over them once per item.
void CGzEditDoc::WriteValues(const GzValRecordArray& values)
{
    QVariantList params{m_strMonth, m_strFormat};
    for (const QString& strDept : std::as_const(m_arrDepartments))
        params.append(strDept);
    const qsizetype nDepts = m_arrDepartments.size();
    for (const auto& [nItem, nCol] : shownItemColumns())
        params.append(GetZeroPaddedText(nItem, 2));
    const qsizetype nItems = params.size() - 2 - nDepts;
    const auto marks = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u','); };
    Transaction trans(*m_pDb);
    if (nDepts > 0 && nItems > 0)
        m_pDb->execute(QStringLiteral("Delete From GzVal Where TT=? And FMT=? And DW In (%1) And COL In (%2)")
                           .arg(marks(nDepts), marks(nItems)),
                       params);
    GzValRecord::InsertAll(m_strMonth, m_strFormat, values, m_pDb);
    trans.commit();
}

bool CGzEditDoc::SaveData(bool bCheckOnly)
{
    if (UpdateReadOnly()) {
        ShowMessage(QStringLiteral("该文档是只读的，不能存盘！"), Msg::Ok | Msg::IconError);
        return true;
    }
    if (bCheckOnly)
        return false;
    CalculateColumns();
    try {
        WriteValues(CollectValues());
    } catch (const DatabaseError& e) {
        ShowMessage(QStringLiteral("工资表存盘失败，已存的数据未改变：") + QString::fromUtf8(e.what()),
                    Msg::Ok | Msg::IconError);
        return false;
    }
    return true;
}

bool CGzEditDoc::NeedSave(QString& strPrompt)
{
    UpdateReadOnly();
    strPrompt.clear();
    return HasUnsavedEdits();
}

void CGzEditDoc::closeDocument()
{
    m_entry.m_nForm = 0;
    CQkDoc::closeDocument();
}
