#pragma once

#include "common/ui/QkDlg.h"

class Database;
class QComboBox;

// Dialog 911 "设置员工代码长度": chooses the employee code length, 1 to 6
// digits. OK rewrites every stored code to it; a length shorter than the
// largest code is refused and the dialog stays open. No log entry.
class CGzCodeLengthDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CGzCodeLengthDlg(Database* pDb, QWidget* pParent = nullptr);

    QComboBox* lengthBox() const { return m_pLength; }

protected:
    bool CheckOK() override;

private:
    Database* m_pDb;
    QComboBox* m_pLength; // 1020, "1" to "6"
};
