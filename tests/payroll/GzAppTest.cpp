#include "payroll/GzApp.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(GzApp, PayrollProductIdentity)
{
    CGzApp app;
    app.InitIdentity();
    EXPECT_EQ(app.m_nProduct, 13);
    EXPECT_EQ(app.m_strDataExt, "gzd");
    EXPECT_EQ(app.m_strDataCaption, "泓岳丰工资数据文件");
    EXPECT_EQ(app.m_strKey, "Vodi");
    EXPECT_EQ(app.m_strTitle, "泓岳丰工资软件");
    EXPECT_EQ(app.m_strShortCode, "");
    EXPECT_EQ(app.GetDbMinorVersion(), 22);
    EXPECT_EQ(app.m_strVersion, "A4.6");
    EXPECT_EQ(app.m_strFullVersion, "A4.6.22");
}
