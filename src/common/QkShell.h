#pragma once

#include <QString>

// The program's places on this system and its file association.

// The path of a system folder by number, or the empty text for another number
// or a folder that does not exist:
//   0 the system's own files (/usr)        5 the programs menu (same as 4)
//   1 the shared libraries (/usr/lib)      6 the temporary folder
//   2 add-on programs (/opt)               7 the current folder
//   3 the desktop                          8 files programs share (/usr/share)
//   4 the applications menu (XDG_DATA_HOME/applications)
QString GetSystemFolder(int nFolder);

// The default folder for data files, "泓岳丰数据" in the user's home; with
// "/备份" appended, the default folder for routine backups.
QString GetDefaultDataFolder();

// Associates data files of strExt with the program strProgram for the desktop
// (WriteXdgFileAssociation), strDescription naming the type and strIconFile
// giving the document icon (empty: none). A mode of "3.5", or one beginning
// with "S" in either case, writes nothing and returns true. True when the
// association was written.
bool RegisterFileType(const QString& strExt, const QString& strDescription, const QString& strProgram,
                      const QString& strMode, const QString& strIconFile);
