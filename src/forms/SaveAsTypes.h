#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file types an export offers, and the rules of the Save-As prompt that
// need no window. Type numbers: 0 text, 1 Excel workbook, 2 Access database.
// A filter entry begins with its type number and a blank, which is how the
// prompt finds the type of an entry.
namespace SaveAsType {
enum : int
{
    Text = 0,
    Excel = 1,
    Access = 2,
};
} // namespace SaveAsType

// "txt", "xlsx" or "mdb"; empty for an unknown type.
QString SaveAsExtension(int nType);
// "1 Excel文件(*.xlsx)" and so on; empty for an unknown type.
QString SaveAsFilterEntry(int nType);
// The type of a filter entry: the number before its first blank, 0 when none.
int SaveAsTypeOfFilter(const QString& strEntry);
// True when types is not empty and holds only 0 to 2.
bool SaveAsTypesValid(const QList<int>& types);

// The type to preselect: the remembered one when it is offered, else the
// first offered.
int SaveAsPreselectedType(const QList<int>& types, int nRemembered);
// "<folder>/<title>.<ext>", the folder without trailing separators; the home
// folder when strFolder is empty.
QString SaveAsProposedPath(const QString& strFolder, const QString& strTitle, const QString& strExt);
// The file-name box after a change to type nType: unchanged when it already
// carries the type's extension; a known extension (txt, xls, xlsx, mdb) is
// replaced, dropping any folder; any other text gets the extension behind it.
QString SaveAsRetypedName(const QString& strName, int nType);

// The remembered folder and type under strSettingsPath: SaveAsDir (empty when
// missing) and SaveAsType (0 when missing or not a number).
void ReadSaveAsSettings(const QString& strSettingsPath, QString& strFolder, int& nType);

// What the prompt does after OK, without the window: remembers the folder
// (SaveAsDir under strSettingsPath), finds the type from the extension among
// types, refuses an empty file title, remembers the type (SaveAsType).
// Shows the message and returns false on a refused name; false without a
// message when the path names a folder. nType is the type.
bool AcceptSaveAsPath(const QString& strPath, const QList<int>& types, const QString& strSettingsPath,
                      int& nType);
