/*
 * Loads the pay slips of one department, month and format and hands out the text of each cell. The
 * stored parameters preset the choice, loadChoice then fills the department, items and employees,
 * and LoadData sizes and fills the slip values from those lists. The values lie flat, employee
 * after employee, and SlipText computes the same index to read them. Items and employees must
 * therefore not change after LoadData without another LoadData.
 */
#include "payroll/GzSheetDoc.h"

#include "common/QkNumber.h"
#include "forms/QkDocType.h"
#include "payroll/PayrollSql.h"
#include "platform/CommandIds.h"
#include "platform/CommandState.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/Statement.h"

#include <QHash>
#include <QMultiHash>

#include <vector>

CGzSheetDoc::CGzSheetDoc()
{
    addUpdate(Cmd::FileSaveAs, [](CommandState& state) { state.enabled = false; });
}

int CGzSheetDoc::GetAlignCode(const QString& strAlign)
{
    if (strAlign == QLatin1String("MID"))
        return ALIGN_CENTER;
    return strAlign == QLatin1String("RIGHT") ? ALIGN_RIGHT : ALIGN_LEFT;
}

void CGzSheetDoc::LoadParameters()
{
    QStringList params = DocType() ? DocType()->m_arrParams : QStringList();
    // The order is month, department, format, the same in which AskOpenParameters writes them. A
    // list of another length is replaced as a whole, not filled up, and the defaults are written
    // back to the document type.
    if (params.size() != 3)
        params = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1")};
    if (DocType())
        DocType()->m_arrParams = params;
    m_strMonth = params[0];
    m_department = {params[1], {}};
    m_strFormat = params[2];
}

bool CGzSheetDoc::AskOpenParameters(bool)
{
    GzTableChoice choice{m_strMonth, m_strFormat, {m_department.strCode}};
    if (!AskChoice(choice) || choice.departments.isEmpty())
        return false;
    // The choice is kept before it is loaded, so one that loadChoice refuses still stands in the
    // members and in the stored parameters. Of several chosen departments the first counts.
    m_strMonth = choice.strMonth;
    m_strFormat = choice.strFormat;
    m_department = {choice.departments.first(), {}};
    if (DocType())
        DocType()->m_arrParams = {m_strMonth, m_department.strCode, m_strFormat};
    SetFormNumber(StrToIntDef(m_strFormat, 0));
    // Stays false unless loadChoice runs to its end and succeeds, so a load broken off also
    // refuses the opening.
    bool bLoaded = false;
    RunAtBoundary([this, &bLoaded] { bLoaded = loadChoice(); });
    return bLoaded;
}

bool CGzSheetDoc::loadChoice()
{
    if (!m_department.Load(m_department.strCode, Db())) {
        ShowMessage(QStringLiteral("未选择合适的部门单位！"), Msg::IconError);
        return false;
    }
    m_arrItems.clear();
    if (GzColRecord::LoadFormat(m_strFormat, m_arrItems, Db()) == 0) {
        ShowMessage(QStringLiteral("请先定义工资项目！"), Msg::IconError);
        return false;
    }
    m_arrEmployees.clear();
    if (GzMenRecord::LoadMonth(m_strMonth, m_department.strCode, m_strFormat, m_arrEmployees, Db()) == 0) {
        ShowMessage(QStringLiteral("请先录入") + m_strMonth + QStringLiteral("月的员工表！"), Msg::IconError);
        return false;
    }
    return true;
}

void CGzSheetDoc::InitTemplateHeader(CQkFormTemplate* pTemplate)
{
    pTemplate->sFna = QStringLiteral("工资发放单");
    pTemplate->nOpen = 0;
    pTemplate->nTopNum = 1;
}

void CGzSheetDoc::CreateDefaultColumns(CQkFormTemplate* pTemplate)
{
    pTemplate->m_arrColumns.clear();
    CQkFormColumn item, amount;
    item.Set(KIND_ITEM, 2008, 0, 0, QStringLiteral("项目/MDBSTRING/LEFT"));
    amount.Set(KIND_AMOUNT, 2006, 0, 2, QStringLiteral("金额/NUMBER/RIGHT"));
    pTemplate->m_arrColumns = {item, amount};
    UpdateColumnUse(pTemplate);
}

int CGzSheetDoc::GetColumnUse(CQkFormTemplate* pTemplate, int nIndex)
{
    return pTemplate->m_arrColumns[nIndex].KindCode() != 0 ? 1 : 2;
}

// The values of the department's month go straight into the slips, found
// by employee and item through lookups, so that a thousand employees load
// in one pass over their values; the first value of an employee and item
// counts. An employee's values mostly come together: his slip is looked up
// once for each run of them. Codes and texts are right-trimmed here, where
// they are used. An amount becomes text only where a slip is drawn: a
// thousand slips hold a hundred thousand amounts, a page a few dozen slips.
void CGzSheetDoc::LoadData()
{
    const qsizetype nItems = m_arrItems.size();
    // A multi-hash, because a format may list one item number at several places; each of them then
    // gets the value.
    QMultiHash<qint64, qsizetype> itemsOf; // item number -> its places on a slip
    for (qsizetype j = 0; j < nItems; ++j)
        itemsOf.insert(m_arrItems[j].Number(), j);
    QHash<QByteArray, qsizetype> slipOf; // code -> the first of its employees
    // Runs backwards because insert replaces an earlier entry: when employees 2 and 5 share a
    // code, 5 is entered first and 2 takes its place.
    for (qsizetype e = m_arrEmployees.size() - 1; e >= 0; --e)
        slipOf.insert(m_arrEmployees[e].strCode.toUtf8(), e);
    // The cell of item j on slip e is e * nItems + j: with 20 items, item 4 of employee 3 is cell
    // 64.
    const size_t nCells = size_t(m_arrEmployees.size() * nItems);
    m_aSlipAmounts.assign(nCells, 0.0);
    m_slipTexts.clear();
    // Marks the cells that have had their value; the amount itself cannot tell, since 0.0 may be a
    // stored value as well as the preset.
    std::vector<bool> filled(nCells);
    Statement stmt = Db()->prepare(
        QStringLiteral("Select KNO,CAST(COL As INTEGER),My,Sy From GzVal Where TT=? And DW=? And FMT=?"));
    stmt.bindValues({m_strMonth, m_department.strCode, m_strFormat});
    QByteArray lastCode;
    qsizetype e = -1;
    while (stmt.step()) {
        const QByteArrayView code = TrimRight(stmt.utf8Value(0));
        // A null lastCode compares equal to an empty code, so without the second test an empty
        // code in the first row would never be looked up.
        if (code != lastCode || lastCode.isNull()) {
            lastCode = code.toByteArray();
            e = slipOf.value(lastCode, -1);
        }
        // Values whose code belongs to none of the loaded employees are passed over.
        if (e < 0)
            continue;
        // An item number that the format does not list gives an empty range, and its value is
        // dropped.
        for (auto [it, end] = itemsOf.equal_range(stmt.longValue(1)); it != end; ++it) {
            const qsizetype i = e * nItems + *it;
            if (filled[size_t(i)])
                continue;
            filled[size_t(i)] = true;
            if (m_arrItems[*it].IsText())
                m_slipTexts.insert(i, TrimRight(stmt.textValue(3)));
            else
                m_aSlipAmounts[size_t(i)] = stmt.doubleValue(2);
        }
    }
    // A code twice in the month: the same slip.
    m_aSlipOf.resize(size_t(m_arrEmployees.size()));
    // With employees 2 and 5 sharing a code, entry 5 becomes 2. Values are stored only on slip 2,
    // so reading slip 5 directly would show zeros and empty texts.
    for (qsizetype k = 0; k < m_arrEmployees.size(); ++k)
        m_aSlipOf[size_t(k)] = slipOf.value(m_arrEmployees[k].strCode.toUtf8(), k);
    loadColumns();
}

QString CGzSheetDoc::SlipText(int nEmployee, int nItem) const
{
    // m_aSlipOf is empty until LoadData has run, so a cell asked for earlier gives an empty text
    // instead of an index out of range.
    if (nEmployee < 0 || size_t(nEmployee) >= m_aSlipOf.size() || nItem < 0 || nItem >= m_arrItems.size())
        return {};
    // The employee is first led to the slip that holds his code's values. A text item without a
    // value gives an empty text, an amount without one is formatted from 0.0.
    const qsizetype i = m_aSlipOf[size_t(nEmployee)] * m_arrItems.size() + nItem;
    return m_arrItems[nItem].IsText() ? m_slipTexts.value(i)
                                      : CGzEditDoc::AmountText(m_aSlipAmounts[size_t(i)]);
}

void CGzSheetDoc::loadColumns()
{
    // Everything is set back first, so that a template showing only one of the two columns does
    // not keep the other's width, caption or alignment from an earlier load.
    m_nItemWidth = 8;
    m_nAmountWidth = 6;
    m_nItemAlign = m_nAmountAlign = ALIGN_LEFT;
    m_strItemCaption.clear();
    m_strAmountCaption.clear();
    for (int c = 0; c < ShownCols(); ++c) {
        const int nIndex = ShownIndex()[c];
        const CQkFormColumn& column = Template().m_arrColumns[nIndex];
        const int nAlign = GetAlignCode(Aligns().value(nIndex));
        if (column.KindCode() == KIND_ITEM) {
            m_nItemAlign = nAlign;
            // The division drops the remainder: an nFact of 850 gives 8 characters.
            m_nItemWidth = column.nFact / 100;
            m_strItemCaption = column.Caption();
        } else if (column.KindCode() == KIND_AMOUNT) {
            m_nAmountAlign = nAlign;
            m_nAmountWidth = column.nFact / 100;
            m_strAmountCaption = column.Caption();
        }
    }
    m_nPairs = Template().nTopNum;
}

void CGzSheetDoc::closeDocument()
{
    SetFormNumber(0);
    CQkDoc::closeDocument();
}
