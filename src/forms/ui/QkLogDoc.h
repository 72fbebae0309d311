#pragma once

#include "common/QkLogTask.h"
#include "forms/LogQuery.h"
#include "forms/QkDoc.h"

class CQkLogHost;

// The operation log as a form document (type 990): the entries of one log
// task as rows, the task's data in the head notes. Opening asks for the task
// in the log query dialog; the filters are kept as the type's parameters
// (date, machine, operator, operation, task number).
class CQkLogDoc : public CQkDoc
{
    Q_OBJECT

public:
    CQkLogDoc() = default;

    void setTitle(const QString&) override { CQkDoc::setTitle(QString()); }
    void LoadParameters() override;
    void InitTemplateHeader(CQkFormTemplate* pTemplate) override;
    void CreateDefaultColumns(CQkFormTemplate* pTemplate) override;
    void CreateDefaultNotes(CQkFormTemplate* pTemplate) override;
    // No document while the log is not in use (switch off, or a log the
    // login could not open), with the reason; else the query.
    bool AskOpenParameters(bool bOpen) override;
    void LoadData() override;

    // The query dialog; a test may answer in its place. True with the task
    // number chosen (SetTaskNumber).
    virtual bool RunQuery(CQkLogHost& host);

    const CQkLogTask& Task() const { return m_task; }

protected:
    void SetTaskNumber(int nTask) { m_task.nTask = nTask; }

private:
    // The operation log of the application the document's type is attached to.
    CQkLogHost* LogHost() const;

    CQkLogTask m_task;
    LogQuery m_query;
};
