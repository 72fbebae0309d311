#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The system clipboard for the grids, reports and lists: tables as plain text
// with tabs and line feeds, and one private format per kind of list or tree
// (PrivateClipboardType). Each call replaces the whole clipboard. Without a
// clipboard (no window system) setting does nothing and reading finds nothing.

void SetClipboardTable(const QList<QStringList>& rows);
// The clipboard's plain text as rows and cells; empty when it holds no text.
QList<QStringList> ClipboardTable();
// Whether the clipboard holds text: as last asked, asked again once the
// clipboard changes or the program is active again. So is ClipboardHasPrivate.
bool ClipboardHasText();

void SetClipboardPrivate(const QString& strKind, const QByteArray& data);
// The clipboard's data of that kind; empty when it holds none.
QByteArray ClipboardPrivate(const QString& strKind);
bool ClipboardHasPrivate(const QString& strKind);
