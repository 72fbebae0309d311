#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Sends temporary files to memory (/dev/shm) when the machine has room there
// and TMPDIR names no other place. The tests write many small SQLCipher and
// settings files, and on a busy disk each commit's wait for the disk costs
// more than the test itself. Call before the first temporary file is made.
void UseMemoryForTemporaryFiles();

// Points HOME and the XDG folders at home and sets the offscreen platform and
// the C.UTF-8 locale, so that no test reads or writes the user's own settings
// or files. Call before the application object is made.
void UseTestHome(const QTemporaryDir& home);

// Names the test application the way the settings of every test expect.
void NameTestApplication();

// Runs the tests of one executable inside an application object of type App
// (QCoreApplication or QApplication), with a temporary home as above.
template <typename App> int RunTestsIn(int& argc, char** argv)
{
    UseMemoryForTemporaryFiles();
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    UseTestHome(home);
    App app(argc, argv);
    NameTestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
