#pragma once

#include "common/ui/QkDlg.h"

class QLineEdit;

// Dialog 818 "修改软件模块名称": the label of a template-box tab. An empty
// label is accepted: the tab then shows no text.
class CModuleNameDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CModuleNameDlg(const QString& strLabel, QWidget* pParent = nullptr);

    QString Label() const { return m_strLabel; }
    QLineEdit* labelEdit() const { return m_pEdit; }

protected:
    bool CheckOK() override;

private:
    QString m_strLabel;
    QLineEdit* m_pEdit; // 1064
};
