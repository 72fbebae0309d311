#pragma once

#include <QList>
#include <QString>

class HarnessApp;

// One write path of the program as the harness drives it, in a folder of
// its own: setUp makes the files (the "old" state), run does the write (to
// the "new" state) in the child process that gets killed, and check tells
// what is wrong with the folder afterwards ("" when the year file opens with
// its password and holds all of its old rows or all of its new ones). After
// an uninterrupted run, check(..., true) also demands the new state and no
// leftovers.
struct WritePath
{
    const char* name;
    void (*setUp)(HarnessApp& app, const QString& strFolder);
    bool (*run)(HarnessApp& app, const QString& strFolder);
    QString (*check)(HarnessApp& app, const QString& strFolder, bool bCompleted);
};

const QList<WritePath>& WritePaths();
const WritePath* FindWritePath(const QString& strName);
