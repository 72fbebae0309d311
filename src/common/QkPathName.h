#pragma once

#include <QString>

// Pieces of a path text. Both "/" and "\" separate folders; the path's own
// separators are kept in the results.

// The extension after the last "." in upper case; empty when there is none or
// the last "." belongs to a folder name.
QString GetPathExt(const QString& path);

// The file name without folder and extension.
QString GetPathTitle(const QString& path);

// The folder of path (one trailing separator ignored): the text before the
// last separator; empty when there is none or the result ends in a separator.
// C:\dir\ gives C:.
QString GetPathFolder(const QString& path);
