#pragma once

#include "common/ui/QkDlg.h"

class CQkEdit;

// Dialog 835 "密码": asks the password of a report or report file and
// accepts only the right one (case counts); there is no limit on attempts.
class CBbPasswordDlg : public CQkDlg
{
    Q_OBJECT

public:
    CBbPasswordDlg(const QString& strName, const QString& strStored, QWidget* pParent = nullptr);
    // Accepts any of the stored passwords (the empty ones never match).
    CBbPasswordDlg(const QString& strName, const QStringList& accepted, QWidget* pParent = nullptr);

protected:
    bool CheckOK() override;

private:
    QStringList m_accepted;
    CQkEdit* m_pPassword; // 1045, masked
};
