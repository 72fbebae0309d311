// The salary table road in the main window: the entry of the template list,
// dialog 910, typing amounts, F5, saving, opening again and printing.
#include "PayrollFrameFixture.h"

#include "payroll/GzColRecord.h"
#include "payroll/GzDataType.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEditView.h"
#include "forms/ui/QkDocTemplate.h"
#include "forms/ui/QkTemplateList.h"
#include "platform/Statement.h"
#include "platform/CommandIds.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ViewPrinting.h"

#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QMenu>
#include <QPrinter>
#include <QApplication>
#include <QKeyEvent>

namespace {
class GzEditViewTest : public PayrollFrameTest
{
protected:
    void SetUp() override
    {
        PayrollFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        ui->TemplateList()->Refresh();
    }
    // Format 1 with two amounts, a formula item and a text item; department
    // 01 with two employees in month 01.
    void prepareYearFile(Database* pDb) override
    {
        ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(pDb));
        for (const GzColRecord& item :
             {GzColRecord{"01", "基本工资", "1", "", "0", 0}, GzColRecord{"02", "奖金", "1", "", "0", 0},
              GzColRecord{"03", "应发合计", "1", "#c1+#c02", "0", 0},
              GzColRecord{"06", "备注", "1", "", "0", 1}})
            ASSERT_TRUE(item.Insert(pDb));
        ASSERT_TRUE((GzDwRecord{"01", "一车间"}).Insert(pDb));
        ASSERT_TRUE((GzMenRecord{"01", "01", "1", "员工甲", "", "01"}).Insert(pDb));
        ASSERT_TRUE((GzMenRecord{"02", "01", "1", "员工乙", "", "01"}).Insert(pDb));
    }

    // Opens 工资表编辑(一) from the template list, answering dialog 910.
    CGzEditView* openTable()
    {
        const int nPos = ui->GetEntryPosition(145, 0);
        EXPECT_GE(nPos, 0);
        ui->TemplateList()->SelectRow(nPos, true);
        WhenModal<CGzDeptMonthDlg>([](CGzDeptMonthDlg* pDlg) {
            pDlg->deptList()->SelectOnly({"01"});
            pDlg->accept();
        });
        ui->OnFileOpen();
        FlushEvents();
        return dynamic_cast<CGzEditView*>(frame->activeView());
    }

    void type(CGzEditView* pView, int nRow, int nCol, const QString& strText)
    {
        pView->SetCurrentCell(nRow, nCol, 0, "TEXT");
        for (const QChar ch : strText)
            key(pView, Qt::Key_unknown, ch);
        key(pView, Qt::Key_Return);
    }
    static void key(QWidget* pWidget, int nKey, const QString& strText = {})
    {
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, strText);
        QApplication::sendEvent(pWidget, &press);
    }

    QStringList cells(CGzEditView* pView) const
    {
        QStringList texts;
        for (const QStringList& row : pView->GzDoc()->m_arrRows)
            texts.append(row.mid(0, pView->GzDoc()->m_nShownCols).join('|'));
        return texts;
    }

    QStringList stored()
    {
        Statement stmt = app.m_env.GetDatabase()->prepare(
            "Select KNO, COL, My, Sy From GzVal Where TT='01' Order By KNO, COL");
        QStringList rows;
        while (stmt.step())
            rows.append(stmt.value(0).toString() + ":" + stmt.value(1).toString() + "=" +
                        QString::number(stmt.value(2).toDouble()) + stmt.value(3).toString());
        return rows;
    }
};
} // namespace

TEST_F(GzEditViewTest, EightSalaryTablesWithTheirRights)
{
    QStringList entries;
    for (CQkDocTemplate* pType : ui->DocTemplates())
        for (const CQkDocEntry& entry : pType->m_arrEntries)
            entries.append(QString::number(pType->m_nFlag) + " " + entry.m_strName + " " + entry.m_strRight);
    EXPECT_EQ(entries,
              QStringList({"145 工资表编辑(一) 0604", "177 工资表编辑(二) 0604", "178 工资表编辑(三) 0604",
                           "179 工资表编辑(四) 0604", "146 工资表查询(一) 0605", "170 工资表查询(二) 0605",
                           "171 工资表查询(三) 0605", "172 工资表查询(四) 0605"}));
}

TEST_F(GzEditViewTest, TypeCalculateSaveReopenAndPrint)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    CGzEditDoc* pDoc = pView->GzDoc();
    EXPECT_EQ(pDoc->m_nYear, 2024);
    EXPECT_EQ(pDoc->m_strDepartmentName, "一车间");
    EXPECT_FALSE(RouteUpdate(frame->commandRoute(), Cmd::FileSaveAs).enabled);
    ASSERT_EQ(cells(pView), QStringList({"01||||", "02||||"}));

    type(pView, 0, 0, "9");
    type(pView, 0, 1, "6000");
    type(pView, 0, 2, "800");
    type(pView, 1, 1, "4200");
    type(pView, 1, 4, "a\"b");
    EXPECT_EQ(cells(pView), QStringList({"01|6000|800||", "02|4200|||a\"b"}));

    pView->onCommand(PayrollCmd::CalculateColumns);
    EXPECT_EQ(cells(pView), QStringList({"01|6000|800|6800|", "02|4200||4200|a\"b"}));
    EXPECT_TRUE(pView->IsModified());
    EXPECT_TRUE(pDoc->save());
    EXPECT_EQ(stored(), QStringList({"01:01=6000", "01:02=800", "01:03=6800", "02:01=4200", "02:03=4200",
                                     "02:06=0a\"b"}));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();

    const QString strFile = dir.file("table.pdf");
    QPrinter printer(QPrinter::HighResolution);
    SetPdfOutput(printer, strFile);
    PrintInfo info;
    info.m_pPrinter = &printer;
    ASSERT_TRUE(pView->preparePrinting(info));
    NormalisePageRange(info);
    PrintContext dc(&printer);
    ASSERT_TRUE(dc.Begin() && PrintPages(*pView, dc, info) && dc.End());
    const QString strText = PdfPages(strFile).join('\n');
    for (const char* part : {"工资表", "一车间", "2024年01月", "6800", "合计", "11000"})
        EXPECT_TRUE(strText.contains(QString::fromUtf8(part))) << part << "\n" << strText.toStdString();

    pDoc->closeDocument();
    FlushEvents();
    CGzEditView* pAgain = openTable();
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(cells(pAgain), QStringList({"01|6000|800|6800|", "02|4200||4200|a\"b"}));
}

TEST_F(GzEditViewTest, QueryTableOffersNoCalculation)
{
    ui->TemplateList()->SelectRow(ui->GetEntryPosition(146, 0), true);
    WhenModal<CGzDeptMonthDlg>([](CGzDeptMonthDlg* pDlg) {
        EXPECT_FALSE(pDlg->m_bOfferCopy);
        pDlg->deptList()->SelectOnly({"01"});
        pDlg->accept();
    });
    ui->OnFileOpen();
    FlushEvents();
    auto* pView = dynamic_cast<CGzEditView*>(frame->activeView());
    ASSERT_NE(pView, nullptr);
    EXPECT_FALSE(RouteUpdate(frame->commandRoute(), PayrollCmd::CalculateColumns).enabled);
    QMenu menu;
    pView->PrepareContextMenu(menu);
    for (QAction* pAction : menu.actions())
        EXPECT_NE(pAction->data().toInt(), int(PayrollCmd::CalculateColumns));
}
