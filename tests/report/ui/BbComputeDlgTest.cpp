/*
 * Drives three report dialogs through their child widgets, found by object name, and checks
 * titles, button captions, results and what reaches the document. The fixture's open() fills the
 * document with a small report and must run before a dialog is built, since the dialogs take the
 * document by pointer and the reference text is worked out from it. A calculation or audit uses
 * one start button whose caption tells the stage: start, continue after a pause, then confirm,
 * which closes the dialog. Calculated values reach the document through Run().Apply(), and a
 * formula through SetCurrentFormula().
 */
#include "ReportFormula.h"

#include "common/ui/QkEdit.h"
#include "report/QkbbDoc.h"
#include "report/ui/BbAuditDlg.h"
#include "report/ui/BbCalcDlg.h"
#include "report/ui/BbFormulaDlg.h"
#include "support/PleaseWaitWatch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>

// The calculation, audit and formula dialogs over a month child table of
// report 3: fetch formulas in part 1, audit formulas in part 2.
class BbComputeDlgTest : public ReportFormulaTest
{
protected:
    // Fills the cells in row-major order. The lists may be shorter than the table: value(i) gives
    // an empty string past the end, so cells without a formula get empty parts.
    void open(int nRows, int nCols, const QStringList& fetch, const QStringList& audit = {})
    {
        {
            // The edit object lives in its own block, so it is gone before the place is set and
            // before a test builds a dialog on the document.
            const TestEdit edit(doc, {});
            CQkbbData& d = edit.Data();
            d = makeReport(nRows, nCols);
            // Part 0 stays empty because the text starts with the separator. For fetch "2" and
            // audit "1" the bytes are \x01 2 \x01 1 \x01, so GetCellPart 1 gives "2" and part 2
            // gives "1".
            for (int i = 0; i < d.arrCellText.size(); ++i)
                d.arrCellText[i] = QByteArray("\x01") + TextToCellBytes(fetch.value(i)) + "\x01" +
                                   TextToCellBytes(audit.value(i)) + "\x01";
        }
        doc.SetPlace(CQkbbPlace::InDataFile(3, QStringLiteral("11")));
    }

    template <typename T> T* child(QWidget& dlg, const char* id)
    {
        // A fatal ASSERT cannot be used in a function that returns a value, so a wrong id is
        // recorded with EXPECT and the null pointer is still returned.
        T* p = dlg.findChild<T*>(QLatin1String(id));
        EXPECT_NE(p, nullptr) << id;
        return p;
    }

    QString ref() const { return BbCompute::ReferenceText(doc, db.path()); }

    CQkbbDoc doc;
};

TEST_F(BbComputeDlgTest, CalculationPausesContinuesAndConfirms)
{
    // A1 names a function that does not exist, so the run has to stop there; B1 is sound and lets
    // the run finish once A1 is mended.
    open(1, 2, {QStringLiteral("nofunction()"), QStringLiteral("2")});
    CBbCalcDlg dlg(&doc, ref());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("报表计算：") + ref());
    auto* pStart = child<QPushButton>(dlg, "1049");
    EXPECT_EQ(pStart->text(), QStringLiteral("&B.开始"));
    EXPECT_EQ(child<QLabel>(dlg, "1055")->text(), QStringLiteral("全部：A1 至 B1"));
    child<QPushButton>(dlg, "1050")->click();
    pStart->click();
    EXPECT_EQ(pStart->text(), QStringLiteral("&C.继续"));
    EXPECT_EQ(child<QLabel>(dlg, "1051")->text(), QStringLiteral("A1"));
    EXPECT_TRUE(child<QLabel>(dlg, "1054")->text().contains(QStringLiteral("函数名出错！")));
    // The replacement is typed while the run is paused at A1. Continuing takes this text for A1
    // and then goes on through B1, which is why the caption moves straight to confirm.
    child<QLineEdit>(dlg, "1045")->setText(QStringLiteral("7"));
    pStart->click();
    EXPECT_EQ(pStart->text(), QStringLiteral("&S.确认"));
    EXPECT_FALSE(child<QPushButton>(dlg, "1052")->isEnabled());
    // A new QDialog already has the result Rejected, so this shows that finishing the run did not
    // accept the dialog; that takes another click.
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << "still open";
    pStart->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_TRUE(dlg.Run().Apply());
    // Apply() stores the corrected formula as well as its value: part 1 turns from "nofunction()"
    // into "7", and part 3 receives the formatted result "7.00".
    EXPECT_EQ(CQkbbData::GetCellPart(doc.Data().arrCellText[0], 1), QByteArray("7"));
    EXPECT_EQ(CQkbbData::GetCellPart(doc.Data().arrCellText[0], 3), QByteArray("7.00"));
}

// Regression: calculating or auditing a large table held the window for
// seconds with nothing on the screen.
TEST_F(BbComputeDlgTest, CalculationAndAuditRunUnderThePleaseWaitBox)
{
    open(1, 2, {QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("1"), QStringLiteral("1")});
    const PleaseWaitWatch watch;
    CBbCalcDlg calc(&doc, ref());
    child<QPushButton>(calc, "1049")->click();
    EXPECT_EQ(watch.shown(), 1) << "calculation";
    CBbAuditDlg audit(&doc, ref());
    child<QPushButton>(audit, "1063")->click();
    // The watch counts on from the calculation, so 2 means one box for the audit and not two.
    EXPECT_EQ(watch.shown(), 2) << "audit";
}

TEST_F(BbComputeDlgTest, AuditListKeepsOneRowPerCell)
{
    // The three cells cover the three outcomes: A1 has a name in braces and a true value, B1
    // yields text where a number is needed, and C1 yields 0, which counts as a failed check.
    open(1, 3, {}, {QStringLiteral("{合计校验}1"), QStringLiteral("\"x\""), QStringLiteral("0")});
    CBbAuditDlg dlg(&doc, ref());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("报表审核：") + ref());
    auto* pStart = child<QPushButton>(dlg, "1063");
    EXPECT_EQ(pStart->text(), QStringLiteral("&B.开始"));
    child<QPushButton>(dlg, "1060")->click();
    pStart->click();
    QTreeWidget* pList = dlg.List();
    // The run halts at B1, so C1 has no row yet. The failing cell is listed too and becomes the
    // current item.
    ASSERT_EQ(pList->topLevelItemCount(), 2);
    EXPECT_EQ(pList->topLevelItem(0)->text(1), QStringLiteral("合计校验"));
    EXPECT_EQ(pList->topLevelItem(0)->text(2), QStringLiteral("正确!"));
    EXPECT_EQ(pList->topLevelItem(1)->text(2), QStringLiteral("公式错误：数据类型不匹配！"));
    EXPECT_EQ(pList->topLevelItem(1)->toolTip(2), Qt::convertFromPlainText(pList->topLevelItem(1)->text(2)));
    EXPECT_GE(pList->columnWidth(2), pList->fontMetrics().horizontalAdvance(pList->topLevelItem(1)->text(2)))
        << "the message whole";
    EXPECT_EQ(pList->currentItem(), pList->topLevelItem(1));
    child<QPushButton>(dlg, "1060")->click();
    pStart->click();
    // Continuing audits B1 again. Its old row is replaced, so the count is 3; appending a second
    // row for B1 would give 4.
    ASSERT_EQ(pList->topLevelItemCount(), 3) << "B1 replaced, C1 added";
    EXPECT_EQ(pList->topLevelItem(2)->text(2), QStringLiteral("错误!"));
    EXPECT_EQ(pStart->text(), QStringLiteral("&S.确认"));
    pStart->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Once the fault: the column was sized to the thousand rows near the view,
// which left out the failing row far down a large report; it read "公…".
TEST_F(BbComputeDlgTest, AuditPausedFarDownShowsItsMessageWhole)
{
    // 40 by 30 makes 1200 cells, enough to put the last row beyond the thousand that column sizing
    // looks at. Shrinking the table below that would make the test pass without proving anything.
    const int nRows = 40, nCols = 30;
    QStringList audit(nRows * nCols, QStringLiteral("1"));
    audit.last() = QStringLiteral("\"x\"");
    open(nRows, nCols, {}, audit);
    CBbAuditDlg dlg(&doc, ref());
    // The dialog must be shown, because the viewport and item rectangles checked below need a real
    // layout.
    dlg.show();
    child<QPushButton>(dlg, "1060")->click();
    child<QPushButton>(dlg, "1063")->click();
    QTreeWidget* pList = dlg.List();
    ASSERT_EQ(pList->topLevelItemCount(), nRows * nCols);
    const QTreeWidgetItem* pPaused = pList->currentItem();
    ASSERT_EQ(pPaused, pList->topLevelItem(nRows * nCols - 1));
    EXPECT_EQ(pPaused->text(2), QStringLiteral("公式错误：数据类型不匹配！"));
    EXPECT_GE(pList->columnWidth(2), pList->fontMetrics().horizontalAdvance(pPaused->text(2)));
    // Lets pending layout work run first, so that a horizontal scroll bar caused by the wider
    // column has already taken its space from the viewport.
    QApplication::processEvents();
    EXPECT_LE(pList->visualItemRect(pPaused).bottom(), pList->viewport()->rect().bottom())
        << "not under the scroll bar the wider column brings";
}

TEST_F(BbComputeDlgTest, FormulaDialogTitleInputAndTest)
{
    // The size is chosen for a two-letter column: with zero-based indexes, column 27 is AB and row
    // 2 is the third row, so the cell is AB3 at index 2 * 28 + 27 = 83.
    open(3, 28, {});
    {
        const TestEdit edit(doc, {});
        // This text replaces the separated parts written by open(), so the cell has plain text and
        // no formula. The dialog must offer the text without its leading escape sequence.
        edit.Data().arrCellText[2 * 28 + 27] = TextToCellBytes(QStringLiteral("\x1bG合计"));
        edit.Data().nCurCol = 27;
        edit.Data().nCurRow = 2;
    }
    const CQkbbData before(doc.Data());
    CBbFormulaDlg dlg(&doc, ref(), nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("编辑单元格 AB3 的公式："));
    EXPECT_EQ(dlg.Formula(), QStringLiteral("合计")) << "the mother text, plain, without a formula";
    auto* pEdit = child<CQkEdit>(dlg, "1045");
    for (const char* refused : {"|", "[", "]", "'"})
        EXPECT_FALSE(pEdit->IsCharAllowed(QLatin1String(refused))) << refused;
    // Each digit is one byte, so 251 of them are one over the limit. The whole text is refused and
    // the earlier one stays, rather than being cut to 250.
    pEdit->setText(QString(251, u'1'));
    EXPECT_EQ(dlg.Formula(), QStringLiteral("合计")) << "more than 250 bytes refused";
    pEdit->setText(QStringLiteral("1+"));
    dlg.OnTest();
    EXPECT_FALSE(dlg.TestResult().isEmpty());
    // The result 12 is 3*4, so the "2:" in front takes no part in the product, though it is stored
    // with the formula below.
    pEdit->setText(QStringLiteral("2:3*4"));
    dlg.OnTest();
    EXPECT_EQ(dlg.TestResult(), QStringLiteral("12"));
    // Testing a formula must not write to the document; it changes with SetCurrentFormula() below.
    EXPECT_EQ(doc.Data().arrCellText, before.arrCellText);

    doc.SetCurrentFormula(dlg.Formula());
    EXPECT_EQ(CQkbbData::GetCellPart(doc.Data().arrCellText[2 * 28 + 27], 1), QByteArray("2:3*4"));
    // ASSERT guards the index into the records on the next line. One formula must make one undo
    // step, so that a single undo brings back all cell texts.
    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    EXPECT_EQ(doc.UndoStack().UndoRecords()[0].nType, UNDO_TYPING);
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().arrCellText, before.arrCellText);
}
