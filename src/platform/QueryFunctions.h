#pragma once

// The engine's functions a query written by an operator may call: those that
// compute on values (text, numbers, dates, aggregates and windows) and the
// program's Jet functions. Everything else is refused by name while the
// statement compiles, whichever engine is linked: the extensions' functions
// (rtree, fts, json), those that load code or copy a file (load_extension,
// sqlcipher_export), that make a blob of a given size (zeroblob,
// randomblob), that tell about the engine or the connection (sqlite_*,
// changes), and printf and format, whose precision allocates its whole
// width before the length limit is asked on the older engines.
bool IsQueryFunction(const char* pName);
