#pragma once

#include <QList>
#include <QString>

class CQkDoc;
class WorkbookSheet;
struct LogFont;

// The sheet of a form document's Excel export, laid out like the printout:
// the title in row 1, the head-note lines, the column header, the document's
// rows, the totals rows and the foot-note lines, the table framed with a
// thick outer line and thin inner lines.
//
//   sheet row (from 1)            content
//   1                             title, merged over every column
//   2 .. H + 1                    head-note line l in row l + 2
//   H + 2 .. H + T + 1            column header (T = the template's header rows)
//   H + T + 2 .. H + T + N + 1    document row i in row H + T + 2 + i
//   H + T + N + 2 (F rows)        totals, each column merged over the F rows
//   H + T + F + N + 2 ..          foot-note line l
//
// What only the view knows (fonts, the resolved note texts, the line counts)
// comes in FormWorkbookLayout.
struct FormWorkbookNote
{
    bool bFoot = false;
    int nLine = 0;     // line of the head or foot, from 0
    int nPosition = 0; // per cent of the form's width (0 to 99)
    QString strText;   // as the printout shows it
};

struct FormWorkbookFont
{
    QString strFace;
    double dPoints = 0;
};

struct FormWorkbookLayout
{
    FormWorkbookFont title, text, foot;
    int nHeadLines = 0; // H
    int nFootLines = 0; // foot-note lines
    int nTotalRows = 0; // F: the view's totals rows
    QList<int> widths;  // per shown column, characters
    QList<FormWorkbookNote> notes;
};

namespace FormWorkbook {

// The point size of a page-settings font: |2 h / 3|, truncated.
FormWorkbookFont Font(const LogFont& font);

// Fills sheet from doc (its shown columns and rows) and layout.
void Fill(CQkDoc& doc, const FormWorkbookLayout& layout, WorkbookSheet& sheet);

} // namespace FormWorkbook
