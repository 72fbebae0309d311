#pragma once

#include <QString>

// Text on the system clipboard, as plain text or under one of the program's
// private formats (numbers from kClipPrivateFirst up), which lists, trees and
// variable lists use so that only their own kind pastes there.

inline constexpr int kClipText = 1;
inline constexpr int kClipPrivateFirst = 512;

// Puts text on the clipboard under nFormat; false when there is no clipboard.
bool SetClipboardText(const QString& text, int nFormat = kClipText);

// Reads the clipboard's text of nFormat into text (emptied first); false when
// there is no clipboard or it holds nothing of that format.
bool GetClipboardText(QString& text, int nFormat = kClipText);

// Whether the clipboard holds text of nFormat, as last asked (for the
// enabling of paste, which is asked four times a second).
bool ClipboardHasFormat(int nFormat);
