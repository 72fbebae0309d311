#pragma once

#include "common/DbAccess.h"
#include "common/QkLogTask.h"
#include "forms/QkFormTemplate.h"
#include "forms/QkPageSet.h"
#include "platform/Statement.h"
#include "shell/QkApp.h"

#include "support/MadeFiles.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// "code note" of every entry of a log file, in the order written.
inline QStringList LogEntries(Database& dbLog)
{
    Statement stmt = dbLog.prepare("Select nTaskID,RTrim(sNote) From QkLog Order By rowid");
    QStringList entries;
    while (stmt.step())
        entries.append(QString::number(stmt.longValue(0)) + " " + stmt.textValue(1));
    return entries;
}

// An application whose new year files carry the form framework's tables, a
// year file made the way the program makes one, and an open log file whose
// entries a test can read back.
class FormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.SetPageSetHooks(CQkPageSet::AppHooks());
        ASSERT_TRUE(makeYearFile(&db, dir.file("2024.gzd")));
    }

    // Opens the log file that logEntries reads.
    void openLog()
    {
        ASSERT_TRUE(CreateDatabase(app.GetLogDatabase(), dir.file("2024_gzd.slg")));
        CQkLogTask::CreateLogTables(app.GetLogDatabase());
    }

    bool makeYearFile(Database* pDb, const QString& path)
    {
        return CopyOfMadeFile(QStringLiteral("forms"), path,
                              [this](const QString& strPath) {
                                  Database made;
                                  if (!CreateDatabase(&made, strPath))
                                      return false;
                                  app.CreateSystemTables(&made);
                                  return true;
                              }) &&
               OpenDatabase(pDb, path);
    }

    QStringList logEntries() { return LogEntries(*app.GetLogDatabase()); }

    int count(const QString& sql, const QVariantList& params = {})
    {
        return QueryScalarInt(&db, sql, params);
    }

    // A stored template of (nFlag, nForm) with one column, block and note,
    // and page settings under its key.
    void storeTemplate(int nFlag, int nForm, const QString& name, int nOpen = 1, Database* pDb = nullptr)
    {
        CQkFormTemplate t;
        t.SetKey(pDb ? pDb : &db, nFlag, nForm);
        t.sFna = name;
        t.nOpen = nOpen;
        t.nTopNum = 1;
        CQkFormColumn column;
        column.Set(101, 1010, 0, 2, "金额/NUMBER/RIGHT");
        t.m_arrColumns = {column};
        CQkFormTopWord block;
        block.Set(1, 1, 1, 1, "金额");
        t.m_arrTopWords = {block};
        CQkFormHeadNote note;
        note.Set(0, 0, 1005, 1, 1, "单位", "系统生成");
        t.m_arrNotes = {note};
        ASSERT_TRUE(t.Save());
        CQkPageSet set;
        set.m_arrWidths = {10};
        ASSERT_TRUE(set.Save(pDb ? pDb : &db, nFlag, QString::number(nForm)));
    }

    TempDir dir;
    CQkApp app;
    Database db;
};
