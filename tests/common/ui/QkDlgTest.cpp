/*
 * Tests the common dialog base: where Enter leads, its context menu, its background picture and
 * its refusal to be minimised. FormDlg supplies a small form and switches for the overridable
 * hooks, and bitmap files are built in memory byte by byte. Picture tests go from looking up and
 * installing files, through reading them, to the whole command with its file dialog. Menus and
 * modal dialogs block in their own event loops, so a zero timer is set before each is opened to
 * inspect and close it. Tests that write to the real data folder remove what they put there.
 */
#include "common/DlgPictureFiles.h"
#include "common/QkCommandIds.h"
#include "common/ui/BitmapFileDlg.h"
#include "common/ui/CalculatorHook.h"
#include "common/ui/QkDib.h"
#include "common/ui/QkDlg.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/CommandTable.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 2 x 2 .bmp file. nHeader is the information header's size, nColorsUsed
// its colours-used field.
QByteArray bmpFile(int nBits, int nColorsUsed = 0, int nHeader = 40, const char* pMagic = "BM")
{
    // Up to 8 bits the file has a colour table, and a colours-used field of 0 means a full one: 1
    // << 8 = 256 entries. At 24 bits there is none.
    const int nColors = nBits <= 8 ? (nColorsUsed ? nColorsUsed : 1 << nBits) : 0;
    // Rows are padded to whole groups of 4 bytes. Two pixels of 24 bits are 48 bits, (48 + 31) /
    // 32 = 2 groups, so 8 bytes; at 8 bits, (16 + 31) / 32 = 1 group, so 4 bytes.
    const int nStride = (2 * nBits + 31) / 32 * 4;
    // Pixels follow the 14-byte file header, the information header and the table: 14 + 40 = 54 at
    // 24 bits, 54 + 4 * 256 = 1078 at 8 bits.
    const quint32 nOffset = 14 + nHeader + 4 * nColors;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, while the fields of a .bmp are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(pMagic, 2);
    out << quint32(nOffset + 2 * nStride) << quint32(0) << nOffset;
    // These fields take 40 bytes whatever nHeader says. A smaller nHeader changes the size field
    // and the offsets but not the bytes written here; a larger one is filled up with zeros below.
    out << quint32(nHeader) << qint32(2) << qint32(2) << quint16(1) << quint16(nBits) << quint32(0)
        << quint32(2 * nStride) << qint32(2835) << qint32(2835) << quint32(nColorsUsed) << quint32(0);
    for (int i = 40; i < nHeader; ++i)
        out << quint8(0);
    for (int i = 0; i < nColors; ++i)
        out << quint8(i) << quint8(255 - i) << quint8(i / 2) << quint8(0);
    // Pixel bytes are 0 or 1, so the colour indexes stay inside even the smallest table used,
    // which has 16 entries.
    for (int i = 0; i < 2 * nStride; ++i)
        out << quint8(i & 1);
    return bytes;
}

// Makes the parent folders first, since QFile does not create them. A short write counts as
// failure, just as a failed open does.
bool writeFile(const QString& strPath, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The event goes to the given widget, not to whichever has the focus, so tests set the focus
// themselves before calling this.
void pressEnter(QWidget* pWidget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(pWidget, &press);
}

// Two edits, a check box, OK and Cancel, as the program's dialogs have them.
class FormDlg : public CQkDlg
{
public:
    // The order of creation is also the tab order, and the Enter tests follow it: first edit,
    // second edit, check box, OK. The dialog is the parent of all five and deletes them.
    explicit FormDlg(int nIDD = 900) : CQkDlg(nIDD)
    {
        auto* pLayout = new QVBoxLayout(this);
        for (QWidget* pWidget :
             std::initializer_list<QWidget*>{m_pEdit1 = new QLineEdit(this), m_pEdit2 = new QLineEdit(this),
             m_pCheck = new QCheckBox(QStringLiteral("选项"), this), m_pOk = new QPushButton("确定", this),
             m_pCancel = new QPushButton("取消", this)})
            pLayout->addWidget(pWidget);
        connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit* m_pEdit1;
    QLineEdit* m_pEdit2;
    QCheckBox* m_pCheck;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    // The answer CheckOK gives; false must keep the dialog open.
    bool m_bAllow = true;
    // Counts the CheckOK calls, which shows whether an Enter was taken as OK or merely moved the
    // focus.
    int m_nChecks = 0;
    int m_nDenied = 0; // a command greyed by IsCommandAllowed
    // Makes PrepareContextMenu take out the first item, to show that a derived dialog can change
    // the finished menu.
    bool m_bDropHelp = false;

protected:
    bool CheckOK() override
    {
        ++m_nChecks;
        return m_bAllow;
    }
    bool IsCommandAllowed(int nId) override { return nId != m_nDenied; }
    void PrepareContextMenu(QMenu* pPopup) override
    {
        if (m_bDropHelp)
            pPopup->removeAction(pPopup->actions().first());
    }
};

QList<int> menuIds(const QMenu* pMenu)
{
    QList<int> ids;
    for (const QAction* pAction : pMenu->actions())
        ids.append(CommandTable::commandId(pAction));
    return ids;
}

// Used to confirm that a default CDlgPictureFiles writes into the user's own data folder.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

TEST(QkDlgTest, EnterMovesTheFocusAndOkComesOnlyFromTheOkButton)
{
    FormDlg dlg;
    dlg.show();
    dlg.m_pEdit1->setFocus();
    pressEnter(dlg.m_pEdit1);
    // The dialog's focusWidget() is asked, not the application's, because it gives the right child
    // even when the window is not active.
    EXPECT_EQ(dlg.m_pEdit2, dlg.focusWidget());
    pressEnter(dlg.m_pEdit2);
    EXPECT_EQ(dlg.m_pCheck, dlg.focusWidget());
    pressEnter(dlg.m_pCheck);
    EXPECT_EQ(dlg.m_pOk, dlg.focusWidget());
    EXPECT_EQ(0, dlg.m_nChecks);
    EXPECT_TRUE(dlg.isVisible());

    // On OK, Enter is OK, and a refusing CheckOK keeps the dialog open.
    dlg.m_bAllow = false;
    pressEnter(dlg.m_pOk);
    EXPECT_EQ(1, dlg.m_nChecks);
    EXPECT_TRUE(dlg.isVisible());
    dlg.m_bAllow = true;
    pressEnter(dlg.m_pOk);
    EXPECT_EQ(2, dlg.m_nChecks);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(QDialog::Accepted, dlg.result());
}

TEST(QkDlgTest, EnterOnCancelCancelsAndWithoutFocusMovesEnterIsOk)
{
    FormDlg dlg;
    dlg.show();
    dlg.m_pCancel->setFocus();
    pressEnter(dlg.m_pCancel);
    // Cancel closes the dialog without asking CheckOK.
    EXPECT_EQ(0, dlg.m_nChecks);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(QDialog::Rejected, dlg.result());

    FormDlg plain;
    // With the switch off, Enter in an edit goes straight to OK, so the check runs once and the
    // dialog is accepted.
    plain.m_bEnterMovesFocus = false;
    plain.show();
    plain.m_pEdit1->setFocus();
    pressEnter(plain.m_pEdit1);
    EXPECT_EQ(1, plain.m_nChecks);
    EXPECT_EQ(QDialog::Accepted, plain.result());
}

TEST(QkDlgTest, EnterPressesAFocusedToolButtonButNotACheckBox)
{
    FormDlg dlg;
    auto* pBrowse = new QToolButton(&dlg);
    pBrowse->setText(QStringLiteral("…"));
    dlg.layout()->addWidget(pBrowse);
    int nClicks = 0;
    QObject::connect(pBrowse, &QToolButton::clicked, [&] { ++nClicks; });
    dlg.show();
    pBrowse->setFocus();
    pressEnter(pBrowse);
    EXPECT_EQ(1, nClicks);
    // The tool button takes Enter as a click, so the focus must not move on as well.
    EXPECT_EQ(pBrowse, dlg.focusWidget());

    dlg.m_pCheck->setFocus();
    pressEnter(dlg.m_pCheck);
    EXPECT_FALSE(dlg.m_pCheck->isChecked()) << "Enter is no click on a check box";
    EXPECT_EQ(dlg.m_pOk, dlg.focusWidget());
}

TEST(QkDlgTest, ContextMenuItemsAreAdjustedByTheDerivedDialog)
{
    FormDlg dlg;
    // The caller owns the menu, so it is held in a unique_ptr, and reset() below frees the first
    // one.
    std::unique_ptr<QMenu> pMenu(dlg.CreateContextMenu());
    EXPECT_EQ(QList<int>({Cmd::Help, QkCmd::Calculator, QkCmd::ChangeBackground}), menuIds(pMenu.get()));
    EXPECT_EQ(
        QStringList({"帮助(&H)\tF1", "计算器\tF12", "改变背景图案..."}),
        QStringList({pMenu->actions()[0]->text(), pMenu->actions()[1]->text(), pMenu->actions()[2]->text()}));
    EXPECT_FALSE(pMenu->actions()[0]->isEnabled()) << "no help file: greyed, as in the main window";
    for (const QAction* pAction : pMenu->actions().mid(1))
        EXPECT_TRUE(pAction->isEnabled());

    // A denied command stays in the menu, greyed, while an item removed by the hook is gone. With
    // Help removed, the calculator moves up to index 0.
    dlg.m_nDenied = QkCmd::ChangeBackground;
    dlg.m_bDropHelp = true;
    pMenu.reset(dlg.CreateContextMenu());
    EXPECT_EQ(QList<int>({QkCmd::Calculator, QkCmd::ChangeBackground}), menuIds(pMenu.get()));
    EXPECT_TRUE(pMenu->actions()[0]->isEnabled());
    EXPECT_FALSE(pMenu->actions()[1]->isEnabled());

    // The calculator opens empty and sends nothing back.
    QList<std::pair<bool, QString>> calls;
    // The runner is shared by the whole program and this one refers to a local list, so the
    // previous runner is put back before the list goes out of scope.
    const CalculatorRunner previous =
        SetCalculatorRunner([&calls](bool bSendBack, const QString& strExpression, QString&) {
            calls.append({bSendBack, strExpression});
            return true;
        });
    pMenu->actions()[0]->trigger();
    SetCalculatorRunner(previous);
    EXPECT_EQ((QList<std::pair<bool, QString>>{{false, QString()}}), calls);
}

TEST(QkDlgTest, RightClickShowsTheMenuButTheMenuKeyDoesNot)
{
    FormDlg dlg;
    dlg.show();
    QStringList shown;
    // Records the title of an open menu and closes it, which lets the blocked sendEvent return.
    // With no menu open it does nothing.
    auto closeMenus = [&shown] {
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown.append(pMenu->title());
            pMenu->close();
        }
    };
    QTimer::singleShot(0, closeMenus);
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(5, 5), dlg.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dlg, &mouse);
    EXPECT_EQ(QStringList({"对话框右键菜单"}), shown);

    QTimer::singleShot(0, closeMenus);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), dlg.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dlg, &key);
    // With no menu there is no inner event loop to fire the timer. Running it here lets a menu
    // opened by mistake be recorded, and keeps the callback from firing later, when the list is
    // gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(1, shown.size());
}

TEST(QkDlgTest, PictureLookupOrder)
{
    TempDir program;
    TempDir data;
    // The path carries the program's base name as well as its folder; picture names are built on
    // it, such as vodi_Dlg805.bmp for dialog 805.
    const QString strProgram = program.file("vodi");
    // In the names, P/ stands for the program's folder and D/ for the data folder. A picture with
    // the dialog's own number wins over a shared one, and within each kind the data folder wins.
    struct Case
    {
        const char* name;
        QStringList present; // files made before the lookup
        QString expected;    // "" for no picture
    } cases[] = {
        {"none", {}, ""},
        {"shared beside the program", {"P/vodi_Dlg.bmp"}, "P/vodi_Dlg.bmp"},
        {"the operator's shared one first", {"P/vodi_Dlg.bmp", "D/vodi_Dlg.bmp"}, "D/vodi_Dlg.bmp"},
        {"the dialog's own before any shared one",
         {"P/vodi_Dlg805.bmp", "D/vodi_Dlg.bmp"},
         "P/vodi_Dlg805.bmp"},
        {"the operator's own first of all",
         {"P/vodi_Dlg805.bmp", "D/vodi_Dlg805.bmp", "P/vodi_Dlg.bmp", "D/vodi_Dlg.bmp"},
         "D/vodi_Dlg805.bmp"},
        {"another dialog's picture is not taken", {"P/vodi_Dlg806.bmp", "D/vodi_Dlg80.bmp"}, ""},
    };
    // mid(1) drops the letter but keeps the slash, so "P/vodi_Dlg.bmp" becomes the program folder
    // followed by "/vodi_Dlg.bmp".
    auto path = [&](const QString& strName) {
        return (strName.startsWith("P/") ? program.path() : data.path()) + strName.mid(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& strName : c.present)
            ASSERT_TRUE(writeFile(path(strName), bmpFile(24)));
        // An empty name is handled apart, since path() would turn it into the data folder itself.
        const QString strExpected = QString(c.expected).isEmpty() ? QString() : path(c.expected);
        EXPECT_EQ(strExpected, CDlgPictureFiles(strProgram, data.path()).Find(805));
        // Both folders serve all the cases, so a file left over would change the next lookup.
        for (const QString& strName : c.present)
            QFile::remove(path(strName));
    }
    // The target is named in the data folder whether or not a file is there. An empty program path
    // gives no base name to build on, hence no target.
    EXPECT_EQ(data.file("vodi_Dlg805.bmp"), CDlgPictureFiles(strProgram, data.path()).Target(805));
    EXPECT_EQ(QString(), CDlgPictureFiles(QString(), data.path()).Target(805));
}

TEST(QkDlgTest, InstallingAPictureReplacesTheTargetWholeOrNotAtAll)
{
    TempDir program;
    TempDir data;
    // The subfolders do not exist yet, so a successful install also has to create them.
    const CDlgPictureFiles files(program.file("vodi"), data.file("sub/folder"));
    const QString strTarget = files.Target(7);
    ASSERT_TRUE(writeFile(program.file("chosen.bmp"), bmpFile(24)));

    EXPECT_EQ(CDlgPictureFiles::Change::Failed, files.Install(7, program.file("missing.bmp")));
    EXPECT_FALSE(QFile::exists(strTarget));
    EXPECT_EQ(CDlgPictureFiles::Change::Copied, files.Install(7, program.file("chosen.bmp")));
    EXPECT_EQ(strTarget, files.Find(7));
    // Choosing the installed picture itself is reported as unchanged, and is not copied onto
    // itself.
    EXPECT_EQ(CDlgPictureFiles::Change::Unchanged, files.Install(7, strTarget));

    ASSERT_TRUE(writeFile(program.file("other.bmp"), bmpFile(8)));
    // The new file is longer, 1086 bytes against 70, and the whole content is compared below, so a
    // partly replaced target would be noticed.
    EXPECT_EQ(CDlgPictureFiles::Change::Copied, files.Install(7, program.file("other.bmp")));
    QFile copy(strTarget);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmpFile(8), copy.readAll());

    // A data folder that cannot be made leaves nothing behind.
    ASSERT_TRUE(writeFile(data.file("blocked"), "x"));
    // An ordinary file stands where the data folder should be, so the folder cannot be created and
    // the install has to fail.
    const CDlgPictureFiles blocked(program.file("vodi"), data.file("blocked"));
    EXPECT_EQ(CDlgPictureFiles::Change::Failed, blocked.Install(7, program.file("chosen.bmp")));
}

// The refused cases each spoil one thing in a file that is otherwise readable. Cut to 40 bytes it
// ends inside its 54 bytes of headers; with 0x36, that is 54, as its size field at byte 2, it
// claims to stop where the pixels begin.
TEST(QkDlgTest, OnlyBitmapsWithTheCommonHeaderAreShown)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        int colors; // -1: refused
    } cases[] = {
        {"24 bits, no colour table", bmpFile(24), 0},
        {"8 bits, colours used 0", bmpFile(8), 256},
        {"8 bits, 16 colours used", bmpFile(8, 16), 16},
        {"4 bits", bmpFile(4), 16},
        {"newer header kind", bmpFile(24, 0, 108), -1},
        {"older header kind", bmpFile(24, 0, 12), -1},
        {"not BM", bmpFile(24, 0, 40, "MB"), -1},
        {"shorter than its headers", bmpFile(24).left(40), -1},
        {"no pixel data by its header", bmpFile(24).replace(2, 4, QByteArray("\x36\0\0\0", 4)), -1},
        {"empty", QByteArray(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.file);
        buffer.open(QIODevice::ReadOnly);
        CQkDib dib;
        EXPECT_EQ(c.colors >= 0, dib.Read(&buffer));
        // A refused read has to leave the picture empty, so callers can test IsEmpty() instead of
        // keeping the result.
        EXPECT_EQ(c.colors < 0, dib.IsEmpty());
        if (c.colors >= 0) {
            EXPECT_EQ(c.colors, dib.Image().colorCount());
            EXPECT_EQ(QSize(2, 2), QSize(dib.Width(), dib.Height()));
        }
    }
    CQkDib dib;
    EXPECT_FALSE(dib.Load(QStringLiteral("/nonexistent/x.bmp")));
}

TEST(QkDlgTest, ChangedPictureIsCopiedToTheDataFolderAndShownAtOnce)
{
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("chosen.bmp"), bmpFile(24)));
    // Default construction points at the real data folder, so the file outlives the test unless it
    // is removed at the end.
    const QString strTarget = CDlgPictureFiles().Target(901);
    ASSERT_TRUE(strTarget.startsWith(dataFolder())) << strTarget.toStdString();

    FormDlg dlg(901);
    EXPECT_TRUE(dlg.Background().IsEmpty());
    // Sets up the answer before the command opens its modal file dialog. The name is captured by
    // value because choose() has returned by the time the timer fires.
    auto choose = [](const QString& strFile) {
        QTimer::singleShot(0, [strFile] {
            auto* pFiles = qobject_cast<CBitmapFileDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, pFiles);
            EXPECT_EQ("选择对话框背景图案", pFiles->windowTitle());
            EXPECT_EQ("&S.选定", pFiles->labelText(QFileDialog::Accept));
            pFiles->selectFile(strFile);
            static_cast<QDialog*>(pFiles)->accept(); // QFileDialog keeps it protected
        });
    };
    choose(dir.file("chosen.bmp"));
    EXPECT_TRUE(dlg.onCommand(QkCmd::ChangeBackground));
    EXPECT_TRUE(QFile::exists(strTarget));
    EXPECT_FALSE(dlg.Background().IsEmpty());
    EXPECT_EQ(CQkDlg::BK_STRETCHED, dlg.m_nBkMode);

    // Every later opening of the dialog shows it; other dialogs do not.
    EXPECT_FALSE(FormDlg(901).Background().IsEmpty());
    EXPECT_TRUE(FormDlg(902).Background().IsEmpty());
    EXPECT_TRUE(QFile::remove(strTarget));
}

TEST(QkDlgTest, FailedCopyOfAPictureIsReported)
{
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("chosen.bmp"), bmpFile(24)));
    const QString strTarget = CDlgPictureFiles().Target(903);
    // The file cannot be written over a folder of the same name, which makes the copy fail on any
    // platform.
    ASSERT_TRUE(QDir().mkpath(strTarget)); // a folder where the picture should go

    MessageRecorder messages;
    FormDlg dlg(903);
    QTimer::singleShot(0, [&dir] {
        auto* pFiles = qobject_cast<CBitmapFileDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, pFiles);
        pFiles->selectFile(dir.file("chosen.bmp"));
        static_cast<QDialog*>(pFiles)->accept(); // QFileDialog keeps it protected
    });
    dlg.onCommand(QkCmd::ChangeBackground);
    EXPECT_EQ(QStringList({"拷贝文件失败！"}), messages.texts());
    EXPECT_EQ(QList<unsigned>({Msg::IconError}), messages.flags());
    EXPECT_TRUE(dlg.Background().IsEmpty());
    // rmdir removes only an empty folder, so this also shows that the failed copy left nothing
    // inside.
    EXPECT_TRUE(QDir().rmdir(strTarget));
}

// Regression: a window manager's minimise hid a modal dialog with the window
// it kept from input, and nothing led back to it; maximised, it spread its
// fields over the screen and was remembered in the screen's corner.
TEST(QkDlgTest, ADialogIsNeverMinimisedOrMaximised)
{
    FormDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        dlg.setWindowState(state);
        // State changes can arrive as events, so the loop runs before the dialog is expected back
        // in its normal state.
        QApplication::processEvents();
        EXPECT_EQ(dlg.windowState(), Qt::WindowNoState) << state;
        EXPECT_TRUE(dlg.isVisible());
    }
}
