/*
 * Runs the account set search over folders made for each test and checks what it lists, selects
 * and returns. The location field doubles as a progress display while a search runs, so the tests
 * read it both during and after one. The current account set is the 2024 file that the fixture
 * logs into, directly in the temporary folder.
 */
#include "AdminDlgFixture.h"

#include "common/ui/QkEdit.h"
#include "shell/ui/AccountSetSearchDlg.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {
QStringList texts(const QListWidget* pList)
{
    QStringList out;
    for (int i = 0; i < pList->count(); ++i)
        out.append(pList->item(i)->text());
    return out;
}
} // namespace

TEST_F(AdminDlgTest, AccountSetSearchFindsTheSetsAndSelectsTheCurrentOne)
{
    QDir(dir.path()).mkpath("disk/a/b");
    QDir(dir.path()).mkpath("disk/c");
    ASSERT_TRUE(app.makeYearFile(dir.file("disk/a/b/2023.gzd"), 2023));
    // One byte is no database, so 2022 must be missing from the years although its name fits.
    QFile broken(dir.file("disk/a/b/2022.gzd"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("x");
    broken.close();
    // A good file whose name begins with a dot: its folder disk/c must not be listed.
    ASSERT_TRUE(app.makeYearFile(dir.file("disk/c/.2021.gzd"), 2021));

    CAccountSetSearchDlg dlg(app, true);
    dlg.locationEdit()->setText(dir.file("disk"));
    // Each set shows as it is found, not once the whole search is over.
    QStringList shownAt;
    // Records the folder being searched at the moment a row arrives; a list filled only at the end
    // would record "after".
    QObject::connect(dlg.folderList()->model(), &QAbstractItemModel::rowsInserted,
                     [&] { shownAt.append(dlg.IsSearching() ? dlg.locationEdit()->text() : "after"); });
    dlg.OnSearch();
    EXPECT_EQ(shownAt, QStringList{dir.file("disk/a/b")});
    EXPECT_EQ(texts(dlg.folderList()), QStringList{dir.file("disk/a/b")});
    EXPECT_EQ(dlg.locationEdit()->text(), dir.file("disk"));
    EXPECT_TRUE(dlg.searchButton()->isEnabled());
    EXPECT_EQ(logNotes(4), QStringList()) << "the current account set was not among them";

    // Open needs a folder and a year.
    dlg.OnOpen();
    EXPECT_EQ(dlg.m_strResult, "");
    dlg.folderList()->setCurrentRow(0);
    EXPECT_EQ(texts(dlg.yearList()), QStringList{"2023"});
    EXPECT_EQ(dlg.locationEdit()->text(), dir.file("disk/a/b"));
    dlg.OnOpen();
    EXPECT_EQ(dlg.m_strResult, dir.file("disk/a/b/2023.gzd"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // A search that finds the current account set selects it and its year.
    CAccountSetSearchDlg again(app, true);
    // Starting one level higher takes in the current 2024 file.
    again.locationEdit()->setText(dir.path());
    again.OnSearch();
    EXPECT_EQ(texts(again.folderList()), QStringList({dir.path(), dir.file("disk/a/b")}));
    ASSERT_NE(again.folderList()->currentItem(), nullptr);
    EXPECT_EQ(again.folderList()->currentItem()->text(), dir.path());
    ASSERT_NE(again.yearList()->currentItem(), nullptr);
    EXPECT_EQ(again.yearList()->currentItem()->text(), "2024");
    EXPECT_EQ(logNotes(4), QStringList{"搜索账套"});
}

TEST_F(AdminDlgTest, CancelStopsARunningSearch)
{
    for (int i = 0; i < 5; ++i)
        QDir(dir.path()).mkpath(QString("disk/%1/x").arg(i));
    ASSERT_TRUE(app.makeYearFile(dir.file("disk/4/x/2023.gzd"), 2023));
    CAccountSetSearchDlg dlg(app, true);
    dlg.show();
    dlg.locationEdit()->setText(dir.file("disk"));
    bool searching = false;
    // The timer can fire only while OnSearch handles events, so this runs in the middle of the
    // search.
    QTimer::singleShot(0, &dlg, [&] {
        searching = dlg.IsSearching() && !dlg.searchButton()->isEnabled() && dlg.locationEdit()->isReadOnly();
        dlg.reject();
    });
    dlg.OnSearch();
    EXPECT_TRUE(searching);
    EXPECT_TRUE(dlg.isVisible()) << "取消 stops the search, not the dialog";
    // The only set lies in disk/4/x; the empty list shows that the search ended before reaching
    // it.
    EXPECT_EQ(texts(dlg.folderList()), QStringList());
    EXPECT_FALSE(dlg.IsSearching());
    EXPECT_FALSE(dlg.locationEdit()->isReadOnly());
    // With no search running, the same call closes the dialog.
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
}
