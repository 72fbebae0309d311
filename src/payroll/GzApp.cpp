/*
 * Gives the payroll application its titles, data file extension and page set hooks, and makes its
 * payroll data type, which a debug build asserts happens only once.
 */
#include "payroll/GzApp.h"

#include "forms/QkPageSet.h"
#include "payroll/GzDataType.h"

CGzApp::CGzApp()
{
    SetPageSetHooks(CQkPageSet::AppHooks());
}

CGzApp::~CGzApp() = default;

void CGzApp::SetIdentity()
{
    m_nProduct = 13;
    m_strVersion.clear();
    m_strDataExt = QStringLiteral("gzd");
    m_strDataCaption = QStringLiteral("泓岳丰工资数据文件");
    m_strKey = QStringLiteral("Vodi");
    m_strTitle = QStringLiteral("泓岳丰工资软件");
}

void CGzApp::CreateDataTypes()
{
    Q_ASSERT(!m_pPayroll);
    m_pPayroll = std::make_unique<CGzDataType>();
    m_pPayroll->Initialize();
}
