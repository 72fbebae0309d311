#include "platform/ui/FileTypeNames.h"
#include "support/TempDir.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>

#include <gtest/gtest.h>

// Regression: the file dialogs read each file's first bytes to name its type;
// in /proc the read of kmsg never returned and the program hung. A structure
// file beginning as a PCX picture shows what the bytes are not, so the name
// shows that the bytes were not read.
TEST(FileTypeNames, FileDialogsNameTypesByExtensionOnly)
{
    TempDir dir;
    QFile file(dir.file("annual.gzdtempl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x0A\x05\x01\x08", 4) + QByteArray(124, '\0'));
    file.close();
    const QMimeDatabase mimes;
    const QString pcx = mimes.mimeTypeForFile(file.fileName()).comment();
    const QString byName = mimes.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension).comment();
    ASSERT_NE(pcx, byName) << "the content names another type";

    QFileDialog dlg(nullptr, QString(), dir.path());
    UseProgramFileDialog(&dlg);
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
    auto* pModel = dlg.findChild<QFileSystemModel*>();
    ASSERT_NE(pModel, nullptr);
    const QModelIndex index = pModel->index(file.fileName());
    QElapsedTimer clock;
    clock.start();
    while (pModel->data(index.siblingAtColumn(2)).toString().isEmpty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(pModel->data(index.siblingAtColumn(2)).toString(), byName);
}
