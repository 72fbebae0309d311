// What a clerk types and presses in the payroll windows, in the main window:
// Tab in the salary table, the keys of the document types, the employee
// dialog's name, the header captions after the items of a format changed,
// and the annual table on paper.
#include "PayrollFrameFixture.h"

#include "platform/ui/UnreadKeys.h"
#include "platform/ui/CommandTable.h"
#include "shell/ui/AdminDlgFixture.h"

#include "common/QkCommandIds.h"
#include "common/ui/CalculatorHook.h"
#include "common/ui/QkEdit.h"
#include "forms/FormCommandIds.h"
#include "forms/FormCommands.h"
#include "platform/CommandCatalog.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzSignalSheetDoc.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEditView.h"
#include "payroll/ui/GzEmployeeEditDlg.h"
#include "payroll/ui/GzEmployeeList.h"
#include "payroll/ui/GzSignalSheetEmployeeList.h"
#include "payroll/ui/GzSignalSheetOpenDlg.h"
#include "payroll/ui/GzSignalSheetView.h"

#include "support/PdfText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>

namespace {
// Format 1 with the items 01 基本工资, 03 住房公积金 and 05 奖金 (amounts);
// department 01 with 员工甲 (01) and 员工乙 (02) in month 01.
class PayrollInputTest : public PayrollFrameTest
{
protected:
    void prepareYearFile(Database* pDb) override
    {
        ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(pDb));
        for (const GzColRecord& item :
             {GzColRecord{"01", "基本工资", "1", "", "0", 0},
              GzColRecord{"03", "住房公积金", "1", "", "0", 0}, GzColRecord{"05", "奖金", "1", "", "0", 0}})
            ASSERT_TRUE(item.Insert(pDb));
        ASSERT_TRUE((GzDwRecord{"01", "一车间"}).Insert(pDb));
        ASSERT_TRUE((GzMenRecord{"01", "01", "1", "员工甲", "", "01"}).Insert(pDb));
        ASSERT_TRUE((GzMenRecord{"02", "01", "1", "员工乙", "", "01"}).Insert(pDb));
    }

    // 工资表编辑(一) of department 01.
    CGzEditView* openSalaryTable()
    {
        return open<CGzDeptMonthDlg, CGzEditView>(145, [](CGzDeptMonthDlg* pDlg) {
            pDlg->deptList()->SelectOnly({"01"});
            pDlg->accept();
        });
    }

    // The annual table of every employee of department 01.
    CGzSignalSheetView* openAnnualTable()
    {
        return open<CGzSignalSheetOpenDlg, CGzSignalSheetView>(173, [](CGzSignalSheetOpenDlg* pDlg) {
            pDlg->employeeList()->SelectAll();
            pDlg->accept();
        });
    }

    // Presses the keys of strKeys on the widget with the focus: "\t" Tab,
    // "\b" Shift+Tab, "\n" Enter, any other character types itself.
    static void press(const QString& strKeys)
    {
        for (const QChar ch : strKeys) {
            QWidget* pFocus = QApplication::focusWidget();
            ASSERT_NE(pFocus, nullptr);
            if (ch == u'\t' || ch == u'\b' || ch == u'\n') {
                const int nKey = ch == u'\t' ? Qt::Key_Tab : ch == u'\b' ? Qt::Key_Backtab : Qt::Key_Return;
                QKeyEvent key(QEvent::KeyPress, nKey, ch == u'\b' ? Qt::ShiftModifier : Qt::NoModifier);
                QApplication::sendEvent(pFocus, &key);
            } else {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(pFocus, &key);
            }
        }
    }

    static QStringList cells(const CQkDoc& doc, int nRow)
    {
        QStringList row;
        for (int c = 0; c < doc.ShownCols(); ++c)
            row.append(doc.CellText(nRow, c));
        return row;
    }

    // Each shown column as "its caption=the caption of the block over it in
    // the last header row" ("-" for none).
    static QStringList captionsOverColumns(const CQkDoc& doc)
    {
        const CQkFormTemplate& t = doc.Template();
        QStringList pairs;
        for (int c = 1; c <= doc.ShownCols(); ++c) {
            QString strBlock = QStringLiteral("-");
            for (const CQkFormTopWord& b : t.m_arrTopWords)
                if (b.nCol1 <= c && c <= b.nCol2 && b.nRow1 <= t.nTopNum && t.nTopNum <= b.nRow2)
                    strBlock = b.sWords;
            pairs.append(t.m_arrColumns[doc.ShownIndex()[c - 1]].Caption() + "=" + strBlock);
        }
        return pairs;
    }
};
} // namespace

// Regression: Qt spent Tab on moving the focus, so a row typed with Tab
// ended up in one cell.
TEST_F(PayrollInputTest, TabAndShiftTabMoveBetweenTheCellsOfTheSalaryTable)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    frame->activateWindow();
    pView->setFocus();
    FlushEvents();
    ASSERT_EQ(QApplication::focusWidget(), pView);
    pView->SetCurrentCell(0, 1, 0, "TEXT");
    press("6000\t800\t300\n");
    EXPECT_EQ(cells(*pView->GzDoc(), 0), QStringList({"01", "6000", "800", "300"}));
    pView->SetCurrentCell(1, 3, 0, "TEXT");
    press("\b\b5");
    EXPECT_EQ(pView->m_edit.Current().nCol, 1);
    press("\b\b\t\t\t\t");
    EXPECT_EQ(pView->m_edit.Current().nCol, 3) << "Tab stops at the last cell of the row";
    EXPECT_EQ(cells(*pView->GzDoc(), 1), QStringList({"02", "5", "", ""}));
    EXPECT_EQ(QApplication::focusWidget(), pView);
}

// Once the fault: a result too long for the cell went with a beep alone,
// which a clerk without a speaker never hears.
TEST_F(PayrollInputTest, ACalculatorResultTheCellCannotTakeIsRefusedInWords)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    pView->SetCurrentCell(0, 1, 0, "TEXT");
    const CalculatorRunner previous = SetCalculatorRunner([](bool bSend, const QString&, QString& strResult) {
        strResult = bSend ? "123456789012345678901" : "";
        return true;
    });
    RouteCommand(frame->commandRoute(), QkCmd::Calculator);
    SetCalculatorRunner(previous);
    EXPECT_EQ(rec.texts(), QStringList{"计算结果“123456789012345678901”超出该单元格的位数，未能送数！"});
    EXPECT_EQ(pView->GzDoc()->CellText(0, 1), "");
}

// Regression: an amount cell kept only its number, so a point or a minus
// typed last vanished and "2000.5" arrived as 20005.
TEST_F(PayrollInputTest, AmountsTypedKeyByKeyKeepTheirPointAndSign)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    frame->activateWindow();
    pView->setFocus();
    FlushEvents();
    pView->SetCurrentCell(0, 1, 0, "TEXT");
    press("2000.");
    EXPECT_EQ(pView->GzDoc()->CellText(0, 1), "2000.");
    press("5\t-");
    EXPECT_EQ(pView->GzDoc()->CellText(0, 2), "-");
    press("12.25\t0.05\n");
    const CGzEditDoc& doc = *pView->GzDoc();
    EXPECT_EQ(doc.CellText(0, 2), "-12.25");
    pView->SetCurrentCell(1, 1, 0, "TEXT");
    press("1.50\t");
    EXPECT_EQ(doc.CellText(1, 1), "1.5") << "a cell left reads as its number";
    EXPECT_EQ(doc.CellNumber(0, 1), 2000.5);
    EXPECT_EQ(doc.CellNumber(0, 2), -12.25);
    EXPECT_EQ(doc.CellNumber(0, 3), 0.05);
    pView->SetCurrentCell(0, 1, 0, "TEXT");
    press("\t");
    EXPECT_EQ(doc.CellNumber(0, 1), 2000.5) << "leaving a cell keeps what was typed";
}

TEST_F(PayrollInputTest, CaptionsStayOverTheirItemsWhenItemsAreAddedAndRemoved)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    const QStringList before = captionsOverColumns(*pView->GzDoc());
    ASSERT_EQ(before.mid(1), QStringList({"基本工资=基本工资", "住房公积金=住房公积金", "奖金=奖金"}));
    pView->GzDoc()->closeDocument();
    FlushEvents();

    Database* pDb = app.YearFile().GetDatabase();
    ASSERT_TRUE((GzColRecord{"02", "加班费", "1", "", "0", 0}).Insert(pDb));
    ASSERT_TRUE((GzColRecord{"09", "补贴", "1", "", "0", 0}).Insert(pDb));
    ASSERT_TRUE((GzColRecord{"03", "住房公积金", "1", "", "0", 0}).Delete("03", pDb));
    pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(captionsOverColumns(*pView->GzDoc()),
              QStringList({before[0], "基本工资=基本工资", "加班费=加班费", "奖金=奖金", "补贴=补贴"}));
}

// Regression: "Ctrl+PgDn" is no key Qt knows, so 下一人 had no key.
TEST_F(PayrollInputTest, EveryKeyOfThePayrollWindowsWorksAndCtrlPgDownStepsTheAnnualTable)
{
    int nKeys = 0;
    EXPECT_EQ(UnreadKeys(*frame, nKeys), QStringList());
    EXPECT_GT(nKeys, 100) << "the main window's and every payroll document type's keys";

    CGzSignalSheetView* pView = openAnnualTable();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->SheetDoc()->Employees().size(), 2);
    QAction* pNext = nullptr;
    for (QAction* pAction : frame->actions())
        if (pAction->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_PageDown))
            pNext = pAction;
    ASSERT_NE(pNext, nullptr);
    pNext->trigger();
    EXPECT_EQ(pView->SheetDoc()->CurrentEmployeeIndex(), 1);

    // Regression: 套打 had neither its letter nor its key.
    QSet<int> overlay;
    for (QAction* pAction : frame->findChildren<QAction*>())
        if (pAction->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_T))
            overlay.insert(CommandTable::commandId(pAction));
    EXPECT_EQ(overlay, QSet<int>{FormCmd::OverlayPrint});
    EXPECT_EQ(FormWindowCommands().item(FormCmd::OverlayPrint).text, "套打(&T)\tCtrl+T");
}

// Regression: a pasted name over 20 bytes was refused without a word and
// the field kept the name of the employee added before, so OK added him again;
// the message named the field 名称, the department's, not 姓名.
TEST_F(PayrollInputTest, EmployeeDialogSaysWhyANameIsRefusedAndNeverProposesAnotherOnesName)
{
    const QString strLong = QStringLiteral("一二三四五六七八九十壹"); // 22 bytes
    const auto pasteLongName = [&](CGzEmployeeEditDlg* pDlg) {
        rec.clear();
        QApplication::clipboard()->setText(strLong);
        pDlg->nameEdit()->setFocus();
        pDlg->nameEdit()->selectAll();
        pDlg->nameEdit()->paste();
        EXPECT_EQ(rec.texts(), QStringList({"姓名不能超过20个字节"}));
        EXPECT_EQ(pDlg->nameEdit()->text(), "");
    };
    ModalScript script({[&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzDeptEmployeeDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            pDlg->employeeList()->SelectItemsByText({"02"});
                            pDlg->employeeList()->OnNewItem();
                            pDialog->reject();
                        },
                        [&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzEmployeeEditDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            pasteLongName(pDlg);
                            pDlg->nameEdit()->setText("员工丙");
                            pDlg->bankEdit()->setText("6222");
                            pDlg->accept();
                            EXPECT_FALSE(pDlg->isVisible());
                        },
                        [&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzEmployeeEditDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            EXPECT_EQ(pDlg->bankEdit()->text(), "");
                            pasteLongName(pDlg);
                            rec.clear();
                            pDlg->accept();
                            EXPECT_EQ(rec.texts(), QStringList({"姓名不能为空!"}));
                            EXPECT_TRUE(pDlg->isVisible());
                            pDlg->reject();
                        }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    EXPECT_EQ(script.remaining(), 0);
    QStringList names;
    Statement stmt = app.YearFile().GetDatabase()->prepare("Select Trim(NA) From GzMen Order By KNO");
    while (stmt.step())
        names.append(stmt.textValue(0));
    EXPECT_EQ(names, QStringList({"员工甲", "员工乙", "员工丙"}));
}

namespace {
// Fifteen items, as a real format has; 员工甲 earns 10,300 and 1,895 a month.
class AnnualPrintTest : public PayrollInputTest
{
protected:
    void prepareYearFile(Database* pDb) override
    {
        PayrollInputTest::prepareYearFile(pDb);
        for (int n = 6; n <= 17; ++n) {
            const QString strCode = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE((GzColRecord{strCode, "项目" + strCode, "1", "", "0", 0}).Insert(pDb));
        }
        for (int nMonth = 1; nMonth <= 12; ++nMonth)
            GzValRecord::InsertAll(QStringLiteral("%1").arg(nMonth, 2, 10, QLatin1Char('0')), "1",
                                   {{"01", "01", 1, 10300, {}}, {"01", "01", 3, 1895, {}}}, pDb);
    }
};
} // namespace

// Regression: on A4 portrait the amounts were cut by their columns ("0,300"
// for 10,300), captions too, and the foot notes ran into each other.
TEST_F(AnnualPrintTest, NothingPrintedIsCutOrRunsIntoItsNeighbour)
{
    CGzSignalSheetView* pView = openAnnualTable();
    ASSERT_NE(pView, nullptr);
    const QString strFile = dir.file("annual.pdf");
    ASSERT_TRUE(print(*pView, strFile));
    ASSERT_EQ(PdfPageSizes(strFile).value(0).toSize(), QSize(595, 842)) << "A4 portrait";
    // Column lines in points (the PDF is printed at 1200 dots an inch).
    QList<double> lines;
    for (int c = 0; c <= pView->SheetDoc()->ShownCols(); ++c)
        lines.append(pView->m_geometry.GetColumnLineX(c, true) * 72.0 / 1200);
    const auto columnOf = [&](const PdfWord& word) {
        for (int c = 0; c + 1 < lines.size(); ++c)
            if (word.xMin >= lines[c] - 0.5 && word.xMax <= lines[c + 1] + 0.5)
                return c;
        return -1;
    };
    const QList<PdfWord> words = PdfWords(strFile);
    const auto find = [&](const QString& strText) {
        const auto it = std::find_if(words.begin(), words.end(),
                                     [&](const PdfWord& w) { return w.strText.startsWith(strText); });
        return it == words.end() ? PdfWord{} : *it;
    };
    const PdfWord notes = find(QStringLiteral("部门")), firstRow = find(QStringLiteral("1")),
                  totals = find(QStringLiteral("合计"));
    ASSERT_LT(notes.yMax, totals.yMin);
    QStringList captions(lines.size() - 1);
    QStringList amounts;
    for (const PdfWord& word : words) {
        if (word.yMin <= notes.yMax || word.yMax > totals.yMax + 1)
            continue;
        const int nCol = columnOf(word);
        EXPECT_GE(nCol, 0) << word.strText.toStdString() << " at " << word.xMin;
        if (nCol >= 0 && word.yMax < firstRow.yMin)
            captions[nCol] += word.strText;
        else
            amounts.append(word.strText);
    }
    EXPECT_EQ(captions.mid(0, 4), QStringList({"月份", "基本工资", "住房公积金", "奖金"}));
    for (const char* amount : {"10,300", "1,895", "123,600", "22,740"})
        EXPECT_TRUE(amounts.contains(QString::fromUtf8(amount))) << amount;
    const PdfWord check = find(QStringLiteral("复核")), maker = find(QStringLiteral("制表"));
    EXPECT_FALSE(check.strText.contains(QStringLiteral("制表"))) << check.strText.toStdString();
    EXPECT_LT(check.xMax, maker.xMin);
}
