/*
 * Fills a form with the entries of one log task and remembers which task and filters were chosen.
 * LoadParameters brings the five stored parameters into m_query and m_task; AskOpenParameters lets
 * the user change them, reads the task and stores them back. LoadData then reads the entries of
 * m_task.nTask, so the task must be chosen first. The kind codes tie the rest together: the
 * default columns carry them, and entryValue turns an entry into text by the same codes.
 */
#include "forms/ui/QkLogDoc.h"

#include "common/QkLogEntry.h"
#include "common/QkLogHost.h"
#include "common/ui/WaitBox.h"
#include "forms/QkDocType.h"
#include "forms/ui/LogQueryDlg.h"
#include "module/QkModuleContext.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"

#include <QDateTime>

namespace {
struct DefaultColumn
{
    const char* text;
    int nType;
    int nFact;
};
// The texts hold name, kind and alignment, parted by slashes. Four types stand 100 above the codes
// entryValue knows: 107, 120, 122 and 123 against 7, 20, 22 and 23.
const DefaultColumn kColumns[] = {
    {"年/STRING/MID", 2, 404},
    {"月/STRING/MID", 3, 202},
    {"日/STRING/MID", 4, 202},
    {"年月日/STRING/MID", 5, 1010},
    {"月日/STRING/MID", 6, 505},
    {"时分秒/STRING/MID", 107, 808},
    {"时分/STRING/MID", 8, 505},
    {"时/STRING/MID", 9, 202},
    {"分/STRING/MID", 10, 202},
    {"秒/STRING/MID", 11, 202},
    {"操作员/MDBSTRING/LEFT", 120, 1111},
    {"操作模块号/MDBSTRING/MID", 21, 505},
    {"操作模块/MDBSTRING/LEFT", 122, 1414},
    {"操作内容/MDBSTRING/LEFT", 123, 5050},
};

struct DefaultNote
{
    int bIsTail, nRow, nColPecent, bIsUse;
    const char *sNote, *sWords;
};
// Labels and their values are separate notes in one row: in the head a value stands 8 after its
// label (0 and 8, 70 and 78), in the tail 6 (60 and 66, 80 and 86).
const DefaultNote kNotes[] = {
    {0, 0, 0, 0, "任务号前导", "任务号："},  {0, 0, 8, 1, "任务号", "系统生成"},
    {0, 1, 0, 0, "线程前导", "线程号："},    {0, 1, 8, 1, "线程号", "系统生成"},
    {0, 0, 70, 0, "机器名前导", "机器名："}, {0, 0, 78, 1, "机器名", "系统生成"},
    {0, 1, 70, 0, "用户名前导", "用户名："}, {0, 1, 78, 1, "用户名", "系统生成"},
    {0, 0, 48, 1, "页码", "第 #pp 页"},      {0, 0, 49, 1, "套打页码", "#pp"},
    {0, 1, 35, 1, "操作时间", "系统生成"},   {1, 0, 0, 0, "主体名", "系统生成"},
    {1, 0, 60, 0, "主管前导", "主管："},     {1, 0, 66, 1, "主管名", "系统生成"},
    {1, 0, 80, 1, "制表员前导", "制表："},   {1, 0, 86, 1, "操作员(制表)", ""},
};

// The value of kind code nCode for an entry.
QString entryValue(const CQkLogEntry& e, int nCode)
{
    // The time is a run of digits cut by position: year at 0, month at 4, day at 6, hour at 8,
    // minute at 10, second at 12. Time digits 142530 give 14:25:30 for code 7 and 14:25 for code
    // 8. A string too short yields empty pieces, but the separators stay.
    const QString& t = e.sT;
    switch (nCode) {
    case 2:
        return t.mid(0, 4);
    case 3:
        return t.mid(4, 2);
    case 4:
        return t.mid(6, 2);
    case 5:
        return t.mid(0, 4) + u'.' + t.mid(4, 2) + u'.' + t.mid(6, 2);
    case 6:
        return t.mid(4, 2) + u'.' + t.mid(6, 2);
    case 7:
        return t.mid(8, 2) + u':' + t.mid(10, 2) + u':' + t.mid(12, 2);
    case 8:
        return t.mid(8, 2) + u':' + t.mid(10, 2);
    case 9:
        return t.mid(8, 2);
    case 10:
        return t.mid(10, 2);
    case 11:
        return t.mid(12, 2);
    case 20:
        return e.sOp;
    case 21:
        return QString::number(e.nTaskID);
    case 22:
        return e.sOpName;
    case 23:
        return e.sNote;
    }
    return QString();
}
} // namespace

void CQkLogDoc::LoadParameters()
{
    if (!DocType())
        return;
    QStringList& params = DocType()->m_arrParams;
    // params is a reference, so a list of the wrong size is replaced in the document type itself.
    // The default is the current month padded with two spaces to eight characters, and no other
    // filter.
    if (params.size() != 5)
        params = {QDateTime::currentDateTime().toString(QStringLiteral("yyyyMM")) + QStringLiteral("  "),
                  {},
                  {},
                  {},
                  {}};
    m_query.m_strDate = params[0];
    m_query.m_strComputer = params[1];
    m_query.m_strOperator = params[2];
    m_query.m_strOperation = params[3];
    // The module is the number before the first space, without its last two digits: 1203 gives 12.
    // Empty text gives 0.
    m_query.m_nModule = params[3].section(u' ', 0, 0).toInt() / 100;
    m_task.nTask = params[4].toInt();
}

void CQkLogDoc::InitTemplateHeader(CQkFormTemplate* pTemplate)
{
    pTemplate->sFna = QStringLiteral("操作日志");
    pTemplate->nOpen = 0;
    pTemplate->nTopNum = 1;
}

void CQkLogDoc::CreateDefaultColumns(CQkFormTemplate* pTemplate)
{
    pTemplate->m_arrColumns.clear();
    for (const DefaultColumn& c : kColumns) {
        CQkFormColumn column;
        column.Set(c.nType, c.nFact, 0, 0, QString::fromUtf8(c.text));
        pTemplate->m_arrColumns.append(column);
    }
    // The base class runs last, when the columns are already in the template.
    CQkDoc::CreateDefaultColumns(pTemplate);
}

void CQkLogDoc::CreateDefaultNotes(CQkFormTemplate* pTemplate)
{
    pTemplate->m_arrNotes.clear();
    for (const DefaultNote& n : kNotes) {
        CQkFormHeadNote note;
        note.Set(n.bIsTail, n.nRow, n.nColPecent, n.bIsUse, 0, QString::fromUtf8(n.sNote),
                 QString::fromUtf8(n.sWords));
        pTemplate->m_arrNotes.append(note);
    }
}

CQkLogHost* CQkLogDoc::LogHost() const
{
    // Null when the document has no type or the type no context; LoadData then shows an empty
    // form.
    return DocType() && DocType()->Context() ? &DocType()->Context()->LogHost() : nullptr;
}

bool CQkLogDoc::AskOpenParameters(bool)
{
    CQkLogHost* pHost = LogHost();
    if (!CQkLogTask::CheckLogInUse(pHost))
        return false;
    Database* pLogDb = pHost->GetLogDatabase();
    if (!pLogDb)
        return false;
    try {
        // The order counts: RunQuery puts the chosen number into m_task.nTask, and ReadTask looks
        // up that number and fills m_task. A cancelled dialog skips the read.
        if (!RunQuery(*pHost) || !CQkLogTask::ReadTask(m_task.nTask, &m_task, pLogDb))
            return false;
    } catch (const DatabaseError& e) {
        ShowMessage(CQkLogTask::ReadFailure(e, pLogDb).message(), Msg::IconError);
        return false;
    }
    if (DocType())
        DocType()->m_arrParams = {m_query.m_strDate, m_query.m_strComputer, m_query.m_strOperator,
                                  m_query.m_strOperation, QString::number(m_task.nTask)};
    return true;
}

bool CQkLogDoc::RunQuery(CQkLogHost& host)
{
    // 0 stands for no running task.
    const int nRunning = host.GetLogTask() ? host.GetLogTask()->nTask : 0;
    CLogQueryDlg dlg(m_query, m_task.nTask, nRunning, host);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Taken over just on acceptance, so a cancelled dialog leaves the query and task number
    // unchanged.
    m_query = dlg.m_query;
    m_task.nTask = dlg.m_nTask;
    return true;
}

void CQkLogDoc::LoadData()
{
    CWaitBox wait;
    // Cleared before the database is looked for, so that without one no rows of an earlier load
    // remain.
    MutableRows().clear();
    MutableRowMarks().clear();
    CQkLogHost* pHost = LogHost();
    Database* pLogDb = pHost ? pHost->GetLogDatabase() : nullptr;
    if (!pLogDb)
        return;
    CQkLogEntryArray entries;
    try {
        CQkLogTask::ReadEntries(m_task.nTask, &entries, pLogDb);
    } catch (const DatabaseError& e) {
        throw CQkLogTask::ReadFailure(e, pLogDb); // the opening fails as for any read
    }
    static const int kCodes[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 23};
    for (const CQkLogEntry& e : entries) {
        QStringList row;
        QString mark;
        InitEmptyRow(row, mark);
        for (int nCode : kCodes)
            if (const int c = FindShownColumn(nCode); c >= 0 && c < row.size())
                row[c] = entryValue(e, nCode);
        // Row and mark are added together, which keeps the two lists matched by index.
        MutableRows().append(row);
        MutableRowMarks().append(mark);
    }
}
