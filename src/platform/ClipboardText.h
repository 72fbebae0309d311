#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Tables as clipboard text: a TAB after every cell but the last of its row, a
// line feed after the last cell of every row, the last row included.
QString JoinTableText(const QList<QStringList>& rows);

// The rows and cells of a clipboard text. "\r\n", "\n\r" and "\r" count as line
// feeds; one line feed at the very end closes the last row and adds none.
QList<QStringList> SplitTableText(const QString& strText);

// The MIME type under which a private clipboard format is kept: one per kind of
// list or tree (the program numbers its kinds from 512 up).
QString PrivateClipboardType(const QString& strKind);
