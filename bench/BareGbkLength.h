#pragma once

#include <sqlite3.h>

// The bare baselines' own gbklen, which the program's tables call in their
// checks: the byte length in GBK of a UTF-8 text, one byte for ASCII and two
// for any other character (all that the benchmarks' rows hold).
inline void BareGbkLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* text = sqlite3_value_text(argv[0]);
    const int nBytes = sqlite3_value_bytes(argv[0]);
    sqlite3_int64 n = 0;
    for (int i = 0; i < nBytes; ++i)
        n += text[i] < 0x80 ? 1 : (text[i] & 0xC0) == 0xC0 ? 2 : 0;
    sqlite3_result_int64(ctx, n);
}

// Registers it on db; SQLite's result code.
inline int RegisterBareGbkLength(sqlite3* db)
{
    return sqlite3_create_function(db, "gbklen", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   BareGbkLength, nullptr, nullptr);
}
