/*
 * Puts the payroll identity and page-setup hooks into the base application, then builds the
 * payroll module, which this class owns.
 */
#include "app/GzApp.h"

#include "forms/QkPageSet.h"
#include "payroll/GzDataType.h"

CGzApp::CGzApp()
{
    SetPageSetHooks(CQkPageSet::AppHooks());
}

CGzApp::~CGzApp() = default;

void CGzApp::SetIdentity()
{
    SetIdentityTexts({13, QString(), QStringLiteral("gzd"), QStringLiteral("泓岳丰工资数据文件"),
                      QStringLiteral("Vodi"), QStringLiteral("泓岳丰工资软件"), QString()});
}

void CGzApp::CreateDataTypes()
{
    // A second call would destroy the module whose pointer the base already holds.
    Q_ASSERT(!m_pPayroll);
    m_pPayroll = std::make_unique<CGzDataType>();
    m_pPayroll->Initialize(*this);
    AddDataType(m_pPayroll.get());
}
