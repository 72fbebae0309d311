// The pay slips, the salary summary and the individual annual salary table
// opened from the payroll page of the template box, with their dialogs,
// paging and printing.
#include "PayrollFrameFixture.h"
#include "shell/ui/AdminDlgFixture.h"

#include "common/DbAccess.h"
#include "common/QkCommandIds.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/QkEdit.h"
#include "forms/FormCommandIds.h"
#include "forms/QkFormTemplate.h"
#include "forms/TemplateListRules.h"
#include "forms/ui/ColumnListCtrl.h"
#include "forms/ui/FormFindDlg.h"
#include "forms/ui/ForthView.h"
#include "forms/ui/QkPublicPage1.h"
#include "forms/ui/QkPublicSheet.h"
#include "forms/ui/QkDocTemplate.h"
#include "forms/ui/QkTemplateList.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzSheetDoc.h"
#include "payroll/GzSignalSheetDoc.h"
#include "payroll/GzValRecord.h"
#include "payroll/SumGzDoc.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEditView.h"
#include "payroll/ui/GzMonthList.h"
#include "payroll/ui/GzSheetView.h"
#include "payroll/ui/GzSignalSheetEmployeeList.h"
#include "payroll/ui/GzSignalSheetOpenDlg.h"
#include "payroll/ui/GzSignalSheetView.h"
#include "payroll/ui/GzSumParamDlg.h"
#include "payroll/ui/SumGzView.h"
#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintPreviewWindow.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ViewPrinting.h"

#include "support/PdfText.h"
#include "support/XlsxReader.h"
#include "support/QStringPrinter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QScrollBar>
#include <QToolBar>

namespace {
// Fixture for the tests below: a test starts on the small year file that fill() writes, opens a
// document by its number through the document's own dialog, which a lambda answers, and then looks
// at document, view and output. The helpers measure what was really printed by reading the words
// and their places back from the PDF. A failed ASSERT in a helper leaves that helper alone, and
// the calling test goes on with the failure recorded.
class PayrollDocumentsTest : public PayrollFrameTest
{
protected:
    void SetUp() override
    {
        PayrollFrameTest::SetUp();
        // Tests pick a document by its row in this list, so the list is read again after the
        // base's set-up and before the test body runs.
        ui->TemplateList()->Refresh();
    }
    void prepareYearFile(Database* pDb) override { fill(pDb); }

    // Format 1 with three amounts and a text item; departments 01 to 03;
    // in March 25 employees in 01 and one in 02; in January employee 0001
    // sat in 02.
    static void fill(Database* pDb)
    {
        ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(pDb));
        // The last field tells the text item from the amounts: 备注 has 1, the other three have 0.
        for (const GzColRecord& item :
             {GzColRecord{"01", "基本工资", "1", "", "0", 0}, GzColRecord{"02", "奖金", "1", "", "0", 0},
              GzColRecord{"03", "扣款", "1", "", "0", 0}, GzColRecord{"04", "备注", "1", "", "0", 1}})
            ASSERT_TRUE(item.Insert(pDb));
        for (const char* code : {"01", "02", "03"})
            ASSERT_TRUE((GzDwRecord{code, QStringLiteral("车间") + code}).Insert(pDb));
        // A value row holds employee, department, item number, amount and text. Month and format
        // are not in the row, they go to InsertAll for the whole array, so January's value needs a
        // call of its own.
        GzValRecordArray march;
        for (int i = 1; i <= 25; ++i) {
            // Codes are padded to four digits, 7 becoming 0007, so their order as text is also
            // their order as numbers. Tests count on this when they take row 4 of department 01 to
            // be 0005.
            const QString code = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            ASSERT_TRUE(
                (GzMenRecord{code, "01", "1", QStringLiteral("员工%1").arg(i), "", "03"}).Insert(pDb));
            // Item 1 is 1000 plus the employee's number, so an amount tells whose it is: 1005 can
            // come from 0005 alone. Over the 25 employees this makes 25000 + 325 = 25325.
            march.append({code, "01", 1, 1000.0 + i, {}});
        }
        // The text item carries its content in the last field and leaves the amount at 0. No one
        // but 0001 has such a value.
        march.append({"0001", "01", 4, 0, "现金"});
        ASSERT_TRUE((GzMenRecord{"0026", "02", "1", "员工26", "", "03"}).Insert(pDb));
        // 0026 has a bonus (item 2) and no basic salary (item 1), so department 02 adds 300 to one
        // column of the summary and nothing to the other.
        march.append({"0026", "02", 2, 300, {}});
        GzValRecord::InsertAll("03", "1", march, pDb);
        // An employee has a record for a month, here 0001 once more under month 01 with department
        // 02. The amount 800 differs from March's 1001, so a mix-up of the two months shows at
        // once.
        ASSERT_TRUE((GzMenRecord{"0001", "02", "1", "员工1", "", "01"}).Insert(pDb));
        GzValRecord::InsertAll("01", "1", {{"0001", "02", 1, 800, {}}}, pDb);
    }

    // Opens the pay slips, document 148, for one department in March. The format stays as the
    // dialog offers it. The lambda takes strDept by value, so it does not depend on the argument's
    // lifetime.
    CGzSheetView* openSlips(const QString& strDept = "01")
    {
        return open<CGzDeptMonthDlg, CGzSheetView>(148, [strDept](CGzDeptMonthDlg* pDlg) {
            pDlg->deptList()->SelectOnly({strDept});
            // The month is looked up by its text, because the position of "03" depends on which
            // months the box lists.
            pDlg->monthBox()->setCurrentIndex(pDlg->monthBox()->findText("03"));
            pDlg->accept();
        });
    }

    // Every employee's code printed once, every word inside its sheet.
    void expectSlipsInsidePages(const QString& strFile, int nEmployees, int nPages)
    {
        const QList<QSizeF> sizes = PdfPageSizes(strFile);
        // The page count has to be settled first: the sizes are indexed by page number below, and
        // a missing page would put that index out of range.
        ASSERT_EQ(sizes.size(), nPages);
        QStringList codes;
        for (const PdfWord& word : PdfWords(strFile)) {
            // nPage counts from 1, the list of sizes from 0.
            const QSizeF& page = sizes[word.nPage - 1];
            EXPECT_TRUE(word.xMin >= 0 && word.yMin >= 0 && word.xMax <= page.width() &&
                        word.yMax <= page.height())
                << word.strText.toStdString() << " on page " << word.nPage;
            // The caption with its full-width colon is three characters long, so "代码：0007" leaves
            // "0007". This needs caption and code to be printed as one word.
            if (word.strText.startsWith(QStringLiteral("代码：")))
                codes.append(word.strText.mid(3));
        }
        // The count is taken before and after duplicates are removed. A slip printed twice beside
        // 24 others gives 26 and then 25; one missing with another doubled gives 25 and then 24.
        // Only a full set without repeats passes both.
        EXPECT_EQ(codes.size(), nEmployees);
        codes.removeDuplicates();
        EXPECT_EQ(codes.size(), nEmployees);
    }

    // Each slip's title lies whole between the ends of its head line (code on
    // the left edge, name on the right), and no title or head word touches
    // another one beside it: neighbouring slips keep apart.
    static void expectSlipsApartWithWholeTitles(const QString& strFile)
    {
        QList<PdfWord> titles, codes, names;
        for (const PdfWord& word : PdfWords(strFile)) {
            if (word.strText.endsWith(QStringLiteral("工资单")))
                titles.append(word);
            else if (word.strText.startsWith(QStringLiteral("代码：")))
                codes.append(word);
            else if (word.strText.startsWith(QStringLiteral("姓名：")))
                names.append(word);
        }
        // Orders words by page, then line, then from left to right. The top is rounded so that
        // tiny differences within a line do not upset the order: 100.2 and 100.4 both count as
        // 100, and the left edge decides.
        const auto byPlace = [](const PdfWord& a, const PdfWord& b) {
            return std::tuple(a.nPage, qRound(a.yMin), a.xMin) < std::tuple(b.nPage, qRound(b.yMin), b.xMin);
        };
        for (QList<PdfWord>* pWords : {&titles, &codes, &names})
            std::sort(pWords->begin(), pWords->end(), byPlace);
        // Once the three lists are equally long and sorted alike, the same index in each means the
        // same slip. Without equal lengths the loop below would compare parts of different slips
        // or read past an end.
        ASSERT_EQ(titles.size(), codes.size());
        ASSERT_EQ(names.size(), codes.size());
        for (qsizetype i = 0; i < titles.size(); ++i) {
            // One unit of tolerance on both sides allows for rounding in the PDF; a title cut or
            // pushed out of its slip differs by more.
            EXPECT_GE(titles[i].xMin, codes[i].xMin - 1) << codes[i].strText.toStdString();
            EXPECT_LE(titles[i].xMax, names[i].xMax + 1) << codes[i].strText.toStdString();
        }
        // One list of all three kinds, so that a title is also held against the codes and names
        // near it. The list is const and its elements stay where they are, which lets the loops
        // tell a word from itself by address.
        const QList<PdfWord> words = titles + codes + names;
        for (const PdfWord& a : words)
            for (const PdfWord& b : words) {
                // Two words are beside each other when they are on one page, their heights overlap
                // and a does not start to the right of b. The last condition makes the gap run
                // from left to right: with a from 10 to 50, a b starting at 52 fails and one
                // starting at 53 passes.
                const bool bBeside =
                    &a != &b && a.nPage == b.nPage && a.yMin < b.yMax && b.yMin < a.yMax && a.xMin <= b.xMin;
                EXPECT_TRUE(!bBeside || b.xMin - a.xMax >= 3.0)
                    << a.strText.toStdString() << " runs into " << b.strText.toStdString();
            }
    }

    // Without a name column the summary's code column shows code and name
    // whole and from the left, on the screen, on paper and in both exports.
    void expectCodeColumnNamesTheDepartment(CSumGzView& view, const QString& strCell)
    {
        EXPECT_EQ(view.SumDoc()->Rows()[0].first(), strCell);
        // Asking for value(0) gives 0 when the view has no widths at all, so that case fails the
        // comparison instead of reading outside the list.
        EXPECT_GE(view.m_layout.m_colWidths.value(0), GbkLength(strCell));
        ASSERT_TRUE(print(view, dir.file("summary-code.pdf")));
        const QList<PdfWord> words = PdfWords(dir.file("summary-code.pdf"));
        // Finds the first word that equals the text exactly; a text that is not printed gives a
        // default PdfWord instead of an iterator past the end.
        const auto at = [&](const QString& strText) {
            const auto found = std::find_if(words.begin(), words.end(),
                                            [&](const PdfWord& w) { return w.strText == strText; });
            return found == words.end() ? PdfWord{} : *found;
        };
        // The PDF splits words at blanks, so the cell is looked up in two parts: "01 车间01" gives
        // the code "01" and the name "车间01". They must come out side by side on one line.
        const PdfWord caption = at(QStringLiteral("部门代码")), code = at(strCell.section(u' ', 0, 0)),
                      name = at(strCell.section(u' ', 1));
        EXPECT_LE(code.xMin, caption.xMin) << "from the left of the column";
        EXPECT_GT(name.xMin, code.xMax);
        EXPECT_EQ(qRound(name.yMin), qRound(code.yMin));

        ASSERT_TRUE(view.SaveAsText(dir.file("summary.txt")));
        QFile text(dir.file("summary.txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        // The text export is in GBK and has to be converted before comparing. The tab behind the
        // cell shows that nothing of the name was lost at the end of the column.
        EXPECT_TRUE(FromGbk(text.readAll()).contains(strCell + u'\t'));
        ASSERT_TRUE(view.SaveAsExcel(dir.file("summary.xlsx")));
        XlsxReader sheet(dir.file("summary.xlsx"));
        // Column A is gathered over all rows, since title and header lines stand above the data.
        // Cell references count rows from 1, while columnWidth() below counts columns from 0.
        QStringList columnA;
        for (int n = 1; n <= sheet.lastRow(); ++n)
            columnA.append(sheet.text(QStringLiteral("A%1").arg(n)));
        EXPECT_TRUE(columnA.contains(strCell)) << columnA.join('|').toStdString();
        EXPECT_GE(sheet.columnWidth(0), GbkLength(strCell));
    }

    // The printed slips of every page inside the page body of the paper.
    static void expectPaperSlipsInBody(const GzSlipLayout& paper, int nEmployees)
    {
        // A paper that holds no slip has no meaningful slip places, so the check stops here rather
        // than testing rectangles of an empty layout.
        ASSERT_GT(paper.PerPage(), 0);
        // n is the slip's running number over all pages, not its place on one page.
        for (int n = 0; n < nEmployees; ++n)
            EXPECT_TRUE(paper.m_body.contains(paper.SlipRect(n)))
                << n << ": " << paper.m_nAcross << "x" << paper.m_nDown;
    }
};
} // namespace

TEST_F(PayrollDocumentsTest, PayrollPageListsElevenEntriesWithTheirRights)
{
    // Number, name and right of an entry are joined into one string, and the lists are compared as
    // a whole, so a changed order fails as well as a changed entry. The numbers are those by which
    // the other tests open their documents.
    QStringList entries;
    for (CQkDocTemplate* pType : ui->DocTemplates())
        for (const CQkDocEntry& entry : pType->m_arrEntries)
            entries.append(QString::number(pType->m_nFlag) + " " + entry.m_strName + " " + entry.m_strRight);
    EXPECT_EQ(entries,
              QStringList({"145 工资表编辑(一) 0604", "177 工资表编辑(二) 0604", "178 工资表编辑(三) 0604",
                           "179 工资表编辑(四) 0604", "146 工资表查询(一) 0605", "170 工资表查询(二) 0605",
                           "171 工资表查询(三) 0605", "172 工资表查询(四) 0605", "173 个人年度工资表 0609",
                           "148 工资发放单 0608", "147 工资汇总表 0606"}));
}

TEST_F(PayrollDocumentsTest, PaySlipsPageThroughTheDepartment)
{
    CGzSheetView* pView = openSlips();
    ASSERT_NE(pView, nullptr);
    CGzSheetDoc* pDoc = pView->SheetDoc();
    EXPECT_EQ(pDoc->Year(), 2024);
    ASSERT_EQ(pDoc->Employees().size(), 25);
    // Employee 0 is 0001 with items 1 to 4 in order. Items without a stored value read as empty
    // text, not as 0.
    EXPECT_EQ(
        (QStringList{pDoc->SlipText(0, 0), pDoc->SlipText(0, 1), pDoc->SlipText(0, 2), pDoc->SlipText(0, 3)}),
        (QStringList{"1001", "", "", "现金"}));
    // Guards the division below against a window in which no slip fits.
    ASSERT_GT(pView->m_nAcross * pView->m_nDown, 0);
    const int nPerPage = pView->m_nAcross * pView->m_nDown;
    // Rounds up without fractions: with 10 slips to a page, 24 / 10 + 1 gives 3 pages; with 25 to
    // a page, 24 / 25 + 1 gives exactly 1.
    EXPECT_EQ(pView->m_nPages, (25 - 1) / nPerPage + 1);
    EXPECT_FALSE(enabled(QkCmd::PreviousItem));
    EXPECT_EQ(enabled(QkCmd::NextItem), pView->m_nPages > 1);
    // One step fewer than there are pages ends on the last one. The window size decides the number
    // of pages, so the expectations are written to hold for a single page too, where neither
    // command is enabled.
    for (int i = 1; i < pView->m_nPages; ++i)
        RouteCommand(frame->commandRoute(), QkCmd::NextItem);
    EXPECT_EQ(pView->m_nCurrentPage, pView->m_nPages - 1);
    EXPECT_FALSE(enabled(QkCmd::NextItem));
    EXPECT_EQ(enabled(QkCmd::PreviousItem), pView->m_nPages > 1);
    EXPECT_FALSE(enabled(Cmd::EditCopy));
    EXPECT_FALSE(enabled(Cmd::EditSelectAll));
    EXPECT_FALSE(enabled(Cmd::FileSaveAs)) << "the slips are no rows that Save As could write";
    EXPECT_TRUE(enabled(Cmd::FilePrint));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

// The document's properties read the slips again: their pages, page and
// scrolling are the slips', not the grid's the form view makes anew.
TEST_F(PayrollDocumentsTest, PaySlipsKeepTheirPagesAfterTheDocumentsProperties)
{
    CGzSheetView* pView = openSlips();
    ASSERT_NE(pView, nullptr);
    // With a single page NextItem would change nothing, and the return to page 0 below would prove
    // nothing.
    ASSERT_GT(pView->m_nPages, 1);
    const int nPages = pView->m_nPages;
    const int nHeight = pView->verticalScrollBar()->maximum();
    RouteCommand(frame->commandRoute(), QkCmd::NextItem);
    // The answer to the dialog is set up before the command, because executeCommand() does not
    // return until the modal sheet is closed.
    WhenModal<CQkPublicSheet>([](CQkPublicSheet* pSheet) { pSheet->m_pOk->click(); });
    EXPECT_TRUE(frame->executeCommand(FormCmd::DocProperties));
    FlushEvents();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(pView->m_nPages, nPages);
    // Although the window had been moved on to page 1, reading the slips again starts from the
    // first page.
    EXPECT_EQ(pView->m_nCurrentPage, 0);
    EXPECT_EQ(pView->verticalScrollBar()->maximum(), nHeight);
    EXPECT_TRUE(enabled(QkCmd::NextItem));
}

// The window's tool bar shows pictures, and the preview's buttons answer
// Alt with their letters.
TEST_F(PayrollDocumentsTest, SlipWindowBarHasPicturesAndThePreviewAnswersAltLetters)
{
    ASSERT_NE(openSlips(), nullptr);
    QStringList buttons;
    for (QToolBar* pBar : frame->activeFrame()->toolBars())
        for (QAction* pAction : pBar->actions())
            if (!pAction->isSeparator()) {
                // Separators are passed over, so the nine counted below are real buttons. A button
                // without a picture gives a null pixmap and is named in the failure.
                buttons.append(pAction->text());
                EXPECT_FALSE(pAction->icon().pixmap(16, 16).isNull()) << pAction->text().toStdString();
            }
    EXPECT_EQ(buttons.size(), 9) << buttons.join(' ').toStdString();

    AppPrinter::Instance().SelectPdfFile(dir.file("preview.pdf"));
    QList<int> pages;
    // The callback only records what it sees, and the checks come after the preview has closed.
    // The preview counts pages from 1, so Alt+N has to lead from 1 to 2.
    bool bClosed = false;
    WhenModal<PrintPreviewWindow>([&](PrintPreviewWindow* pWindow) {
        pages.append(pWindow->previewWidget()->currentPage());
        PressKey(pWindow, Qt::Key_N, Qt::AltModifier);
        pages.append(pWindow->previewWidget()->currentPage());
        PressKey(pWindow, Qt::Key_C, Qt::AltModifier);
        bClosed = !pWindow->isVisible();
        // If Alt+C did not close the preview, its modal loop would keep the test waiting for good.
        // The result is stored first, then the window is closed by force.
        if (!bClosed)
            pWindow->reject();
    });
    EXPECT_TRUE(frame->executeCommand(Cmd::FilePrintPreview));
    EXPECT_EQ(pages, (QList<int>{1, 2}));
    EXPECT_TRUE(bClosed);
}

TEST_F(PayrollDocumentsTest, DialogOfPaySlipsTakesOneDepartment)
{
    CGzSheetView* pView = open<CGzDeptMonthDlg, CGzSheetView>(148, [this](CGzDeptMonthDlg* pDlg) {
        // The same dialog class serves the salary tables as well; opened for the slips it does not
        // offer copying.
        EXPECT_FALSE(pDlg->m_bOfferCopy);
        pDlg->deptList()->SelectOnly({"01", "02"});
        pDlg->accept();
        // A refused accept() leaves the dialog open with one message. It is then rejected, so no
        // view comes into being and open() returns null.
        EXPECT_TRUE(pDlg->isVisible());
        EXPECT_EQ(rec.texts(), QStringList{"只能选择一个部门!"});
        pDlg->reject();
    });
    EXPECT_EQ(pView, nullptr);
}

// Dialog 910 as the slips open it: Alt with a label's letter goes to its
// field, and a click on a department's name leaves the codes in sight.
TEST_F(PayrollDocumentsTest, DepartmentMonthDialogAnswersAltAndKeepsTheCodesInSight)
{
    CGzSheetView* pView = open<CGzDeptMonthDlg, CGzSheetView>(148, [](CGzDeptMonthDlg* pDlg) {
        ExpectAltMovesFocus(
            pDlg,
            {{Qt::Key_F, pDlg->formatBox()}, {Qt::Key_M, pDlg->monthBox()}, {Qt::Key_D, pDlg->deptList()}});
        pDlg->resize(200, pDlg->height()); // the name column reaches past the list's edge
        FlushEvents();
        QAbstractItemView* pList = pDlg->deptList()->currentView();
        // Row 1, column 1 is the name of the second department. The cell must reach past the
        // visible width, which the next line makes sure of, or a list that needs no scrolling
        // would pass without being tested.
        const QRect name = pList->visualRect(pList->model()->index(1, 1));
        ASSERT_GT(name.right(), pList->viewport()->width());
        // The point lies ten pixels inside the name cell's left edge, so the click hits its
        // visible part.
        const QPoint at(name.left() + 10, name.center().y());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // In Qt the buttons() of a release no longer contain the button let go, hence NoButton
            // for the second event. Item views take mouse events on their viewport, so the events
            // go there with positions in its coordinates.
            QMouseEvent click(type, at, pList->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(pList->viewport(), &click);
        }
        EXPECT_EQ(pDlg->deptList()->GetFocusedItem(), 1);
        // The click moves the focus to the row, but must not scroll sideways to bring the whole
        // name into view: that would push the codes in column 0 out of sight.
        EXPECT_EQ(pList->horizontalScrollBar()->value(), 0);
        pDlg->reject();
    });
    EXPECT_EQ(pView, nullptr);
}

// Printed with the stored settings of the pay slips, on a narrow paper of
// the operator's own and with a wide line spacing, every slip lies inside
// the printable area.
TEST_F(PayrollDocumentsTest, PrintedSlipsLieInsideThePage)
{
    CGzSheetView* pView = openSlips();
    ASSERT_NE(pView, nullptr);
    const QString strDefault = dir.file("slips.pdf");
    ASSERT_TRUE(print(*pView, strDefault)) << rec.texts().join('\n').toStdString();
    expectPaperSlipsInBody(pView->PaperLayout(), 25);
    // The expected number of pages comes from the paper's layout and not from the window's
    // m_nPages, since the two can hold different numbers of slips, as the last round of this test
    // shows.
    expectSlipsInsidePages(strDefault, 25, pView->PaperLayout().Pages(25));
    const QString strText = PdfPages(strDefault).join('\n');
    for (const char* part : {"2024年03月工资单", "姓名：员工25", "基本工资", "1025", "现金", "项目", "金额"})
        EXPECT_TRUE(strText.contains(QString::fromUtf8(part))) << part;

    // Page sizes are in 0.1 mm, so this paper is 120 by 160 mm. A change to m_pageSet reaches the
    // view's slip counts through UpdateLayout(), which therefore has to come before they are read.
    pView->m_pageSet.PageWidth = 1200;
    pView->m_pageSet.PageLength = 1600;
    pView->UpdateLayout();
    ASSERT_GT(pView->m_nPages, 0);
    const QString strNarrow = dir.file("narrow.pdf");
    ASSERT_TRUE(print(*pView, strNarrow)) << rec.texts().join('\n').toStdString();
    expectPaperSlipsInBody(pView->PaperLayout(), 25);
    expectSlipsInsidePages(strNarrow, 25, pView->PaperLayout().Pages(25));

    // Line spacing counts more on paper than on the screen: with a wide one
    // the screen's slips down would run off the page, the paper's count is taken.
    pView->m_pageSet.PageWidth = 2100;
    // With 2100 by 2970 the paper is A4 again, and the line spacing alone makes the difference in
    // this round.
    pView->m_pageSet.PageLength = 2970;
    pView->m_pageSet.PageRow = 120;
    pView->UpdateLayout();
    const QString strTall = dir.file("tall.pdf");
    ASSERT_TRUE(print(*pView, strTall)) << rec.texts().join('\n').toStdString();
    // Spacing acts downwards only: the number of slips across stays as on the screen, and fewer
    // fit below each other.
    EXPECT_EQ(pView->PaperLayout().m_nAcross, pView->m_nAcross);
    EXPECT_LT(pView->PaperLayout().m_nDown, pView->m_nDown);
    expectPaperSlipsInBody(pView->PaperLayout(), 25);
    expectSlipsInsidePages(strTall, 25, pView->PaperLayout().Pages(25));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

// Regression: the title was cut at the slip's edges, and slips that filled
// the page's width exactly ran into each other ("姓名：张伟代码：02").
TEST_F(PayrollDocumentsTest, PrintedSlipsKeepApartAndShowTheirTitlesWhole)
{
    CGzSheetView* pView = openSlips();
    ASSERT_NE(pView, nullptr);
    struct Case
    {
        const char* name;
        // A width of 0 stands for one that is worked out in the loop from the slip's own width.
        int nWidth; // paper width, 0.1 mm
        int nTitleHeight;
    } cases[] = {
        {"default settings", 2100, pView->m_pageSet.m_lfTitle.lfHeight},
        {"a title wider than the slip", 2100, 3 * pView->m_pageSet.m_lfTitle.lfHeight},
        {"slips that would fill the width", 0, pView->m_pageSet.m_lfTitle.lfHeight},
    };
    // Read before the loop, while the stored title height still applies; the second case triples
    // it, and the third goes back to it.
    const int nSlipWidth = pView->ScreenLayout().m_nSlipWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pView->m_pageSet.m_lfTitle.lfHeight = c.nTitleHeight;
        // Two slips' widths exactly between the margins.
        pView->m_pageSet.PageWidth = c.nWidth ? c.nWidth
                                              : int(2 * nSlipWidth / 0.38) + pView->m_pageSet.PageLeft +
                                                    pView->m_pageSet.PageRight + 1;
        pView->UpdateLayout();
        ASSERT_GT(pView->m_nPages, 0);
        const GzSlipLayout screen = pView->ScreenLayout();
        // Slips 0 and 1 are neighbours in a row only when more than one fits across; otherwise
        // there is no gap between them to measure.
        if (screen.m_nAcross > 1) {
            EXPECT_GE(screen.SlipRect(1).left() - screen.SlipRect(0).right(), 2 * screen.m_nW);
        }
        const QString strFile = dir.file("apart.pdf");
        ASSERT_TRUE(print(*pView, strFile)) << rec.texts().join('\n').toStdString();
        expectSlipsApartWithWholeTitles(strFile);
    }
}

TEST_F(PayrollDocumentsTest, PaperTooSmallForOneSlipPrintsNothing)
{
    CGzSheetView* pView = openSlips();
    ASSERT_NE(pView, nullptr);
    // 60 mm of width, margins included, leave no room for a slip, so the view has no pages at all.
    pView->m_pageSet.PageWidth = 600;
    pView->UpdateLayout();
    EXPECT_EQ(pView->m_nPages, 0);
    EXPECT_FALSE(enabled(QkCmd::NextItem));
    // The printer's preparation runs under the wait cursor; its box makes
    // way for the message and goes with the preparation.
    bool bWaitCursor = false, bBoxShown = true;
    // SetMessageHandler() returns the handler in force until now. The new one looks at the cursor
    // and the windows while the message is being given and then passes the message on, so rec
    // still collects it.
    MessageHandler recorder =
        SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
            const QCursor* pCursor = QApplication::overrideCursor();
            bWaitCursor = pCursor && pCursor->shape() == Qt::WaitCursor;
            bBoxShown = false;
            // Looks for the waiting box among all visible top-level windows, by the text of the
            // first label inside each.
            for (const QWidget* pWidget : QApplication::topLevelWidgets())
                bBoxShown = bBoxShown || (pWidget->isVisible() && pWidget->findChild<QLabel*>() &&
                                          pWidget->findChild<QLabel*>()->text() == "请稍候……");
            return recorder(text, flags, caption);
        });
    EXPECT_FALSE(print(*pView, dir.file("none.pdf")));
    // The lambda refers to locals of this test, so the former handler is put back before they go
    // out of scope.
    SetMessageHandler(recorder);
    EXPECT_EQ(rec.texts(), QStringList{"纸张太小，或无打印内容！"});
    EXPECT_TRUE(bWaitCursor);
    EXPECT_FALSE(bBoxShown);
    // The cursor must be taken back on the failing path as well, or the whole application would
    // keep the wait cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PayrollDocumentsTest, SummaryDialogNeedsMonthFormatAndDepartments)
{
    auto* pView = open<CGzSumParamDlg, CSumGzView>(147, [this](CGzSumParamDlg* pDlg) {
        // Tries OK with one thing missing. The record is emptied first, so exactly this one
        // message may appear, and the dialog must stay open. The calls below fill in one lack and
        // create the next, in the order in which the dialog checks them.
        const auto tryOk = [&](const QString& expected) {
            rec.clear();
            pDlg->accept();
            EXPECT_TRUE(pDlg->isVisible());
            EXPECT_EQ(rec.texts(), QStringList{expected});
        };
        pDlg->monthList()->currentView()->clearSelection();
        tryOk("请选择要汇总数据的月份！");
        pDlg->monthList()->SelectItemByText("03", false);
        pDlg->formatBox()->setCurrentIndex(-1);
        tryOk("请选择要汇总数据的表格式！");
        pDlg->formatBox()->setCurrentIndex(0);
        pDlg->deptList()->SelectOnly({});
        tryOk("请选择参与数据汇总的部门！");
        // Department 03 has neither employees nor values, so it can be chosen without adding a
        // row: the summary has one row, not two.
        pDlg->deptList()->SelectOnly({"01", "03"});
        rec.clear();
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    CSumGzDoc* pDoc = pView->SumDoc();
    ASSERT_EQ(pDoc->Rows().size(), 1);
    EXPECT_EQ(pDoc->Year(), 2024);
    // The department's name column is hidden in the template as first stored, which is why the
    // code cell carries the name too.
    expectCodeColumnNamesTheDepartment(*pView, "01 车间01");

    // Show head count and name, print: the totals row adds them up.
    CQkFormTemplate stored = pDoc->Template();
    for (CQkFormColumn& column : stored.m_arrColumns)
        if (!column.IsShown())
            column.nType += 100;
    ASSERT_TRUE(stored.SaveColumns());
    // The changed columns went to the stored template by way of a copy. The window is closed and
    // opened again, so that the new document reads them from there.
    pDoc->closeDocument();
    FlushEvents();
    pView = open<CGzSumParamDlg, CSumGzView>(147, [](CGzSumParamDlg* pDlg) {
        QStringList chosen;
        pDlg->deptList()->GetSelectedKeys(chosen);
        // The dialog remembers the last choice. Its stored text has no separators, so it must be
        // cut into codes of two characters again.
        EXPECT_EQ(chosen, (QStringList{"01", "03"})); // stored as "0103"
        pDlg->deptList()->SelectOnly({"01", "02"});
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->SumDoc()->Rows().size(), 2);
    const QString strFile = dir.file("summary.pdf");
    ASSERT_TRUE(print(*pView, strFile));
    const QString strText = PdfPages(strFile).join('\n');
    // 25 + 1 employees; 1001 + ... + 1025 = 25325; the bonus 300.
    for (const char* part : {"工资汇总表", "2024年03月", "车间02"})
        EXPECT_TRUE(strText.contains(QString::fromUtf8(part))) << part << "\n" << strText.toStdString();
    // The totals are picked out as a line of text, and the later line wins if the word should
    // occur twice.
    QString strTotals;
    for (const QString& line : strText.split(u'\n'))
        if (line.contains(QStringLiteral("合计")))
            strTotals = line;
    // The deduction has no values in this test, so its column prints no total and the line has
    // four parts only: the word, the head count, the salary and the bonus.
    EXPECT_EQ(strTotals.split(u' ', Qt::SkipEmptyParts), (QStringList{"合计", "26", "25,325", "300"}))
        << strText.toStdString();
}

TEST_F(PayrollDocumentsTest, SummaryInExcelHoldsTheAmountsWithTheirCents)
{
    // Adds deductions (item 3) whose cents matter: department 01 gets 38.85 + 27822.30 = 27861.15,
    // department 02 gets 50937.45, together 78798.60.
    GzValRecord::InsertAll(
        "03", "1",
        {{"0002", "01", 3, 38.85, {}}, {"0003", "01", 3, 27822.3, {}}, {"0026", "02", 3, 50937.45, {}}},
        app.YearFile().GetDatabase());
    auto* pView = open<CGzSumParamDlg, CSumGzView>(147, [](CGzSumParamDlg* pDlg) {
        pDlg->monthList()->currentView()->clearSelection();
        pDlg->monthList()->SelectItemByText("03", false);
        pDlg->formatBox()->setCurrentIndex(0);
        pDlg->deptList()->SelectOnly({"01", "02"});
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->SaveAsExcel(dir.file("cents.xlsx")));
    XlsxReader x(dir.file("cents.xlsx"));
    ASSERT_TRUE(x.ok());
    // Columns and the totals row are found by their captions, so the test does not rest on fixed
    // cell addresses, which move when a column is shown or hidden.
    QString strDeduction, strBonus; // column letters
    int nTotals = 0;
    for (int r = 1; r <= x.lastRow(); ++r)
        for (const QString& ref : x.row(r)) {
            // Leaves the letters of a reference, "C12" becoming "C". The copy is needed because
            // remove() changes the string it is called on.
            const QString letters = QString(ref).remove(QRegularExpression("[0-9]"));
            if (x.text(ref) == QStringLiteral("扣款"))
                strDeduction = letters;
            else if (x.text(ref) == QStringLiteral("奖金"))
                strBonus = letters;
            else if (x.text(ref) == QStringLiteral("合计"))
                nTotals = r;
        }
    ASSERT_FALSE(strDeduction.isEmpty());
    // The two department rows are reached as nTotals - 2 and nTotals - 1, which must not fall
    // above row 1.
    ASSERT_GE(nTotals, 3);
    const auto ref = [](const QString& letters, int nRow) { return letters + QString::number(nRow); };
    double dSum = 0;
    for (int r = nTotals - 2; r < nTotals; ++r) {
        // The kind "n" shows that the cell holds a number Excel can add up, not the text seen in
        // the window.
        EXPECT_EQ(x.cell(ref(strDeduction, r)).strKind, "n") << r;
        EXPECT_EQ(x.style(ref(strDeduction, r)).strNumberFormat, "#,##0.00") << r;
        dSum += x.text(ref(strDeduction, r)).toDouble();
    }
    EXPECT_EQ(x.text(ref(strDeduction, nTotals - 2)).toDouble(), 27861.15);
    EXPECT_EQ(x.text(ref(strDeduction, nTotals - 1)).toDouble(), 50937.45);
    EXPECT_EQ(x.cell(ref(strDeduction, nTotals)).strKind, "n");
    EXPECT_EQ(x.text(ref(strDeduction, nTotals)).toDouble(), 78798.6);
    EXPECT_EQ(x.style(ref(strDeduction, nTotals)).strNumberFormat, "#,##0.0") << "the window shows 78,798.6";
    // Adding the two in binary may miss the literal by a last bit, so this sum is compared with
    // DOUBLE_EQ, while values read straight from a cell are compared exactly.
    EXPECT_DOUBLE_EQ(dSum, 78798.6);
    EXPECT_EQ(x.text(ref(strBonus, nTotals - 1)).toDouble(), 300);
    EXPECT_EQ(x.style(ref(strBonus, nTotals - 1)).strNumberFormat, "#,##0") << "whole amounts show no cents";
}

// Regression: on paper five-character captions were cut (one ran into the
// next: "住房公积金个人所得税") and the totals sat on their right line.
TEST_F(PayrollDocumentsTest, PrintedSalaryTableKeepsCaptionsWholeAndTotalsInTheirMargin)
{
    // Two items with five-character captions join the format before the window opens, so the table
    // has columns for them from the start.
    for (const GzColRecord& item :
         {GzColRecord{"05", "个人所得税", "1", "", "0", 0}, GzColRecord{"06", "住房公积金", "1", "", "0", 0}})
        ASSERT_TRUE(item.Insert(app.YearFile().GetDatabase()));
    auto* pView = open<CGzDeptMonthDlg, CGzEditView>(146, [](CGzDeptMonthDlg* pDlg) {
        pDlg->deptList()->SelectOnly({"01"});
        pDlg->monthBox()->setCurrentIndex(pDlg->monthBox()->findText("03"));
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    // Narrow columns for the two, as a full format leaves them.
    const CQkDoc* pDoc = pView->Doc();
    // ShownIndex() leads from a shown column to its place in the template, where hidden columns
    // count too. The width is set both in the view's layout and in the page settings, so that
    // screen and paper are equally narrow.
    for (int c = 0; c < pDoc->ShownCols(); ++c)
        if (pDoc->Template().m_arrColumns[pDoc->ShownIndex()[c]].Caption().size() == 5)
            pView->m_layout.m_colWidths[c] = pView->m_pageSet.m_arrWidths[c] = 4;
    const QString strFile = dir.file("table.pdf");
    ASSERT_TRUE(print(*pView, strFile));
    QList<PdfWord> page1;
    for (const PdfWord& word : PdfWords(strFile))
        if (word.nPage == 1)
            page1.append(word);
    // Two words are on one line when their heights overlap; equal tops are not required.
    const auto on = [&](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMax && b.yMin < a.yMax; };
    const auto find = [&](const QString& strText) {
        const auto found =
            std::find_if(page1.begin(), page1.end(), [&](const PdfWord& w) { return w.strText == strText; });
        return found == page1.end() ? PdfWord{} : *found;
    };
    // A caption wrapped onto two lines of its block reads as one word.
    const double dBody = find("1001").yMin;
    QList<PdfWord> joined;
    for (const PdfWord& word : std::as_const(page1)) {
        // Looks for a word already collected that lies above this one and overlaps it from left to
        // right. In this way 得税 under 个人所 is added to it and gives 个人所得税.
        const auto above = std::find_if(joined.begin(), joined.end(), [&](const PdfWord& w) {
            return word.yMax < dBody && w.xMin < word.xMax && word.xMin < w.xMax && w.yMax <= word.yMin;
        });
        if (above == joined.end()) {
            joined.append(word);
            continue;
        }
        above->strText += word.strText;
        // The joined word takes the width of its widest line, so the gaps below are measured from
        // the true edges. Its bottom moves down with it, so a third line could still be added.
        above->xMin = std::min(above->xMin, word.xMin);
        above->xMax = std::max(above->xMax, word.xMax);
        above->yMax = word.yMax;
    }
    // find() looks into page1 by reference, so from here on it sees the whole captions instead of
    // their pieces. The searches below need this order.
    page1 = joined;
    const PdfWord tax = find(QStringLiteral("个人所得税")), fund = find(QStringLiteral("住房公积金"));
    // A caption that was cut on paper is not found under its full text, so these checks catch the
    // cutting and the gaps below catch the running together.
    ASSERT_FALSE(tax.strText.isEmpty());
    ASSERT_FALSE(fund.strText.isEmpty());
    QList<PdfWord> captions;
    for (const PdfWord& word : page1)
        if (on(word, tax))
            captions.append(word);
    std::sort(captions.begin(), captions.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    // After sorting, neighbours in the list are neighbours on paper, and comparing each with the
    // one before covers the header line.
    for (qsizetype i = 1; i < captions.size(); ++i)
        EXPECT_GE(captions[i].xMin - captions[i - 1].xMax, 1.0)
            << captions[i - 1].strText.toStdString() << " runs into " << captions[i].strText.toStdString();

    // The totals' right edge is the body amounts' right edge.
    const PdfWord first = find("1001"), label = find(QStringLiteral("合计"));
    ASSERT_FALSE(first.strText.isEmpty());
    ASSERT_FALSE(label.strText.isEmpty());
    PdfWord total;
    // The total of the salary column is the word on the label's line that overlaps the amount 1001
    // from left to right. Both right edges must then agree within half a unit.
    for (const PdfWord& word : page1)
        if (on(word, label) && word.xMin < first.xMax && first.xMin < word.xMax)
            total = word;
    ASSERT_FALSE(total.strText.isEmpty());
    EXPECT_NEAR(total.xMax, first.xMax, 0.5) << total.strText.toStdString();
}

TEST_F(PayrollDocumentsTest, FindDialogOfAFormWindowReturnsWhereItWasLeft)
{
    auto* pView = open<CGzSumParamDlg, CSumGzView>(147, [](CGzSumParamDlg* pDlg) {
        pDlg->deptList()->SelectOnly({"01"});
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    QPoint left;
    // The script answers dialogs one after the other: the first step moves the window and accepts,
    // the second meets the dialog of the next Find command. That nothing remains at the end proves
    // that both really opened.
    ModalScript script({[&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CFormFindDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            pDlg->move(pDlg->pos() + QPoint(37, 23));
                            // geometry() leaves out the window frame and pos() includes it. The
                            // place is read with geometry() in both steps, so the frame cannot
                            // cause a difference.
                            left = pDlg->geometry().topLeft();
                            pDlg->findBox()->setEditText("1001");
                            pDlg->accept();
                        },
                        [&](QDialog* pDialog) {
                            EXPECT_EQ(pDialog->geometry().topLeft(), left);
                            pDialog->reject();
                        }});
    EXPECT_TRUE(frame->executeCommand(Cmd::EditFind));
    EXPECT_TRUE(frame->executeCommand(Cmd::EditFind));
    EXPECT_EQ(script.remaining(), 0);
}

TEST_F(PayrollDocumentsTest, AnnualTableStepsThroughTheChosenEmployees)
{
    auto* pView = open<CGzSignalSheetOpenDlg, CGzSignalSheetView>(173, [this](CGzSignalSheetOpenDlg* pDlg) {
        pDlg->deptBox()->setCurrentIndex(1);
        // Setting the index from code does not send the combo box's activated signal, so the
        // handler that fills the employee list is called directly.
        pDlg->OnDepartmentChosen();
        // Everyone who sat in 02 in any month: 0001 in January, 0026 in March.
        ASSERT_EQ(pDlg->employeeList()->GetItemCount(), 2);
        pDlg->accept();
        EXPECT_TRUE(pDlg->isVisible());
        EXPECT_EQ(rec.texts(), QStringList{"未选择员工！"});
        pDlg->employeeList()->SetItemSelected(0, true);
        pDlg->employeeList()->SetItemSelected(1, true);
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    CGzSignalSheetDoc* pDoc = pView->SheetDoc();
    ASSERT_EQ(pDoc->Employees().size(), 2);
    // One row for a month, whether or not it has values: row 0 is January and row 2 is March.
    EXPECT_EQ(pDoc->Rows().size(), 12);
    // Item 1's place among the shown columns depends on the template, so it is looked up and
    // checked before it serves as an index.
    const int nItem1 = pDoc->FindShownColumn(1);
    ASSERT_GE(nItem1, 0);
    // 0001 moved from 02 to 01: both months show.
    EXPECT_EQ(pDoc->Rows()[0][nItem1], "800");
    EXPECT_EQ(pDoc->Rows()[2][nItem1], "1001");
    EXPECT_FALSE(enabled(QkCmd::PreviousItem));
    EXPECT_TRUE(enabled(QkCmd::NextItem));
    QMenu menu;
    pView->PrepareContextMenu(menu);
    ASSERT_GE(menu.actions().size(), 3);
    // The part behind the tab is shown by Qt as the shortcut at the right edge of the menu.
    EXPECT_EQ(menu.actions()[0]->text(), "上一人\tCtrl+PaUp");
    EXPECT_EQ(menu.actions()[1]->text(), "下一人\tCtrl+PaDn");
    RouteCommand(frame->commandRoute(), QkCmd::NextItem);
    EXPECT_EQ(pDoc->CurrentEmployeeIndex(), 1);
    // The second employee is 0026, who has a bonus but no basic salary in March, so the cell has
    // to become empty and must not keep the first one's 1001.
    EXPECT_EQ(pDoc->Rows()[2][nItem1], "");
    EXPECT_TRUE(enabled(QkCmd::PreviousItem));
    EXPECT_FALSE(enabled(QkCmd::NextItem));
    const QString strFile = dir.file("annual.pdf");
    ASSERT_TRUE(print(*pView, strFile));
    const QString strText = PdfPages(strFile).join('\n');
    for (const char* part : {"个人年度工资表", "(02)车间02", "(0026)员工26", "300"})
        EXPECT_TRUE(strText.contains(QString::fromUtf8(part))) << part << "\n" << strText.toStdString();
}

TEST_F(PayrollDocumentsTest, AnnualTableWithOneEmployeeCannotStep)
{
    auto* pView = open<CGzSignalSheetOpenDlg, CGzSignalSheetView>(173, [](CGzSignalSheetOpenDlg* pDlg) {
        // The department is left as the dialog offers it. Row 4, counted from 0, is employee 0005.
        pDlg->employeeList()->SetItemSelected(4, true);
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->SheetDoc()->Employees().size(), 1);
    EXPECT_EQ(pView->SheetDoc()->Employees()[0].strCode, "0005");
    EXPECT_FALSE(enabled(QkCmd::PreviousItem));
    EXPECT_FALSE(enabled(QkCmd::NextItem));
}

TEST_F(PayrollDocumentsTest, AnnualTableWithoutDepartmentsOpensNothing)
{
    // No dialog may appear here, so the row is selected and opened directly instead of through
    // open(), which takes an answer for one.
    app.YearFile().GetDatabase()->execute("Delete From GzDw");
    const int nPos = ui->GetEntryPosition(173, 0);
    ui->TemplateList()->SelectRow(nPos, true);
    ui->OnFileOpen();
    FlushEvents();
    EXPECT_EQ(rec.texts(), QStringList{"未定义部门！"});
    EXPECT_EQ(frame->activeView(), nullptr);
}

// Regression: a second format's employee was labelled with the first
// format's items, his 日工资 under 基本工资.
TEST_F(PayrollDocumentsTest, AnnualTableShowsEachEmployeesOwnFormatItems)
{
    Database* pDb = app.YearFile().GetDatabase();
    ASSERT_TRUE((GzFmtRecord{"2", "日薪"}).Insert(pDb));
    // The second format numbers its items from 01 too, so item 1 means 日工资 here and 基本工资 in the
    // first format. The number alone does not tell which caption belongs to a value.
    for (const GzColRecord& item :
         {GzColRecord{"01", "日工资", "2", "", "0", 0}, GzColRecord{"02", "出勤天数", "2", "", "0", 0},
          GzColRecord{"03", "应发", "2", "", "0", 0}})
        ASSERT_TRUE(item.Insert(pDb));
    ASSERT_TRUE((GzMenRecord{"0027", "03", "2", "林小东", "", "03"}).Insert(pDb));
    ASSERT_TRUE((GzMenRecord{"0028", "03", "1", "王月薪", "", "03"}).Insert(pDb));
    GzValRecord::InsertAll(
        "03", "2", {{"0027", "03", 1, 150, {}}, {"0027", "03", 2, 21, {}}, {"0027", "03", 3, 3150, {}}}, pDb);
    GzValRecord::InsertAll("03", "1", {{"0028", "03", 1, 5000, {}}}, pDb);
    auto* pView = open<CGzSignalSheetOpenDlg, CGzSignalSheetView>(173, [](CGzSignalSheetOpenDlg* pDlg) {
        // Index 2 is department 03, where the two employees belong to different formats, so
        // stepping from one to the other changes the format within one window.
        pDlg->deptBox()->setCurrentIndex(2);
        pDlg->OnDepartmentChosen();
        ASSERT_EQ(pDlg->employeeList()->GetItemCount(), 2);
        pDlg->employeeList()->SetItemSelected(0, true);
        pDlg->employeeList()->SetItemSelected(1, true);
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    CGzSignalSheetDoc* pDoc = pView->SheetDoc();
    // Reads the template anew at every call, because the document changes it when the employee
    // changes.
    const auto captions = [&] {
        QStringList words;
        for (const CQkFormTopWord& block : pDoc->Template().m_arrTopWords)
            words.append(block.sWords);
        return words;
    };
    const auto printed = [&](const char* file) {
        EXPECT_TRUE(print(*pView, dir.file(file)));
        return PdfPages(dir.file(file)).join('\n');
    };
    const struct
    {
        const char* employee;
        QStringList own;
        QStringList other;
        QString firstValue;
    } steps[] = {{"(0027)林小东", {"日工资", "出勤天数", "应发"}, {"基本工资", "奖金", "备注"}, "150"},
                 {"(0028)王月薪", {"基本工资", "奖金", "扣款", "备注"}, {"日工资", "出勤天数"}, "5000"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.employee);
        // Format 2 has three items and format 1 has four. Widths kept from the employee before
        // would differ in number from the columns now shown.
        EXPECT_EQ(pView->m_layout.m_colWidths.size(), pDoc->ShownCols());
        // Asked again for each employee, since the column of item 1 belongs to the template in
        // use.
        const int nItem1 = pDoc->FindShownColumn(1);
        ASSERT_GE(nItem1, 0);
        EXPECT_EQ(pDoc->Rows()[2][nItem1], step.firstValue);
        const QString strPrinted = printed("annual.pdf");
        EXPECT_TRUE(strPrinted.contains(QString::fromUtf8(step.employee)));
        ASSERT_TRUE(pView->SaveAsExcel(dir.file("annual.xlsx")));
        XlsxReader sheet(dir.file("annual.xlsx"));
        QStringList cells;
        for (int n = 1; n <= sheet.lastRow(); ++n)
            for (const QString& ref : sheet.row(n))
                cells.append(sheet.text(ref));
        // The captions are checked in the template, on paper and in Excel, as each could keep the
        // former employee's on its own.
        for (const QString& caption : step.own) {
            EXPECT_TRUE(captions().contains(caption)) << caption.toStdString();
            EXPECT_TRUE(strPrinted.contains(caption)) << caption.toStdString();
            EXPECT_TRUE(cells.contains(caption)) << caption.toStdString();
        }
        for (const QString& caption : step.other) {
            EXPECT_FALSE(captions().contains(caption)) << caption.toStdString();
            EXPECT_FALSE(strPrinted.contains(caption)) << caption.toStdString();
            EXPECT_FALSE(cells.contains(caption)) << caption.toStdString();
        }
        // After the second step there is no further employee, and the command leaves the index at
        // 1, as checked below.
        RouteCommand(frame->commandRoute(), QkCmd::NextItem);
    }
    EXPECT_EQ(pDoc->CurrentEmployeeIndex(), 1);
}

// Regression: showing the hidden 人数 column in 文档属性 left every caption
// one column off after reopening, and the open window did not change.
TEST_F(PayrollDocumentsTest, ShowingAHiddenColumnKeepsEveryCaptionOverItsColumn)
{
    const auto openSummary = [this] {
        return open<CGzSumParamDlg, CSumGzView>(147, [](CGzSumParamDlg* pDlg) {
            pDlg->deptList()->SelectOnly({"01"});
            pDlg->accept();
        });
    };
    // Each shown column's caption, read from the block over its last header row.
    const auto captionsMatch = [](const CQkDoc& doc) {
        const CQkFormTemplate& t = doc.Template();
        for (int c = 0; c < doc.ShownCols(); ++c) {
            const CQkFormColumn& column = t.m_arrColumns[doc.ShownIndex()[c]];
            const auto block =
                std::find_if(t.m_arrTopWords.begin(), t.m_arrTopWords.end(), [&](const auto& b) {
                    return b.nCol1 == c + 1 && b.nCol2 == c + 1 && b.nRow2 == t.nTopNum;
                });
            if (block == t.m_arrTopWords.end() || block->sWords != column.Caption())
                return testing::AssertionFailure()
                       << "column " << c + 1 << " " << column.Caption().toStdString();
        }
        return testing::AssertionSuccess();
    };
    CSumGzView* pView = openSummary();
    ASSERT_NE(pView, nullptr);
    CQkDoc* pDoc = pView->Doc();
    // Remembered as a number, because the document is about to change and is later closed; both
    // windows are measured against it.
    const int nShown = pDoc->ShownCols();
    int nCount = -1;
    // nCount is the place among all columns, hidden ones included. The column list of the
    // properties has a row for each of them, so the same number finds the box to tick.
    for (int i = 0; i < pDoc->Template().m_arrColumns.size(); ++i)
        if (pDoc->Template().m_arrColumns[i].Caption() == QStringLiteral("人数"))
            nCount = i;
    ASSERT_GE(nCount, 0);
    // Were the column shown already, ticking it would change nothing and the test would pass
    // without a reason.
    ASSERT_FALSE(pDoc->Template().m_arrColumns[nCount].IsShown());
    WhenModal<CQkPublicSheet>([nCount](CQkPublicSheet* pSheet) {
        pSheet->m_pTabs->setCurrentIndex(1);
        pSheet->m_pColumns->model()->item(nCount, 0)->setCheckState(Qt::Checked);
        pSheet->m_pOk->click();
    });
    EXPECT_TRUE(frame->executeCommand(FormCmd::DocProperties));
    FlushEvents();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(pDoc->ShownCols(), nShown + 1) << "the open window follows";
    // The view must take on a width for the new column together with the document, or the widths
    // would no longer match the columns.
    EXPECT_EQ(pView->m_layout.m_colWidths.size(), nShown + 1);
    EXPECT_TRUE(captionsMatch(*pDoc));
    pDoc->closeDocument();
    FlushEvents();
    // The old view belongs to the closed document, so the pointer is taken anew. This second look
    // shows that the stored template is right, not just the one in memory.
    pView = openSummary();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->Doc()->ShownCols(), nShown + 1);
    EXPECT_TRUE(captionsMatch(*pView->Doc()));
}

// Regression: a copy of the annual table took the number of a salary
// format's template, and that format's employees were shown the copy, the
// month column alone; numbered apart, a copy was opened by nothing. The table
// makes no copies, and the formats' templates stay.
TEST_F(PayrollDocumentsTest, AnnualTableMakesNoCopiesAndTheFormatsTemplatesStay)
{
    Database* pDb = app.YearFile().GetDatabase();
    CQkFormTemplate entry; // as 文档属性 of the list row stored it
    entry.SetKey(pDb, 173, 0);
    entry.sFna = QStringLiteral("个人年度工资表");
    entry.nTopNum = 2;
    CQkFormColumn month;
    month.Set(97, 404, 0, 0, QStringLiteral("月份/MDBSTRING/MID"));
    // The stored entry has the month as its single column. If the table were wrongly opened with
    // this template, item 1 would not be found in it, which the end of the test relies on.
    entry.m_arrColumns = {month};
    ASSERT_TRUE(entry.Save());
    QList<CQkDocType*> types;
    for (CQkDocTemplate* pType : ui->DocTemplates())
        types.append(pType);
    CQkTemplateListRules rules(types, pDb, {});
    rules.Refresh();
    const int nRow = rules.GetEntryPosition(173, 0);
    EXPECT_FALSE(rules.IsCommandAllowed(Cmd::EditCopy, {nRow}));
    EXPECT_FALSE(rules.IsCommandAllowed(FormCmd::AddTemplate, {nRow}));
    // The copied row is named by document number and entry, "173 0". Pasting it adds nothing and
    // gives the reason as a message.
    EXPECT_TRUE(rules.Paste({"173 0"}, pDb->path()).isEmpty());
    EXPECT_EQ(rec.last(), "系统不能产生该种文档模扳(173-0)的复件！");
    // Rows with nOpen 0 are left out of the count, so the entry saved above does not disturb it.
    EXPECT_EQ(QueryScalarInt(pDb, "Select Count(*) From QkFormList Where nFlag=173 And nOpen<>0"), 0);

    // The template was written straight to the database, so the window's list has to read it
    // before a row is opened.
    ui->TemplateList()->Refresh();
    auto* pView = open<CGzSignalSheetOpenDlg, CGzSignalSheetView>(173, [](CGzSignalSheetOpenDlg* pDlg) {
        pDlg->employeeList()->SetItemSelected(4, true);
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    const CGzSignalSheetDoc* pDoc = pView->SheetDoc();
    EXPECT_EQ(pDoc->Template().sFna, "个人年度工资表");
    const int nItem1 = pDoc->FindShownColumn(1);
    ASSERT_GE(nItem1, 0);
    EXPECT_EQ(pDoc->Rows()[2][nItem1], "1005");
}

// Regression: 文档属性 and 卸出文档结构 of the annual table's row worked on a
// template the table never shows (its entry number), and 增加文档模板 stayed
// enabled with nothing behind it. The table shows each employee in his
// format's template, so the row acts on those.
TEST_F(PayrollDocumentsTest, AnnualTableRowActsOnTheTemplatesTheTableShows)
{
    const int nPos = ui->GetEntryPosition(173, 0);
    ui->TemplateList()->SelectRow(nPos, true);
    {
        // Two dialogs are expected in this order: the choice of an employee, which decides the
        // format, and then the properties. A dialog of another kind is reported and rejected,
        // because a modal dialog left open would hold up the test.
        ModalScript script({[](QDialog* pDialog) {
                                auto* pDlg = qobject_cast<CGzSignalSheetOpenDlg*>(pDialog);
                                if (!pDlg) {
                                    ADD_FAILURE() << "no employee asked";
                                    pDialog->reject();
                                    return;
                                }
                                pDlg->employeeList()->SetItemSelected(4, true);
                                pDlg->accept();
                            },
                            [](QDialog* pDialog) {
                                auto* pSheet = qobject_cast<CQkPublicSheet*>(pDialog);
                                if (!pSheet) {
                                    ADD_FAILURE() << "no properties";
                                    pDialog->reject();
                                    return;
                                }
                                pSheet->m_pPage1->m_pTitle->setText(QStringLiteral("个人年度工资表A"));
                                pSheet->m_pOk->click();
                            }});
        ui->OnDocumentProperties();
        FlushEvents();
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
    // The same employee opens the table again, and the new title shows that the properties changed
    // the template the table uses.
    auto* pView = open<CGzSignalSheetOpenDlg, CGzSignalSheetView>(173, [](CGzSignalSheetOpenDlg* pDlg) {
        pDlg->employeeList()->SetItemSelected(4, true);
        pDlg->accept();
    });
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->SheetDoc()->Template().sFna, "个人年度工资表A");
    pView->SheetDoc()->closeDocument();
    FlushEvents();

    QList<CQkDocType*> types;
    for (CQkDocTemplate* pType : ui->DocTemplates())
        types.append(pType);
    CQkTemplateListRules rules(types, app.YearFile().GetDatabase(), {});
    rules.Refresh();
    Database other;
    ASSERT_TRUE(CreateDatabase(&other, dir.file("other.gzd")));
    // The target needs the program's system tables before templates can be written to it.
    app.CreateSystemTables(&other);
    EXPECT_EQ(rules.ExportStructures({nPos}, &other), 1);
    // nForm=1 is the number of the format the chosen employee belongs to, so the export carried
    // the format's template and not that of the list row with entry 0.
    EXPECT_EQ(QueryScalarString(&other, "Select sFna From QkFormList Where nFlag=173 And nForm=1"),
              "个人年度工资表A");
    EXPECT_FALSE(rules.IsCommandAllowed(FormCmd::AddTemplate, {nPos}));
}

// The salary tables, slips and summary show the template of the format they
// open with: 文档属性 of their row asks what opening asks and edits that
// template, and 卸出文档结构 carries it.
TEST_F(PayrollDocumentsTest, PayrollTableRowsActOnTheTemplatesTheTablesShow)
{
    // The answer is kept as a value, because each case uses it twice: once for the properties and
    // once for opening. Both must ask the same dialog.
    const ModalScript::Step deptMonth = [](QDialog* pDialog) {
        auto* pDlg = qobject_cast<CGzDeptMonthDlg*>(pDialog);
        if (!pDlg) {
            ADD_FAILURE() << "no department and month asked";
            pDialog->reject();
            return;
        }
        pDlg->deptList()->SelectOnly({"01"});
        pDlg->monthBox()->setCurrentIndex(pDlg->monthBox()->findText("03"));
        pDlg->accept();
    };
    const ModalScript::Step summary = [](QDialog* pDialog) {
        auto* pDlg = qobject_cast<CGzSumParamDlg*>(pDialog);
        if (!pDlg) {
            ADD_FAILURE() << "no month, format and departments asked";
            pDialog->reject();
            return;
        }
        pDlg->monthList()->currentView()->clearSelection();
        pDlg->monthList()->SelectItemByText("03", false);
        pDlg->formatBox()->setCurrentIndex(0);
        pDlg->deptList()->SelectOnly({"01"});
        pDlg->accept();
    };
    // The first and the last of the four edit and of the four query tables stand for their groups;
    // the slips and the summary complete the list. The summary asks a dialog of its own and so has
    // another answer.
    const struct
    {
        int nFlag;
        ModalScript::Step answer;
    } cases[] = {{145, deptMonth}, {179, deptMonth}, {146, deptMonth},
                 {172, deptMonth}, {148, deptMonth}, {147, summary}};
    QList<CQkDocType*> types;
    for (CQkDocTemplate* pType : ui->DocTemplates())
        types.append(pType);
    // One target database takes the exports of all cases; the document number in the query below
    // keeps them apart.
    Database other;
    ASSERT_TRUE(CreateDatabase(&other, dir.file("other.gzd")));
    app.CreateSystemTables(&other);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFlag);
        // The title contains the document's number, so a title saved under another document would
        // be noticed.
        const QString strTitle = QStringLiteral("新表%1").arg(c.nFlag);
        const int nPos = ui->GetEntryPosition(c.nFlag, 0);
        // The row of the case before is taken out of the selection, so that the command acts on
        // this one alone.
        ui->TemplateList()->currentView()->clearSelection();
        ui->TemplateList()->SelectRow(nPos, true);
        rec.clear();
        {
            // The block ends the script before the next one is made, so the dialogs of opening are
            // answered by their own script and not by what is left of this one.
            ModalScript script({c.answer, [strTitle](QDialog* pDialog) {
                                    auto* pSheet = qobject_cast<CQkPublicSheet*>(pDialog);
                                    if (!pSheet) {
                                        ADD_FAILURE() << "no properties";
                                        pDialog->reject();
                                        return;
                                    }
                                    pSheet->m_pPage1->m_pTitle->setText(strTitle);
                                    pSheet->m_pOk->click();
                                }});
            ui->OnDocumentProperties();
            FlushEvents();
            EXPECT_EQ(script.remaining(), 0);
        }
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();

        {
            // Opening asks for the parameters and nothing else, so this script has a single step.
            ModalScript script({c.answer});
            ui->TemplateList()->currentView()->clearSelection();
            ui->TemplateList()->SelectRow(nPos, true);
            ui->OnFileOpen();
            FlushEvents();
        }
        // The cases open windows of different classes; their common base is enough to reach
        // document and template.
        auto* pView = dynamic_cast<CForthView*>(frame->activeView());
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->Doc()->Template().sFna, strTitle);
        // Closed before the next case, so that the active view there is the one it opened itself.
        pView->Doc()->closeDocument();
        FlushEvents();

        // The rules are made anew for each case and refreshed after the title was saved, so they
        // do not work on an older state of the templates.
        CQkTemplateListRules rules(types, app.YearFile().GetDatabase(), {});
        rules.Refresh();
        EXPECT_EQ(rules.ExportStructures({nPos}, &other), 1);
        EXPECT_EQ(
            QueryScalarString(&other, "Select sFna From QkFormList Where nFlag=? And nForm=1", {c.nFlag}),
            strTitle);
    }
}
