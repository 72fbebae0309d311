#include "payroll/GzApp.h"

#include "forms/QkPageSet.h"

CGzApp::CGzApp()
{
    SetPageSetHooks(CQkPageSet::AppHooks());
}

void CGzApp::SetIdentity()
{
    m_nProduct = 13;
    m_strVersion.clear();
    m_strDataExt = QStringLiteral("gzd");
    m_strDataCaption = QStringLiteral("泓岳丰工资数据文件");
    m_strKey = QStringLiteral("Vodi");
    m_strTitle = QStringLiteral("泓岳丰工资软件");
}
