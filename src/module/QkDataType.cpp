/*
 * Keeps each module's tab label in the user's settings, under a value name built from the module
 * number.
 */
#include "module/QkDataType.h"

#include "common/QkRegistry.h"
#include "module/QkModuleContext.h"
#include "platform/SettingsKey.h"

QString CQkDataType::labelValueName() const
{
    return QStringLiteral("tablabel_%1").arg(m_nType);
}

void CQkDataType::Initialize(const CQkModuleContext& context)
{
    // Setup comes first: it sets the number used in the value name and the default label that
    // stays when none is stored.
    Setup();
    CQkRegistry reg;
    QString label;
    if (reg.ReadString(SettingsRoot::CurrentUser, context.DataFileSettingsKey(), labelValueName(), label))
        m_strLabel = label;
}

void CQkDataType::SaveLabel(const CQkModuleContext& context) const
{
    CQkRegistry reg;
    reg.WriteString(SettingsRoot::CurrentUser, context.DataFileSettingsKey(), labelValueName(), m_strLabel);
}
