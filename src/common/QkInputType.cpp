#include "common/QkInputType.h"

#include "common/QkClassCode.h"
#include "common/QkDate.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "platform/Gbk.h"

namespace {

QString dropLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

// NUMBER [min [max]]: the text must be a number within the digit limits; a
// minimum of zero or more forbids a minus sign, a negative minimum is a lower
// bound, and a maximum is an upper bound. A positive minimum refuses nothing,
// since a larger number passes through lower values while it is typed.
bool checkNumber(const QString& strResult, const QString& strArgs, int nParam1, int nParam2)
{
    if (!IsNumberText(strResult, nParam1, nParam2))
        return false;
    const QString strRest = dropLeadingBlanks(strArgs);
    if (strRest.isEmpty())
        return true;
    const qsizetype nBlank = strRest.indexOf(u' ');
    const QString strMin = nBlank < 0 ? strRest : strRest.left(nBlank);
    const QString strMax = nBlank < 0 ? QString() : RemoveChars(strRest.mid(nBlank + 1), QStringLiteral(" "));
    if (strMin == u"-" && strMax == u"+")
        return true;

    const double dValue = StrToDouble(strResult);
    const double dMin = StrToDouble(strMin);
    const double dMax = StrToDouble(strMax);
    if (strMin != u"-") {
        if (dMin > -1e-7) {
            if (dValue < 0 || strResult.startsWith(u'-'))
                return false;
        } else if (dValue < dMin) {
            return false;
        }
    }
    if (strMax != u"-" && !strMax.isEmpty()) {
        if (dMax < 0 && dValue > 1e-6)
            return false;
        if (dMax > 0 && dValue > dMax)
            return false;
    }
    return true;
}

// TIMESTRING: digits of a date, year (4), month (2) and day (2) as the
// presence code asks. Each part present must be complete enough to compare.
bool checkTime(const QString& strResult, int nCode)
{
    const bool bYear = (nCode / 100) % 10 != 0;
    const bool bMonth = (nCode / 10) % 10 != 0;
    const bool bDay = nCode % 10 != 0;
    const int nLength = (bYear ? 4 : 0) + (bMonth ? 2 : 0) + (bDay ? 2 : 0);
    if (!IsNumberText(strResult, nLength, 0))
        return false;

    if (bYear && strResult.left(4) < u"1990")
        return false;
    const int nMonthPos = bYear ? 4 : 0;
    const QString strMonth = strResult.mid(nMonthPos, 2);
    if (bMonth && (strMonth < u"01" || strMonth > u"12"))
        return false;
    const QString strDay = strResult.mid(nMonthPos + (bMonth ? 2 : 0));
    if (bDay && (strDay < u"01" || strDay > u"31"))
        return false;
    if (bMonth && bDay) {
        const int nYear = bYear ? strResult.left(4).toInt() : 2000;
        const int nDay = strDay.toInt();
        if (nDay < 1 || nDay > GetDaysInMonth(nYear, strMonth.toInt()))
            return false;
    }
    return true;
}

// CLASSNOSTRING [sep]: a hierarchical code. Typed at the end, a code may end
// in its separator while the next level is still to come.
bool checkClassNo(const QByteArray& result, const QString& strArgs, bool bAtEnd, int nParam1, int nParam2)
{
    if (nParam2 > 0 && result.size() > nParam2)
        return false;
    const QString strSep = RemoveChars(strArgs, QStringLiteral(" "));
    const QChar cSep = strSep.isEmpty() ? QChar(u'-') : strSep[0];
    QString strCode = FromGbk(result);
    if (bAtEnd)
        strCode += u'1';
    return IsValidClassCode(strCode, nParam1, cSep);
}

// STRING [allowed [forbidden]]: only the inserted text is examined.
bool checkString(const QString& strInsert, const QByteArray& result, const QString& strSpec, int nParam1)
{
    if (nParam1 > 0 && result.size() > nParam1)
        return false;
    if (strSpec == u"STRING")
        return true;
    const QString strRest = dropLeadingBlanks(strSpec.mid(6));
    const qsizetype nBlank = strRest.indexOf(u' ');
    const QString strAllowed = nBlank < 0 ? strRest : strRest.left(nBlank);
    const QString strForbidden = nBlank < 0 ? QString() : strRest.mid(nBlank + 1);
    return CheckCharClass(strAllowed, strInsert) == 1 && CheckCharClass(strForbidden, strInsert) == -1;
}

bool isAsciiSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

bool ValidateInputText(const QString& strInsertIn, const QString& strOld, int nPos, const QString& strSpecIn,
                       int nParam1, int nParam2)
{
    QString strInsert = strInsertIn;
    QString strSpec = strSpecIn;
    if (strSpec.startsWith(u"DOUBLE")) {
        strSpec = QStringLiteral("NUMBER") + strSpec.mid(6);
        strInsert.remove(u',');
    }
    if (strInsert.isEmpty())
        return true;
    // Backups, exports and the formats' byte counts are GBK: a character it
    // cannot hold would come back as '?' from a restore.
    if (!FitsGbk(strInsert))
        return false;
    if (strSpec == u"MDBSTRING")
        strSpec = kMdbStringSpec;
    if (strSpec.isEmpty())
        return true;

    const QByteArray old = ToGbk(strOld);
    const qsizetype nAt = qBound(qsizetype(0), qsizetype(nPos), old.size());
    const QByteArray result = old.left(nAt) + ToGbk(strInsert) + old.mid(nAt);

    strSpec = dropLeadingBlanks(strSpec);
    if (strSpec.startsWith(u"NUMBER"))
        return checkNumber(FromGbk(result), strSpec.mid(6), nParam1, nParam2);
    if (strSpec.startsWith(u"TIMESTRING"))
        return checkTime(FromGbk(result), nParam1);
    if (strSpec.startsWith(u"CLASSNOSTRING"))
        return checkClassNo(result, strSpec.mid(13), nPos >= old.size(), nParam1, nParam2);
    if (strSpec.startsWith(u"STRING"))
        return checkString(strInsert, result, strSpec, nParam1);
    return true;
}

bool IsCharInClass(const QString& strClass, QChar ch)
{
    if (strClass.startsWith(u"NOT"))
        return true;
    const char16_t c = ch.unicode();
    if (c >= 0x80)
        return strClass.contains(ch);
    if (strClass.startsWith(u"UPPERCHAR"))
        return c >= u'A' && c <= u'Z';
    if (strClass.startsWith(u"LOWERCHAR"))
        return c >= u'a' && c <= u'z';
    if (strClass.startsWith(u"SPACE"))
        return isAsciiSpace(c);
    if (strClass.startsWith(u"DIGIT"))
        return c >= u'0' && c <= u'9';
    if (strClass.startsWith(u"ASCII"))
        return true;
    const bool bLetter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (strClass.startsWith(u"CHAR_DIGIT"))
        return bLetter || (c >= u'0' && c <= u'9');
    if (strClass.startsWith(u"CHAR"))
        return bLetter;
    return strClass.contains(ch);
}

int CheckCharClass(const QString& strClass, const QString& strText)
{
    qsizetype nPassed = 0;
    for (QChar ch : strText)
        if (IsCharInClass(strClass, ch))
            ++nPassed;
    if (nPassed == strText.size())
        return 1;
    return nPassed == 0 ? -1 : 0;
}
