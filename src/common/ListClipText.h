#pragma once

#include <QString>
#include <QStringList>

// The text by which lists and trees pass keys through the clipboard, under a
// private format of their kind:
//
//   "复制" (copy) or "剪切" (cut)
//   the path of the data file the keys come from, then "\n"
//   each key, followed by "\n"
//
// The path lets the receiving list tell a paste within one file from a paste
// between files.

QString BuildListClipText(bool bCut, const QString& strSource, const QStringList& keys);

struct ListClipContent
{
    bool bCut = false;
    QString strSource; // data-file path the keys came from
    QStringList keys;  // in the order they were copied
};

// Splits strText into content. False, leaving content empty, when the text
// starts with neither head, has no line feed after the path or names a path
// of fewer than two GBK bytes. A last piece without its line feed is no key.
bool ParseListClipText(const QString& strText, ListClipContent& content);
