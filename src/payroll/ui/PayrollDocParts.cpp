/*
 * Reaches from a document through its template to the main window and module context, and turns
 * the operator's rights into what a department list allows. A missing context means no limit.
 */
#include "payroll/ui/PayrollDocParts.h"

#include "forms/QkDoc.h"
#include "forms/ui/QkDocTemplate.h"
#include "module/QkModuleContext.h"
#include "payroll/GzDataType.h"
#include "payroll/ui/GzDeptList.h"
#include "platform/ui/MainFrame.h"

QWidget* PayrollDocWindow(const CQkDoc& doc)
{
    // The cast also gives null for a document without a type or with another kind of template.
    auto* pTemplate = dynamic_cast<CQkDocTemplate*>(doc.DocType());
    return pTemplate ? pTemplate->mainFrame() : nullptr;
}

CQkModuleContext* PayrollDocContext(const CQkDoc& doc)
{
    auto* pTemplate = dynamic_cast<CQkDocTemplate*>(doc.DocType());
    return pTemplate ? pTemplate->Context() : nullptr;
}

void LimitDeptListToRights(CGzDeptList& list, const CQkModuleContext* pContext)
{
    if (!pContext)
        return;
    list.m_bMayChangeDepartments = pContext->HasModuleRight(CGzDataType::kType, QStringLiteral("02"));
    list.m_bMayClearValues = MayClearValues(pContext);
}

bool MayClearValues(const CQkModuleContext* pContext)
{
    return !pContext || pContext->HasModuleRight(CGzDataType::kType, QStringLiteral("04"));
}
