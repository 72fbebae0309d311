#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A folder nothing can be made in, even by root (whom its modes do not stop),
// for the life of the object; where the file system cannot do that, the
// folder stays as it was and isSet() says so.
class ImmutableFolder
{
public:
    explicit ImmutableFolder(const QString& path)
        : m_fd(::open(QFile::encodeName(path), O_RDONLY | O_DIRECTORY))
    {
        m_bSet = m_fd >= 0 && setFlag(true);
    }
    ~ImmutableFolder()
    {
        if (m_bSet)
            setFlag(false);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isSet() const { return m_bSet; }

private:
    bool setFlag(bool bOn)
    {
        int flags = 0;
        if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = bOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int m_fd;
    bool m_bSet = false;
};
