#include "payroll/GzApp.h"

#include "forms/QkPageSet.h"

CGzApp::CGzApp()
{
    SetPageSetHooks({[](Database* pDb) {
                         CQkPageSet::CreatePageTables(pDb);
                         CQkPageSet::CreateFontTable(pDb);
                     },
                     [](Database* pDb, int nFlag) {
                         CQkPageSet pageSet;
                         pageSet.LoadDefaults(nFlag, QStringLiteral("0"));
                         pageSet.Save(pDb, nFlag, QStringLiteral("0"));
                     }});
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
