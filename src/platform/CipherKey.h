#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// The key text that opens or creates the database file strPath with
// strPassword: the key SQLCipher would derive from the password (its own
// hash, rounds and the file's salt; a fresh salt for a file still empty),
// handed over as raw key data. The file stays one SQLCipher opens with the
// password itself; only the derivation runs here, without the allocations
// that make the library's own slow under the sanitizers. The password's
// UTF-8 bytes when the library's derivation is not one this knows or the
// file is too short to hold a salt. A key of raw key data (x'…', as the
// library reads it) is handed over as it is. A key derived in a run is kept
// in memory for the rest of it: the same file and password are not derived
// again.
QByteArray CipherKeyText(const QString& strPath, const QString& strPassword);

// Starts deriving, on another thread, the key that CipherKeyText will give
// for the existing file strPath and strPassword, so that opening the file
// later waits for what is left of it, if anything. Nothing for a file that
// cannot be read.
void PrepareCipherKey(const QString& strPath, const QString& strPassword);

// Gives the connection's keyed schema ("main" or an attached one) the cipher
// settings every data file is written with: SQLCipher 3's (page size, key
// derivation and page HMAC), so that files of older versions open as they
// are and files written here open in them. Called after the key is set and
// before the file is read. Returns the engine's result code.
int UseFileCipherSettings(sqlite3* db, const char* schema = "main");
