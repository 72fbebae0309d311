#pragma once

#include <QString>

// The hashed password form kept in OPR.PSDHASH:
//   "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>"
// PBKDF2 with HMAC-SHA256 (OpenSSL's) at 600,000 rounds and 16 random salt
// bytes, at most 100 characters.
QString HashOperatorPassword(const QString& strPassword);

// The one comparison of a typed password with an operator's stored forms: a
// non-empty PSDHASH decides alone; otherwise the typed text must equal PSD,
// or PSD must be a backspace followed by the typed text. Case matters. A
// stored hash asking for more than twice the current rounds is refused, so
// that no file can make a login take minutes.
bool CheckOperatorPassword(const QString& strPsd, const QString& strPsdHash, const QString& strTyped);

// True when a valid stored hash has fewer rounds than HashOperatorPassword
// gives now: it is to be hashed again at the operator's next successful login.
bool OperatorHashIsOutdated(const QString& strPsdHash);
