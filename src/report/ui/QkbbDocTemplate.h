#pragma once

#include "platform/ui/DocumentTemplate.h"

class CQkbbDoc;
class Database;
class QWidget;

// The report document type (resource 304): CQkbbDoc in a CQkbbChildFrm of
// CQkbbView panes. Reports open only through OpenReportDocument.
class CQkbbDocTemplate : public DocumentTemplate
{
    Q_OBJECT

public:
    struct OpenRequest
    {
        QString strPath;  // a report file, or empty
        int nStorage = 1; // 1 the year data file, 0 report files
        int nNo = -1;     // the report number; -1 a new report
        QString sSubNo;   // the child path
        bool bReadOnly = false;
        bool bMakeVisible = true;
    };

    // pDb: the open year data file, as the login keeps it.
    explicit CQkbbDocTemplate(std::function<Database*()> database, QObject* pParent = nullptr);

    // The new document, or null when it refused (nothing stays open then);
    // a report already open comes to the front instead.
    CQkbbDoc* OpenReportDocument(const OpenRequest& request);
    // The names (CQkbbDoc::WindowListName) of the open windows on report nNo
    // of the data file: on its child table sSubNo or one below it, or on any
    // of its tables for an empty sSubNo.
    QStringList OpenTableNames(int nNo, const QString& sSubNo) const;

    // Called while report windows come and go: whether any is left.
    std::function<void(bool bAnyOpen)> m_windowsChanged;
    // Called after a report is saved into the data file, with its path keys.
    std::function<void(const QStringList& path)> m_reportSaved;
    // 另存为: whether the operator may export, the export log entry, and the
    // settings key under which the Save-As prompt remembers folder and type.
    std::function<bool()> m_canExport;
    std::function<void(const QString& strNote)> m_logExport;
    QString m_strSettingsPath;
    // The last copied block of report cells with their codes, kept by the
    // report module; not owned.
    QString* m_pClipBlock = nullptr;

private:
    // Opens a stored report under the wait cursor.
    static bool openWaiting(CQkbbDoc* pDoc, const QString& strPath);
    void Prepare(CQkbbDoc* pDoc);
    CQkbbDoc* FindOpenReport(const OpenRequest& request) const;

    std::function<Database*()> m_database;
};
