#pragma once

#include <QString>

// File names are case-sensitive here, but the program names its files and
// folders as if they were not (a path typed in upper case, a folder kept in
// the settings with another spelling). This finds what such a name means on
// disk.
//
// Returns path ("/" between levels) with each level that does not exist as
// written replaced by the entry of its folder whose name matches it without
// regard to case (the first in name order when several do). From the first
// level that matches nothing, the rest is returned as given. A path that does
// not exist as written takes its "." and ".." levels by name, as Windows does.
QString ResolvePathCase(const QString& path);
