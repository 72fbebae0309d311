/*
 * Drives CForthView bound to a real document through printing, clipboard commands, row insertion,
 * import, the context menu and cell drawing. The fixture's open() loads a document from the test
 * databases and replaces its rows with known ones, then attach() binds a view to it; the two are
 * called in that order. Printing tests write a PDF and look for words and totals in its text, with
 * some of the expected figures worked out from the number of rows the view puts on a page. Editing
 * tests send command numbers to the view and compare the document's rows.
 */
#include "FormsFixture.h"

#include "QkDocTestPeer.h"
#include "forms/QkDoc.h"
#include "forms/QkDocType.h"
#include "forms/ui/ForthView.h"
#include "common/ui/AppPrinter.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ViewPrinting.h"

#include "support/PdfText.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace {
// A document of a name column and an amount column, rows set by the test.
class AmountDoc : public CQkDoc
{
public:
    void InitTemplateHeader(CQkFormTemplate* t) override
    {
        t->sFna = "工资明细表";
        t->nTopNum = 2;
        t->nOpen = 1;
    }
    void CreateDefaultColumns(CQkFormTemplate* t) override
    {
        for (const auto& [text, width] : columns) {
            CQkFormColumn column;
            // The width is written twice into one number, w * 100 + w: 10 gives 1010 and 1 gives
            // 101.
            column.Set(100, width * 100 + width, 0, 2, text);
            t->m_arrColumns.append(column);
        }
        CQkDoc::CreateDefaultColumns(t);
    }
    void CreateDefaultNotes(CQkFormTemplate* t) override { t->m_arrNotes = notes; }
    bool IsReadOnly() override { return false; }

    // Each text is name/type/alignment. The columns are read while the document opens, so a test
    // that wants others sets them before open(); the same holds for the notes.
    QList<QPair<QString, int>> columns{{"姓名/STRING/LEFT", 10}, {"金额/NUMBER/RIGHT", 10}};
    QList<CQkFormHeadNote> notes;
};

// The document-bound view with a FORMFOOT of nFoot rows.
class TotalsView : public CForthView
{
public:
    // Read in InitLayout, so a new value takes effect when the view is laid out again; the totals
    // test calls InitMembers after each change.
    int nFoot = 2;
    FormPrintEnv env;
    FormPrintEnv PrintEnvironment() const override { return env; }
    void InitLayout() override
    {
        m_layout.m_nFormFootRows = nFoot;
        CForthView::InitLayout();
    }
};
} // namespace

class ForthViewTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        ASSERT_TRUE(CreateDatabase(&paramDb, dir.file("vodi.pst")));
        paramDb.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        type.m_nModule = 6;
        type.AddEntry(0, "测试文档", "", false, "0601", 130, false);
    }

    // Opens doc with nRows rows: name "人i", amount i (from 1).
    void open(AmountDoc& doc, int nRows)
    {
        ASSERT_TRUE(doc.BeginOpen(&type, type.m_arrEntries[0], false, false, &db, &paramDb));
        doc.FillData();
        // Whatever the opening filled in is dropped, and rows and marks are then appended in
        // pairs: every row has a mark string with one 0 for each shown column.
        CQkDocTestPeer::Rows(doc).clear();
        CQkDocTestPeer::RowMarks(doc).clear();
        for (int i = 1; i <= nRows; ++i) {
            CQkDocTestPeer::Rows(doc).append({"人" + QString::number(i), QString::number(i)});
            CQkDocTestPeer::RowMarks(doc).append(QString(doc.ShownCols(), u'0'));
        }
    }

    void attach(TotalsView& view, AmountDoc& doc)
    {
        view.setDocument(&doc);
        view.resize(900, 600);
        view.InitMembers(&db);
        // This comes after InitMembers and is repeated wherever a test calls InitMembers again.
        view.m_pageSet.PageRow = 60; // about 20 rows on a page
    }

    // Prints pages nFrom to nTo of view into a PDF; its pages' texts.
    QStringList print(TotalsView& view, int nFrom = 1, int nTo = 65535)
    {
        const QString strFile = dir.file(QString("p%1.pdf").arg(++nPrints));
        QPrinter printer(QPrinter::HighResolution);
        SetPdfOutput(printer, strFile);
        PrintInfo info;
        info.m_pPrinter = &printer;
        if (!view.preparePrinting(info))
            return {};
        NormalisePageRange(info);
        info.m_nFromPage = nFrom;
        // The range is set once the last page is known; the default 65535 is cut down to it.
        info.m_nToPage = std::min(nTo, info.m_nMaxPage);
        PrintContext dc(&printer);
        // A failing step gives an empty list. The PDF is read once End() has finished it.
        if (!dc.Begin() || !PrintPages(view, dc, info) || !dc.End())
            return {};
        return PdfPages(strFile);
    }

    // A totals label ("合" or "累", blanks, "计") followed by its amount.
    static QRegularExpression label(const QString& strFirst, const QString& strAmount)
    {
        // The word boundary ends the amount: 210 is not found in 2101.
        return QRegularExpression(strFirst + "\\s+计\\s+" + strAmount + "\\b");
    }

    static int rowsPerPage(TotalsView& view)
    {
        QPrinter printer(QPrinter::HighResolution);
        PrintInfo info;
        info.m_pPrinter = &printer;
        // The rows per page are asked for once the view has been prepared for a printer of the
        // same resolution as in print(). A failed preparation gives 0.
        return view.preparePrinting(info) ? view.m_geometry.GetRowsPerPage(true) : 0;
    }

    // Amount i stands in row i, so a run of rows adds up as an arithmetic series: sum(21, 40) = 61
    // * 20 / 2 = 610.
    static int sum(int nFrom, int nTo) { return (nFrom + nTo) * (nTo - nFrom + 1) / 2; }

    Database paramDb;
    CQkDocType type{170, false};
    int nPrints = 0;
};

TEST_F(ForthViewTest, PrintedTotalsOfPageAndRunningTotal)
{
    AmountDoc doc;
    open(doc, 50);
    TotalsView view;
    attach(view, doc);
    int k = rowsPerPage(view);
    ASSERT_GT(k, 1);
    // Below 25 rows a page, two full pages take 48 of the 50 rows at most, so page 2 is full and a
    // third page follows. With 20 rows a page, page 2 totals 610 and the running total is 820.
    ASSERT_LT(k, 25);
    QString page2 = QString::number(sum(k + 1, 2 * k)), running = QString::number(sum(1, 2 * k));

    QStringList pages = print(view);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains(label("合", page2))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(label("累", running)));
    EXPECT_TRUE(pages[0].contains("工资明细表"));

    // One foot row leaves the running total and drops the page total. The rows per page are
    // measured again because the foot takes up paper. Page 2 is printed alone, yet its running
    // total still counts page 1.
    view.nFoot = 1;
    view.InitMembers(&db);
    view.m_pageSet.PageRow = 60;
    k = rowsPerPage(view);
    running = QString::number(sum(1, 2 * k));
    pages = print(view, 2, 2);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(label("累", running))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("合"));

    // With the page sum on, the second foot row does not bring the running total: neither its
    // label nor its amount may appear.
    view.nFoot = 2;
    CQkDocTestPeer::SetPageSum(doc, true);
    view.InitMembers(&db);
    view.m_pageSet.PageRow = 60;
    k = rowsPerPage(view);
    page2 = QString::number(sum(k + 1, 2 * k));
    running = QString::number(sum(1, 2 * k));
    pages = print(view, 2, 2);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(label("合", page2))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("累"));
    EXPECT_FALSE(pages[0].contains(running));
    view.setDocument(nullptr);
}

// Regression: a column given no room for text on paper printed nothing in
// its body cells but the cut last digit of its total, over its lines. A
// PDF's text holds what was drawn, cut by a clip or not.
TEST_F(ForthViewTest, AColumnWithoutRoomOnPaperPrintsNoPartOfItsTotal)
{
    AmountDoc doc;
    doc.columns = {{"姓名/STRING/LEFT", 100},
                   {"金额/NUMBER/RIGHT", 1},
                   {"备注/STRING/LEFT", 100},
                   {"扣款/NUMBER/RIGHT", 12}};
    open(doc, 5);
    // The amounts add up to 1,275,135 and the deductions to 5,010, so each total is a text found
    // in no body cell.
    for (int i = 0; i < 5; ++i)
        CQkDocTestPeer::Rows(doc)[i] = {"人", QString::number(255025 + i), "x", QString::number(1000 + i)};
    TotalsView view;
    attach(view, doc);
    const QStringList pages = print(view);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("1,001")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("5,010")) << "the total of a column with room";
    EXPECT_FALSE(pages[0].contains("255,025"));
    EXPECT_FALSE(pages[0].contains("1,275,135"));
    view.setDocument(nullptr);
}

TEST_F(ForthViewTest, OddAndEvenPages)
{
    AmountDoc doc;
    TotalsView view;
    view.nFoot = 0;
    doc.notes.resize(1);
    doc.notes[0].Set(1, 0, 50, 1, 0, "页码", "");
    open(doc, 100);
    attach(view, doc);
    ASSERT_LE(rowsPerPage(view), 25);
    const auto printed = [&](int nFrom, int nTo) {
        QStringList numbers;
        static const QRegularExpression pageNo("第\\s*(\\d+)\\s*页");
        for (const QString& page : print(view, nFrom, nTo)) // a run that prints nothing leaves a blank sheet
            if (const auto match = pageNo.match(page); match.hasMatch())
                numbers.append(match.captured(1));
        return numbers;
    };
    view.onCommand(43412);
    EXPECT_EQ(printed(1, 5), QStringList({"1", "3", "5"}));
    // Parity goes by the page's own number, not its place in the range: from page 2 on, odd pages
    // start at 3.
    EXPECT_EQ(printed(2, 5), QStringList({"3", "5"}));
    view.onCommand(43413);
    EXPECT_EQ(printed(1, 5), QStringList({"2", "4"}));
    EXPECT_EQ(printed(1, 1), QStringList());
    // Even is still on here: the first 43412 changes to odd pages and the second turns the choice
    // off, so all pages print.
    view.onCommand(43412);
    view.onCommand(43412);
    EXPECT_EQ(printed(1, 3), QStringList({"1", "2", "3"}));
    view.setDocument(nullptr);
}

TEST_F(ForthViewTest, SystemFieldsPrintedInAndOutsideOverlay)
{
    AmountDoc doc;
    TotalsView view;
    view.nFoot = 0;
    doc.notes.resize(5);
    // P and T tell the two page numbers apart: 页码 prints outside the overlay and 套打页码 in it. An
    // empty operator text gives name and number, 张三(102); #fy takes the year of the file, 2019,
    // where #yy takes today's.
    doc.notes[0].Set(1, 0, 10, 1, 0, "页码", "P#pp/#pt");
    doc.notes[1].Set(1, 0, 50, 1, 0, "套打页码", "T#pp/#pt");
    doc.notes[2].Set(0, 0, 10, 1, 0, "操作员", "");
    doc.notes[3].Set(0, 1, 10, 1, 0, "当前时间", "#yy-#mm-#dd");
    doc.notes[4].Set(0, 2, 10, 1, 0, "当前时间", "#fy年度");
    open(doc, 30);
    attach(view, doc);
    view.env.strOperatorName = "张三";
    view.env.strOperatorNo = "102";
    view.env.nFileYear = 2019;
    view.env.today = QDate::currentDate();

    QStringList pages = print(view, 1, 1);
    ASSERT_EQ(pages.size(), 1);
    // Rounded up: at 20 rows a page, 29 / 20 + 1 makes 2 pages for 30 rows.
    const QString total = QString::number((30 - 1) / view.m_geometry.GetRowsPerPage(true) + 1);
    EXPECT_TRUE(pages[0].contains("P1/" + total)) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("T1"));
    EXPECT_TRUE(pages[0].contains("张三(102)"));
    EXPECT_TRUE(pages[0].contains(QDate::currentDate().toString("yyyy-MM-dd")));
    EXPECT_TRUE(pages[0].contains("2019年度"));

    view.m_bOverlay = true;
    pages = print(view, 1, 1);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("T1/" + total)) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("P1"));
    view.m_bOverlay = false;

    // On the screen both page numbers stay empty.
    for (int i : {0, 1}) {
        CQkFormHeadNote note = doc.notes[i];
        view.ResolveSystemField(false, note);
        EXPECT_EQ(note.sWords, "");
    }
    view.setDocument(nullptr);
}

TEST_F(ForthViewTest, PasteIntoSeveralCellsTakesOneValueWhereAccepted)
{
    AmountDoc doc;
    open(doc, 3);
    TotalsView view;
    attach(view, doc);
    view.SetCurrentCell(0, 0, 0, "TEXT");
    // The last argument false keeps the first cell as anchor and stretches the selection, here
    // over rows 0 and 1 of both columns.
    view.SetCurrentCell(1, 1, 0, "TEXT", false);
    QClipboard* pClipboard = QApplication::clipboard();

    pClipboard->setText("1\t2");
    view.onCommand(43401);
    EXPECT_EQ(doc.Rows()[0], QStringList({"人1", "1"})) << "two values paste nothing";

    pClipboard->setText("x");
    view.onCommand(43401);
    EXPECT_EQ(doc.Rows()[0], QStringList({"x", "1"})) << "the amount refuses a letter";
    EXPECT_EQ(doc.Rows()[1], QStringList({"x", "2"}));

    pClipboard->setText("5");
    view.onCommand(43401);
    EXPECT_EQ(doc.Rows()[0], QStringList({"5", "5"}));
    EXPECT_EQ(doc.Rows()[1], QStringList({"5", "5"}));
    EXPECT_EQ(doc.Rows()[2], QStringList({"人3", "3"})) << "outside the selection";
    view.setDocument(nullptr);
}

TEST_F(ForthViewTest, BlankRowAfterTheLastRowTakesTheCaret)
{
    AmountDoc doc;
    open(doc, 3);
    TotalsView view;
    attach(view, doc);
    view.SetCurrentCell(2, 1, 0, "TEXT");
    // From the last row, index 2, the command puts the new row at index 3 and moves the caret
    // there; layout and document have to agree on 4 rows.
    view.onCommand(43404);
    EXPECT_EQ(view.m_layout.m_nRows, 4);
    ASSERT_EQ(doc.Rows().size(), 4);
    EXPECT_EQ(doc.Rows()[2], QStringList({"人3", "3"}));
    EXPECT_EQ(doc.Rows()[3].join(""), "");
    EXPECT_EQ(view.m_edit.Current().nRow, 3);
    view.setDocument(nullptr);
}

// Rows read from a text file are one change of the document, the view's
// own, and make it changed once.
TEST_F(ForthViewTest, ImportedRowsAreOneChangeOfTheDocument)
{
    AmountDoc doc;
    open(doc, 2);
    TotalsView view;
    attach(view, doc);
    QList<FormChange> changes;
    int nModified = 0;
    QObject::connect(&doc, &CQkDoc::changed, &view, [&changes](const FormChange& c) { changes.append(c); });
    QObject::connect(&doc, &Document::modifiedChanged, &view, [&nModified](bool b) { nModified += b; });
    view.SetCurrentCell(1, 0, 0, "TEXT");

    // The rows go in before the current row, so 人2 moves from row 1 to row 4. An x in the amount
    // column is dropped and its row kept.
    ASSERT_TRUE(view.ImportTextRows({{"甲", "1"}, {"乙", "2"}, {"丙", "x"}}));
    EXPECT_EQ(doc.Rows(),
              QList<QStringList>({{"人1", "1"}, {"甲", "1"}, {"乙", "2"}, {"丙", ""}, {"人2", "2"}}));
    EXPECT_EQ(view.m_layout.m_nRows, 5);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].kind, FormChange::Rows);
    EXPECT_EQ(changes[0].pSource, &view);
    EXPECT_EQ(nModified, 1);
    view.setDocument(nullptr);
}

// The context menu's enabling, by state of the view.
TEST_F(ForthViewTest, ContextMenuEnabling)
{
    AmountDoc doc;
    doc.notes.resize(1);
    doc.notes[0].Set(0, 0, 10, 1, 0, "备注", "甲");
    open(doc, 3);
    TotalsView view;
    attach(view, doc);
    const auto enabled = [&view] {
        QMenu menu;
        view.PrepareContextMenu(menu);
        QStringList on;
        // Texts are cut at the mnemonic's bracket and at the shortcut's tab, and the menu's order
        // is kept, so the comparison also covers the order.
        for (QAction* pAction : menu.actions())
            if (!pAction->isSeparator() && pAction->isEnabled())
                on << pAction->text().section('(', 0, 0).section('\t', 0, 0);
        return on.join(' ');
    };
    const QString always = "打印奇数页 打印偶数页";
    // The cases show what the items depend on: Copy is off for a single cell, Paste needs a filled
    // clipboard and Find Next a search text. A selection across regions loses Cut, Copy and
    // Delete, and a read-only view loses whatever would change the document.
    const struct
    {
        const char* pName;
        bool bEditable;
        int nAnchorRow, nRow; // TEXT cells of column 0; -1: the head line
        const char* pClipboard;
        const char* pFind;
        const char* pExpected; // after the two page items
    } cases[] = {
        {"one cell, empty clipboard", true, 0, 0, "", "",
         "将此单元格内容在整栏粘贴 在当前行处加一空行 在当前行后加一空行 删除 全选 查找 替换"},
        {"selection and clipboard", true, 0, 1, "a", "",
         "剪切 复制 粘贴 在多个单元格内粘贴 将此单元格内容在整栏粘贴 在当前行处加一空行 在当前行后加一空行 "
         "删除 全选 查找 "
         "替换"},
        {"across regions", true, -1, 1, "a", "x",
         "粘贴 将此单元格内容在整栏粘贴 在当前行处加一空行 在当前行后加一空行 全选 查找 查找下一个 替换"},
        {"read-only", false, 0, 1, "a", "x", "复制 全选 查找 查找下一个"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        view.m_edit.SetEditable(true);
        if (c.nAnchorRow < 0)
            view.SetCurrentCell(0, 0, 0, "HEAD");
        else
            view.SetCurrentCell(c.nAnchorRow, 0, 0, "TEXT");
        view.SetCurrentCell(c.nRow, 0, 0, "TEXT", false);
        view.m_edit.SetEditable(c.bEditable);
        if (*c.pClipboard)
            QApplication::clipboard()->setText(c.pClipboard);
        else
            QApplication::clipboard()->clear();
        view.m_strFind = c.pFind;
        EXPECT_EQ(enabled(), always + " " + c.pExpected);
    }
    view.setDocument(nullptr);
}

// The print command shows the print dialog unless the view asks for direct
// printing; the direct print command never shows it.
TEST_F(ForthViewTest, DirectPrintFlagSkipsThePrintDialog)
{
    AmountDoc doc;
    open(doc, 3);
    TotalsView view;
    attach(view, doc);
    int nDialogs = 0;
    // Stands in for the dialog and answers true, as OK would, so printing goes on; what it counts
    // is how often the dialog is asked for.
    const PrintDialogHandler previous = SetPrintDialogHandler([&nDialogs](QPrinter&, PrintRange&) {
        ++nDialogs;
        return true;
    });
    const struct
    {
        bool bPrintDirect;
        int nCommand;
        int nDialogs;
    } cases[] = {{false, Cmd::FilePrint, 1}, {true, Cmd::FilePrint, 0}, {false, Cmd::FilePrintDirect, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bPrintDirect << " " << c.nCommand);
        const QString strFile = dir.file(QString("direct%1.pdf").arg(++nPrints));
        AppPrinter::Instance().SelectPdfFile(strFile);
        nDialogs = 0;
        view.m_bPrintDirect = c.bPrintDirect;
        view.onCommand(c.nCommand);
        EXPECT_EQ(nDialogs, c.nDialogs);
        const QStringList pages = PdfPages(strFile);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains("人3"));
    }
    // The handler refers to a local counter, so it must not stay installed after the test.
    SetPrintDialogHandler(previous);
    view.setDocument(nullptr);
}

// A body cell drawn again over its old pixels shows only its new text.
TEST_F(ForthViewTest, RedrawnCellLeavesNothingOfItsOldText)
{
    AmountDoc doc;
    open(doc, 3);
    TotalsView view;
    attach(view, doc);
    const QRect rcCell = view.m_geometry.GetCellRect(0, 1, "TEXT", false);
    ASSERT_FALSE(rcCell.isEmpty());
    // Each text drawn in turn, "text/alignment".
    const auto drawn = [&](const QStringList& texts) {
        QImage image(view.viewport()->size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels; with one fill colour two drawings can be compared.
        image.fill(view.viewport()->palette().color(QPalette::Base));
        QPainter painter(&image);
        for (const QString& strText : texts)
            view.DrawNoteText(painter, false, 0, 1, strText.section('/', 0, 0), strText.section('/', 1),
                              "TEXT");
        painter.end();
        return image.copy(rcCell);
    };
    // A guard for the next lines: if the two texts looked alike when drawn alone, their equality
    // would prove nothing. Eights at the left are what a short text at the right fails to cover
    // unless the cell is cleared.
    EXPECT_NE(drawn({"88888888/LEFT"}), drawn({"1/RIGHT"}));
    EXPECT_EQ(drawn({"88888888/LEFT", "1/RIGHT"}), drawn({"1/RIGHT"}));
    EXPECT_EQ(drawn({"88888888/MID", ""}), drawn({""}));
    view.setDocument(nullptr);
}
