/*
 * Gives each test a fresh payroll year file and short helpers to fill it and read it back as text.
 * SetUp installs the page-set hooks, then makes and opens the file as db, so a derived fixture has
 * to call this SetUp before it adds rows. The add helpers insert through the record classes, while
 * count and the dump helpers read with plain SQL, which lets a test check what was stored apart
 * from the records' own loading. Where a helper takes a pDb, null means db.
 */
#pragma once

#include "common/DbAccess.h"
#include "forms/QkPageSet.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzTables.h"
#include "payroll/GzValRecord.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"
#include "shell/QkApp.h"

#include "support/MadeFiles.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A year file made the way the program makes one, with the payroll tables,
// and a recorder for the boxes the record operations show.
class PayrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.SetPageSetHooks(CQkPageSet::AppHooks());
        ASSERT_TRUE(makeYearFile(&db, dir.file("2024.gzd")));
    }

    bool makeYearFile(Database* pDb, const QString& path)
    {
        // The callback builds at strPath, which it is handed, and not at path. The file at path is
        // opened only once the copy has succeeded.
        return CopyOfMadeFile(QStringLiteral("payroll"), path,
                              [this](const QString& strPath) {
                                  Database made;
                                  if (!CreateDatabase(&made, strPath))
                                      return false;
                                  app.CreateSystemTables(&made);
                                  GzTables::CreateTables(&made);
                                  return true;
                              }) &&
               OpenDatabase(pDb, path);
    }

    int count(const QString& sql, const QVariantList& params = {}, Database* pDb = nullptr)
    {
        return QueryScalarInt(pDb ? pDb : &db, sql, params);
    }

    // Every row of a table as text, in a stable order: shows any change.
    QStringList dump(const QString& table, Database* pDb = nullptr)
    {
        // The text is appended as it stands, so a caller may add a condition, as in "GzVal Where
        // TT='02'". Cells are joined by bars, and an empty last cell leaves a trailing one:
        // "01|0001|01|1|03|300|".
        Statement stmt = (pDb ? pDb : &db)->prepare("Select * From " + table);
        QStringList rows;
        while (stmt.step()) {
            QStringList cells;
            for (int i = 0; i < stmt.columnCount(); ++i)
                cells.append(stmt.value(i).toString());
            rows.append(cells.join('|'));
        }
        // Sorted as text, so an expected list must be in text order too, whatever order the
        // database returns.
        rows.sort();
        return rows;
    }

    QStringList dumpAll(Database* pDb = nullptr)
    {
        QStringList all;
        // Only tables named here are compared; a change in another one goes unseen. An empty table
        // still gives its entry, such as "GzFmt: ".
        for (const char* table : {"GzFmt", "gzCol", "gzDw", "GzMen", "GzVal", "QkFormList", "QkFormFormula",
                                  "FIELDWIDTH", "QKFONT", "QKPAGESET", "SysCsTab"})
            all += QString(table) + ": " + dump(table, pDb).join("; ");
        return all;
    }

    void addFormat(const QString& code, Database* pDb = nullptr)
    {
        // ASSERT_TRUE leaves only this helper, so the calling test runs on after a failed insert.
        ASSERT_TRUE((GzFmtRecord{code, "格式" + code}).Insert(pDb ? pDb : &db));
    }
    void addDept(const QString& code, Database* pDb = nullptr)
    {
        ASSERT_TRUE((GzDwRecord{code, "部门" + code}).Insert(pDb ? pDb : &db));
    }
    void addItem(const QString& format, const QString& code, bool carried = false, int text = 0,
                 Database* pDb = nullptr)
    {
        GzColRecord item{code, "项目" + code, format, "", carried ? "1" : "0", text};
        ASSERT_TRUE(item.Insert(pDb ? pDb : &db));
    }
    void addEmployee(const QString& month, const QString& code, const QString& name,
                     const QString& dept = "01", const QString& format = "1", Database* pDb = nullptr)
    {
        // The bank text is derived from the code: "0001" gives "62220001", which dumps of GzMen
        // show.
        ASSERT_TRUE((GzMenRecord{code, dept, format, name, "6222" + code, month}).Insert(pDb ? pDb : &db));
    }
    void addValue(const QString& month, const QString& code, int nCol, double value,
                  const QString& dept = "01", const QString& format = "1", Database* pDb = nullptr)
    {
        // The department is stored with the value and not looked up from the employee, so values
        // of a person in 02 need dept passed.
        GzValRecord::InsertAll(month, format, {{code, dept, nCol, value, {}}}, pDb ? pDb : &db);
    }

    // The salary table's message for a save that could not store every
    // change: lines "code name：items"; bAsk, whether to keep the typing;
    // bStored, whether other changes were stored; bRecomputed, whether the
    // results were computed again.
    static QString salaryRefusal(const QStringList& lines, bool bAsk = true, bool bStored = true,
                                 bool bRecomputed = false, bool bItemsChanged = false)
    {
        return "工资表已被其他用户修改，下列数据未能存盘：\n" + lines.join('\n') +
               (bStored ? "\n其余修改均已存盘。" : "") + "\n\n工资表已按已存的数据重新读取" +
               (bRecomputed ? "并重新计算，请再次存盘。" : "。") +
               (bItemsChanged ? "\n工资项目已被其他用户修改，请重新打开工资表。" : "") +
               (bAsk ? QString("是否在本表仍有的单元格中保留未能存盘的输入？\n"
                               "（是：保留，再次存盘时存入；否：显示已存的数据。）")
                     : QString());
    }

    // Members are destroyed in reverse order, so the directory outlives db, whose file lies in it.
    TempDir dir;
    CQkApp app;
    Database db;
    MessageRecorder messages;
};
