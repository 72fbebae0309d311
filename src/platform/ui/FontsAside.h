#pragma once

#include <future>

// Loads the font database and the fonts of the program's own texts (the
// application font with the Chinese fallback its texts need) on another
// thread: Qt's font database may be used from any thread, and its loading
// is the largest part of making the first windows. The main thread goes on
// with what measures no text; the first text it measures waits for what is
// left. Called once the application object exists; the future (of
// std::async) waits in its destructor, before that object goes.
std::future<void> LoadFontsAside();
