#pragma once

#include <QString>
#include <QStringList>

// Database passwords are a setting of the installation, not literals: an INI
// file "VodiDatabase.ini" under the DaVavo folder of the user's config folder
// (falling back to the system's, /etc/xdg), group [Passwords] with keys
// Standard, Older and Third. Missing keys give the built-in defaults.

// The password every file the program creates or re-keys receives.
QString GetStandardPassword();

// Empties list, fills it with the standard and then the older password, and
// returns its size.
int GetDatabasePasswords(QStringList& list);

// The password tried first, and only, by RekeyDatabase.
QString GetThirdPassword();
