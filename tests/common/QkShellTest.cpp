/*
 * Checks how a file extension is tied to the program on a freedesktop system: RegisterFileType
 * writes a .desktop entry, a MIME package and, if given, an icon under the user's data folder. It
 * also returns true for modes in which it writes nothing, so the tests look at the files as well
 * as the result. SetUp removes those folders, so each test starts unregistered. The last test
 * covers the lookup of system folders by number.
 */
#include "common/QkShell.h"

#include "platform/XdgAssociation.h"
#include "support/FileMode.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {
// Qt takes this folder from XDG_DATA_HOME or, without it, from .local/share under HOME, so the
// environment of the test run decides where everything lands.
QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// A file that cannot be opened reads as empty text, so a missing file shows up as a mismatch with
// the expected content.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class QkShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This has to come before the removal. If the data folder lies outside HOME, the ASSERT
        // leaves SetUp at once, nothing is deleted and GoogleTest skips the test body.
        ASSERT_TRUE(dataHome().startsWith(qEnvironmentVariable("HOME")));
        for (const char* folder : {"/applications", "/mime", "/icons"})
            QDir(dataHome() + folder).removeRecursively();
    }
};
} // namespace

TEST_F(QkShellTest, ModesThatRegisterNothing)
{
    // Each of these modes reports success but leaves no folder behind. The empty mode used by the
    // other tests is one that does register.
    for (const char* mode : {"3.5", "S", "s", "Setup", "server"}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(RegisterFileType("gzd", "泓岳丰工资数据文件", "/opt/vodi/vodi", mode, QString()));
        EXPECT_FALSE(QDir(dataHome() + "/applications").exists());
        EXPECT_FALSE(QDir(dataHome() + "/mime").exists());
    }
}

TEST_F(QkShellTest, DataFilesOpenWithTheProgram)
{
    TempDir dir;
    const QString icon = dir.file("doc.png");
    {
        // The inner block closes the file, so its bytes are on disk before the registration reads
        // them.
        QFile file(icon);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n");
    }
    // A program path with characters the Exec line must quote.
    const QString program = "/opt/泓岳丰 软件/bin$1/vo\"di%\\x";
    // The extension is given in capitals, but the file names, the MIME type and the glob are all
    // expected in lower case.
    ASSERT_TRUE(RegisterFileType("GZD", "泓岳丰工资数据文件", program, QString(), icon));

    const QString desktop = readText(dataHome() + "/applications/gzdfile.desktop");
    // Two layers of escaping meet in Exec. Quoting puts a backslash before $, \" and \\, and the
    // entry's string rule then doubles every backslash: $ is written as two backslashes and $, and
    // a single backslash becomes four. The percent sign is doubled because a single one starts a
    // field code such as %f.
    EXPECT_EQ(desktop, QString("[Desktop Entry]\nType=Application\nName=泓岳丰工资数据文件\n"
                               "Exec=\"/opt/泓岳丰 软件/bin\\\\$1/vo\\\\\"di%%\\\\\\\\x\" %f\n"
                               "Icon=application-x-gzdfile\nMimeType=application/x-gzdfile;\n"
                               "NoDisplay=true\nTerminal=false\n"));
    EXPECT_EQ(readText(dataHome() + "/icons/application-x-gzdfile.png"), readText(icon));

    QFile xml(dataHome() + "/mime/packages/gzdfile.xml");
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // Going through a parser compares the values after unescaping and leaves layout and
    // indentation open.
    QXmlStreamReader reader(&xml);
    QStringList seen;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attrs = reader.attributes();
        if (reader.name() == u"mime-type")
            seen << "type=" + attrs.value("type").toString();
        else if (reader.name() == u"comment")
            seen << "comment=" + reader.readElementText();
        else if (reader.name() == u"icon")
            seen << "icon=" + attrs.value("name").toString();
        else if (reader.name() == u"glob")
            seen << "glob=" + attrs.value("pattern").toString();
    }
    // The loop above also ends on a parse error, because atEnd() is true then as well. Without
    // this check a broken file would show up only as missing entries.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(seen, (QStringList{"type=application/x-gzdfile", "comment=泓岳丰工资数据文件",
                                 "icon=application-x-gzdfile", "glob=*.gzd"}));
}

// Regression: under umask 000 the folders were 0777 and the files 0666, so
// another local user could plant an Exec= line.
TEST_F(QkShellTest, OnlyItsOwnerCanChangeTheAssociationWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(000), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const ScopedUmask scoped(mask);
        // The second round needs the folders gone, since folders left from the first mask would
        // keep the mode they were made with.
        SetUp();
        ASSERT_TRUE(RegisterFileType("gzd", "泓岳丰工资数据文件", "/opt/vodi/vodi", QString(), QString()));
        for (const char* folder : {"/applications", "/mime", "/mime/packages"})
            EXPECT_EQ(FileMode(dataHome() + folder), 0700) << folder;
        const QString desktop = dataHome() + "/applications/gzdfile.desktop";
        EXPECT_EQ(FileMode(desktop), 0644);
        EXPECT_EQ(FileMode(dataHome() + "/mime/packages/gzdfile.xml"), 0644);

        // Qt's flags have one hex digit each for owner, current user, group and others, and 6
        // means read and write. The file is therefore 0666 on disk before the next call.
        ASSERT_TRUE(QFile::setPermissions(desktop, QFileDevice::Permissions(0x6666)));
        // The entry's content is the same as before, yet its mode must return to 0644. Skipping an
        // unchanged file may not skip its permissions.
        ASSERT_TRUE(RegisterFileType("gzd", "泓岳丰工资数据文件", "/opt/vodi/vodi", QString(), QString()));
        EXPECT_EQ(FileMode(desktop), 0644) << "a file written over";
    }
}

// Registering again at the next start leaves files that hold the same entries
// as they are; another program path rewrites the entry.
TEST_F(QkShellTest, AnUnchangedRegistrationWritesNothing)
{
    const QString desktop = dataHome() + "/applications/gzdfile.desktop";
    const QString xml = dataHome() + "/mime/packages/gzdfile.xml";
    ASSERT_TRUE(RegisterFileType("gzd", "泓岳丰工资数据文件", "/opt/vodi/vodi", QString(), QString()));
    // A full day back makes any rewrite visible, however coarse the file system's time stamps are.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    for (const QString& path : {desktop, xml}) {
        QFile file(path);
        // ReadWrite opens the file without emptying it, and setFileTime needs an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(RegisterFileType("gzd", "泓岳丰工资数据文件", "/opt/vodi/vodi", QString(), QString()));
    EXPECT_EQ(QFileInfo(desktop).lastModified(), old);
    EXPECT_EQ(QFileInfo(xml).lastModified(), old);

    ASSERT_TRUE(RegisterFileType("gzd", "泓岳丰工资数据文件", "/opt/vodi2/vodi", QString(), QString()));
    EXPECT_GT(QFileInfo(desktop).lastModified(), old);
    EXPECT_TRUE(readText(desktop).contains("/opt/vodi2/vodi"));
}

TEST_F(QkShellTest, RefusesWhatCannotBeWritten)
{
    // The extension becomes part of file names, so one with a path separator is refused, and so is
    // an empty one.
    EXPECT_FALSE(RegisterFileType("../x", "d", "/opt/vodi", QString(), QString()));
    EXPECT_FALSE(RegisterFileType(QString(), "d", "/opt/vodi", QString(), QString()));
    EXPECT_FALSE(RegisterFileType("gzd", "d", "/opt/vodi", QString(), "/nonexistent/icon.png"));
    // Even the call that failed only because of its icon must not have written an entry first.
    EXPECT_FALSE(QDir(dataHome() + "/applications").exists());
}

TEST_F(QkShellTest, SystemFoldersAndTheDataFolder)
{
    EXPECT_EQ(GetSystemFolder(6), QDir::tempPath());
    EXPECT_EQ(GetSystemFolder(7), QDir::currentPath());
    EXPECT_EQ(GetSystemFolder(0), "/usr");
    EXPECT_EQ(GetSystemFolder(9), QString());
    EXPECT_EQ(GetSystemFolder(-1), QString());

    const QString desktop = QDir::homePath() + "/Desktop";
    // This really deletes the Desktop folder under HOME, so the tests must be run with a scratch
    // HOME. Folder 3 is reported only while it exists: empty first, then the path once it is made.
    QDir(desktop).removeRecursively();
    EXPECT_EQ(GetSystemFolder(3), QString());
    ASSERT_TRUE(QDir().mkpath(desktop));
    EXPECT_EQ(GetSystemFolder(3), desktop);

    ASSERT_TRUE(QDir().mkpath(dataHome() + "/applications"));
    EXPECT_EQ(GetSystemFolder(4), dataHome() + "/applications");
    // Numbers 4 and 5 share one folder, while 9 and -1 above have none and give an empty text.
    EXPECT_EQ(GetSystemFolder(5), GetSystemFolder(4));

    EXPECT_EQ(GetDefaultDataFolder(), QDir::homePath() + "/泓岳丰数据");
    EXPECT_TRUE(GetDefaultDataFolder().startsWith(qEnvironmentVariable("HOME")));
}
