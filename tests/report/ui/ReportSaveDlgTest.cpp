// Widget test of dialog 832; belongs in tests/report/ui once that folder is built.
#include "ReportFile.h"

#include "common/ui/QkEdit.h"
#include "report/ui/ReportSaveDlg.h"

// Builds the dialog in its different modes over a small catalogue, fills its fields by control
// number and calls accept() directly, as OK would. The outcome is read from the recorded messages,
// the dialog's result and m_child, and the rows of bbInfo7. A new child is only handed back to the
// caller, while the modify modes change the catalogue themselves.
class ReportSaveDlgTest : public ReportFileTest
{
protected:
    // The mother is saved as a real report, which gives it a bbInfo7 row of its own; the children
    // are bare catalogue rows. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    void addReport(int nNo, const QStringList& children, const QStringList& names = {})
    {
        CQkbbData data = makeReport(1, 1, QStringLiteral("报表%1").arg(nNo));
        ASSERT_TRUE(data.SaveToDatabase(nNo, QString(), false, &db));
        // names may be shorter than children: value(i) then gives an empty name.
        for (int i = 0; i < children.size(); ++i)
            db.execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,?,'')",
                       {nNo, children[i], names.value(i)});
    }

    // The fields carry their control number as object name. The result is null when the dialog has
    // no such field.
    static CQkEdit* edit(CReportSaveDlg& dlg, int nId)
    {
        return dlg.findChild<CQkEdit*>(QString::number(nId));
    }
};

TEST_F(ReportSaveDlgTest, NewChildProposesTheNextNumberAndTheGreatestName)
{
    QStringList months, names;
    for (int m = 1; m <= 12; ++m) {
        months.append(QString::number(m));
        // The two-digit month makes text order agree with month order: "12月" is the greatest name,
        // while an unpadded "9月" would sort after it.
        names.append(QStringLiteral("%1月").arg(m, 2, 10, QLatin1Char('0')));
    }
    addReport(5, months, names);
    CReportSaveDlg dlg(CReportSaveDlg::MODE_NEW_CHILD, 5, QString(), &db);
    EXPECT_EQ(dlg.windowTitle(), "新增子表");
    EXPECT_EQ(edit(dlg, 1048)->text(), "13");
    EXPECT_EQ(edit(dlg, 1049)->text(), "12月");
    EXPECT_EQ(edit(dlg, 1045)->text(), "5");
    EXPECT_EQ(edit(dlg, 1046)->text(), "报表5");
    EXPECT_FALSE(edit(dlg, 1046)->isEnabled());
    EXPECT_TRUE(edit(dlg, 1049)->isEnabled());

    // Under "13", which has no children, numbering starts at 1 below that path, and with no name
    // to follow only "月" is proposed.
    CReportSaveDlg below(CReportSaveDlg::MODE_NEW_CHILD, 5, QStringLiteral("13"), &db);
    EXPECT_EQ(edit(below, 1048)->text(), "13\\1");
    EXPECT_EQ(edit(below, 1049)->text(), "月");

    // Report 5 is the highest number, so 6 is proposed for the new mother and 1 for its first
    // child.
    CReportSaveDlg mother(CReportSaveDlg::MODE_NEW_MOTHER_AND_CHILD, -1, QString(), &db);
    EXPECT_EQ(edit(mother, 1045)->text(), "6");
    EXPECT_EQ(edit(mother, 1048)->text(), "1");
    EXPECT_EQ(edit(mother, 1049)->text(), "月");
}

TEST_F(ReportSaveDlgTest, RefusedInputKeepsTheDialogOpenOnTheField)
{
    // Report 5 with the single child 1 is what the cases rely on: number 5 is taken, and "4\1" has
    // no parent 4.
    addReport(5, {"1"});
    struct Case
    {
        const char* name;
        int nMode;
        int nField;
        QString text;
        QString message;
        int nFocus;
    } cases[] = {
        {"doubled separator", 2, 1048, "1\\\\2", "子表号不正确！", 1048},
        {"leading separator", 2, 1048, "\\1", "子表号不正确！", 1048},
        {"trailing separator", 2, 1048, "1\\", "子表号不正确！", 1048},
        {"level beginning with 0", 2, 1048, "1\\02", "子表号不正确！", 1048},
        {"no parent", 2, 1048, "4\\1", "该子表无父级！", 1048},
        {"empty path", 2, 1048, "", "子表号不能为空！", 1048},
        {"empty number", 0, 1045, "", "母表号不能为空！", 1045},
        {"number 0", 0, 1045, "0", "母表号应为大于 0 的数！", 1045},
        {"empty name", 0, 1046, "", "母表名不能为空！", 1046},
        {"a new report under a number another holds", 0, 1045, "5", "该报表已存在！", 1045},
        {"a new report and child table under a number another holds", 1, 1045, "5", "该报表已存在！", 1045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReportSaveDlg dlg(c.nMode, 5, QString(), &db);
        // The dialog has to be shown, or the later check that it is still visible could not hold.
        dlg.show();
        // The mother's name is filled first so that it is not what gets refused. The case's own
        // text comes second, which lets the "empty name" case blank it again.
        edit(dlg, 1046)->setText("名");
        edit(dlg, c.nField)->setText(c.text);
        messages.clear();
        dlg.accept();
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.flags(), QList<unsigned>{Msg::IconError});
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), edit(dlg, c.nFocus));
    }
}

TEST_F(ReportSaveDlgTest, AcceptedNewChildWritesNothing)
{
    addReport(5, {"1"});
    CReportSaveDlg dlg(CReportSaveDlg::MODE_NEW_CHILD, 5, QString(), &db);
    dlg.show();
    // Only the parent, 1, has to exist; the number may skip 1\1 and 1\2.
    edit(dlg, 1048)->setText("1\\3");
    edit(dlg, 1050)->setText("77");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_child.nNo, 5);
    EXPECT_EQ(dlg.m_child.sSubNo, "1\\3");
    EXPECT_EQ(dlg.m_child.srptNo, "77");
    // The mother's row and child 1 are still the only ones.
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=5"), 2);
}

TEST_F(ReportSaveDlgTest, ModifyModesRenameThroughTheCatalogue)
{
    addReport(5, {"1", "2"});
    addReport(6, {});
    CReportSaveDlg mother(CReportSaveDlg::MODE_MODIFY_MOTHER, 5, QString(), &db);
    mother.show();
    EXPECT_FALSE(edit(mother, 1048)->isEnabled());
    // Number 6 belongs to the other report, so the first accept is refused. The same dialog stays
    // open and is used again with a free number.
    edit(mother, 1045)->setText("6");
    mother.accept();
    EXPECT_EQ(messages.texts(), QStringList{"该报表已存在！"});
    EXPECT_TRUE(mother.isVisible());
    edit(mother, 1045)->setText("9");
    edit(mother, 1047)->setText("R9");
    mother.accept();
    EXPECT_EQ(mother.result(), QDialog::Accepted);
    // The mother's row and both children moved to the new number together.
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=9"), 3);

    // Works on report 9, so it depends on the renaming just done.
    CReportSaveDlg child(CReportSaveDlg::MODE_MODIFY_CHILD, 9, QStringLiteral("2"), &db);
    child.show();
    EXPECT_EQ(edit(child, 1048)->text(), "2");
    edit(child, 1048)->setText("1");
    // The mother's refusal is still recorded and would otherwise be counted with this one.
    messages.clear();
    child.accept();
    EXPECT_EQ(messages.texts(), QStringList{"该子表已存在！"});
    edit(child, 1048)->setText("7");
    child.accept();
    EXPECT_EQ(child.result(), QDialog::Accepted);
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=9 And sSubNo='7'"), 1);
}
