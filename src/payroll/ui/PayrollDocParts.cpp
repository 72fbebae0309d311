#include "payroll/ui/PayrollDocParts.h"

#include "forms/QkDoc.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/ui/MainFrame.h"

QWidget* PayrollDocWindow(const CQkDoc& doc)
{
    auto* pTemplate = dynamic_cast<CQkDocTemplate*>(doc.DocType());
    return pTemplate ? pTemplate->mainFrame() : nullptr;
}

CQkModuleContext* PayrollDocContext(const CQkDoc& doc)
{
    auto* pTemplate = dynamic_cast<CQkDocTemplate*>(doc.DocType());
    return pTemplate ? pTemplate->Context() : nullptr;
}
