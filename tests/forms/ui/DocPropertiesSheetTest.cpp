/*
 * Drives the document properties sheet and its column, header block and note dialogs, partly from
 * the template list or a form window and partly on controls built straight over a template copy. A
 * test that opens the sheet first stores template (170, 0), selects an entry and queues a handler
 * with onModal, because the command that follows blocks in the sheet's event loop until the
 * handler closes it. Stored templates, selection and messages are then checked once the command
 * has returned, or inside the handler while the dialog is still open. The tests with a RuleDoc
 * store nothing: they edit a copy of the document's template.
 */
#include "FormUiFixture.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/QkEdit.h"
#include "common/ui/QkSpinBox.h"
#include "QkDocTestPeer.h"
#include "forms/FormCommandIds.h"
#include "forms/ui/ColumnEditDlg.h"
#include "forms/ui/ColumnListCtrl.h"
#include "forms/ui/HeadNoteListCtrl.h"
#include "forms/ui/HeaderCellEditDlg.h"
#include "forms/ui/NoteEditDlg.h"
#include "forms/ui/QkPublicPage1.h"
#include "forms/ui/QkPublicSheet.h"
#include "forms/ui/TemplateItemListCtrl.h"
#include "forms/ui/TopWordListCtrl.h"
#include "platform/CommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>

namespace {
// A document whose column of data field 5 is always shown by its rule and
// whose default note "单位" has an edit box of 12 characters.
class RuleDoc : public CQkDoc
{
public:
    // Kind code 5 belongs to the first column of storedTemplate, set up with type 105. The answer
    // 1 is what keeps that column from being hidden or deleted; the columns with 2 may be.
    int GetColumnUse(CQkFormTemplate* t, int nIndex) override
    {
        return t->m_arrColumns[nIndex].KindCode() == 5 ? 1 : 2;
    }
    void CreateDefaultNotes(CQkFormTemplate* t) override
    {
        // Replaces the notes t already has. The third value packs length times 100 plus position,
        // so 1200 is length 12 at position 0. The stored template's copy of this note has length
        // 10, which lets a test tell which of the two sets the limit.
        CQkFormHeadNote note;
        note.Set(0, 0, 1200, 1, 1, "单位", "系统生成");
        t->m_arrNotes = {note};
    }
};

// Runs fn on the modal dialog once the event loop shows it.
template <class Dialog> void onModal(std::function<void(Dialog*)> fn)
{
    // A zero timer fires once an event loop runs again, which is the loop of the dialog about to
    // open. So onModal goes before the call that opens the dialog, and fn has to close it or that
    // call does not return. If the active modal widget is of another class, or there is none, fn
    // is skipped silently; tests that depend on it set a flag such as bShown.
    QTimer::singleShot(0, [fn] {
        if (auto* pDlg = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            fn(pDlg);
    });
}
} // namespace

class DocPropertiesSheetTest : public FormUiTest
{
protected:
    Database* yearDb() { return app.YearFile().GetDatabase(); }

    // Template (170, 0): three shown columns, the first bound to data field
    // 5, two header rows covered by six blocks, one system note.
    CQkFormTemplate storedTemplate()
    {
        CQkFormTemplate t;
        t.SetKey(yearDb(), 170, 0);
        t.sFna = "工资表";
        t.nOpen = 1;
        t.nTopNum = 2;
        // Slashes separate the parts: caption, data type, alignment and further values. The second
        // text alone ends in a formula, #c1, which the column dialog has to carry over when the
        // type changes.
        const char* texts[] = {"基本工资/NUMBER/RIGHT/10/0/", "应发/NUMBER/RIGHT/11/0/#c1",
                               "备注/MDBSTRING/LEFT"};
        for (int i = 0; i < 3; ++i) {
            CQkFormColumn column;
            // Type 105 makes the first column the one RuleDoc protects. The other two get 100,
            // which turns to 0 when a column is hidden.
            column.Set(i == 0 ? 105 : 100, 1010, 0, 2, texts[i]);
            t.m_arrColumns.append(column);
            for (int nRow = 1; nRow <= 2; ++nRow) {
                CQkFormTopWord block;
                // A block covers a single cell and its words name that cell: 块12 is column 1, row
                // 2. The words stay as they are when columns move, so a test can still tell where
                // a block came from. Six blocks leave no header cell free.
                block.Set(i + 1, nRow, i + 1, nRow, QString("块%1%2").arg(i + 1).arg(nRow));
                t.m_arrTopWords.append(block);
            }
        }
        CQkFormHeadNote note;
        // 1005 is length 10 at position 5, packed as length times 100 plus position.
        note.Set(0, 0, 1005, 1, 1, "单位", "系统生成");
        t.m_arrNotes = {note};
        return t;
    }

    void storeTemplate()
    {
        CQkFormTemplate t = storedTemplate();
        // A failed ASSERT leaves this helper but not the test that called it; the list is then not
        // refreshed.
        ASSERT_TRUE(t.Save());
        list()->Refresh();
    }

    // The stored template, copied by 增加文档模板 as (170, 1), whose entry
    // is selected.
    void addTemplateCopy()
    {
        storeTemplate();
        select({0});
        ASSERT_TRUE(list()->onCommand(FormCmd::AddTemplate));
        // The position is looked up and not assumed; a negative one means the list has no such
        // entry.
        const int nAdded = payrollUi->GetEntryPosition(170, 1);
        ASSERT_GE(nAdded, 0);
        // Moves the selection from the original to the copy, so that the next list command acts on
        // (170, 1).
        select({nAdded});
    }

    // A document of (170, 0) as the properties sheet gets it.
    void prepare(RuleDoc& doc)
    {
        CQkDocTestPeer::Bind(doc, payrollUi->sheets, 170, yearDb());
        // The template is put straight into the document without a Save, so the tests read it back
        // through doc.Template() and not from the database.
        CQkDocTestPeer::Template(doc) = storedTemplate();
    }

    int logCount() { return QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkLog"); }
};

TEST_F(DocPropertiesSheetTest, PropertiesFromTheTemplateListShowTheSheetOnAnUnshownDocument)
{
    storeTemplate();
    select({0});
    int nRefills = 0;
    // Emptying the list for a refill would remove rows, so the counter tells whether OK without a
    // change rebuilt it. It is connected after storeTemplate, whose own Refresh could otherwise be
    // counted.
    QObject::connect(list()->model(), &QStandardItemModel::rowsRemoved, [&nRefills] { ++nRefills; });
    const int nLogs = logCount();
    bool bShown = false;
    onModal<CQkPublicSheet>([&](CQkPublicSheet* pSheet) {
        bShown = true;
        EXPECT_EQ(pSheet->windowTitle(), "文档属性");
        EXPECT_EQ(pSheet->m_pPage1->m_pTitle->text(), "工资表");
        EXPECT_FALSE(pSheet->m_pPage1->m_pNumber->isEnabled());
        // Checked while the sheet is still open: the document behind it has no window at any time,
        // neither now nor after OK.
        EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
        pSheet->m_pOk->click();
    });
    ASSERT_TRUE(list()->onCommand(FormCmd::DocProperties));
    EXPECT_TRUE(bShown);
    EXPECT_EQ(nRefills, 0);
    EXPECT_EQ(logCount(), nLogs);
    EXPECT_TRUE(frame->IsTemplateBoxVisible());
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    // The streamed text is evaluated on failure alone, when there is a last message to show.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.last().toStdString();
}

// Regression: the header-block list kept the blocks as the sheet opened; a
// column hidden since had reordered them, and deleting the last one shown
// ended the program.
TEST_F(DocPropertiesSheetTest, TheHeaderBlockListShowsTheBlocksAfterAColumnIsHidden)
{
    storeTemplate();
    select({0});
    onModal<CQkPublicSheet>([](CQkPublicSheet* pSheet) {
        // What the operator sees: the first text of the rows in the header block list.
        const auto blocks = [pSheet] {
            QStringList texts;
            for (int i = 0; i < pSheet->m_pTopWords->GetItemCount(); ++i)
                texts.append(pSheet->m_pTopWords->GetItemText(i, 0));
            return texts;
        };
        // The words in the template copy the sheet is editing, in their current order; the list
        // has to agree with this.
        const auto edited = [pSheet] {
            QStringList texts;
            for (const CQkFormTopWord& b : std::as_const(pSheet->m_props.m_tmplEdit.m_arrTopWords))
                texts.append(b.sWords);
            return texts;
        };
        pSheet->m_pTabs->setCurrentWidget(pSheet->m_pTopWords);
        // Compared before the change too, so that a later difference is known to come from hiding
        // the column.
        EXPECT_EQ(blocks(), edited());
        pSheet->m_pTabs->setCurrentWidget(pSheet->m_pColumns);
        pSheet->m_pColumns->SetItemCheck(0, false);
        // A precondition for the last comparison: had hiding left the order alone, a list that was
        // not refilled would pass as well. It also shows that the list lags behind while its page
        // is in the background.
        ASSERT_NE(edited(), blocks()) << "hiding the column reordered the blocks";
        // Changing to the page is the only thing done between the two comparisons, so this is what
        // has to refill the list.
        pSheet->m_pTabs->setCurrentWidget(pSheet->m_pTopWords);
        EXPECT_EQ(blocks(), edited());
        pSheet->m_pCancel->click();
    });
    ASSERT_TRUE(list()->onCommand(FormCmd::DocProperties));
}

TEST_F(DocPropertiesSheetTest, RenumberingAnAddedTemplateSelectsItsNewEntry)
{
    addTemplateCopy();
    onModal<CQkPublicSheet>([](CQkPublicSheet* pSheet) {
        // The number of an added template can be edited, unlike that of template 0 in the first
        // sheet test.
        EXPECT_TRUE(pSheet->m_pPage1->m_pNumber->isEnabled());
        pSheet->m_pPage1->m_pNumber->setText("0");
        // click() handles OK before it returns, so the outcome can be checked on the next line and
        // the same handler can go on to try 9.
        pSheet->m_pOk->click();
        // 0 is taken: the sheet stays, the number has the focus.
        EXPECT_TRUE(pSheet->isVisible());
        pSheet->m_pPage1->m_pNumber->setText("9");
        pSheet->m_pOk->click();
    });
    list()->onCommand(FormCmd::DocProperties);
    // One message in all: the first try with 0 gives it and the second try with 9 gives none.
    EXPECT_EQ(rec.texts(), QStringList({"文档模板的序号已被使用，返回修改！"}));
    EXPECT_TRUE(CQkFormTemplate::IsStored(yearDb(), 170, 9));
    // The renumbering moves the template. Number 1 must be gone, or the list would hold the same
    // template twice.
    EXPECT_FALSE(CQkFormTemplate::IsStored(yearDb(), 170, 1));
    const int nNew = payrollUi->GetEntryPosition(170, 9);
    ASSERT_GE(nNew, 0);
    EXPECT_EQ(list()->SelectedRows(), QList<int>({nNew}));
}

TEST_F(DocPropertiesSheetTest, TheFormWindowOpensTheSheetOnItsDocument)
{
    storeTemplate();
    select({0});
    payrollUi->OnFileOpen();
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    bool bShown = false;
    onModal<CQkPublicSheet>([&bShown](CQkPublicSheet* pSheet) {
        bShown = true;
        pSheet->m_pCancel->click();
    });
    // Sent through the main window and not through the list as above, so the open document's
    // window has to answer it.
    EXPECT_TRUE(frame->executeCommand(FormCmd::DocProperties));
    EXPECT_TRUE(bShown);
}

// Once the fault: a window whose template the list had renumbered meanwhile
// stored its old copy again under the old number, as a second template.
TEST_F(DocPropertiesSheetTest, AWindowWhoseTemplateWasRenumberedBringsNoCopyBack)
{
    addTemplateCopy();
    // Opened before the renumbering, so that this window's document still has the template under
    // number 1 while the database goes on to 9.
    payrollUi->OnFileOpen();
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    select({payrollUi->GetEntryPosition(170, 1)});
    onModal<CQkPublicSheet>([](CQkPublicSheet* pSheet) {
        pSheet->m_pPage1->m_pNumber->setText("9");
        pSheet->m_pOk->click();
    });
    list()->onCommand(FormCmd::DocProperties);
    ASSERT_TRUE(CQkFormTemplate::IsStored(yearDb(), 170, 9));
    // Drops what was said so far, so that the exact comparison below sees the window's refusal
    // alone.
    rec.clear();
    bool bShown = false;
    onModal<CQkPublicSheet>([&bShown](CQkPublicSheet* pSheet) {
        bShown = true;
        // Pressing OK is what would store the old copy, so if the sheet did open, the check for
        // number 1 at the end would fail too. When no sheet opens, the timer finds none and does
        // nothing.
        pSheet->m_pOk->click();
    });
    // The command goes to the active window, so the document's window is activated first.
    frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().first());
    frame->executeCommand(FormCmd::DocProperties);
    EXPECT_FALSE(bShown);
    EXPECT_EQ(rec.texts(), QStringList{"此文档的模板已被改号或删除，请关闭窗口后重新打开！"});
    EXPECT_FALSE(CQkFormTemplate::IsStored(yearDb(), 170, 1));
}

TEST_F(DocPropertiesSheetTest, ColumnsTheDocumentShowsCannotBeHiddenNorDeleted)
{
    RuleDoc doc;
    prepare(doc);
    CQkFormTemplate t = doc.Template();
    // The control works directly on t, so its effects can be read from the template without
    // closing a dialog or saving.
    CColumnListCtrl columns(&doc, &t, nullptr, nullptr);
    QStandardItem* pBound = columns.model()->item(0, 0);
    // Set on the model item, as a click on the check box does. The control has to put the check
    // back and leave type 105 alone.
    pBound->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(columns.GetItemCheck(0));
    EXPECT_EQ(t.m_arrColumns[0].nType, 105);
    columns.model()->item(2, 0)->setCheckState(Qt::Unchecked);
    // Hiding a column keeps it in the list and sets its type to 0; here it was 100.
    EXPECT_EQ(t.m_arrColumns[2].nType, 0);

    columns.SelectOnly(0);
    EXPECT_FALSE(columns.IsCommandEnabled(QkCmd::DeleteItem));
    // The protection covers hiding and deleting; the column can still be modified.
    EXPECT_TRUE(columns.IsCommandEnabled(QkCmd::ModifyItem));
    columns.SelectOnly(2);
    EXPECT_TRUE(columns.IsCommandEnabled(QkCmd::DeleteItem));
    columns.OnDeleteItem();
    EXPECT_EQ(t.m_arrColumns.size(), 2);
}

// Regression: a deleted column left its header blocks behind, and the blocks
// right of it stood over the next column's figures.
TEST_F(DocPropertiesSheetTest, ADeletedColumnTakesItsHeaderBlocksAlong)
{
    storeTemplate();
    select({0});
    onModal<CQkPublicSheet>([](CQkPublicSheet* pSheet) {
        pSheet->m_pTabs->setCurrentWidget(pSheet->m_pColumns);
        pSheet->m_pColumns->SelectOnly(1);
        // Removes the column with blocks 块21 and 块22. The template is edited in the sheet and
        // stored at OK, hence the fresh Load below.
        pSheet->m_pColumns->OnDeleteItem();
        pSheet->m_pOk->click();
    });
    ASSERT_TRUE(list()->onCommand(FormCmd::DocProperties));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.last().toStdString();
    CQkFormTemplate stored;
    stored.SetKey(yearDb(), 170, 0);
    ASSERT_EQ(stored.Load(), 1);
    QStringList blocks;
    for (const CQkFormTopWord& b : std::as_const(stored.m_arrTopWords))
        blocks.append(
            QString("%1:%2,%3-%4,%5").arg(b.sWords).arg(b.nCol1).arg(b.nRow1).arg(b.nCol2).arg(b.nRow2));
    // The words keep the old column number and the coordinates give the new one. 块31 stood at 3,1
    // and is now at 2,1, because the column to its left is gone; the blocks of column 1 do not
    // move.
    EXPECT_EQ(blocks, QStringList({"块11:1,1-1,1", "块12:1,2-1,2", "块31:2,1-2,1", "块32:2,2-2,2"}));
}

TEST_F(DocPropertiesSheetTest, TheColumnDialogChecksAndStoresTheColumn)
{
    RuleDoc doc;
    prepare(doc);
    CQkFormTemplate t = doc.Template();
    {
        CColumnEditDlg dlg(&doc, &t, 1, false, nullptr);
        // Decimals, scale and totals make no sense for a text column, so choosing text has to
        // switch these four controls off.
        dlg.m_pText->click();
        for (QWidget* pControl : {static_cast<QWidget*>(dlg.m_pLess), static_cast<QWidget*>(dlg.m_pMore),
                                  static_cast<QWidget*>(dlg.m_pScale), static_cast<QWidget*>(dlg.m_pTotals)})
            EXPECT_FALSE(pControl->isEnabled());
        // Two blanks count as an empty caption.
        dlg.m_pCaption->setText("  ");
        dlg.accept();
        EXPECT_EQ(rec.last(), "栏名不能为空，重输！");
        // A known caption is set first, because the text with the slash is refused as a whole and
        // this one has to remain.
        dlg.m_pCaption->setText("应发合计");
        dlg.m_pCaption->setText("应发/合计");
        EXPECT_EQ(dlg.m_pCaption->text(), "应发合计") << "a slash would split the column's text";
        dlg.m_pNumber->click();
        // With 3 in m_pLess and 1 in m_pMore the second is below the first, which the check
        // refuses for a number column.
        dlg.m_pLess->setValue(3);
        dlg.m_pMore->setValue(1);
        dlg.accept();
        EXPECT_EQ(rec.last(), "最多保留小数位数不合适！");
        // accept() is called directly, so the result is what shows whether the check held the
        // dialog back.
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        dlg.m_pText->click();
        // The control is switched off again for text, but setValue works on a disabled control as
        // well.
        dlg.m_pMore->setValue(3);
        // Positions count from 1: position 3 moves the column from index 1 to index 2, where it is
        // looked for below.
        dlg.m_pPosition->setValue(3);
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.m_nPosition, 3);
    }
    // Against the stored text, the caption, the data type and the 11 have changed; alignment and
    // formula #c1 are carried over.
    EXPECT_EQ(t.m_arrColumns[2].sFormula, "应发合计/MDBSTRING/RIGHT/01/0/#c1");
    EXPECT_EQ(t.m_arrColumns[2].nLess, 3);

    // A fixed column keeps its kind, type and formula.
    CColumnEditDlg fixed(&doc, &t, 0, false, nullptr);
    EXPECT_FALSE(fixed.m_pFormula->isEnabled());
    EXPECT_FALSE(fixed.m_pKind->isEnabled());
    EXPECT_FALSE(fixed.m_pText->isEnabled());
    EXPECT_EQ(fixed.m_pKind->currentText(), "固定栏");
}

TEST_F(DocPropertiesSheetTest, HeaderBlocksFillTheHeaderAndDoNotOverlap)
{
    RuleDoc doc;
    prepare(doc);
    CQkFormTemplate t = doc.Template();
    CTopWordListCtrl blocks(&doc, &t, nullptr, nullptr);
    // Three columns by two rows are filled by six blocks, so this has to end with the message. No
    // handler is queued, since no dialog may open.
    blocks.OnNewItem();
    EXPECT_EQ(rec.last(), "栏头单元块已被定义完毕！");
    EXPECT_EQ(t.m_arrTopWords.size(), 6);

    CHeaderCellEditDlg widen(&t, 0, nullptr);
    // Block 0 would then cover columns 1 and 2 of row 1 and so run into 块21. The refused change
    // must not reach the template.
    widen.m_pCol2->setValue(2);
    widen.accept();
    EXPECT_EQ(rec.last(), "当前定义的单元块与已定义的重叠！");
    EXPECT_EQ(t.m_arrTopWords[0].nCol2, 1);
    rec.clear();
    // Accepting a block as it stands must not report an overlap, so the check has to leave out the
    // block being edited.
    CHeaderCellEditDlg same(&t, 0, nullptr);
    same.accept();
    EXPECT_EQ(same.result(), QDialog::Accepted);
    EXPECT_TRUE(rec.texts().isEmpty());

    // Two blocks copied into another template's page arrive as they were.
    blocks.SelectOnly(1);
    // Rows 1 and 4 are 块12 and 块31. They are not neighbours, so copying a continuous range would
    // give a different result.
    blocks.SetItemSelected(4, true);
    blocks.OnCopy();
    CQkFormTemplate other;
    CTopWordListCtrl pasted(&doc, &other, nullptr, nullptr);
    pasted.OnPaste();
    EXPECT_EQ(other.m_arrTopWords, QList<CQkFormTopWord>({t.m_arrTopWords[1], t.m_arrTopWords[4]}));
    // SelectedRow stands for a single selected row. With both pasted blocks selected it gives -1,
    // and the count has to be asked for instead.
    EXPECT_EQ(pasted.SelectedRow(), -1);
    EXPECT_EQ(pasted.GetSelectedCount(), 2);
    // The second block has words but no line of coordinates. The text is refused as a whole, so
    // the complete first block is not added either.
    SetClipboardText("甲\n1,1,1,1\n乙\n", kClipPrivateFirst + 29);
    pasted.OnPaste();
    EXPECT_EQ(other.m_arrTopWords.size(), 2);
}

TEST_F(DocPropertiesSheetTest, SystemNotesKeepPromptAndTextButMoveAndTravelWithTheirFlag)
{
    RuleDoc doc;
    prepare(doc);
    CQkFormTemplate t = doc.Template();
    CHeadNoteListCtrl notes(&doc, &t, nullptr, nullptr);
    notes.SelectOnly(0);
    EXPECT_FALSE(notes.IsCommandEnabled(QkCmd::DeleteItem));
    // Called although the command is disabled: the handler refuses by itself and does not depend
    // on the menu state.
    notes.OnDeleteItem();
    EXPECT_EQ(t.m_arrNotes.size(), 1);
    {
        CNoteEditDlg dlg(&doc, &t, 0, nullptr);
        EXPECT_FALSE(dlg.m_pNote->isEnabled());
        EXPECT_FALSE(dlg.m_pWords->isEnabled());
        // The limit is the 12 of the document's default note and not the 10 stored in this
        // template.
        EXPECT_EQ(dlg.m_pLength->High(), 12);
        dlg.m_pRow->setValue(2);
        dlg.m_pTail->click();
        dlg.m_pPosition->setValue(40);
        dlg.m_pNoUse->click();
        dlg.m_pLength->setValue(12);
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    CQkFormHeadNote moved;
    // Row 2 on screen is stored as 1, and length 12 at position 40 gives 12 * 100 + 40 = 1240. The
    // prompt, the text and the last number, 1, are as before.
    moved.Set(1, 1, 1240, 0, 1, "单位", "系统生成");
    EXPECT_EQ(t.m_arrNotes, QList<CQkFormHeadNote>({moved}));

    // A new note starts on row 1, and its prompt edit takes no more than its
    // column holds.
    CQkFormTemplate withAdded = t;
    // Index -1 asks the dialog for a new note.
    CNoteEditDlg added(&doc, &withAdded, -1, nullptr);
    EXPECT_FALSE(added.m_pLength->isEnabled());
    EXPECT_FALSE(added.m_pNote->IsCharAllowed(QString(11, u'字')));
    added.m_pNote->setText(QStringLiteral("附注"));
    added.m_pWords->setText(QStringLiteral("无"));
    added.accept();
    EXPECT_EQ(added.result(), QDialog::Accepted);
    ASSERT_EQ(withAdded.m_arrNotes.size(), 2);
    EXPECT_EQ(withAdded.m_arrNotes.last().nRow, 0);

    notes.OnCopy();
    CQkFormTemplate other;
    CHeadNoteListCtrl pasted(&doc, &other, nullptr, nullptr);
    pasted.OnPaste();
    // The whole note is compared, so the flag that protects a system note must come through the
    // clipboard as well.
    EXPECT_EQ(other.m_arrNotes, t.m_arrNotes);
}

namespace {
// Types strDigits as keys into the number edit over what it shows, then
// moves the focus to the OK button and presses it, as the operator would.
void typeAndConfirm(QDialog* pDlg, QAbstractSpinBox* pSpin, const QString& strDigits)
{
    // Keys go through the edit's own input check, which setValue would bypass. Selecting the old
    // number first makes the first digit replace it.
    pSpin->setFocus();
    pSpin->selectAll();
    for (const QChar ch : strDigits) {
        // The key codes of the digits follow one another, so 6 becomes Qt::Key_0 + 6, which is
        // Qt::Key_6.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + ch.digitValue(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(pSpin, &press);
    }
    // The OK button is found by its caption, which may contain 确认 or be exactly 确定, so one helper
    // serves the sheet and the three dialogs.
    for (QPushButton* pButton : pDlg->findChildren<QPushButton*>())
        if (pButton->text().contains(QStringLiteral("确认")) || pButton->text() == QStringLiteral("确定")) {
            // click() does not move the focus, yet leaving the edit is the moment at which a spin
            // box may correct its text. So the focus is moved first, as a mouse click would.
            pButton->setFocus();
            pButton->click();
            return;
        }
    ADD_FAILURE() << "no OK button";
}
} // namespace

// The column dialog opens in the main window's bottom-right corner, also
// after it was moved and closed there.
TEST_F(DocPropertiesSheetTest, ColumnDialogOpensInTheMainWindowsBottomRightCorner)
{
    storeTemplate();
    select({0});
    QList<QPoint> corners;
    // The first round leaves the dialog 200 pixels up and left of where it opened; the second has
    // to open in the corner again and not at the place it was left.
    for (int n = 0; n < 2; ++n) {
        onModal<CQkPublicSheet>([&](CQkPublicSheet* pSheet) {
            pSheet->m_pTabs->setCurrentIndex(1);
            pSheet->m_pColumns->SelectOnly(1);
            // Queued from inside the sheet's handler, directly before OnModifyItem opens the
            // column dialog. By the time it fires, that dialog and not the sheet is the active
            // modal widget.
            onModal<CColumnEditDlg>([&](CColumnEditDlg* pDlg) {
                corners.append(pDlg->frameGeometry().bottomRight());
                pDlg->move(pDlg->pos() - QPoint(200, 200));
                // Ends the column dialog, so that OnModifyItem returns and the sheet can be
                // cancelled after it.
                pDlg->reject();
            });
            pSheet->m_pColumns->OnModifyItem();
            pSheet->m_pCancel->click();
        });
        ASSERT_TRUE(list()->onCommand(FormCmd::DocProperties));
    }
    const QPoint main = frame->frameGeometry().bottomRight();
    ASSERT_EQ(corners.size(), 2);
    // manhattanLength is |dx| + |dy|. The 16 pixels leave room for frames, while a dialog reopened
    // where it was left would be about 400 off.
    for (const QPoint& corner : corners)
        EXPECT_LE((corner - main).manhattanLength(), 16) << corner.x() << "," << corner.y();
}

// Regression: the number edits took in only what their range allowed, so 61
// typed as a display width became 6 and no check ever said why.
TEST_F(DocPropertiesSheetTest, NumbersTypedOutOfRangeReachTheChecksAndStayAsTyped)
{
    storeTemplate();
    select({0});
    struct Case
    {
        const char* name;
        // Tab of the sheet: 1 for columns, 2 for header blocks, 3 for notes.
        int nPage;
        int nRow;
        // Picks the edit from the open dialog. It has to be a function, since the dialog does not
        // exist yet when the table of cases is built.
        std::function<QAbstractSpinBox*(QDialog*)> field;
        const char* typed;
        const char* message;
    };
    // Turns a member pointer into such a function. The cast fits one dialog class, so columns,
    // blocks and notes have a wrapper each.
    const auto column = [](auto member) {
        return [member](QDialog* pDlg) -> QAbstractSpinBox* {
            return qobject_cast<CColumnEditDlg*>(pDlg)->*member;
        };
    };
    const auto block = [](auto member) {
        return [member](QDialog* pDlg) -> QAbstractSpinBox* {
            return qobject_cast<CHeaderCellEditDlg*>(pDlg)->*member;
        };
    };
    const auto note = [](auto member) {
        return [member](QDialog* pDlg) -> QAbstractSpinBox* {
            return qobject_cast<CNoteEditDlg*>(pDlg)->*member;
        };
    };
    // The numbers lie outside what the template allows: with three columns, 4 is no right column
    // and 9 no position.
    const Case cases[] = {
        {"display width", 1, 1, column(&CColumnEditDlg::m_pDisplay), "61", "显示宽度超界！"},
        {"column position", 1, 1, column(&CColumnEditDlg::m_pPosition), "9", "栏顺序号超界！"},
        {"right column", 2, 0, block(&CHeaderCellEditDlg::m_pCol2), "4", "右下角栏坐标超界！"},
        {"note row", 3, 0, note(&CNoteEditDlg::m_pRow), "16", "显示行次超界！"},
        {"note position", 3, 0, note(&CNoteEditDlg::m_pPosition), "100", "栏位置超界！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        onModal<CQkPublicSheet>([&](CQkPublicSheet* pSheet) {
            pSheet->m_pTabs->setCurrentIndex(c.nPage);
            // The casts give the three branches one type, so that selecting and modifying can go
            // through the common base.
            CTemplateItemListCtrl* pList =
                c.nPage == 1   ? static_cast<CTemplateItemListCtrl*>(pSheet->m_pColumns)
                : c.nPage == 2 ? static_cast<CTemplateItemListCtrl*>(pSheet->m_pTopWords)
                               : static_cast<CTemplateItemListCtrl*>(pSheet->m_pNotes);
            pList->SelectOnly(c.nRow);
            // Waits for any QDialog, because the dialog class differs from case to case.
            onModal<QDialog>([&](QDialog* pDlg) {
                QAbstractSpinBox* pSpin = c.field(pDlg);
                typeAndConfirm(pDlg, pSpin, QString::fromUtf8(c.typed));
                EXPECT_EQ(rec.texts(), QStringList({QString::fromUtf8(c.message)}));
                EXPECT_TRUE(pDlg->isVisible());
                // The refused number must still stand in the edit, neither shortened nor set back,
                // so that the operator sees what the message is about.
                EXPECT_EQ(pSpin->text(), QString::fromUtf8(c.typed));
                pDlg->reject();
            });
            pList->OnModifyItem();
            pSheet->m_pCancel->click();
        });
        ASSERT_TRUE(list()->onCommand(FormCmd::DocProperties));
    }

    // The header rows of the sheet's first page: the blocks reach row 2.
    rec.clear();
    onModal<CQkPublicSheet>([&](CQkPublicSheet* pSheet) {
        CQkSpinBox* pTopNum = pSheet->m_pPage1->m_pTopNum;
        // A header of 1 row would leave the blocks of row 2 outside it, so the sheet has to refuse
        // at OK.
        typeAndConfirm(pSheet, pTopNum, "1");
        EXPECT_EQ(rec.texts(), QStringList({"栏头行数不合适，返回修改。"}));
        EXPECT_TRUE(pSheet->isVisible());
        EXPECT_EQ(pTopNum->text(), "1");
        pSheet->m_pCancel->click();
    });
    ASSERT_TRUE(list()->onCommand(FormCmd::DocProperties));

    // Regression: typed, then left for another page, the number was dropped
    // at OK without a word.
    for (const char* typed : {"11", "1"}) {
        SCOPED_TRACE(typed);
        rec.clear();
        onModal<CQkPublicSheet>([&](CQkPublicSheet* pSheet) {
            CQkSpinBox* pTopNum = pSheet->m_pPage1->m_pTopNum;
            pTopNum->setFocus();
            pTopNum->selectAll();
            for (const char* p = typed; *p; ++p) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (*p - '0'), Qt::NoModifier, QString(QChar(*p)));
                QApplication::sendEvent(pTopNum, &press);
            }
            // The change of page comes between typing and OK, which is why typeAndConfirm, going
            // straight to the button, is not used here.
            pSheet->m_pTabs->setCurrentWidget(pSheet->m_pColumns);
            pSheet->m_pOk->click();
            EXPECT_EQ(rec.texts(), QStringList({"栏头行数不合适，返回修改。"}));
            EXPECT_TRUE(pSheet->isVisible());
            // OK has to bring the first page back, or the message would speak of a number that is
            // out of sight.
            EXPECT_EQ(pSheet->m_pTabs->currentWidget(), pSheet->m_pPage1);
            EXPECT_EQ(pTopNum->text(), QString::fromUtf8(typed));
            pSheet->m_pCancel->click();
        });
        ASSERT_TRUE(list()->onCommand(FormCmd::DocProperties));
    }
}
