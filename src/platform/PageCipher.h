#pragma once

// The engine's page encryption, page check and page IVs, with OpenSSL's work
// kept from page to page: SQLCipher's own OpenSSL calls look the algorithms
// up, make and free a context, expand the key and lock the random generator
// again for every page read or written, a sixth of the salary table's open
// and save. The bytes are SQLCipher's: AES-256-CBC and HMAC-SHA1 over the
// same inputs, IVs from OpenSSL's generator; the files open in SQLCipher's
// own shell as before.
//
// Installs itself for the keyed connections opened after it, in place of
// the linked engine's provider, and returns true; returns false and changes
// nothing where the engine is not SQLCipher 4.6 over OpenSSL, whose provider
// table it fills in. Safe to call from any thread, any number of times.
bool InstallPageCipher();
