#include "ShellUiFixture.h"

#include "common/SysCsTabRow.h"
#include "platform/FileUse.h"
#include "platform/MessageRecorder.h"
#include "module/OperatorPassword.h"
#include "shell/ui/AccountSetSearchDlg.h"
#include "shell/ui/BookDirTree.h"
#include "shell/ui/LoginDlg.h"
#include "common/ui/FolderBrowseDlg.h"
#include "common/ui/QkEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

#include <gtest/gtest.h>

class LoginDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        QDir().mkpath(dir.file("甲单位"));
        file = dir.file("甲单位/2024.gzd");
        ASSERT_TRUE(app.makeYearFile(file, 2024));
        execute("UPDATE OPR SET PSDHASH=? WHERE OPNO='101'", {HashOperatorPassword("abc1")});
    }
    void execute(const QString& sql, const QVariantList& params = {})
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, file));
        db.execute(sql, params);
    }
    void stampVersion(const QString& value, const QString& creator)
    {
        execute("DELETE FROM SysCsTab WHERE Cs=9133");
        execute("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(9133,1,'0',?)", {value});
        execute("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(9133,2,'',?)", {creator});
    }
    // Opens as the operator whose entry begins with strOperator.
    bool open(CLoginDlg& dlg, const QString& strOperator, const QString& strPassword)
    {
        dlg.operatorList()->setCurrentIndex(dlg.operatorList()->findText(strOperator, Qt::MatchStartsWith));
        dlg.passwordEdit()->setText(strPassword);
        dlg.accept();
        return dlg.result() == QDialog::Accepted;
    }

    TempDir dir;
    TestApp app;
    QString file;
    MessageRecorder rec;
};

TEST_F(LoginDlgTest, ShowsTheRememberedFileAndItsOperators)
{
    CLoginDlg dlg(app, "", file, dir.path());
    QString selected;
    EXPECT_TRUE(dlg.tree()->GetSelectedFile(selected));
    EXPECT_EQ(selected, file);
    ASSERT_EQ(dlg.operatorList()->count(), 2);
    EXPECT_EQ(dlg.operatorList()->itemText(0), "101 管理员");
    EXPECT_EQ(dlg.operatorList()->currentIndex(), 1) << "not the system manager unless asked for";

    CLoginDlg again(app, "101", file, dir.path());
    EXPECT_EQ(again.operatorList()->currentText(), "101 管理员");

    // A file outside the remembered root makes its own folder the root.
    CLoginDlg outside(app, "101", file, "/nowhere");
    EXPECT_EQ(outside.m_strRootDir, dir.file("甲单位"));
    EXPECT_EQ(outside.tree()->topLevelItem(0)->text(0), dir.file("甲单位"));

    // Regression: a root whose name the file's folder only began with was
    // taken for its folder, and the file was never shown or selected.
    CLoginDlg prefix(app, "101", file, dir.file("甲"));
    EXPECT_EQ(prefix.m_strRootDir, dir.file("甲单位"));
    QString shown;
    EXPECT_TRUE(prefix.tree()->GetSelectedFile(shown));
    EXPECT_EQ(shown, file);
}

TEST_F(LoginDlgTest, OpenChecksFileOperatorAndPassword)
{
    CLoginDlg nothing(app, "", "", dir.path());
    nothing.accept();
    EXPECT_EQ(rec.last(), "不是有效的年度数据文件！");

    CLoginDlg dlg(app, "101", file, dir.path());
    dlg.operatorList()->setCurrentIndex(-1);
    dlg.accept();
    EXPECT_EQ(rec.last(), "未选择操作员！");

    EXPECT_FALSE(open(dlg, "101", "abc2"));
    EXPECT_EQ(rec.last(), "操作员口令不正确！");
    EXPECT_EQ(rec.flags().last(), unsigned(Msg::IconWarning));

    rec.clear();
    EXPECT_TRUE(open(dlg, "101", "abc1"));
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(dlg.m_env.GetFileName(), file);
    EXPECT_EQ(dlg.m_env.GetOperatorNo(), "101");
    EXPECT_EQ(dlg.m_env.m_strRootDir, dir.path());
    EXPECT_FALSE(dlg.m_env.m_db.isOpen()) << "the dialog keeps no file open";
}

// Regression: a folder in the place of the year file's lock file let the
// clerk in with no lock, free for another program to compact under him.
TEST_F(LoginDlgTest, AYearFileWhoseLockFileIsAFolderIsRefusedNamingIt)
{
    QFile::remove(FileUseLockPath(file));
    ASSERT_TRUE(QDir().mkdir(FileUseLockPath(file)));
    CLoginDlg dlg(app, "101", file, dir.path());
    EXPECT_EQ(dlg.operatorList()->count(), 0);
    dlg.passwordEdit()->setText("abc1");
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rec.texts(), QStringList{"数据文件“" + file + "”的锁文件“" + FileUseLockPath(file) +
                                       "”无法打开，不能使用该数据文件！"});
    EXPECT_FALSE(dlg.m_env.m_db.isOpen());
}

// Once the fault: a listed file that could not be read offered no operator,
// and 打开 said only "未选择操作员！", whatever kept the file shut.
TEST_F(LoginDlgTest, OpenSaysWhyAListedFileOffersNoOperator)
{
    const QString deep = dir.file(QString(80, u'长') + "/" + QString(80, u'路'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir().rename(dir.file("甲单位"), deep + "/甲单位"));
    const QString far = deep + "/甲单位/2024.gzd";
    const QString garbled = dir.file("乙单位/2024.gzd");
    QDir().mkpath(dir.file("乙单位"));
    QFile junk(garbled);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    const struct
    {
        const char* name;
        QString file;
        QString message;
    } cases[] = {
        {"path too long for the engine", far,
         "数据文件“" + far + "”的路径太长，无法打开！\n请把账套移到路径较短的文件夹中。"},
        {"not a data file", garbled, "无法打开此文件！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLoginDlg dlg(app, "101", c.file, dir.path());
        QString selected;
        ASSERT_TRUE(dlg.tree()->GetSelectedFile(selected)) << "listed all the same";
        EXPECT_EQ(selected, c.file);
        EXPECT_EQ(dlg.operatorList()->count(), 0);
        rec.clear();
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(rec.texts(), QStringList{c.message});
        EXPECT_FALSE(dlg.m_env.m_db.isOpen());
    }
}

// Once the fault: an operator deleted after the list was read gave his
// place to the file's first one, whose password nobody typed.
TEST_F(LoginDlgTest, AnOperatorDeletedMeanwhileLogsNobodyIn)
{
    execute("INSERT INTO OPR(OPNO,NA,PSD,PSDHASH) VALUES('106','乙','',?)", {HashOperatorPassword("")});
    CLoginDlg dlg(app, "106", file, dir.path());
    ASSERT_EQ(dlg.operatorList()->currentText(), "106 乙");
    execute("DELETE FROM OPR WHERE OPNO='106'");
    execute("UPDATE OPR SET PSDHASH=? WHERE OPNO='101'", {HashOperatorPassword("")});
    dlg.passwordEdit()->setText("");
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rec.texts(), QStringList{"无此操作员！"});
    EXPECT_EQ(dlg.operatorList()->findText("106", Qt::MatchStartsWith), -1) << "the list is read again";
}

// Regression: the focus went from the password to the folder browser.
TEST_F(LoginDlgTest, PasswordEnterEnterOpens)
{
    CLoginDlg dlg(app, "101", file, dir.path());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.passwordEdit()->setFocus();
    dlg.passwordEdit()->setText("abc1");
    const auto pressEnter = [&dlg] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(dlg.focusWidget(), &press);
    };
    pressEnter();
    auto* pButton = qobject_cast<QPushButton*>(dlg.focusWidget());
    ASSERT_NE(pButton, nullptr);
    ASSERT_EQ(pButton->text(), "&O.打开") << "not the folder browser";
    pressEnter();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rec.texts(), QStringList());
}

// Regression: the first arrow key in the operator list chose the next
// operator and sent the focus on to the password, so the keyboard never
// reached the third one.
TEST_F(LoginDlgTest, ArrowKeysOpenTheOperatorListAndItsCloseUpMovesOn)
{
    CLoginDlg dlg(app, "101", file, dir.path());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QComboBox* pList = dlg.operatorList();
    pList->setFocus();
    dlg.passwordEdit()->setText("abc1");
    const auto press = [](QWidget* pTarget, int nKey) {
        QKeyEvent event(QEvent::KeyPress, nKey, Qt::NoModifier);
        QApplication::sendEvent(pTarget, &event);
    };

    press(pList, Qt::Key_Down);
    EXPECT_TRUE(pList->view()->isVisible()) << "Down opens the list";
    EXPECT_EQ(pList->currentText(), "101 管理员");
    EXPECT_EQ(dlg.focusWidget(), pList);

    press(pList->view(), Qt::Key_Down);
    press(pList->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pList->view()->isVisible());
    EXPECT_EQ(pList->currentText().left(4), "102 ");
    EXPECT_EQ(dlg.focusWidget(), dlg.passwordEdit()) << "the close-up moves on";
    EXPECT_EQ(dlg.passwordEdit()->text(), "") << "another operator's password is not kept";

    // Escape closes the list unchanged and moves on as well.
    pList->setFocus();
    press(pList, Qt::Key_Up);
    ASSERT_TRUE(pList->view()->isVisible());
    press(pList->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pList->view()->isVisible());
    EXPECT_EQ(pList->currentText().left(4), "102 ");
    EXPECT_EQ(dlg.focusWidget(), dlg.passwordEdit());
}

TEST_F(LoginDlgTest, SameOperatorOpensAnotherFileWithoutThePassword)
{
    CLoginDlg dlg(app, "101", file, dir.path());
    COperatorRecord stored;
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, file));
        ASSERT_TRUE(ReadOperator(stored, "101", &db));
    }
    dlg.m_prevOperator = stored;
    EXPECT_TRUE(open(dlg, "101", ""));
}

TEST_F(LoginDlgTest, DataVersionOfTheFile)
{
    struct Case
    {
        const char* stamp;
        QList<int> answers;
        bool opens;
        QString message;
    } cases[] = {
        {"7   30", {}, false, "这是高版本软件“新版”创建的数据文件,不能打开！"},
        {"8   0", {}, false, "这是高版本软件“新版”创建的数据文件,不能打开！"},
        {"6   30", {Msg::IdNo}, false, "这是低版本软件“新版”创建的数据文件，要升级数据吗？"},
        {"7   18", {Msg::IdYes}, true, "这是低版本软件“新版”创建的数据文件，要升级数据吗？"},
        {"7   22", {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        stampVersion(c.stamp, "新版");
        rec.clear();
        rec.answer(c.answers);
        CLoginDlg dlg(app, "101", file, dir.path());
        EXPECT_EQ(open(dlg, "101", "abc1"), c.opens);
        EXPECT_EQ(rec.last(), c.message);
    }

    // A file without version rows is an old one whose maker is unknown.
    execute("DELETE FROM SysCsTab WHERE Cs=9133");
    rec.clear();
    rec.answer({Msg::IdCancel});
    CLoginDlg dlg(app, "101", file, dir.path());
    EXPECT_FALSE(open(dlg, "101", "abc1"));
    EXPECT_EQ(rec.last(), "这是低版本软件“”创建的数据文件，要升级数据吗？");
}

TEST_F(LoginDlgTest, DeleteNeedsTheSystemManagerAndHisPassword)
{
    CLoginDlg dlg(app, "102", file, dir.path());
    dlg.OnDelete();
    EXPECT_EQ(rec.last(), "请选择系统管理操作员“101”，并输入其口令！");

    dlg.operatorList()->setCurrentIndex(0);
    dlg.passwordEdit()->setText("abc2");
    dlg.OnDelete();
    EXPECT_EQ(rec.last(), "系统操作员口令有误，请重输！");
    EXPECT_TRUE(QFile::exists(file));

    dlg.passwordEdit()->setText("abc1");
    rec.answer({Msg::IdYes});
    dlg.OnDelete();
    EXPECT_EQ(rec.last(), "下列数据文件已被删除！\n\t" + file);
    EXPECT_FALSE(QFile::exists(file));
    QString selected;
    EXPECT_FALSE(dlg.tree()->GetSelectedFile(selected));
}

TEST_F(LoginDlgTest, TreeCommandsNeedAYearFile)
{
    CLoginDlg dlg(app, "101", file, dir.path());
    CBookDirTree* tree = dlg.tree();
    EXPECT_TRUE(tree->IsCommandEnabled(43005));
    EXPECT_FALSE(tree->IsCommandEnabled(57634)) << "nothing to copy";
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)); // the folder 甲单位
    EXPECT_FALSE(tree->IsCommandEnabled(43005));
    EXPECT_FALSE(tree->IsCommandEnabled(43007));
    EXPECT_EQ(dlg.operatorList()->count(), 0);

    std::unique_ptr<QMenu> menu(tree->CreateContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section('\t', 0, 0));
    EXPECT_EQ(texts, QStringList({"新增(&N)...", "打开(&O)...", "删除(&R)", "刷新", "搜索 ...", "帮助(&H)",
                                  "计算器(&B)"}));
}

// Regression: with folders AAA and aaa, the remembered aaa/2024 came back as
// AAA/2024, and 刷新 moved the selection there: Enter opened the other unit.
TEST_F(LoginDlgTest, FoldersDifferingInCaseAreTwoAccountSets)
{
    for (const char* unit : {"AAA", "aaa"}) {
        QDir().mkpath(dir.file(unit));
        ASSERT_TRUE(QFile::copy(file, dir.file(unit) + "/2024.gzd"));
    }
    const QString lower = dir.file("aaa/2024.gzd");
    CLoginDlg dlg(app, "101", lower, dir.path());
    QString selected;
    ASSERT_TRUE(dlg.tree()->GetSelectedFile(selected));
    EXPECT_EQ(selected, lower);
    dlg.tree()->OnRefresh();
    ASSERT_TRUE(dlg.tree()->GetSelectedFile(selected));
    EXPECT_EQ(selected, lower);
    EXPECT_FALSE(dlg.tree()->FindItem({dir.path(), "AAA"})->isExpanded());
}

// A new root keeps the selected year when it lies under it.
TEST_F(LoginDlgTest, BrowsedRootKeepsTheSelectedYear)
{
    CLoginDlg dlg(app, "101", file, dir.file("甲单位"));
    QString selected;
    ASSERT_TRUE(dlg.tree()->GetSelectedFile(selected));
    WhenModal<CFolderBrowseDlg>([this](CFolderBrowseDlg* p) {
        p->findChild<QLineEdit*>()->setText(dir.path());
        p->accept();
    });
    dlg.OnBrowseRoot();
    EXPECT_EQ(dlg.m_strRootDir, dir.path());
    EXPECT_EQ(dlg.tree()->topLevelItem(0)->text(0), dir.path());
    selected.clear();
    EXPECT_TRUE(dlg.tree()->GetSelectedFile(selected));
    EXPECT_EQ(selected, file);
}

// Regression: a set found by 搜索 whose year file is named in capitals
// (2023.GZD) came back with no year selected and nobody to log in as.
TEST_F(LoginDlgTest, ASearchedYearFileNamedInCapitalsIsSelected)
{
    QDir().mkpath(dir.file("乙单位"));
    const QString capitals = dir.file("乙单位/2023.GZD");
    ASSERT_TRUE(app.makeYearFile(capitals, 2023));
    CLoginDlg dlg(app, "102", file, dir.path());
    WhenModal<CAccountSetSearchDlg>([&](CAccountSetSearchDlg* p) {
        p->m_strResult = capitals;
        p->accept();
    });
    dlg.OnSearch();
    QString selected;
    EXPECT_TRUE(dlg.tree()->GetSelectedFile(selected));
    EXPECT_EQ(selected, capitals);
    EXPECT_EQ(dlg.operatorList()->currentText(), "101 管理员");
}

// Regression: with the root at aaa, a year of AAA chosen by the search, by a
// new year file or remembered from the last login was taken for aaa's own:
// the tree showed aaa and selected its year, and 打开 logged into the other unit.
TEST_F(LoginDlgTest, AYearOfAFolderNamedLikeTheRootInOtherLettersIsNotTheRoots)
{
    for (const char* unit : {"AAA", "aaa"}) {
        QDir().mkpath(dir.file(unit));
        ASSERT_TRUE(QFile::copy(file, dir.file(unit) + "/2024.gzd"));
    }
    const QString lower = dir.file("aaa");
    const QString upper = dir.file("AAA/2024.gzd");
    QString selected;
    {
        CLoginDlg dlg(app, "101", upper, lower);
        ASSERT_TRUE(dlg.tree()->GetSelectedFile(selected));
        EXPECT_EQ(selected, upper) << "remembered";
    }
    CLoginDlg dlg(app, "101", lower + "/2024.gzd", lower);
    WhenModal<CAccountSetSearchDlg>([&](CAccountSetSearchDlg* p) {
        p->m_strResult = upper;
        p->accept();
    });
    dlg.OnSearch();
    selected.clear();
    ASSERT_TRUE(dlg.tree()->GetSelectedFile(selected));
    EXPECT_EQ(selected, upper) << "searched";
}

// Regression: a folder named "2024 年" beside the year file 2024 read as that
// year: the remembered file inside it came back as the file beside it, and
// the folder's own item opened that file.
TEST_F(LoginDlgTest, AFolderNamedLikeAYearIsNoYearFile)
{
    const QString inside = dir.file("甲单位/2024 年/2024.gzd");
    QDir().mkpath(dir.file("甲单位/2024 年"));
    ASSERT_TRUE(QFile::copy(file, inside));
    CLoginDlg dlg(app, "101", inside, dir.path());
    QString selected;
    ASSERT_TRUE(dlg.tree()->GetSelectedFile(selected));
    EXPECT_EQ(selected, inside);
    QTreeWidgetItem* pSet = dlg.tree()->FindItem({dir.path(), "甲单位"});
    ASSERT_EQ(pSet->childCount(), 2);
    dlg.tree()->setCurrentItem(pSet->child(1));
    ASSERT_EQ(pSet->child(1)->childCount(), 1) << "the folder's item";
    selected.clear();
    EXPECT_FALSE(dlg.tree()->GetSelectedFile(selected)) << selected.toStdString();
}
