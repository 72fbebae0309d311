/*
 * Checks that CDib reads, draws and writes bitmap files, and that document windows framed by
 * CQkChildFrm open maximised. The picture tests put bytes or a saved QImage into a TempDir, load
 * them with ReadFile, then look at the size, the image or the message shown. A MessageRecorder
 * stands ready before each read, so the wording of a refusal can be compared as well as the false
 * result. The window tests open documents through a DocumentTemplate registered with a MainFrame.
 */
#include "common/ui/Dib.h"
#include "common/ui/QkChildFrm.h"

#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QMdiArea>
#include <QWhatsThis>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Bitmap header numbers are little-endian whatever the host, so the value is converted rather than
// copied.
void put32(QByteArray& bytes, qsizetype nAt, quint32 value)
{
    qToLittleEndian(value, bytes.data() + nAt);
}

// An 8 x 2 one-bit picture whose colour table is red (0) and blue (1); each
// row is four pixels of 1 then four of 0.
QByteArray monoBitmap()
{
    // File header 14, info header 40, two palette entries of 4 bytes and two rows of 4 make 70
    // bytes. Eight one-bit pixels fit in one byte, but each row is padded to 4.
    QByteArray bytes(14 + 40 + 8 + 8, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, quint32(bytes.size()));
    // The pixels start at 62, straight after the palette.
    put32(bytes, 10, 14 + 40 + 8);
    put32(bytes, 14, 40);
    put32(bytes, 18, 8); // width
    put32(bytes, 22, 2); // height
    bytes[26] = 1;       // planes
    bytes[28] = 1;       // bits per pixel
    // Entries are stored blue, green, red, reserved, so 0 0 FF 0 is red.
    const char palette[8] = {0, 0, char(0xFF), 0, char(0xFF), 0, 0, 0};
    bytes.replace(54, 8, QByteArray(palette, 8));
    // 0xF0 is 11110000 in bits; the second row starts at 62 + 4 = 66.
    bytes[62] = char(0xF0);
    bytes[66] = char(0xF0);
    return bytes;
}

QString writeFile(const TempDir& dir, const QString& strName, const QByteArray& bytes)
{
    QFile file(dir.file(strName));
    // ASSERT_TRUE needs a function returning void, so a failed open is recorded here and the
    // helper carries on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The QFile closes and flushes as it goes out of scope, before the caller reads the path.
    return file.fileName();
}

TEST(DibTest, ReadsABitmapWhole)
{
    TempDir dir;
    QImage picture(5, 3, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(dir.file(u"p.bmp"_qs), "BMP"));

    MessageRecorder recorder;
    CDib dib;
    ASSERT_TRUE(dib.ReadFile(dir.file(u"p.bmp"_qs)));
    // Size counts the file header too, so it equals the length on disk.
    EXPECT_EQ(QFileInfo(dir.file(u"p.bmp"_qs)).size(), dib.Size());
    EXPECT_EQ(24, dib.BitCount());
    QSize size;
    const QImage image = dib.CreateImage(&size);
    EXPECT_EQ(QSize(5, 3), size);
    EXPECT_EQ(QColor(10, 200, 30), image.pixelColor(4, 2));
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST(DibTest, NotBmIsRefusedAndLeavesNoPicture)
{
    TempDir dir;
    MessageRecorder recorder;
    CDib dib;
    // A good picture is loaded first, to show that a refused read drops it instead of keeping it.
    ASSERT_TRUE(dib.ReadFile(writeFile(dir, u"good.bmp"_qs, monoBitmap())));
    EXPECT_FALSE(
        dib.ReadFile(writeFile(dir, u"bad.bmp"_qs, "GIF89a not a bitmap at all, though named .bmp")));
    EXPECT_EQ(QStringList{u"不是有效的位图文件！"_qs}, recorder.texts());
    EXPECT_EQ(0, dib.Size());
    // Starts at 1 x 1 so that the 0 x 0 below must have been written by CreateImage.
    QSize size(1, 1);
    EXPECT_TRUE(dib.CreateImage(&size).isNull());
    EXPECT_EQ(QSize(0, 0), size);
}

TEST(DibTest, HeadersPointingOutsideTheFileAreRefused)
{
    TempDir dir;
    MessageRecorder recorder;
    QByteArray bytes = monoBitmap();
    // The pixel offset now points to 4096 in a file of 70 bytes.
    put32(bytes, 10, 4096);
    CDib dib;
    EXPECT_FALSE(dib.ReadFile(writeFile(dir, u"far.bmp"_qs, bytes)));
    // Three bytes: the signature is right, but the headers are missing.
    EXPECT_FALSE(dib.ReadFile(writeFile(dir, u"short.bmp"_qs, "BM\x10")));
    EXPECT_EQ((QStringList{u"不是有效的位图文件！"_qs, u"不是有效的位图文件！"_qs}), recorder.texts());
    EXPECT_EQ(0, dib.Size());
}

// Regression: a picture cut short was taken and drawn with rows the file
// does not hold, in place of the background in use.
TEST(DibTest, RowsPastTheEndOfTheFileAreRefused)
{
    TempDir dir;
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(dir.file(u"ok.bmp"_qs), "BMP"));
    QFile ok(dir.file(u"ok.bmp"_qs));
    ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
    const QByteArray whole = ok.readAll();
    MessageRecorder recorder;
    CDib dib;
    // The first 200 bytes hold the headers and less than one row of 64 * 3 = 192 bytes.
    EXPECT_FALSE(dib.ReadFile(writeFile(dir, u"cut.bmp"_qs, whole.left(200))));
    // One missing byte is enough for a refusal; the same bytes uncut are accepted below.
    EXPECT_FALSE(dib.ReadFile(writeFile(dir, u"row.bmp"_qs, whole.left(whole.size() - 1))));
    EXPECT_EQ((QStringList{u"不是有效的位图文件！"_qs, u"不是有效的位图文件！"_qs}), recorder.texts());
    EXPECT_TRUE(dib.ReadFile(writeFile(dir, u"whole.bmp"_qs, whole)));
}

TEST(DibTest, MissingFileIsReported)
{
    TempDir dir;
    MessageRecorder recorder;
    CDib dib;
    EXPECT_FALSE(dib.ReadFile(dir.file(u"none.bmp"_qs)));
    ASSERT_EQ(1, recorder.texts().size());
    EXPECT_TRUE(recorder.last().contains(dir.file(u"none.bmp"_qs)));
}

TEST(DibTest, OneBitPictureComesOutBlackOnWhite)
{
    TempDir dir;
    MessageRecorder recorder;
    CDib dib;
    ASSERT_TRUE(dib.ReadFile(writeFile(dir, u"mono.bmp"_qs, monoBitmap())));
    EXPECT_EQ(1, dib.BitCount());
    QSize size;
    const QImage image = dib.CreateImage(&size);
    EXPECT_EQ(QSize(8, 2), size);
    // The stored colours are ignored: index 1 is drawn white and index 0 black.
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(0, 0)); // index 1, stored blue
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(7, 1)); // index 0, stored red
}

TEST(DibTest, WritesTheBlockBack)
{
    TempDir dir;
    MessageRecorder recorder;
    CDib dib;
    ASSERT_TRUE(dib.ReadFile(writeFile(dir, u"mono.bmp"_qs, monoBitmap())));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(dib.WriteToFile(&buffer));
    // The copy must match byte for byte, headers and palette included.
    EXPECT_EQ(monoBitmap(), buffer.data());

    // A device opened for reading makes the write fail, which must give both a false result and a
    // message.
    QFile readOnly(dir.file(u"mono.bmp"_qs));
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    EXPECT_FALSE(dib.WriteToFile(&readOnly));
    EXPECT_EQ(u"写位图文件时出现错误！"_qs, recorder.last());
}

// The template needs a view class; this one ignores updates because the tests look at the frames
// alone.
class PlainView : public View
{
public:
    void onUpdate(DocumentView*, int, QObject*) override {}
};

TEST(QkChildFrmTest, DocumentWindowsOpenAndComeBackMaximised)
{
    MainFrame main;
    main.resize(800, 600);
    main.show();
    auto* pType = DocumentTemplate::create<Document, PlainView, CQkChildFrm>(u"图片"_qs);
    main.addDocumentTemplate(pType);

    Document* pFirst = pType->openDocument();
    ASSERT_NE(nullptr, pFirst);
    CQkChildFrm* pFrame1 = qobject_cast<CQkChildFrm*>(pType->frames(pFirst).value(0));
    ASSERT_NE(nullptr, pFrame1);
    EXPECT_EQ(0, pFrame1->m_nIDResource);
    EXPECT_TRUE(pFrame1->isMaximized());

    Document* pSecond = pType->openDocument();
    ChildFrame* pFrame2 = pType->frames(pSecond).value(0);
    EXPECT_TRUE(pFrame2->isMaximized());

    // Restoring the window first shows that activateFrame maximises it again, besides bringing it
    // in front of the second document's window.
    pFrame1->showNormal();
    EXPECT_FALSE(pFrame1->isMaximized());
    pFrame1->activateFrame();
    EXPECT_TRUE(pFrame1->isMaximized());
    EXPECT_EQ(pFrame1, main.mdiArea()->activeSubWindow());
}

TEST(QkChildFrmTest, ContextHelpCommand)
{
    CQkChildFrm frame;
    EXPECT_TRUE(frame.hasCommand(Cmd::ContextHelp));
    EXPECT_TRUE(frame.onCommand(Cmd::ContextHelp));
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode belongs to the whole application, so it is ended here to keep it out of
    // later tests.
    QWhatsThis::leaveWhatsThisMode();
}

} // namespace
