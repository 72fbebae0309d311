#pragma once

#include "common/ui/QkDlg.h"
#include "forms/LogQuery.h"

class CLogTaskList;
class CQkLogHost;
class Database;
class QComboBox;

// Dialog 859 "操作日志": the log tasks matching a date, machine, operator,
// module and operation; one task is opened, any but the running one deleted
// (the list's 删除 and Delete key). The module combo lists the shared
// operations (0) and every registered module.
class CLogQueryDlg : public CQkDlg
{
    Q_OBJECT

public:
    // host: the operation log, whose database is open.
    CLogQueryDlg(const LogQuery& query, int nTask, int nRunningTask, CQkLogHost& host,
                 QWidget* pParent = nullptr);

    // Lists the tasks of the filters, keeping the selected ones selected.
    void Refresh();
    // Deletes the selected tasks but the running one.
    void DeleteSelected();
    QList<int> SelectedTasks() const;
    CLogTaskList* list() const { return m_pList; }

    LogQuery m_query;
    int m_nTask = 0; // the result

protected:
    // Exactly one selected task.
    bool CheckOK() override;

private:
    // A combo named by its control id.
    QComboBox* addCombo(const QString& strLabel, int nId);
    void fillModules();
    void fillDays();
    void fillOperations();
    void onFilterChanged();

    int m_nRunning;
    CQkLogHost& m_host;
    Database* m_pLogDb;
    CLogTaskList* m_pList = nullptr;
    QComboBox *m_pYear, *m_pMonth, *m_pDay, *m_pComputer, *m_pOperator, *m_pOperation, *m_pModule;
};
