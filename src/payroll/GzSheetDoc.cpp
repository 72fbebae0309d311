#include "payroll/GzSheetDoc.h"

#include "common/QkNumber.h"
#include "forms/QkDocType.h"
#include "payroll/GzValRecord.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"

#include <QHash>

int CGzSheetDoc::GetAlignCode(const QString& strAlign)
{
    if (strAlign == QLatin1String("MID"))
        return ALIGN_CENTER;
    return strAlign == QLatin1String("RIGHT") ? ALIGN_RIGHT : ALIGN_LEFT;
}

void CGzSheetDoc::LoadParameters()
{
    QStringList params = m_pDocType ? m_pDocType->m_arrParams : QStringList();
    if (params.size() != 3)
        params = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1")};
    if (m_pDocType)
        m_pDocType->m_arrParams = params;
    m_strMonth = params[0];
    m_department = {params[1], {}};
    m_strFormat = params[2];
}

bool CGzSheetDoc::AskOpenParameters(bool)
{
    GzTableChoice choice{m_strMonth, m_strFormat, {m_department.strCode}};
    if (!AskChoice(choice) || choice.departments.isEmpty())
        return false;
    m_strMonth = choice.strMonth;
    m_strFormat = choice.strFormat;
    m_department = {choice.departments.first(), {}};
    if (m_pDocType)
        m_pDocType->m_arrParams = {m_strMonth, m_department.strCode, m_strFormat};
    m_entry.m_nForm = StrToIntDef(m_strFormat, 0);
    bool bLoaded = false;
    RunAtBoundary([this, &bLoaded] { bLoaded = loadChoice(); });
    return bLoaded;
}

bool CGzSheetDoc::loadChoice()
{
    if (!m_department.Load(m_department.strCode, m_pDb)) {
        ShowMessage(QStringLiteral("未选择合适的部门单位！"), Msg::IconError);
        return false;
    }
    m_arrItems.clear();
    if (GzColRecord::LoadFormat(m_strFormat, m_arrItems, m_pDb) == 0) {
        ShowMessage(QStringLiteral("请先定义工资项目！"), Msg::IconError);
        return false;
    }
    m_arrEmployees.clear();
    if (GzMenRecord::LoadMonth(m_strMonth, m_department.strCode, m_strFormat, m_arrEmployees, m_pDb) == 0) {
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

// Values reach the slips through a lookup by employee and item, so that a
// department of a thousand employees loads in one pass over its values.
void CGzSheetDoc::LoadData()
{
    GzValRecordArray values;
    GzValRecord::LoadMonth(m_strMonth, m_department.strCode, m_strFormat, values, m_pDb);
    QHash<std::pair<QString, int>, qsizetype> lookup;
    lookup.reserve(values.size());
    for (qsizetype i = values.size() - 1; i >= 0; --i)
        lookup.insert({values[i].strCode, values[i].nCol}, i);
    m_arrSlips.clear();
    m_arrSlips.reserve(m_arrEmployees.size());
    for (const GzMenRecord& man : std::as_const(m_arrEmployees)) {
        QStringList slip;
        slip.reserve(m_arrItems.size());
        for (const GzColRecord& item : std::as_const(m_arrItems)) {
            const qsizetype i = lookup.value({man.strCode, item.Number()}, -1);
            if (i < 0)
                slip.append(QString());
            else
                slip.append(item.IsText() ? values[i].strSy : CGzEditDoc::AmountText(values[i].dMy));
        }
        m_arrSlips.append(slip);
    }
    loadColumns();
}

void CGzSheetDoc::loadColumns()
{
    m_nItemWidth = 8;
    m_nAmountWidth = 6;
    m_nItemAlign = m_nAmountAlign = ALIGN_LEFT;
    m_strItemCaption.clear();
    m_strAmountCaption.clear();
    for (int c = 0; c < m_nShownCols; ++c) {
        const int nIndex = m_arrShownIndex[c];
        const CQkFormColumn& column = m_template.m_arrColumns[nIndex];
        const int nAlign = GetAlignCode(m_arrAlign.value(nIndex));
        if (column.KindCode() == KIND_ITEM) {
            m_nItemAlign = nAlign;
            m_nItemWidth = column.nFact / 100;
            m_strItemCaption = column.Caption();
        } else if (column.KindCode() == KIND_AMOUNT) {
            m_nAmountAlign = nAlign;
            m_nAmountWidth = column.nFact / 100;
            m_strAmountCaption = column.Caption();
        }
    }
    m_nPairs = m_template.nTopNum;
}

void CGzSheetDoc::closeDocument()
{
    m_entry.m_nForm = 0;
    CQkDoc::closeDocument();
}
