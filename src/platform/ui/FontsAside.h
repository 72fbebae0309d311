#pragma once

#include <future>

// Loads the font database on another thread: Qt's font database may be used
// from any thread, and its loading is the largest part of making the first
// windows. The main thread goes on with what measures no text. The fonts
// themselves are left to the thread that measures with them: Qt keeps them
// per thread and finds a text's fallback fonts under the database's lock, so
// making them here as well only held the main thread's first text back.
// Called once the application object exists; the future (of std::async)
// waits in its destructor, before that object goes.
//
// The system's font settings mark some fonts to be drawn unhinted (Debian's
// WenQuanYi Micro Hei, the font of the program's Chinese texts, among them),
// and Qt reads only their hint style: the thread gives those fonts the hint
// style that says so.
std::future<void> LoadFontsAside();

// Waits until the thread has made that setting; returns at once when no thread
// was started. The main thread calls it before the first text it measures: a
// font's settings may not change while another thread makes a font.
void AwaitFontSettings();
