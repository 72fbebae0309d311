/*
 * Asks the system for the host name and the effective user's login name, with the USER variable as
 * fallback.
 */
#include "common/QkSysInfo.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString GetComputerNameText()
{
    return QSysInfo::machineHostName().left(15);
}

QString GetUserNameText()
{
    long nSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it knows no size.
    std::vector<char> buffer(nSize > 0 ? size_t(nSize) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, so both are tested.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}
