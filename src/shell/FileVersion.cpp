/*
 * Reads two rows of the parameter table into a version stamp and ranks it against a program's
 * version, the minor number counting only when the major ones are equal.
 */
#include "shell/FileVersion.h"

#include "common/SysCsTabRow.h"

namespace {
// Blanks go even from between digits; text that is no number gives 0, unlike the -1 of a missing
// row.
int numberIn(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text.toInt();
}
} // namespace

CFileVersion::Compare CFileVersion::CompareWith(int nMajor, int nMinor) const
{
    if (m_nMajor > nMajor || (m_nMajor == nMajor && m_nMinor > nMinor))
        return Newer;
    if (m_nMajor < nMajor || (m_nMajor == nMajor && m_nMinor < nMinor))
        return Older;
    return Same;
}

CFileVersion ReadFileVersion(Database* pDb)
{
    CFileVersion version;
    CSysCsTabRow row(pDb), found;
    if (row.Read(CS_VERSION, 1, &found) == 1) {
        version.m_nFormat = numberIn(found.m_strCsNa);
        // Split by position: "   312" gives major 3 and minor 12.
        version.m_nMajor = numberIn(found.m_strCsVal.left(4));
        version.m_nMinor = numberIn(found.m_strCsVal.mid(4));
    }
    if (row.Read(CS_VERSION, 2, &found) == 1)
        version.m_strCreator = found.m_strCsVal;
    return version;
}
