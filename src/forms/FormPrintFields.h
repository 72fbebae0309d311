#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class CQkFormHeadNote;

// What the system note fields print: the year data file's unit, supervisor
// and year, the operator, and today's date.
struct FormPrintEnv
{
    QString strUnit;
    QString strSupervisor;
    QString strOperatorName;
    QString strOperatorNo;
    int nFileYear = 0;
    QDate today;
};

// Where a note is being drawn.
struct FormPrintPage
{
    bool bPrinting = false; // printer or preview
    bool bOverlay = false;  // overlay printing (套打)
    int nPage = 0;          // from 1
    int nPages = 0;
};

// The texts of a form's system note fields and of its column-header blocks.
namespace FormPrintFields {

// Fills note.sWords by its label: 页码 and 套打页码 the page number (empty on
// the screen, and 套打页码 only in overlay printing, 页码 only outside it),
// 主体名, 主管名, 操作员 "name(no)", 当前时间 with #yy, #mm, #dd and #fy
// replaced. Other labels keep their text.
void ResolveSystemField(CQkFormHeadNote& note, const FormPrintEnv& env, const FormPrintPage& page);

// The lines of a header block's text: a backslash breaks the line, two
// backslashes stand for one.
QStringList SplitBlockText(const QString& strText);

} // namespace FormPrintFields
