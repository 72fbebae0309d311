#pragma once

#include "common/ui/QkDlg.h"
#include "report/BbCatalogEntry.h"

class CQkEdit;
class Database;

// Dialog 832 "文件保存": the number, name and 上报表号 of a mother report
// and of a child table. Modes 0 保存母表, 1 新增母、子表 and 2 新增子表
// propose free numbers and leave the writing to the caller, who reads
// m_mother and m_child after OK; modes 3 修改母表 and 4 修改子表 rename or
// renumber the catalogued report or child table themselves on OK.
class CReportSaveDlg : public CQkDlg
{
    Q_OBJECT

public:
    enum Mode : int
    {
        MODE_SAVE_MOTHER = 0,
        MODE_NEW_MOTHER_AND_CHILD = 1,
        MODE_NEW_CHILD = 2,
        MODE_MODIFY_MOTHER = 3,
        MODE_MODIFY_CHILD = 4,
    };

    // nNo and sSubNo the report or child table the dialog starts from; pDb
    // the open year data file.
    CReportSaveDlg(int nMode, int nNo, const QString& sSubNo, Database* pDb, QWidget* pParent = nullptr);

    CBbCatalogEntry m_mother; // empty path
    CBbCatalogEntry m_child;  // the mother's number

protected:
    bool CheckOK() override;

private:
    void proposeChild();
    void showFields();
    bool refuse(const QString& strMessage, CQkEdit* pFocus);
    bool hasMotherFields() const;
    bool hasChildFields() const;
    bool isModify() const;

    const int m_nMode;
    const QString m_sSubNo; // "\" between levels
    Database* m_pDb;
    CBbCatalogEntry m_listed; // in the modify modes, the table as it stood when the dialog opened
    QString m_strMotherNo;    // the mother number as typed
    CQkEdit* m_pMotherNo;     // 1045
    CQkEdit* m_pMotherNa;     // 1046
    CQkEdit* m_pMotherRpt;    // 1047
    CQkEdit* m_pChildNo;      // 1048
    CQkEdit* m_pChildNa;      // 1049
    CQkEdit* m_pChildRpt;     // 1050
};
