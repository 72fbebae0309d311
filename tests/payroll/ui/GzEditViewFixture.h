/*
 * Drives the salary table through the main window as a user would: pick the entry in the template
 * list, answer the dialog, type keys, print. A test calls openTable first and hands the view it
 * returns to type, cells and print. What the document holds and what the file holds are read
 * separately: cells asks the open document, stored queries the year file, so a test can tell
 * unsaved typing from saved values.
 */
#pragma once

#include "PayrollFrameFixture.h"

#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEditView.h"
#include "platform/PrintInfo.h"
#include "platform/Statement.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ViewPrinting.h"

#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrinter>

// The salary table in the main window: format 1 of a year file with two
// employees in department 01, opened as 工资表编辑(一).
class GzEditViewTest : public PayrollFrameTest
{
protected:
    void SetUp() override
    {
        PayrollFrameTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function; without this check
        // the list would be refreshed in a window that may not exist.
        if (HasFatalFailure())
            return;
        ui->TemplateList()->Refresh();
    }
    // Format 1 with two amounts, a sum, a tax and a net pay (labelled so
    // that the tax comes before the net pay) and a text item; department 01
    // with two employees in month 01.
    void prepareYearFile(Database* pDb) override
    {
        ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(pDb));
        // With 5000 and 1000 in the first two items the sum is 6000, the tax (6000-5000)*0.03 = 30
        // and the net pay 5970. Up to a sum of 5000 the tax is 0.
        for (const GzColRecord& item :
             {GzColRecord{"01", "基本工资", "1", "", "0", 0}, GzColRecord{"02", "奖金", "1", "", "0", 0},
              GzColRecord{"03", "应发合计", "1", "#c1+#c02", "0", 0},
              GzColRecord{"04", "代扣税", "1", "1:round(iif(#c3>5000,(#c3-5000)*0.03,0),2)", "0", 0},
              GzColRecord{"05", "实发合计", "1", "2:#c3-#c4", "0", 0},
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
        // Set up before OnFileOpen, because the modal dialog runs inside that call and nothing
        // after it could answer.
        WhenModal<CGzDeptMonthDlg>([](CGzDeptMonthDlg* pDlg) {
            pDlg->deptList()->SelectOnly({"01"});
            pDlg->accept();
        });
        ui->OnFileOpen();
        FlushEvents();
        // Null when the active view is of another kind, so callers check the result before using
        // it.
        return dynamic_cast<CGzEditView*>(frame->activeView());
    }

    void type(CGzEditView* pView, int nRow, int nCol, const QString& strText)
    {
        // "12" is sent as the keys 1, 2 and Return. The characters carry no key code, only their
        // text; an empty strText sends Return alone.
        pView->SetCurrentCell(nRow, nCol, 0, "TEXT");
        for (const QChar ch : strText)
            key(pView, Qt::Key_unknown, ch);
        key(pView, Qt::Key_Return);
    }
    static void key(QWidget* pWidget, int nKey, const QString& strText = {})
    {
        // sendEvent delivers before it returns, so the event can live on the stack and its effect
        // can be checked at once. It goes straight to pWidget, whatever has the focus.
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, strText);
        QApplication::sendEvent(pWidget, &press);
    }

    QStringList cells(CGzEditView* pView) const
    {
        const CGzEditDoc* pDoc = pView->GzDoc();
        QStringList texts;
        for (int r = 0; r < pDoc->Rows().size(); ++r) {
            QStringList row;
            for (int c = 0; c < pDoc->ShownCols(); ++c)
                row.append(pDoc->CellText(r, c));
            texts.append(row.join('|'));
        }
        return texts;
    }

    // The text of each printed page.
    QStringList print(CGzEditView* pView)
    {
        // The counter gives each print in a test its own file: table1.pdf, then table2.pdf.
        const QString strFile = dir.file(QStringLiteral("table%1.pdf").arg(++nPrints));
        QPrinter printer(QPrinter::HighResolution);
        SetPdfOutput(printer, strFile);
        PrintInfo info;
        info.m_pPrinter = &printer;
        if (!pView->preparePrinting(info))
            return {};
        NormalisePageRange(info);
        PrintContext dc(&printer);
        // The steps stop at the first failure, and the file is read only after End has succeeded.
        // An empty list therefore can mean that printing failed.
        if (!dc.Begin() || !PrintPages(*pView, dc, info) || !dc.End())
            return {};
        return PdfPages(strFile);
    }

    QStringList stored()
    {
        Statement stmt = app.YearFile().GetDatabase()->prepare(
            "Select KNO, COL, My, Sy From GzVal Where TT='01' Order By KNO, COL");
        QStringList rows;
        // A row reads "01:02=150" for employee 01, item 02, with any text directly behind the
        // number. QString::number keeps six significant digits, so 1234.567 shows as 1234.57.
        while (stmt.step())
            rows.append(stmt.value(0).toString() + ":" + stmt.value(1).toString() + "=" +
                        QString::number(stmt.value(2).toDouble()) + stmt.value(3).toString());
        return rows;
    }

    int nPrints = 0;
};
