/*
 * Drives CFolderBrowseDlg the way an operator would: a path is typed or picked in the tree and
 * then confirmed by button or Enter. The fixture builds a small folder tree on disk, and its
 * MessageRecorder both captures the dialog's messages and supplies the answers to its questions.
 * Answers must be queued before confirming, because the question is asked during the click.
 * Afterwards the tests look at the dialog's result, GetFolder, the messages and the disk.
 */
#include "common/ui/FolderBrowseDlg.h"

#include "platform/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FolderBrowseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        // Under "tree", deep holds a folder and leaf does not; this difference decides which of
        // them the dialog's tree lists.
        ASSERT_TRUE(root.mkpath(u"tree/deep/deeper"_qs));
        ASSERT_TRUE(root.mkpath(u"tree/leaf"_qs));
        QFile file(m_dir.file(u"file.txt"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The dialog has no accessors for its controls, so they are looked up by type; this relies on
    // there being one edit and one tree to find.
    static QLineEdit* edit(const CFolderBrowseDlg& dlg) { return dlg.findChild<QLineEdit*>(); }
    static QTreeWidget* tree(const CFolderBrowseDlg& dlg) { return dlg.findChild<QTreeWidget*>(); }

    // Types strPath and presses 确认.
    static void confirm(CFolderBrowseDlg& dlg, const QString& strPath)
    {
        edit(dlg)->setText(strPath);
        // The confirm button has to be the first push button found, so adding another before it
        // would make the tests press the wrong one.
        dlg.findChildren<QPushButton*>().at(0)->click();
    }

    // Walks the tree down from the root of the file system to strPath,
    // expanding each level on the way; null when a level is not listed.
    static QTreeWidgetItem* walkTo(QTreeWidget* pTree, const QString& strPath)
    {
        QTreeWidgetItem* pItem = nullptr;
        // The root is searched for by its text because the first top-level item is the start
        // folder, not necessarily "/".
        for (int i = 0; i < pTree->topLevelItemCount(); ++i)
            if (pTree->topLevelItem(i)->text(0) == u"/")
                pItem = pTree->topLevelItem(i);
        // "/a/b" gives the levels a and b; the empty part before the first slash is skipped.
        for (const QString& strLevel : strPath.split(u'/', Qt::SkipEmptyParts)) {
            // Reached when there is no root item or when the level before was not found.
            if (!pItem)
                return nullptr;
            pItem->setExpanded(true);
            QTreeWidgetItem* pChild = nullptr;
            for (int i = 0; i < pItem->childCount(); ++i)
                if (pItem->child(i)->text(0) == strLevel)
                    pChild = pItem->child(i);
            pItem = pChild;
        }
        return pItem;
    }

    TempDir m_dir;
    MessageRecorder m_recorder;
};

TEST_F(FolderBrowseTest, OpensWithTheFolderInTheEditAndTheTreeAtItsStart)
{
    CFolderBrowseDlg dlg(m_dir.path());
    dlg.show();
    EXPECT_EQ(m_dir.path(), edit(dlg)->text());
    EXPECT_EQ(m_dir.path(), dlg.GetFolder());
    QTreeWidgetItem* pFirst = tree(dlg)->topLevelItem(0);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_TRUE(pFirst->isExpanded());
    // The starting folder is the current item, yet the edit must keep the full path given to the
    // constructor.
    EXPECT_EQ(pFirst, tree(dlg)->currentItem());
}

TEST_F(FolderBrowseTest, TreeListsFoldersThatHoldFoldersAndWritesTheChoice)
{
    CFolderBrowseDlg dlg{QString()};
    dlg.show();
    QTreeWidgetItem* pTree = walkTo(tree(dlg), m_dir.file(u"tree"_qs));
    ASSERT_NE(nullptr, pTree);
    pTree->setExpanded(true);
    ASSERT_EQ(1, pTree->childCount()); // deep; leaf and deep/deeper hold no folder
    EXPECT_EQ(u"deep"_qs, pTree->child(0)->text(0));
    pTree->child(0)->setExpanded(true);
    // deep is listed because it holds deeper, but deeper itself is empty and therefore missing
    // below it.
    EXPECT_EQ(0, pTree->child(0)->childCount());

    // Selecting an item must write its full path into the edit, which is what the confirm button
    // then takes.
    tree(dlg)->setCurrentItem(pTree->child(0));
    EXPECT_EQ(m_dir.file(u"tree/deep"_qs), edit(dlg)->text());
    dlg.findChildren<QPushButton*>().at(0)->click();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(m_dir.file(u"tree/deep"_qs), dlg.GetFolder());
    EXPECT_TRUE(m_recorder.texts().isEmpty());
}

TEST_F(FolderBrowseTest, RefusedPathsKeepTheDialogOpen)
{
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {QString(), u"没有指定文件夹名！"_qs},
        {m_dir.file(u"file.txt"_qs), u"文件名已存在！"_qs},
        {m_dir.file(u"a*b"_qs), u"文件名不能包含以下字母！\n\n\t/?*|<>\""_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The recorder lives as long as the test, so messages from the previous case are dropped
        // first.
        m_recorder.clear();
        CFolderBrowseDlg dlg(m_dir.path());
        dlg.show();
        confirm(dlg, c.path);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(QStringList{c.message}, m_recorder.texts());
        EXPECT_EQ(Msg::IconError, m_recorder.flags().value(0));
    }
}

TEST_F(FolderBrowseTest, MissingFolderAnsweredNoClosesWithThePath)
{
    const QString strMissing = m_dir.file(u"new/sub"_qs);
    // No means "do not create", not "go back": the dialog still closes as accepted with the
    // missing path.
    m_recorder.answer({Msg::IdNo});
    CFolderBrowseDlg dlg(m_dir.path());
    dlg.show();
    confirm(dlg, strMissing);
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(strMissing, dlg.GetFolder());
    EXPECT_EQ(QStringList{u"文件夹“%1”不存在，要创建它吗？"_qs.arg(strMissing)}, m_recorder.texts());
    EXPECT_FALSE(QFileInfo::exists(strMissing));
}

TEST_F(FolderBrowseTest, MissingFolderAnsweredYesIsCreated)
{
    // Neither new nor new/sub exists, so creation has to make both levels.
    const QString strMissing = m_dir.file(u"new/sub"_qs);
    m_recorder.answer({Msg::IdYes});
    CFolderBrowseDlg dlg(m_dir.path());
    dlg.show();
    confirm(dlg, strMissing);
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(strMissing, dlg.GetFolder());
    EXPECT_TRUE(QFileInfo(strMissing).isDir());
}

// Regression: a folder that cannot be created used to come back as the answer.
TEST_F(FolderBrowseTest, FolderThatCannotBeCreatedIsReportedAndTheDialogStays)
{
    m_recorder.answer({Msg::IdYes});
    CFolderBrowseDlg dlg(m_dir.path());
    dlg.show();
    // Linux does not let anyone create folders under /proc, so this fails even for root.
    confirm(dlg, u"/proc/vodi-no-such-folder/sub"_qs);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(QDialog::Accepted, dlg.result());
    // First the question whether to create the folder, then the failure.
    ASSERT_EQ(2, m_recorder.texts().size());
    EXPECT_EQ(u"创建文件夹失败！"_qs, m_recorder.texts().at(1));
    EXPECT_EQ(Msg::IconError, m_recorder.flags().at(1));
}

TEST_F(FolderBrowseTest, ExistingFolderIsFoundWithoutRegardToCase)
{
    CFolderBrowseDlg dlg(m_dir.path());
    dlg.show();
    // The answer carries the spelling on disk, tree/deep, and no offer to create TREE/Deep
    // appears.
    confirm(dlg, m_dir.file(u"TREE/Deep"_qs));
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(m_dir.file(u"tree/deep"_qs), dlg.GetFolder());
    EXPECT_TRUE(m_recorder.texts().isEmpty());
}

TEST_F(FolderBrowseTest, EnterChecksLikeConfirm)
{
    CFolderBrowseDlg dlg(m_dir.path());
    dlg.show();
    edit(dlg)->setText(QString());
    // One event serves both presses: sendEvent returns after it is handled, and the first press is
    // refused, so the dialog is still open for the second.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_qs);
    QApplication::sendEvent(edit(dlg), &enter);
    EXPECT_EQ(QStringList{u"没有指定文件夹名！"_qs}, m_recorder.texts());

    edit(dlg)->setText(m_dir.file(u"tree"_qs));
    QApplication::sendEvent(edit(dlg), &enter);
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(m_dir.file(u"tree"_qs), dlg.GetFolder());
}

} // namespace
