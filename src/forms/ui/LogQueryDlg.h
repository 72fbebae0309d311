#pragma once

#include "common/ui/QkDlg.h"
#include "forms/LogQuery.h"

class Database;
class QComboBox;
class QTreeWidget;

// Dialog 859 "操作日志": the log tasks matching a date, machine, operator,
// module and operation; one task is opened, any but the running one deleted
// (Delete key).
class CLogQueryDlg : public CQkDlg
{
    Q_OBJECT

public:
    CLogQueryDlg(const LogQuery& query, int nTask, int nRunningTask, Database* pLogDb,
                 QWidget* pParent = nullptr);

    // Lists the tasks of the filters, keeping the selected ones selected.
    void Refresh();
    // Deletes the selected tasks but the running one.
    void DeleteSelected();
    QList<int> SelectedTasks() const;
    QTreeWidget* list() const { return m_pList; }

    LogQuery m_query;
    int m_nTask = 0; // the result

protected:
    // Exactly one selected task.
    bool CheckOK() override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QComboBox* addCombo(const QString& strLabel);
    void fillDays();
    void fillOperations();
    void onFilterChanged();

    int m_nRunning;
    Database* m_pLogDb;
    QTreeWidget* m_pList = nullptr;
    QComboBox *m_pYear, *m_pMonth, *m_pDay, *m_pComputer, *m_pOperator, *m_pOperation, *m_pModule;
};
