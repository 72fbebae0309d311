#pragma once

#include <Qt>

class CQkYearFile;
class QLabel;
class QStatusBar;
class QString;

// The status bar panes of the main window and the form windows: the
// operator's pane, five times as wide as a lock key's, then the greyed caps
// and num lock panes ("大写", "数字"), whose state Qt cannot read portably.
// Returns the operator's pane; its text is the caller's.
QLabel* AddOperatorPanes(QStatusBar* pBar, Qt::Alignment alignment);

// The operator's pane text: "操作：102,张三".
QString OperatorPaneText(const CQkYearFile& yearFile);
