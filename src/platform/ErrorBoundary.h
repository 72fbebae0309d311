#pragma once

#include <functional>

// Where the operator's actions meet the program's work (a command, the
// update step of a command, a timer, a module's tables at login) a
// DatabaseError must stop: the operation ends, the operator reads the
// error's Chinese message, and the program goes on.
//
// Runs fn at such a boundary. A DatabaseError escaping fn is caught and, with
// bShow, shown with its message in an error box; while one such box is up a
// further error is caught without a second box. False when fn ended by one.
bool RunAtBoundary(const std::function<void()>& fn, bool bShow = true);
