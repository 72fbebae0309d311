#pragma once

#include <QString>

// Makes the desktop open files of one extension with a program, in the user's
// data folder (XDG_DATA_HOME, usually ~/.local/share), for extension "gzd":
//
//   mime/packages/gzdfile.xml    MIME type application/x-gzdfile, glob *.gzd
//                                (any case), the description as its comment
//   applications/gzdfile.desktop hidden entry that runs the program on the file
//   icons/application-x-gzdfile.<suffix>  the document icon, when one is given
//
// strIconFile is a PNG, SVG or XPM file (a Qt resource path will do); empty
// means no icon. The MIME and desktop databases are then refreshed when their
// tools are installed; a missing or failing tool leaves the files in place for
// the desktop's next scan. True when every file was written.
bool WriteXdgFileAssociation(const QString& strExt, const QString& strDescription, const QString& strProgram,
                             const QString& strIconFile);

// The MIME type WriteXdgFileAssociation gives to files of strExt.
QString XdgMimeTypeOf(const QString& strExt);
