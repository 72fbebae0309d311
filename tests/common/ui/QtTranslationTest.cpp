/*
 * Installs the Chinese translation of Qt's own texts on the application and checks it on standard
 * buttons and on the file type name of a folder.
 */
#include "common/ui/QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPushButton>
#include <QTranslator>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(QtTranslation, QtsOwnButtonsSpeakChinese)
{
    QTranslator* pTranslator = InstallQtTranslation(qApp);
    ASSERT_NE(pTranslator, nullptr) << "Qt's translations come with the dependencies";
    QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "取消");
    EXPECT_EQ(box.button(QDialogButtonBox::Open)->text(), "打开");
    // The file dialogs' type column, which Qt's own translation leaves in English.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), "文件夹");
    // The translator acts on the whole application, so it is taken out again before later tests
    // run.
    QCoreApplication::removeTranslator(pTranslator);
    delete pTranslator;
}
