#pragma once

#include "forms/ui/ForthView.h"

// The view of the operation-log document: fills the task's notes (任务号,
// 线程号, 机器名, 用户名, 操作时间) from the document's log task.
class CQkLogView : public CForthView
{
    Q_OBJECT

public:
    explicit CQkLogView(QWidget* pParent = nullptr) : CForthView(pParent) {}

    void ResolveNoteText(CQkFormHeadNote& note) override;
};
