#pragma once

#include <QDir>
#include <QTemporaryDir>

// A temporary folder for one test's files, removed when the test ends.
class TempDir
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
