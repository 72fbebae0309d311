#pragma once

class QWidget;

// Shows a window and paints it before the caller's work goes on. The window
// system shows a new window only once the program has heard back from it,
// and work that keeps the program from listening would leave it unseen: this
// waits for that (a second at most), without taking keys or clicks meanwhile.
void ShowPainted(QWidget* pWindow);
