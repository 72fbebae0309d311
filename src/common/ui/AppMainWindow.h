#pragma once

class QMainWindow;

// The program's main window: the first top-level QMainWindow; null before it
// exists (and in tests that make none). Dialogs made without a parent belong
// to it, and commands meant for the whole program go to it.
QMainWindow* AppMainWindow();
