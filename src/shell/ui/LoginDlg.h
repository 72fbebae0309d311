#pragma once

#include "common/ui/QkDlg.h"
#include "shell/OperatorRecord.h"
#include "module/QkEnvironment.h"
#include "platform/ui/DropDownList.h"

class CBookDirTree;
class CQkApp;
class CQkEdit;

// Dialog 815 "打开泓岳丰数据文件": the operator picks a year data file in the
// tree of account sets, an operator of that file and types the password.
// Open checks the file, the password and the file's data version (an older
// file may be upgraded, a newer one is refused). From here the operator may
// also choose another root folder, make a new year file and delete one.
//
// The dialog checks files in its own environment, which it closes again;
// after OK its file name, operator number and root folder are the result.
class CLoginDlg : public CQkDlg
{
    Q_OBJECT

public:
    CLoginDlg(CQkApp& app, const QString& strOperatorNo, const QString& strFile, const QString& strRootDir,
              QWidget* pParent = nullptr);

    // Fills the tree's selection path from a file path.
    void SetSelectPath(const QString& strFile);
    // Shows folder/<year>.<ext> selected with operator 101.
    void ShowNewFile(const QString& strFolder, const QString& strYear);

    void OnSelChanged();
    void OnOperatorChosen();
    void OnBrowseRoot();
    void OnNew();
    // 搜索: an account set found on the disks is shown as a new file.
    void OnSearch();
    void OnDelete();

    CBookDirTree* tree() const { return m_pTree; }
    QComboBox* operatorList() const { return m_pOperators; }
    CQkEdit* passwordEdit() const { return m_pPassword; }

    QString m_strOperatorNo; // to preselect; after Open, the chosen one
    QString m_strRootDir;    // the data root folder, without a trailing separator
    CQkEnvironment m_env;
    COperatorRecord m_prevOperator; // logged in before this login; empty at the first

protected:
    // Open: the file, the operator, the password and the data version.
    bool CheckOK() override;

private:
    void SetRoot(const QString& strRoot);
    // Open with no operator chosen: why the file offers none, or to choose one.
    bool CheckOperatorChosen(const QString& strFile);
    void RunNewYearFileDialog(const QString& strFolder);

    CQkApp& m_app;
    CBookDirTree* m_pTree;      // 1050
    DropDownList* m_pOperators; // 1051
    CQkEdit* m_pPassword;       // 1049
};
