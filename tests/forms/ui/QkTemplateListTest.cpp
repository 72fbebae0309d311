// The template list on the template box's page of a form module, offscreen
// over real year files.
#include "FormUiFixture.h"

#include "common/ListClipText.h"
#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "forms/FormCommandIds.h"
#include "forms/QkFormTemplate.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "module/ShellCommandIds.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>

namespace {
// Stores a template (nFlag, nForm) with one column in pDb.
void storeTemplate(Database* pDb, int nFlag, int nForm, const QString& name, int nOpen = 1)
{
    CQkFormTemplate t;
    // The key, made of the database, nFlag and nForm, decides where Save stores the template, so
    // it is set first.
    t.SetKey(pDb, nFlag, nForm);
    t.sFna = name;
    t.nOpen = nOpen;
    t.nTopNum = 1;
    CQkFormColumn column;
    column.Set(101, 1010, 0, 2, "金额/NUMBER/RIGHT");
    t.m_arrColumns = {column};
    // An ASSERT in a helper leaves only the helper; the calling test goes on after the failure.
    ASSERT_TRUE(t.Save());
}

// Chooses path in the file dialog that the next command opens.
void chooseFile(const QString& path)
{
    // Queued before the command opens its dialog and run by that dialog's event loop. The path is
    // captured by value because chooseFile has returned by then.
    QTimer::singleShot(0, [path] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->selectFile(path);
        static_cast<QDialog*>(dlg)->accept(); // the file dialog's own check runs
    });
}

// Clicks the check box of row's first cell, as the operator would.
void clickCheckBox(CQkListCtrl* list, int row)
{
    QAbstractItemView* view = list->currentView();
    const QModelIndex index = list->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    // Tells the style that the item has a check box. Without this feature it would reserve no room
    // for one and the computed point would miss it.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QPoint at =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
    // A click needs both events. The buttons argument is the state after the event: the left
    // button on press, none on release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
}
} // namespace

class QkTemplateListTest : public FormUiTest
{
protected:
    void SetUp() override
    {
        FormUiTest::SetUp();
        // Points at the application's own year file, so whatever the list's commands change can be
        // queried through it.
        db = app.YearFile().GetDatabase();
        storeTemplate(db, 170, 0, "工资表");
        // The list was filled before the template was stored and shows it only after being read
        // again.
        list()->Refresh();
    }

    QStringList rows() const
    {
        // A row is written as name, nFlag and nForm, such as "工资表 170 0"; the last two together
        // identify an entry.
        QStringList texts;
        for (int row = 0; row < list()->GetItemCount(); ++row)
            texts.append(QString("%1 %2 %3")
                             .arg(list()->GetItemText(row, 0), list()->GetItemText(row, 1),
                                  list()->GetItemText(row, 2)));
        return texts;
    }
    bool enabled(int id) const { return list()->IsCommandEnabled(id); }

    Database* db = nullptr;
};

TEST_F(QkTemplateListTest, RowsShowTheEntriesWithTheirRightsAndAClickChangesNoBox)
{
    // Only 170 0 was stored in SetUp. 171 0 is a built-in entry and is listed without a stored
    // template.
    EXPECT_EQ(rows(), QStringList({"工资表 170 0", "汇总表 171 0"}));
    EXPECT_EQ(list()->GetItemText(0, 3), "工资表") << "a stored template names its built-in entry";
    EXPECT_EQ(list()->GetItemText(1, 3), "汇总表") << "no description: the name";
    EXPECT_TRUE(list()->GetItemCheck(0));

    // With the box user-checkable the same click ticks it off: the click lands.
    QStandardItem* item = list()->model()->item(0, 0);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    clickCheckBox(list(), 0);
    ASSERT_FALSE(list()->GetItemCheck(0));

    // Reading the list again rebuilds the rows and drops the flag set above. The same click then
    // has to leave the box ticked.
    list()->Refresh();
    ASSERT_TRUE(list()->GetItemCheck(0));
    clickCheckBox(list(), 0);
    EXPECT_TRUE(list()->GetItemCheck(0));
}

TEST_F(QkTemplateListTest, TheContextMenuCarriesTheTemplateCommands)
{
    select({0});
    std::unique_ptr<QMenu> menu(list()->CreateContextMenu());
    QStringList texts;
    QMap<QString, bool> state;
    for (QAction* action : menu->actions()) {
        // Separators are written as "-", so the comparison below covers the grouping of the
        // commands as well as their order.
        texts.append(action->isSeparator() ? "-" : action->text());
        state[action->text()] = action->isEnabled();
    }
    const QStringList head = {"新增(&N)...\tCtrl+N",
                              "打开(&O)...\tCtrl+O",
                              "删除(&R)\tDelete",
                              "-",
                              "增加文档模板(&A)",
                              "文档属性 ...",
                              "卸出文档结构 ...",
                              "载入文档结构 ...",
                              "-",
                              "修改模块标签标题 ...",
                              "关闭文档模板框(&X)",
                              "-",
                              "复制(&C)\tCtrl+C"};
    // Only the beginning of the menu is fixed; further commands may follow after the copy command.
    EXPECT_EQ(texts.mid(0, head.size()), head);
    EXPECT_FALSE(texts.contains("修改(&S)...\tCtrl+M"));
    EXPECT_FALSE(texts.contains("剪切(&T)\tCtrl+X"));

    EXPECT_TRUE(state["增加文档模板(&A)"]);
    // Row 0 stays undeletable although a template is stored for it, because nForm 0 marks the
    // built-in entry.
    EXPECT_FALSE(state["删除(&R)\tDelete"]) << "a built-in entry cannot be deleted";
    EXPECT_TRUE(state["文档属性 ..."]);
    EXPECT_TRUE(state["卸出文档结构 ..."]);
    EXPECT_TRUE(state["载入文档结构 ..."]);
    EXPECT_TRUE(state["关闭文档模板框(&X)"]);

    list()->onCommand(ShellCmd::TemplateBox);
    EXPECT_FALSE(frame->IsTemplateBoxVisible());
}

TEST_F(QkTemplateListTest, AddingCopiesTheLastEntryAndSelectsTheCopy)
{
    select({0});
    ASSERT_TRUE(list()->onCommand(FormCmd::AddTemplate));
    // The copy takes the next nForm under the same nFlag, 1 after 0, and is placed before the
    // entries of 171.
    EXPECT_EQ(rows(), QStringList({"工资表 170 0", "复件_工资表 170 1", "汇总表 171 0"}));
    EXPECT_EQ(list()->SelectedRows(), QList<int>{1});
    EXPECT_EQ(list()->GetFocusedItem(), 1);

    select({0});
    ASSERT_TRUE(list()->onCommand(FormCmd::AddTemplate));
    // The second copy gets number 2 but the same name: the prefix is not put on twice. Names need
    // not be unique, as the number tells the entries apart.
    EXPECT_EQ(list()->GetItemText(2, 0), "复件_工资表");
    EXPECT_EQ(list()->GetItemText(2, 2), "2");
    EXPECT_EQ(logEntries(), QStringList({"14 增加文档模板：复件_工资表", "14 增加文档模板：复件_工资表"}));
}

TEST_F(QkTemplateListTest, DeletingAMixedSelectionKeepsTheBuiltInEntriesSelected)
{
    storeTemplate(db, 170, 3, "三");
    storeTemplate(db, 170, 5, "五");
    list()->Refresh();
    ASSERT_EQ(rows(), QStringList({"工资表 170 0", "三 170 3", "五 170 5", "汇总表 171 0"}));
    // Rows 0 and 3 are the built-in 170 0 and 171 0; only row 1, stored as 170 3, can go.
    select({0, 1, 3});
    // A single answer, because the question is put once for the whole selection.
    rec.answer({Msg::IdYes});
    ASSERT_TRUE(list()->onCommand(QkCmd::DeleteItem));
    EXPECT_EQ(rec.texts(), QStringList{"真的要删除文档模扳吗？"});
    EXPECT_EQ(rows(), QStringList({"工资表 170 0", "五 170 5", "汇总表 171 0"})) << "nothing renumbered";
    // 171 0 has moved from row 3 to row 2, so the selection follows the entries and not the old
    // row numbers.
    EXPECT_EQ(list()->SelectedRows(), QList<int>({0, 2}));
    EXPECT_EQ(logEntries(), QStringList{"14 删除文档模板：三"});
}

TEST_F(QkTemplateListTest, CopyAndPasteWithinTheFileMakesANewNumber)
{
    select({0});
    ASSERT_TRUE(list()->onCommand(Cmd::EditCopy));
    QString clip;
    ASSERT_TRUE(GetClipboardText(clip, 519));
    // The clipboard carries the path of the year file and the key "170 0", not the template
    // itself. Pasting reads the template from that file.
    EXPECT_EQ(clip, BuildListClipText(false, db->path(), {"170 0"}));

    ASSERT_TRUE(enabled(Cmd::EditPaste));
    ASSERT_TRUE(list()->onCommand(Cmd::EditPaste));
    // Pasting into the file it came from must not replace the source, so the copy gets the free
    // number 1 and the prefix in its name.
    EXPECT_EQ(rows(), QStringList({"工资表 170 0", "复件_工资表 170 1", "汇总表 171 0"}));
    EXPECT_EQ(list()->SelectedRows(), QList<int>{1});
    EXPECT_EQ(logEntries(), QStringList{"14 从" + db->path() + "粘贴文档模板：复件_工资表"});
}

TEST_F(QkTemplateListTest, PasteFromAnotherFileKeepsTheNumberAndAsksBeforeOverwriting)
{
    Database other;
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.gzd"), 2023));
    ASSERT_TRUE(OpenDatabase(&other, dir.file("2023.gzd")));
    storeTemplate(&other, 170, 0, "去年工资表", 0);
    storeTemplate(&other, 170, 4, "去年月表", 0);
    // The source is closed again before pasting, which finds the file by the path in the clipboard
    // text.
    other.close();
    ASSERT_TRUE(SetClipboardText(BuildListClipText(false, dir.file("2023.gzd"), {"170 0", "170 4"}), 519));

    rec.answer({Msg::IdYes});
    ASSERT_TRUE(list()->onCommand(Cmd::EditPaste));
    // One question only: 170 0 exists here already, whereas 170 4 is free and is taken over
    // unasked.
    EXPECT_EQ(rec.texts(), QStringList{"〔工资表〕已存在，覆盖吗？"});
    EXPECT_EQ(rows(), QStringList({"去年工资表 170 0", "去年月表 170 4", "汇总表 171 0"}));
    EXPECT_EQ(list()->SelectedRows(), QList<int>({0, 1}));
    // Both were stored in the source with nOpen 0, so it is the paste that sets them to 1.
    EXPECT_EQ(QueryScalarInt(db, "Select Count(*) From QkFormList Where nFlag=170 And nOpen=1"), 2);
    EXPECT_EQ(logEntries().size(), 2);
}

TEST_F(QkTemplateListTest, StructuresGoOutToAFileAndComeBackAsACopy)
{
    select({0});
    const QString path = dir.file("结构.gzdtempl");
    // Has to come before the command, which does not return until its file dialog is closed.
    chooseFile(path);
    ASSERT_TRUE(list()->onCommand(FormCmd::ExportStructure));
    EXPECT_EQ(rec.texts(), QStringList{"已成功地将文档结构卸出到文件：" + path + "！"});

    // Drops the message of the export, so that the list checked below begins with the question of
    // the import.
    rec.clear();
    rec.answer({Msg::IdNo});
    chooseFile(path);
    ASSERT_TRUE(list()->onCommand(FormCmd::ImportStructure));
    EXPECT_EQ(rec.texts(), QStringList({"工资表\n\n　　已存在，覆盖吗？",
                                        "已成功地从文件：" + path + "中载入文档结构！"}));
    // Answering No does not give up the import. The structure comes in under the next number, 170
    // 1, with its name unchanged.
    EXPECT_EQ(rows(), QStringList({"工资表 170 0", "工资表 170 1", "汇总表 171 0"}));
    // After one export and one import, both of these parameter rows hold the path that was chosen.
    for (int nCsN : {10, 11})
        EXPECT_EQ(QueryScalarString(&app.ParamFile(),
                                    "Select CsVal As Expr1000 From SysCsTab Where Cs=9009 And CsN=?", {nCsN}),
                  path);
}
