// Runs the widget tests of one folder inside a QApplication on the offscreen
// platform, with HOME and the XDG folders pointed at a temporary folder.
#include "support/TestHome.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    UseMemoryForTemporaryFiles();
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    UseTestHome(home);
    QApplication app(argc, argv);
    NameTestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
