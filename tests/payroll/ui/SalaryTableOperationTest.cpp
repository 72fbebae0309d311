// The clerk's writes of many cells into the salary table, in the main window:
// each is one change of the document, announced once, and makes the table
// changed once, however many cells it writes.
#include "PayrollFrameFixture.h"

#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEditView.h"
#include "platform/CommandIds.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace {
constexpr int kEmployees = 40;

// Format 1 with the amounts 01, 03 and 05 and 07 = their sum; department 01
// with kEmployees employees in month 01.
class SalaryOperationTest : public PayrollFrameTest
{
protected:
    void prepareYearFile(Database* pDb) override
    {
        ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(pDb));
        for (const GzColRecord& item :
             {GzColRecord{"01", "基本工资", "1", "", "0", 0},
              GzColRecord{"03", "住房公积金", "1", "", "0", 0}, GzColRecord{"05", "奖金", "1", "", "0", 0},
              GzColRecord{"07", "应发合计", "1", "#c1+#c3+#c5", "0", 0}})
            ASSERT_TRUE(item.Insert(pDb));
        ASSERT_TRUE((GzDwRecord{"01", "一车间"}).Insert(pDb));
        for (int i = 1; i <= kEmployees; ++i) {
            const QString strCode = QString("%1").arg(i, 2, 10, QChar('0'));
            ASSERT_TRUE((GzMenRecord{strCode, "01", "1", "员工" + strCode, "", "01"}).Insert(pDb));
        }
    }

    // 工资表编辑(一) of department 01, with the announcements and the
    // changes of "modified" counted.
    CGzEditView* openSalaryTable()
    {
        CGzEditView* pView = open<CGzDeptMonthDlg, CGzEditView>(145, [](CGzDeptMonthDlg* pDlg) {
            pDlg->deptList()->SelectOnly({"01"});
            pDlg->accept();
        });
        if (!pView || !pView->GzDoc())
            return nullptr;
        CGzEditDoc* pDoc = pView->GzDoc();
        QObject::connect(pDoc, &CQkDoc::changed, pView, [this] { ++nChanges; });
        QObject::connect(pDoc, &Document::modifiedChanged, pView, [this](bool bModified) {
            if (bModified)
                ++nModified;
        });
        return pView;
    }

    // Types strText into a cell, leaving it with Enter.
    static void type(CGzEditView* pView, int nRow, int nCol, const QString& strText)
    {
        pView->SetCurrentCell(nRow, nCol, 0, "TEXT");
        for (const QChar ch : strText) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(pView, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pView, &enter);
    }

    static QStringList column(const CQkDoc& doc, int nCol)
    {
        QStringList texts;
        for (int r = 0; r < doc.Rows().size(); ++r)
            texts.append(doc.CellText(r, nCol));
        return texts;
    }

    int nChanges = 0;
    int nModified = 0; // turns to modified
};
} // namespace

// Regression: each cell written was announced on its own, so one paste into
// the table repainted every window once a cell.
TEST_F(SalaryOperationTest, PasteFillAndReplaceOfManyCellsAreEachOneChange)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    CGzEditDoc* pDoc = pView->GzDoc();
    ASSERT_EQ(pDoc->Rows().size(), kEmployees);
    QString strBlock;
    for (int i = 0; i < kEmployees; ++i)
        strBlock += "100\t20\t3\n";
    const struct
    {
        const char* name;
        std::function<void()> step;
        int nCol;        // a column the step wrote
        QString strText; // in every row
    } steps[] = {
        {"paste",
         [&] {
             QApplication::clipboard()->setText(strBlock);
             pView->SetCurrentCell(0, 1, 0, "TEXT");
             pView->onCommand(Cmd::EditPaste);
         },
         3, "3"},
        {"fill",
         [&] {
             QApplication::clipboard()->setText("5");
             pView->SetCurrentCell(0, 1, 0, "TEXT");
             pView->SetCurrentCell(kEmployees - 1, 3, 0, "TEXT", false);
             pView->PasteIntoCells();
         },
         2, "5"},
        {"replace", [&] { EXPECT_EQ(pView->Replace("5", "8", true), 3 * kEmployees); }, 1, "8"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(pDoc->save());
        ASSERT_FALSE(pDoc->isModified());
        nChanges = nModified = 0;
        s.step();
        EXPECT_EQ(column(*pDoc, s.nCol), QStringList(kEmployees, s.strText));
        EXPECT_EQ(nChanges, 1);
        EXPECT_EQ(nModified, 1);
        EXPECT_TRUE(pDoc->isModified());
        EXPECT_FALSE(pView->m_edit.CanUndo()) << "writes of many cells are not taken back one by one";
    }
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}

TEST_F(SalaryOperationTest, OnePastedValueIsOneChangeAndOneUndoStep)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    CGzEditDoc* pDoc = pView->GzDoc();
    QApplication::clipboard()->setText("4200");
    pView->SetCurrentCell(1, 2, 0, "TEXT");
    pView->onCommand(Cmd::EditPaste);
    EXPECT_EQ(pDoc->CellText(1, 2), "4200");
    EXPECT_EQ(nChanges, 1);
    EXPECT_EQ(nModified, 1);

    pView->onCommand(Cmd::EditUndo);
    EXPECT_EQ(pDoc->CellText(1, 2), "");
    EXPECT_FALSE(pView->m_edit.CanUndo());
    EXPECT_EQ(nChanges, 2);
}

// F5 computes the sums in one change, and the document, not the view, counts
// the table as changed.
TEST_F(SalaryOperationTest, F5MarksTheTableChangedThroughItsDocument)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    CGzEditDoc* pDoc = pView->GzDoc();
    pView->SetCurrentCell(0, 1, 0, "TEXT");
    QApplication::clipboard()->setText("100\t20\t3");
    pView->onCommand(Cmd::EditPaste);
    ASSERT_TRUE(pDoc->save());
    nChanges = nModified = 0;

    pView->onCommand(PayrollCmd::CalculateColumns);
    EXPECT_EQ(pDoc->CellText(0, 4), "123");
    EXPECT_EQ(nChanges, 1);
    EXPECT_EQ(nModified, 1);
    EXPECT_TRUE(pDoc->isModified());
    EXPECT_TRUE(pView->IsModified());
}

// The document keeps "modified" for its views: undoing a window's typing back
// to the save leaves the table unmodified, unless F5 or another window
// changed it meanwhile.
TEST_F(SalaryOperationTest, UndoBackToTheSaveLeavesTheTableUnmodifiedOnlyWhenNothingElseChangedIt)
{
    CGzEditView* pView = openSalaryTable();
    ASSERT_NE(pView, nullptr);
    CGzEditDoc* pDoc = pView->GzDoc();
    const struct
    {
        const char* name;
        std::function<void()> between; // after the typing, before its undo
        bool bModified;                // after the undo
    } cases[] = {
        {"typing alone", [] {}, false},
        {"F5", [&] { pView->onCommand(PayrollCmd::CalculateColumns); }, true},
        {"another window",
         [&] {
             ASSERT_TRUE(frame->executeCommand(Cmd::WindowNew));
             auto* pSecond = dynamic_cast<CGzEditView*>(frame->activeView());
             ASSERT_TRUE(pSecond && pSecond != pView);
             type(pSecond, 1, 1, "7");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pDoc->save());
        type(pView, 0, 2, "5");
        ASSERT_TRUE(pDoc->isModified());
        c.between();
        pView->onCommand(Cmd::EditUndo);
        EXPECT_EQ(pDoc->CellText(0, 2), "");
        EXPECT_EQ(pDoc->isModified(), c.bModified);
    }
}
