#pragma once

#include "payroll/GzMenRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the payroll settings dialogs that carry decisions: their
// clipboard texts, the employee codes a paste makes, and the log notes.

// Clipboard formats of the payroll lists (private, from kClipPrivateFirst).
inline constexpr int CLIP_PAYROLL_FORMATS = 512 + 21;
inline constexpr int CLIP_PAYROLL_EMPLOYEES = 512 + 22;
inline constexpr int CLIP_PAYROLL_ITEMS = 512 + 23;

// strHead followed by each code and sep: "删除部门：01 03 ".
QString CodesNote(const QString& strHead, const QStringList& codes, QChar sep = u' ');

// Items copied from a format: the list text of ListClipText.h whose first key
// is the format, the item codes after it.
QString BuildItemClipText(const QString& strSource, const QString& strFormat, const QStringList& codes);

// Employees copied from a month (GBK lines, each ended by "\n"):
//
//   the path of the data file they come from
//   the month, "01" to "12"
//   per employee three lines: code, name, bank account
struct GzEmployeeClip
{
    QString strSource;
    QString strMonth;
    bool bComplete = false;    // the employee lines come in threes
    QList<GzMenRecord> people; // code, name and bank account; empty unless complete
};
QString BuildEmployeeClipText(const QString& strSource, const QString& strMonth,
                              const QList<GzMenRecord>& people);
// False when the text has fewer than two lines; a rest after the last line
// feed is no line.
bool ParseEmployeeClipText(const QString& strText, GzEmployeeClip& clip);

// An employee code nLength digits wide: a shorter one left-padded with "0",
// a longer one cut to its last nLength characters.
QString FitEmployeeCode(const QString& strCode, int nLength);

// Whether two paths name one data file: compared as canonical paths, so that
// a symbolic link or "." and ".." in one of them do not hide the file.
bool IsSameDataFile(const QString& strPath1, const QString& strPath2);
