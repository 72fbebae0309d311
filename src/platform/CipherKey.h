#pragma once

#include <QByteArray>
#include <QString>

// The key text that opens or creates the database file strPath with
// strPassword: the key SQLCipher would derive from the password (its own
// hash, rounds and the file's salt; a fresh salt for a file still empty),
// handed over as raw key data. The file stays one SQLCipher opens with the
// password itself; only the derivation runs here, without the allocations
// that make the library's own slow under the sanitizers. The password's
// UTF-8 bytes when the library's derivation is not one this knows or the
// file is too short to hold a salt.
QByteArray CipherKeyText(const QString& strPath, const QString& strPassword);
