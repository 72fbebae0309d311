#include "shell/QkDataType.h"

#include "common/QkRegistry.h"
#include "platform/SettingsKey.h"
#include "shell/QkApp.h"

QString CQkDataType::labelValueName() const
{
    return QStringLiteral("tablabel_%1").arg(m_nType);
}

void CQkDataType::Setup()
{
    const CQkApp* pApp = GetQkApp();
    if (!pApp)
        return;
    CQkRegistry reg;
    QString label;
    if (reg.ReadString(SettingsRoot::CurrentUser, pApp->DataFileSettingsKey(), labelValueName(), label))
        m_strLabel = label;
}

void CQkDataType::AddDocTemplate()
{
    if (CQkApp* pApp = GetQkApp())
        pApp->AddDataType(this);
}

void CQkDataType::SaveLabel()
{
    const CQkApp* pApp = GetQkApp();
    if (!pApp)
        return;
    CQkRegistry reg;
    reg.WriteString(SettingsRoot::CurrentUser, pApp->DataFileSettingsKey(), labelValueName(), m_strLabel);
}
