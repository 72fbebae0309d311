#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Changes 8 bytes in the middle of page nPage (counted from 1) of the closed
// database file at path, as a bad sector or a torn write would. An encrypted
// page then fails its check whenever the engine reads it.
inline void DamagePage(const QString& path, int nPageSize, int nPage)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 offset = qint64(nPage - 1) * nPageSize + nPageSize / 2;
    ASSERT_LT(offset + 8, file.size());
    ASSERT_TRUE(file.seek(offset));
    QByteArray bytes = file.read(8);
    for (char& c : bytes)
        c = char(~c);
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), 8);
}
