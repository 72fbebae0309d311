#include "payroll/ui/PayrollDocParts.h"

#include "forms/QkDoc.h"
#include "forms/ui/QkDocTemplate.h"
#include "shell/QkApp.h"
#include "shell/ui/QkMainFrm.h"

QWidget* PayrollDocWindow(const CQkDoc& doc)
{
    auto* pTemplate = dynamic_cast<CQkDocTemplate*>(doc.m_pDocType);
    return pTemplate ? pTemplate->mainFrame() : nullptr;
}

CQkApp* PayrollDocApp(const CQkDoc& doc)
{
    auto* pMain = qobject_cast<CQkMainFrm*>(PayrollDocWindow(doc));
    return pMain ? &pMain->App() : nullptr;
}
