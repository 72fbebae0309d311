/*
 * Shows one employee's payroll year as twelve month rows and computes the formula columns from it.
 * AskOpenParameters fixes the department and the list of employees; m_nCurrentEmployee picks the
 * one shown, and his format picks the template, so moving to another employee can switch the
 * template before the rows are read again. LoadData fills the item cells and then hands the same
 * numbers to calculateFormulas, which works from them and not from the cell texts. Items and
 * numbers belong together: the numbers lie month after month, one per item.
 */
#include "payroll/GzSignalSheetDoc.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "forms/QkDocType.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzItemEvaluator.h"
#include "payroll/GzValRecord.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"

// A formula column on its way to the evaluator. strText starts as the template's formula and is
// rewritten by compileFormulas, which also fills nLabel. nCol counts shown columns, so reaching
// the template's column takes ShownIndex.
struct CGzSignalSheetDoc::ColumnFormula
{
    int nLabel = 0;
    int nCol = 0; // shown position
    QString strText;
};

void CGzSignalSheetDoc::LoadParameters()
{
    // The one parameter is the department code. A list of any other length becomes a single empty
    // code, which also keeps first() below from meeting an empty list.
    if (DocType() && DocType()->m_arrParams.size() != 1)
        DocType()->m_arrParams = QStringList{QString()};
    m_department = {DocType() ? DocType()->m_arrParams.first() : QString(), {}};
    m_nCurrentEmployee = 0;
    SetExtraCells(0);
}

bool CGzSignalSheetDoc::AskChoice(GzDwRecord& department, GzMenRecordArray& employees)
{
    bool bFound = false;
    RunAtBoundary([&] {
        // The people are read only once the department itself has loaded. A department without
        // people counts as not found.
        bFound = department.Load(department.strCode, Db()) &&
                 GzMenRecord().LoadDepartmentPeople(department.strCode, employees, Db()) > 0;
    });
    return bFound;
}

bool CGzSignalSheetDoc::AskOpenParameters(bool)
{
    // The choice works on copies, so cancelling leaves the department and employees shown so far
    // as they were.
    GzDwRecord department = m_department;
    GzMenRecordArray employees;
    if (!AskChoice(department, employees) || employees.isEmpty())
        return false;
    m_department = department;
    m_arrEmployees = employees;
    m_nCurrentEmployee = 0;
    if (DocType())
        DocType()->m_arrParams = QStringList{m_department.strCode};
    // Comes after the employees and the index are set, because CurrentFormat reads the format of
    // the current employee.
    SetFormNumber(CurrentFormat());
    return true;
}

int CGzSignalSheetDoc::CurrentFormat() const
{
    const GzMenRecord* pEmployee = CurrentEmployee();
    return pEmployee ? StrToIntDef(pEmployee->strFormat, 0) : 0;
}

void CGzSignalSheetDoc::closeDocument()
{
    // The stored department belongs to the entry, not to a format's template.
    SetFormNumber(0);
    CQkDoc::closeDocument();
}

void CGzSignalSheetDoc::InitTemplateHeader(CQkFormTemplate* pTemplate)
{
    pTemplate->sFna = QStringLiteral("个人年度工资表");
    pTemplate->nOpen = 0;
    pTemplate->nTopNum = 2;
}

void CGzSignalSheetDoc::CreateDefaultColumns(CQkFormTemplate* pTemplate)
{
    pTemplate->m_arrColumns.clear();
    CQkFormColumn month;
    month.Set(KIND_MONTH, 404, 0, 0, QStringLiteral("月份/MDBSTRING/MID"));
    pTemplate->m_arrColumns.append(month);
    GzColRecordArray items;
    // Without a current employee the template gets the month column alone.
    if (const GzMenRecord* pEmployee = CurrentEmployee())
        GzColRecord::LoadFormat(pEmployee->strFormat, items, Db());
    for (const GzColRecord& item : std::as_const(items)) {
        CQkFormColumn column;
        column.Set(item.Number() + 100, 510, 0, item.IsText() ? 0 : 2, item.ColumnText() + item.strCode);
        pTemplate->m_arrColumns.append(column);
    }
    UpdateColumnUse(pTemplate);
}

int CGzSignalSheetDoc::GetColumnUse(CQkFormTemplate* pTemplate, int nIndex)
{
    return pTemplate->m_arrColumns[nIndex].KindCode() == KIND_MONTH ? 1 : 2;
}

void CGzSignalSheetDoc::CreateDefaultNotes(CQkFormTemplate* pTemplate)
{
    const struct
    {
        int bFoot;
        int nPos;
        const char* note;
        const char* words;
    } notes[] = {{0, 0, "部门前导", "部门："},      {0, 10, "部门", "系统生成"},
                 {0, 70, "姓名前导", "姓名："},     {0, 80, "姓名", "系统生成"},
                 {1, 68, "复核", "复核：________"}, {1, 80, "制表", "制表："},
                 {1, 86, "操作员", "系统生成"}};
    pTemplate->m_arrNotes.clear();
    for (const auto& n : notes) {
        CQkFormHeadNote note;
        note.Set(n.bFoot, 0, n.nPos, 1, 0, QString::fromUtf8(n.note), QString::fromUtf8(n.words));
        pTemplate->m_arrNotes.append(note);
    }
}

void CGzSignalSheetDoc::MoveEmployee(int nStep)
{
    // The index is not held within the list: the caller keeps it there, with CanMovePrevious and
    // CanMoveNext for single steps. Outside the list CurrentEmployee answers null, the format is 0
    // and LoadData leaves no rows.
    m_nCurrentEmployee += nStep;
    // LoadData places values by the shown columns, so the new format's template must be in place
    // before the reload. Employees of the same format keep the template and cause no signal.
    if (CurrentFormat() != Entry().m_nForm) {
        SetFormNumber(CurrentFormat());
        LoadFormTemplate();
        emit templateSwitched();
    }
    Reload();
}

const GzMenRecord* CGzSignalSheetDoc::CurrentEmployee() const
{
    // The pointer leads into m_arrEmployees and holds only until that list is replaced.
    if (m_nCurrentEmployee < 0 || m_nCurrentEmployee >= m_arrEmployees.size())
        return nullptr;
    return &m_arrEmployees[m_nCurrentEmployee];
}

void CGzSignalSheetDoc::LoadData()
{
    MutableRows().clear();
    MutableRowMarks().clear();
    const GzMenRecord* pEmployee = CurrentEmployee();
    const int nMonthCol = FindShownColumn(KIND_MONTH);
    if (!pEmployee || nMonthCol < 0)
        return;
    GzColRecordArray items;
    QList<double> numbers;
    QStringList texts;
    GzValRecord::LoadEmployeeYear(*pEmployee, items, numbers, texts, Db());
    // All twelve rows are made before any value is placed, since the loop below fills column by
    // column. A month without values keeps its row.
    for (int k = 1; k <= 12; ++k) {
        QStringList row;
        QString mark;
        InitEmptyRow(row, mark);
        row[nMonthCol] = QString::number(k);
        MutableRows().append(row);
        MutableRowMarks().append(mark);
    }
    const qsizetype n = items.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int nCol = FindShownColumn(items[i].Number());
        // An item without a shown column gets no cell, but its numbers still reach the formulas
        // below.
        if (nCol < 0)
            continue;
        for (int m = 0; m < 12; ++m) {
            // With 20 items, item 4 of March (m = 2) is at 2 * 20 + 4 = 44. calculateFormulas
            // reads the numbers by the same rule.
            const qsizetype k = m * n + i;
            MutableRows()[m][nCol] = items[i].IsText() ? texts[k] : CGzEditDoc::AmountText(numbers[k]);
        }
    }
    calculateFormulas(items, numbers);
}

bool CGzSignalSheetDoc::compileFormulas(QList<ColumnFormula>& formulas) const
{
    for (int c = 0; c < ShownCols(); ++c)
        if (Kinds()[ShownIndex()[c]] == 1)
            formulas.append({0, c, Formulas()[ShownIndex()[c]]});
    CCaculate reader;
    for (ColumnFormula& f : formulas) {
        // Kept because StripComments works on the text in place, and the message is to quote the
        // formula as it was entered.
        const QString strOriginal = f.strText;
        if (!reader.StripComments(f.strText)) {
            ShowMessage(QStringLiteral("栏公式：“") + strOriginal + QStringLiteral("”出错！"), Msg::Ok);
            return false;
        }
        // The label comes off before the references are rewritten, so that strText holds the bare
        // formula and nLabel is known for the ordering after the loop.
        f.nLabel = reader.TakeLabel(f.strText);
        f.strText = CGzItemEvaluator::RewriteReferences(f.strText);
    }
    CGzItemEvaluator::OrderByLabel(formulas);
    return true;
}

// Each month's items are handed to the evaluator as numbers (a text item as
// StrToDouble reads its text), never spliced into the formula; a formula's
// result stays out of the others'. The evaluator reads comments and labels:
// a formula whose text still carries a label after its own was taken off
// ("1:2:...") leaves its cells as they are.
void CGzSignalSheetDoc::calculateFormulas(const QList<GzColRecord>& items, const QList<double>& numbers)
{
    QList<ColumnFormula> formulas;
    if (Rows().isEmpty() || !compileFormulas(formulas) || formulas.isEmpty())
        return;
    const qsizetype n = items.size();
    CGzItemEvaluator eval;
    // The last item's number stands for the highest, so the items must come in ascending number:
    // for items 1, 3 and 7 the count is 7, not 3.
    eval.SetItemCount(n > 0 ? items.last().Number() : 0);
    eval.LeaveOutTotals();
    eval.Prepare();
    eval.m_bCommentMode = true;
    const QString strFile = Db() ? Db()->path() : QString();
    for (int m = 0; m < 12; ++m) {
        // The fetch functions read the document's file, by default in the row's month.
        eval.SetTable(GetZeroPaddedText(m + 1, 2), QString::number(m_nYear), strFile);
        // Each item is set anew for each month, so no value of the month before remains. Seventeen
        // significant digits bring a double back unchanged from its text.
        for (qsizetype i = 0; i < n; ++i)
            eval.SetCell(items[i].Number(), QString::number(numbers[m * n + i], 'g', 17), false);
        for (const ColumnFormula& f : std::as_const(formulas)) {
            QString strResult;
            int nType = 0;
            // The first failing formula ends the whole calculation after one message, so a faulty
            // formula does not report twelve times. Cells computed before it keep their results.
            if (!eval.Evaluate(strResult, nType, f.strText)) {
                int nCode = 0, nPos = 0;
                QString strText;
                eval.GetError(nCode, strText, nPos);
                ShowMessage(strText, Msg::Ok);
                return;
            }
            if (eval.m_nLabel != 0)
                continue;
            // The result is written with the decimals of its own template column.
            MutableRows()[m][f.nCol] =
                CGzEditDoc::AmountText(StrToDouble(strResult), MaxDecimals()[ShownIndex()[f.nCol]]);
        }
    }
}
