#pragma once

#include <QCursor>

// The report view's cursors, drawn by the program (32 x 32, hot spot at the
// centre): 358 a thick cross over cells and headers, 357 and 356 a column's
// and a row's border (arrows through a bar), 351 and 350 the border before a
// hidden column or row (arrows through a double bar). Any other id gives the
// arrow.
QCursor ReportCursor(int nId);
