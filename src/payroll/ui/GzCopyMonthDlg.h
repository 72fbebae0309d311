#pragma once

#include "common/ui/QkDlg.h"

class Database;
class QComboBox;

// Dialog 912 "复制工资信息": copies the employees of one month, and the values
// of their carried items, into another month after deleting everything the
// target month held; several copies may follow in one run. The source box
// lists the months with employees. Without any, exec shows
// "无任何数据可复制！" and returns Rejected at once. No log entry.
class CGzCopyMonthDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CGzCopyMonthDlg(Database* pDb, QWidget* pParent = nullptr);

    int exec() override;
    // 1026 复制.
    void OnCopy();

    QComboBox* sourceBox() const { return m_pSource; }
    QComboBox* targetBox() const { return m_pTarget; }

private:
    // Refused with a message and the focus on pBox; false then.
    static bool refuse(const QString& strMessage, QComboBox* pBox);

    Database* m_pDb;
    QComboBox* m_pSource; // 1023, the months with employees
    QComboBox* m_pTarget; // 1024, "01" to "12"
};
