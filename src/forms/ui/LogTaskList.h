#pragma once

#include "common/QkLogTask.h"
#include "common/ui/QkListCtrl.h"

#include <functional>

// The task list of the log query dialog: one row per log task (任务号,
// 开始时间, 机器名, 用户名), several selectable. Its menu keeps the list's
// commands but new, modify, cut, copy and paste; 打开 (one task selected,
// also Enter and a double click) and 删除 (a task listed, also Delete) go to
// the dialog.
class CLogTaskList : public CQkListCtrl
{
public:
    explicit CLogTaskList(QWidget* pParent = nullptr);

    // Lists the tasks, keeping the selected ones selected.
    void SetTasks(const CQkLogTaskArray& tasks);
    QList<int> SelectedTasks() const;
    // Selects, shows and focuses the row of a task; false when it is not listed.
    bool SelectTask(int nTask);

    // CQkListCtrl
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    void GetIconIDs(QList<int>& ids) const override;
    void OnOpenItem() override;
    void OnDeleteItem() override;

    std::function<void()> m_onOpen;
    std::function<void()> m_onDelete;
};
