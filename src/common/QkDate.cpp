/*
 * Turns dates held as digit texts into full yyyymmdd form, day counts and display texts, and
 * formats a date-time by strftime codes. GetDateDiff first completes both ends of a period through
 * CompleteDateRange, then cuts them into numbers with readField and leaves the counting to
 * GetDaysBetween, which adds up month and year lengths. No state is kept between calls. The length
 * of a text, not its content, decides which date parts it has.
 */
#include "common/QkDate.h"

#include "common/QkNumber.h"

#include <algorithm>

namespace {
bool isLeapYear(int nYear)
{
    // Century years count only when divisible by 400: 2000 has 366 days, 1900 has 365.
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

// The number in text[nPos, nPos + nWidth) up to its first non-digit, as the
// fixed-width fields of "%4d%2d%2d" read an eight-digit date.
int readField(const QString& text, int nPos, int nWidth)
{
    int value = 0;
    for (int i = nPos; i < nPos + nWidth && i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = value * 10 + (text.at(i).unicode() - u'0');
    return value;
}

// The strftime codes the program uses, on a local date-time.
QString formatDateTime(const QDateTime& when, const QString& format)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString result;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A percent sign that ends the format has no code after it and is copied like other text.
        if (c != u'%' || i + 1 >= format.size()) {
            result.append(c);
            continue;
        }
        const QChar code = format.at(++i);
        switch (code.unicode()) {
        case 'Y':
            result += QString::number(date.year());
            break;
        case 'y':
            result += QString::number(date.year() % 100).rightJustified(2, u'0');
            break;
        case 'm':
            result += QString::number(date.month()).rightJustified(2, u'0');
            break;
        case 'd':
            result += QString::number(date.day()).rightJustified(2, u'0');
            break;
        case 'H':
            result += QString::number(time.hour()).rightJustified(2, u'0');
            break;
        case 'M':
            result += QString::number(time.minute()).rightJustified(2, u'0');
            break;
        case 'S':
            result += QString::number(time.second()).rightJustified(2, u'0');
            break;
        case '%':
            result += u'%';
            break;
        default:
            // An unknown code keeps its percent sign, so nothing of the format is lost.
            result += c;
            result += code;
            break;
        }
    }
    return result;
}
} // namespace

int GetDaysInMonth(int nYear, int nMonth)
{
    switch (nMonth) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(nYear) ? 29 : 28;
    default:
        return -1;
    }
}

int GetDaysBetween(int nYear1, int nMonth1, int nDay1, int nYear2, int nMonth2, int nDay2)
{
    // Counting runs forward through the years; a first date in a later year
    // is the same count the other way round.
    if (nYear1 > nYear2)
        return -GetDaysBetween(nYear2, nMonth2, nDay2, nYear1, nMonth1, nDay1);

    int nDays = 0;
    if (nYear1 < nYear2) {
        // The rest of the first year is counted up to 31 December, plus one day to reach 1
        // January, so that the loop below adds whole years only. From 2023-12-31 to 2024-03-01
        // this gives 0 + 1; January and February then add 31 + 29, 61 days in all.
        if (nMonth1 != 1 || nDay1 != 1) {
            nDays += GetDaysBetween(nYear1, nMonth1, nDay1, nYear1, 12, 31) + 1;
            ++nYear1;
            nMonth1 = 1;
            nDay1 = 1;
        }
        for (; nYear1 < nYear2; ++nYear1)
            nDays += isLeapYear(nYear1) ? 366 : 365;
    }
    if (nMonth2 >= nMonth1) {
        for (int m = nMonth1; m < nMonth2; ++m)
            nDays += GetDaysInMonth(nYear2, m);
        nDays += nDay2 - nDay1;
    } else {
        // Reached only within one year, since crossing into a later year leaves the first month at
        // 1. From 2024-03-10 to 2024-01-20: -31 - 29, then -(10 - 20), gives -50.
        for (int m = nMonth2; m < nMonth1; ++m)
            nDays -= GetDaysInMonth(nYear2, m);
        nDays -= nDay1 - nDay2;
    }
    return nDays;
}

bool CompleteDateRange(QString& strStart, QString& strEnd)
{
    // The length tests run one after the other, so a bare year passes through both: 2024 becomes
    // 202401, then 20240101. The caller's texts stay changed even when the result is false.
    if (strStart.size() == 4)
        strStart += QStringLiteral("01");
    if (strStart.size() == 6)
        strStart += QStringLiteral("01");
    if (strEnd.size() == 4)
        strEnd += QStringLiteral("12");
    if (strEnd.size() == 6) {
        // A month that does not exist has no last day; the end stays short.
        const int nLast = GetDaysInMonth(StrToIntDef(strEnd.left(4), 0), StrToIntDef(strEnd.mid(4, 2), 0));
        if (nLast > 0)
            strEnd += QString::number(nLast).rightJustified(2, u'0');
    }
    return strStart.size() == 8 && strEnd.size() == 8;
}

int GetDateDiff(const QString& strStart, const QString& strEnd, bool b30DayMonth)
{
    QString start = strStart;
    QString end = strEnd;
    if (!CompleteDateRange(start, end))
        return -1;
    if (start == end)
        return 0;
    // Both texts are eight characters long here, so comparing them as text orders them as dates.
    // The swapped call gets completed dates, which it leaves as they are.
    if (start > end)
        return -GetDateDiff(end, start, b30DayMonth);

    const int y1 = readField(start, 0, 4), m1 = readField(start, 4, 2), d1 = readField(start, 6, 2);
    const int y2 = readField(end, 0, 4), m2 = readField(end, 4, 2), d2 = readField(end, 6, 2);
    if (!b30DayMonth)
        return GetDaysBetween(y1, m1, d1, y2, m2, d2);

    // Whole months count 30 days; only the rest is counted exactly.
    int yEnd = y2, mEnd = m2, dStart = d1;
    // When the end day is before the start day, the last month is not whole: whole months stop one
    // month earlier and the days from there are counted exactly. The start day is capped at that
    // month's length, so 20240131 to 20240301 counts 1 day from 29 February plus 30 for one month,
    // 31 in all.
    if (d1 > d2) {
        if (--mEnd < 1) {
            mEnd = 12;
            --yEnd;
        }
        dStart = std::min(d1, GetDaysInMonth(yEnd, mEnd));
    }
    return GetDaysBetween(yEnd, mEnd, dStart, y2, m2, d2) + 30 * (12 * (yEnd - y1) + mEnd - m1);
}

QString GetNowText(const QString& format)
{
    return formatDateTime(QDateTime::currentDateTime(), format);
}

QString GetDateYmdText(const QDateTime& value)
{
    return formatDateTime(value, QStringLiteral("%Y%m%d"));
}

QString FormatChineseDate(const QString& date, const QString& separator)
{
    if (date.isEmpty())
        return QString();
    const bool bPlain = separator.isEmpty();
    QString result = date.left(4) + (bPlain ? QStringLiteral("年") : separator);
    if (date.size() > 4)
        result += date.mid(4, 2) + (bPlain ? QStringLiteral("月") : separator);
    if (date.size() > 6)
        result += date.mid(6, 2) + (bPlain ? QStringLiteral("日") : QString());
    // A date without a day still ends in the separator here: "2024-03-" becomes "2024-03".
    if (!bPlain && result.endsWith(separator))
        result.chop(separator.size());
    return result;
}
