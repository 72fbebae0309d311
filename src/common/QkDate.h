#pragma once

#include <QDateTime>
#include <QString>

// Calendar (Gregorian) and time texts. Dates are digit texts: yyyy, yyyymm or
// yyyymmdd. The current time is always the local time.

// Days of the month; -1 for a month outside 1..12.
int GetDaysInMonth(int nYear, int nMonth);

// Days from the first date to the second. The first must not lie in a later
// year; within one year a later first date gives a negative count.
int GetDaysBetween(int nYear1, int nMonth1, int nDay1, int nYear2, int nMonth2, int nDay2);

// Completes a period: start yyyy -> yyyy01, yyyymm -> yyyymm01; end yyyy ->
// yyyy12, yyyymm -> yyyymm + last day. True when both are then 8 long.
bool CompleteDateRange(QString& strStart, QString& strEnd);

// Days from start to end (negative when start is later); with b30DayMonth whole
// months count 30 days. -1 when the dates cannot be completed.
int GetDateDiff(const QString& strStart, const QString& strEnd, bool b30DayMonth);

// The current local date and time by the strftime codes %Y %m %d %H %M %S
// (and %y, %%); other characters are copied.
QString GetNowText(const QString& format);

// value as yyyymmdd.
QString GetDateYmdText(const QDateTime& value);

// 20240305 -> 2024年03月05日, or with separator "-" -> 2024-03-05; shorter
// dates give the parts they have (2024 -> 2024年, 202403 with "-" -> 2024-03).
QString FormatChineseDate(const QString& date, const QString& separator);
