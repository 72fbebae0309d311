#pragma once

#include "module/ui/QkDataTypeUi.h"

class CQkbbDoc;
class CQkbbDocTemplate;
class CQkbbTree;

// The widget side of the report module: the report document type, opening
// reports from the data file and from report files, 新建 and 打开.
class CBbDataTypeUi : public CQkDataTypeUi
{
public:
    explicit CBbDataTypeUi(CQkDataType& type);

    // 新建 and 打开 are the tree's, with its rights and its selection.
    void OnFileNew() override;
    void OnFileOpen() override;
    // The report tree as the module's page; refilled after every login.
    bool CreateWnd(CQkTemplateBox* pBox) override;
    void RefreshWnd(const CQkYearFile& yearFile) override;

    // Opens a report: storage 1 the data file (number and child path; a
    // negative number makes a new report), 0 a report file (none: a new one).
    CQkbbDoc* OpenReport(const QString& strPath, int nStorage, int nNo, const QString& sSubNo,
                         bool bReadOnly);
    // Lets the operator choose report files and opens each.
    void OpenReportFiles();

protected:
    void RegisterDocTemplates(CQkModuleFrame& frame) override;

private:
    CQkbbDocTemplate* FindTemplate() const;
    // The open reports take what an import or export (strFrom) wrote over them.
    void TakeExchangeIntoOpenReports(const QString& strFrom);

    CQkbbTree* m_pTree = nullptr;
};
