#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a saved SQL script and back. A script is written in GBK, as
// the program's other text files, and in UTF-8 with its byte-order mark when
// it holds a character GBK has not, which GBK would turn into "?". Read: a
// UTF-8 mark, or bytes that are UTF-8 throughout and give a character from
// U+0800 up, as Chinese is (an editor's script), give UTF-8; anything else
// GBK. Line breaks are "\r\n" in the file,
// "\n" in the text.
QByteArray SqlScriptBytes(const QString& strText);
QString SqlScriptText(const QByteArray& bytes);
