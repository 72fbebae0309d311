// Runs the widget-free tests of one folder inside a QCoreApplication, with HOME
// and the XDG folders pointed at a temporary folder.
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    UseMemoryForTemporaryFiles();
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    UseTestHome(home);
    QCoreApplication app(argc, argv);
    NameTestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
