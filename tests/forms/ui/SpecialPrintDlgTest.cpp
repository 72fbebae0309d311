/*
 * Exercises the dialog for special print settings against a module that lists two print items and
 * writes the built-in fields of one of them. The dialog takes its items from the registered
 * modules, shows the fields of the chosen item and stores a paper size for each item. Built-in
 * fields have the numbers 1 to 5, the user's own begin at 1000, and the rights to rename, renumber
 * and delete depend on that. Modules and fields have to be in place before the dialog is opened,
 * and a ModalScript before the command whose dialogs it answers.
 */
#include "shell/ui/AdminDlgFixture.h"
#include "shell/ui/ShellUiFixture.h"

#include "common/QkCommandIds.h"
#include "common/QkPrintField.h"
#include "common/SysCsTabRow.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/QkEdit.h"
#include "forms/FormCommandIds.h"
#include "forms/ui/PrintFieldDlg.h"
#include "forms/ui/PrintFieldList.h"
#include "forms/ui/SpecialPrintDlg.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/PrintDialog.h"
#include "module/QkDataType.h"
#include "module/ShellCommandIds.h"
#include "shell/ui/AdminCommands.h"

#include "support/PdfText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {
constexpr int kSlip = 7001;     // 工资条, with built-in fields 1 to 5
constexpr int kEnvelope = 7002; // 信封, without built-in fields

// A module that supplies special print items, registered like the product's
// modules: it lists two items and writes the slip's built-in fields when asked.
class PrintItemsModule : public CQkDataType
{
public:
    PrintItemsModule()
    {
        m_nType = 9;
        m_strLabel = "套打";
    }
    void GetSpecialPrintItems(int, int nItem, QList<int>* pIds, QStringList* pNames, Database* pDb) override
    {
        // The method has two uses. A negative item asks for the list of items, as parallel ids and
        // names; any other asks the module to write the defaults of that item, and the lists stay
        // untouched.
        if (nItem < 0) {
            *pIds += {kSlip, kEnvelope};
            *pNames += {"工资条", "信封"};
            return;
        }
        // The envelope has no defaults, so nothing is written and the counter stays as it is.
        if (nItem != kSlip)
            return;
        ++nDefaultsWritten;
        for (int n = 1; n <= 5; ++n) {
            CQkPrintField field;
            field.m_nNumber = n;
            field.m_strName = QString("字段%1").arg(n);
            // Places field n at 100 * n, so field 2 is listed as (200,0).
            field.m_nX = 100 * n;
            // The row of the same number is removed first, so restoring the defaults replaces a
            // field the user has changed.
            CSysCsTabRow(pDb).Delete(kSlip, n);
            field.Save(kSlip, pDb);
        }
    }
    int nDefaultsWritten = 0;
};

QStringList columnTexts(const CPrintFieldList* pList, int nColumn)
{
    QStringList texts;
    for (int i = 0; i < pList->GetItemCount(); ++i)
        texts << pList->GetItemText(i, nColumn);
    return texts;
}

QStringList comboTexts(const QComboBox* pCombo)
{
    QStringList texts;
    for (int i = 0; i < pCombo->count(); ++i)
        texts << pCombo->itemText(i);
    return texts;
}

CPrintFieldDlg* fieldDialog(QDialog* pDialog)
{
    auto* pField = qobject_cast<CPrintFieldDlg*>(pDialog);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(pField, nullptr);
    return pField;
}

class SpecialPrintDlgTest : public AdminDlgTest
{
protected:
    // Called by a test when it needs the items, so the case without any module can be tested too.
    // The application keeps a pointer to the fixture's member.
    void withItems() { app.AddDataType(&module); }

    void addOwnFields(int nItem, const QList<int>& numbers)
    {
        for (int n : numbers) {
            CQkPrintField field;
            field.m_nNumber = n;
            field.m_strName = QString("自定%1").arg(n);
            field.Save(nItem, db());
        }
    }

    std::unique_ptr<CSpecialPrintDlg> openDialog()
    {
        return std::make_unique<CSpecialPrintDlg>(app, db(), nullptr);
    }

    void chooseItem(CSpecialPrintDlg& dlg, int nIndex)
    {
        dlg.itemsCombo()->setCurrentIndex(nIndex);
        // Setting the index in code does not emit activated, the signal for a user's choice.
        emit dlg.itemsCombo()->activated(nIndex);
    }

    void selectRow(CPrintFieldList* pList, int nRow)
    {
        // Selecting a row adds to the selection, so the old one is cleared to leave nRow alone.
        pList->currentView()->clearSelection();
        pList->SetItemSelected(nRow, true);
    }

    // The paper size sits in row 0 of the item, beside the fields, whose numbers start at 1. The
    // text is empty when none is stored.
    QString paperRow(int nItem) { return CSysCsTabRow(db()).GetValue(nItem, 0); }

    PrintItemsModule module;
};
} // namespace

TEST_F(SpecialPrintDlgTest, WithoutItemsTheDialogOffersNothing)
{
    auto dlg = openDialog();
    EXPECT_EQ(dlg->windowTitle(), "特殊打印设置");
    EXPECT_EQ(dlg->itemsCombo()->count(), 0);
    EXPECT_EQ(dlg->CurrentItem(), -1);
    EXPECT_EQ(dlg->list()->GetItemCount(), 0);
    EXPECT_FALSE(dlg->paperButton()->isEnabled());
    std::unique_ptr<QMenu> menu(dlg->list()->CreateContextMenu());
    for (QAction* pAction : menu->actions())
        EXPECT_TRUE(pAction->isSeparator() || !pAction->isEnabled()) << pAction->text().toStdString();
    EXPECT_FALSE(dlg->list()->IsCommandEnabled(FormCmd::PrintChart));
    // Calls the handler past the disabled button: it has to refuse by itself when there is no
    // item, and must store nothing under -1.
    dlg->OnPaperButton();
    EXPECT_FALSE(dlg->IsEditingPaper());
    EXPECT_EQ(paperRow(-1), "");
}

TEST_F(SpecialPrintDlgTest, CommandOpensTheDialogForTheRightOnceInstalled)
{
    db()->execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','甲','')");
    // Operator 103 gets the right 0005; 104 is left without it.
    db()->execute("INSERT INTO PWR(OPNO,PWR) VALUES('103','0005')");
    db()->execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('104','乙','')");
    CAdminCommands commands(app, nullptr);
    login("103");
    // The command needs both the right and a plugged-in dialog. Here the right is there and the
    // dialog is not.
    EXPECT_FALSE(RouteUpdate({&commands}, AdminCmd::SpecialPrint).enabled) << "no dialog plugged in";
    app.SetSpecialPrintDialog(MakeSpecialPrintDialog(app));
    EXPECT_TRUE(RouteUpdate({&commands}, AdminCmd::SpecialPrint).enabled);

    QStringList titles;
    ModalScript script({[&](QDialog* pDialog) {
        titles << pDialog->windowTitle();
        // Ends the modal dialog; without it onCommand would not return.
        pDialog->reject();
    }});
    EXPECT_TRUE(commands.onCommand(AdminCmd::SpecialPrint));
    EXPECT_EQ(titles, QStringList{"特殊打印设置"});

    // The dialog stays plugged in, so the right alone makes the difference now.
    login("104");
    EXPECT_FALSE(RouteUpdate({&commands}, AdminCmd::SpecialPrint).enabled) << "without right 0005";
}

TEST_F(SpecialPrintDlgTest, ItemsShowTheirFieldsAndTheModulesDefaults)
{
    withItems();
    addOwnFields(kEnvelope, {1000, 1003});
    auto dlg = openDialog();
    CPrintFieldList* pList = dlg->list();
    EXPECT_EQ(comboTexts(dlg->itemsCombo()), QStringList({"7001 工资条", "7002 信封"}));
    EXPECT_EQ(dlg->CurrentItem(), kSlip);
    // The slip had no stored fields when the dialog opened, so the module was asked for its
    // defaults once.
    EXPECT_EQ(module.nDefaultsWritten, 1);
    EXPECT_EQ(columnTexts(pList, 0), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(pList->GetItemText(1, 2), "(200,0)");
    EXPECT_EQ(dlg->paperCombo()->currentText(), "2100 x 2970 A4纸") << "A4 when none is stored";

    selectRow(pList, 0);
    EXPECT_TRUE(pList->IsCommandEnabled(QkCmd::ModifyItem));
    EXPECT_FALSE(pList->IsCommandEnabled(QkCmd::DeleteItem)) << "a built-in field";
    std::unique_ptr<QMenu> menu(pList->CreateContextMenu());
    QList<int> ids;
    for (QAction* pAction : menu->actions())
        ids << CommandTable::commandId(pAction);
    EXPECT_TRUE(ids.contains(FormCmd::PrintChart));
    EXPECT_TRUE(ids.contains(FormCmd::RestoreDefaults));
    // Cutting and pasting make no sense for numbered fields here, so these commands must be absent
    // and not merely disabled.
    for (int nId : {int(Cmd::EditCut), int(Cmd::EditCopy), int(Cmd::EditPaste)})
        EXPECT_FALSE(ids.contains(nId)) << nId;

    chooseItem(*dlg, 1);
    EXPECT_EQ(columnTexts(pList, 0), QStringList({"1000", "1003"}));
    selectRow(pList, 1);
    ASSERT_TRUE(pList->IsCommandEnabled(QkCmd::DeleteItem));
    pList->onCommand(QkCmd::DeleteItem);
    EXPECT_EQ(columnTexts(pList, 0), QStringList({"1000"}));
    EXPECT_TRUE(pList->IsItemSelected(0)) << "the last row takes the selection";

    chooseItem(*dlg, 0);
    // Answers are used up in order: No leaves the counter at 1, Yes raises it to 2. Coming back to
    // the slip has not written the defaults again, since its fields are stored by now.
    rec.answer({Msg::IdNo, Msg::IdYes});
    pList->onCommand(FormCmd::RestoreDefaults);
    EXPECT_EQ(module.nDefaultsWritten, 1);
    pList->onCommand(FormCmd::RestoreDefaults);
    EXPECT_EQ(module.nDefaultsWritten, 2);
    // The whole list of messages, so it also shows that deleting field 1003 above asked nothing.
    EXPECT_EQ(rec.texts(), QStringList(2, "真的要恢复默认值值？"));
}

TEST_F(SpecialPrintDlgTest, NewFieldsAreNumberedAfterTheHighest)
{
    withItems();
    addOwnFields(kEnvelope, {1000, 1003});
    auto dlg = openDialog();
    QStringList numbers;
    const auto addField = [&](const QString& strName) {
        // Builds a step that runs only later, when the dialog is open. The name is therefore
        // captured by value, while numbers belongs to the test and outlives the script.
        return [&, strName](QDialog* pDialog) {
            CPrintFieldDlg* pField = fieldDialog(pDialog);
            numbers << pField->m_pNumber->text();
            pField->m_pName->setText(strName);
            pField->m_pX->setText("150");
            pField->accept();
        };
    };
    const auto refuseLow = [&](QDialog* pDialog) {
        CPrintFieldDlg* pField = fieldDialog(pDialog);
        EXPECT_EQ(pField->windowTitle(), "增加打印字域");
        numbers << pField->m_pNumber->text();
        pField->m_pNumber->setText("999");
        pField->accept();
        // 999 is below 1000, so accept leaves the dialog open. The reject that follows ends the
        // series of new fields.
        EXPECT_TRUE(pField->isVisible());
        pField->reject();
    };
    {
        // After each accepted field the command opens the dialog again, until one is rejected. Two
        // steps must be enough; unexpected counts any dialog beyond them.
        ModalScript script({addField("单位"), refuseLow});
        dlg->list()->onCommand(QkCmd::NewItem);
        EXPECT_EQ(script.unexpected(), 0);
    }
    // Own numbers start at 1000 even though the highest number so far is 5; the second proposal is
    // 1000 + 1.
    EXPECT_EQ(numbers, QStringList({"1000", "1001"})) << "after the built-in fields 1 to 5";
    EXPECT_EQ(columnTexts(dlg->list(), 0), QStringList({"1", "2", "3", "4", "5", "1000"}));
    EXPECT_TRUE(dlg->list()->IsItemSelected(5));
    EXPECT_EQ(dlg->list()->GetItemText(5, 2), "(150,0)");
    EXPECT_EQ(rec.texts(), QStringList{"用户自定义字域的序号应不小于1000！"});

    chooseItem(*dlg, 1);
    numbers.clear();
    {
        ModalScript script({addField("日期"), [](QDialog* pDialog) { pDialog->reject(); }});
        dlg->list()->onCommand(QkCmd::NewItem);
    }
    // One after the highest: 1003 gives 1004, and the gap at 1001 and 1002 is not filled. The
    // second dialog is rejected without its number being noted.
    EXPECT_EQ(numbers, QStringList{"1004"});
    EXPECT_EQ(columnTexts(dlg->list(), 0), QStringList({"1000", "1003", "1004"}));
}

TEST_F(SpecialPrintDlgTest, RenumberingRefusesAUsedNumberAndMovesTheRow)
{
    withItems();
    addOwnFields(kEnvelope, {1000, 1003});
    auto dlg = openDialog();
    chooseItem(*dlg, 1);
    selectRow(dlg->list(), 0);
    ModalScript script({[&](QDialog* pDialog) {
        CPrintFieldDlg* pField = fieldDialog(pDialog);
        EXPECT_EQ(pField->windowTitle(), "修改打印字域属性");
        pField->m_pNumber->setText("1003");
        pField->accept();
        // 1003 belongs to the other field, so the dialog stays open with the focus back in the
        // number, ready for another try.
        EXPECT_TRUE(pField->isVisible());
        EXPECT_EQ(pField->focusWidget(), pField->m_pNumber);
        pField->m_pNumber->setText("1005");
        pField->accept();
    }});
    dlg->list()->onCommand(QkCmd::ModifyItem);
    EXPECT_EQ(rec.texts(), QStringList{"字域序号重复！"});
    EXPECT_EQ(columnTexts(dlg->list(), 0), QStringList({"1003", "1005"}));
    // The name goes along with the field: the former 1000 is now 1005, sorted behind 1003, and its
    // old row is gone.
    EXPECT_EQ(columnTexts(dlg->list(), 1), QStringList({"自定1003", "自定1000"}));
    EXPECT_TRUE(dlg->list()->IsItemSelected(1));
}

TEST_F(SpecialPrintDlgTest, EnterModifiesTheSelectedFieldAndNeverCloses)
{
    withItems();
    auto dlg = openDialog();
    selectRow(dlg->list(), 2);
    QStringList shown;
    ModalScript script({[&](QDialog* pDialog) {
        shown << pDialog->windowTitle() + " " + fieldDialog(pDialog)->m_pNumber->text();
        pDialog->reject();
    }});
    // Stands for the Enter key. accept opens the selected field, row 2 with number 3, and does not
    // close the settings.
    dlg->accept();
    EXPECT_EQ(shown, QStringList{"修改打印字域属性 3"});
    EXPECT_NE(dlg->result(), QDialog::Accepted);

    dlg->OnPaperButton();
    dlg->accept();
    // The script has one step and it is spent. While the paper size is edited, accept must open no
    // field dialog and must not end the editing either.
    EXPECT_EQ(shown.size(), 1) << "not while the paper size is edited";
    EXPECT_TRUE(dlg->IsEditingPaper());
}

TEST_F(SpecialPrintDlgTest, FieldDialogOpensExistingFieldsAndKeepsBuiltInNames)
{
    addOwnFields(kEnvelope, {1000});
    CPrintFieldDlg missing(db(), kEnvelope, 1001, false, nullptr);
    // The field does not exist, so exec gives the message and returns at once; no script is needed
    // to close it.
    EXPECT_EQ(missing.exec(), QDialog::Rejected);
    EXPECT_EQ(rec.texts(), QStringList{"该字域不存在！"});

    QList<int> ids;
    QStringList names;
    // Called directly to write the slip's five fields without opening the settings dialog. The two
    // lists are needed only for the call.
    module.GetSpecialPrintItems(0, kSlip, &ids, &names, db());
    CPrintFieldDlg builtIn(db(), kSlip, 2, false, nullptr);
    EXPECT_EQ(builtIn.m_pName->text(), "字段2");
    EXPECT_TRUE(builtIn.m_pNumber->isReadOnly());
    EXPECT_TRUE(builtIn.m_pName->isReadOnly());
    CPrintFieldDlg own(db(), kEnvelope, 1000, false, nullptr);
    EXPECT_FALSE(own.m_pNumber->isReadOnly());
}

TEST_F(SpecialPrintDlgTest, PaperSizeIsTypedCheckedAndStored)
{
    withItems();
    auto dlg = openDialog();
    // The same button starts the editing and later confirms it, as its caption shows: "纸张" at
    // rest, "确认" while editing.
    dlg->OnPaperButton();
    ASSERT_TRUE(dlg->IsEditingPaper());
    EXPECT_EQ(dlg->paperButton()->text(), "确认");
    EXPECT_FALSE(dlg->cancelButton()->isHidden());
    EXPECT_FALSE(dlg->itemsCombo()->isEnabled());
    EXPECT_FALSE(dlg->list()->isEnabled());

    struct Refused
    {
        QString text;
        QString message;
    };
    // The first text has no number before the x, the second a width of 400 that is too small. In
    // both cases the editing goes on and nothing is stored.
    for (const Refused& r :
         {Refused{"x300", "未录入有效的纸张宽度！"}, Refused{"400 x 3000", "纸张太小！"}}) {
        SCOPED_TRACE(r.text.toStdString());
        rec.clear();
        dlg->paperCombo()->setEditText(r.text);
        dlg->OnPaperButton();
        EXPECT_EQ(rec.texts(), QStringList{r.message});
        EXPECT_EQ(rec.flags().value(0), unsigned(Msg::IconError));
        EXPECT_TRUE(dlg->IsEditingPaper());
        EXPECT_EQ(paperRow(kSlip), "");
    }

    dlg->paperCombo()->setEditText("2000x3000");
    dlg->OnPaperButton();
    EXPECT_FALSE(dlg->IsEditingPaper());
    // Stored as two numbers with a blank between them. The x and the blanks around it belong to
    // the typed form only, so "2000x3000" is as good as "2000 x 3000".
    EXPECT_EQ(paperRow(kSlip), "2000 3000");
    EXPECT_EQ(dlg->paperCombo()->currentText(), "2000 x 3000 自定义");
    EXPECT_EQ(dlg->paperButton()->text(), "纸张");
    EXPECT_TRUE(dlg->cancelButton()->isHidden());
    EXPECT_TRUE(dlg->list()->isEnabled());

    dlg->OnPaperButton();
    dlg->paperCombo()->setEditText("1480 x");
    // Cancelling skips the check, so the half-typed size gives no message and the stored one comes
    // back.
    dlg->OnPaperCancel();
    EXPECT_EQ(dlg->paperCombo()->currentText(), "2000 x 3000 自定义");
    EXPECT_EQ(paperRow(kSlip), "2000 3000");

    dlg->OnPaperButton();
    dlg->paperCombo()->setEditText("2100 x 2970");
    dlg->OnPaperButton();
    // A typed size that matches a known paper selects its entry in the list, where 2000 x 3000 was
    // shown as the user's own.
    EXPECT_EQ(dlg->paperCombo()->currentIndex(), 1);
    EXPECT_EQ(dlg->paperCombo()->currentText(), "2100 x 2970 A4纸");

    chooseItem(*dlg, 1);
    EXPECT_EQ(dlg->paperCombo()->currentText(), "2100 x 2970 A4纸");
    chooseItem(*dlg, 0);
    // The envelope shows A4 as its default, and visiting it has not touched the size stored for
    // the slip.
    EXPECT_EQ(paperRow(kSlip), "2100 2970");
}

TEST_F(SpecialPrintDlgTest, CoordinateChartPrintsWithoutThePrintDialog)
{
    TempDir out;
    const QString strFile = out.file("chart.pdf");
    AppPrinter::Instance().SelectPdfFile(strFile);
    int nDialogs = 0;
    // Replaces the handler for print dialogs and keeps the previous one. The counter shows whether
    // the chart asks for a printer.
    const PrintDialogHandler previous = SetPrintDialogHandler([&](QPrinter&, PrintRange&) {
        ++nDialogs;
        return true;
    });
    withItems();
    auto dlg = openDialog();
    ASSERT_TRUE(dlg->list()->IsCommandEnabled(FormCmd::PrintChart));
    dlg->list()->onCommand(FormCmd::PrintChart);
    // Put back before the ASSERTs that follow, because the handler refers to a local counter and
    // must not outlive this test.
    SetPrintDialogHandler(previous);

    EXPECT_EQ(nDialogs, 0);
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(PdfPageSizes(strFile).size(), 1);
    // The top row of labels, then the left column, in device units alike.
    const QList<PdfWord> words = PdfWords(strFile);
    ASSERT_FALSE(words.isEmpty());
    double yTop = words.first().yMin;
    for (const PdfWord& word : words)
        yTop = std::min(yTop, word.yMin);
    QList<PdfWord> across;
    QList<PdfWord> down;
    // Words within one unit of the topmost count as the top row, the others as the left column.
    // The tolerance takes up small differences in height.
    for (const PdfWord& word : words)
        (word.yMin < yTop + 1 ? across : down).append(word);
    // The order of words in a PDF need not be the reading order, so both groups are sorted by
    // position before their texts are compared.
    std::sort(across.begin(), across.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    std::sort(down.begin(), down.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
    const auto texts = [](const QList<PdfWord>& list) {
        QStringList result;
        for (const PdfWord& word : list)
            result << word.strText;
        return result;
    };
    QStringList labels;
    // From 200 to 2400 in steps of 200 gives 12 labels for the column. The top row has the first
    // 10 of them, up to 2000.
    for (int n = 200; n <= 2400; n += 200)
        labels << QString::number(n);
    EXPECT_EQ(texts(down), labels);
    EXPECT_EQ(texts(across), labels.mid(0, 10));
    ASSERT_EQ(down.size(), 12);
    ASSERT_EQ(across.size(), 10);
    const double step = down[1].yMin - down[0].yMin;
    EXPECT_GT(step, 0);
    EXPECT_NEAR(down[11].yMin - down[0].yMin, 11 * step, 1);
    // Measured with the step of the column: 9 steps across must be as long as 9 steps down, so the
    // chart has one scale in both directions.
    EXPECT_NEAR(across[9].xMin - across[0].xMin, 9 * step, 1);
    EXPECT_NEAR(down[11].xMin, down[0].xMin, 0.5);
}
