#pragma once

#include <QString>

// A title (a unit's or a document's name) made fit to name a file:
// separators, wildcards, quotes and other characters a file system or the
// file dialog reads otherwise become "_", and leading dots go, so that the
// name is neither hidden nor leads outside its folder.
QString FileNameOfTitle(const QString& title);
