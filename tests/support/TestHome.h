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

// Points the printing system at a print server that is not there (a socket
// in home that does not exist), hides the machine's printing settings and
// takes away the system bus through which network printers are found, so
// that no test lists the user's printers or sends them a job. Tests that need
// a printer start one of their own (TestPrintServer).
void KeepPrintersAway(const QTemporaryDir& home);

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
    KeepPrintersAway(home);
    App app(argc, argv);
    NameTestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
