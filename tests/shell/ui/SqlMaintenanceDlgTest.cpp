#include "AdminDlgFixture.h"

#include "platform/FileUse.h"
#include "platform/Gbk.h"
#include "shell/ui/SqlMaintenanceDlg.h"

#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cerrno>

TEST_F(AdminDlgTest, SqlMaintenanceCommitsOnlyWhenAnsweredYes)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    const auto unit = [this] { return QueryScalarString(db(), "SELECT RTrim(NA) FROM SYSTAB"); };

    dlg.sqlEdit()->setPlainText("UPDATE SYSTAB SET NA='甲'");
    rec.answer({Msg::IdNo});
    dlg.accept();
    EXPECT_EQ(rec.texts(), QStringList{"SQL语句处理完毕！提交吗？"});
    EXPECT_EQ(unit(), "××单位");

    // Enter in the text runs it; the dialog and the text stay.
    rec.answer({Msg::IdYes});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(dlg.sqlEdit(), &enter);
    EXPECT_EQ(unit(), "甲");
    EXPECT_EQ(dlg.sqlEdit()->toPlainText(), "UPDATE SYSTAB SET NA='甲'");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    // Semicolons and comments after the statement leave it one statement.
    for (const QString& sql : {QString("UPDATE SYSTAB SET NA='丁'; -- 改名"),
                               QString("UPDATE SYSTAB SET NA='丁' /* 注 */;;\n ;")}) {
        SCOPED_TRACE(sql.toStdString());
        rec.clear();
        rec.answer({Msg::IdNo});
        dlg.sqlEdit()->setPlainText(sql);
        dlg.accept();
        EXPECT_EQ(rec.texts(), QStringList{"SQL语句处理完毕！提交吗？"});
    }

    // Two statements are one statement for the database: refused with its message.
    for (const QString& sql : {QString("UPDATE SYSTAB SET NA='乙'; UPDATE SYSTAB SET KJ='丙'"),
                               QString("UPDATE SYSTAB SET NA='乙'; /* 注 */ UPDATE SYSTAB SET KJ='丙'"),
                               QString("UPDATE NOSUCHTABLE SET X=1")}) {
        SCOPED_TRACE(sql.toStdString());
        rec.clear();
        dlg.sqlEdit()->setPlainText(sql);
        dlg.accept();
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_NE(rec.last(), "SQL语句处理完毕！提交吗？");
        EXPECT_EQ(rec.flags(), QList<unsigned>{Msg::IconError});
        EXPECT_EQ(unit(), "甲");
    }

    // Every statement run leaves a trace, committed or not.
    EXPECT_EQ(logNotes(30), QStringList({"放弃：UPDATE SYSTAB SET NA='甲'", "提交：UPDATE SYSTAB SET NA='甲'",
                                         "放弃：UPDATE SYSTAB SET NA='丁'; -- 改名",
                                         "放弃：UPDATE SYSTAB SET NA='丁' /* 注 */;;\n ;"}));
}

// Regression: a statement that never ends (a join or a recursion without a
// bound typed by mistake) held the program for good under a box without a way
// out, the write lock keeping every other program from the year file.
TEST_F(AdminDlgTest, ARunningStatementStopsAtCancelAndChangesNothing)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    dlg.show();
    const auto unit = [this] { return QueryScalarString(db(), "SELECT RTrim(NA) FROM SYSTAB"); };
    const std::pair<const char*, std::function<void(QDialog*)>> stops[] = {
        {"取消",
         [](QDialog* pBox) {
             QPushButton* pCancel = pBox->findChild<QPushButton*>();
             ASSERT_NE(pCancel, nullptr);
             EXPECT_EQ(pCancel->text(), "取消");
             pCancel->click();
         }},
        {"Escape",
         [](QDialog* pBox) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(pBox, &key);
         }},
    };
    for (const auto& [name, stopFn] : stops) {
        SCOPED_TRACE(name);
        const std::function<void(QDialog*)>& stop = stopFn;
        rec.clear();
        dlg.sqlEdit()->setPlainText(
            "UPDATE SYSTAB SET NA=(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
            "WHERE x<3000000) SELECT count(*) FROM c)");
        // The clerk stops it once it runs: no timer fires while a statement
        // runs, so the stop comes as an event the box lets through.
        ModalScript script({[&stop](QDialog* pBox) {
            QMetaObject::invokeMethod(
                pBox, [pBox, &stop] { stop(pBox); }, Qt::QueuedConnection);
        }});
        dlg.accept();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(rec.texts(), QStringList{"SQL语句已停止执行，数据未改变。"});
        EXPECT_EQ(unit(), "××单位");
        EXPECT_EQ(db()->transactionDepth(), 0);
        EXPECT_EQ(logNotes(30), QStringList());
    }

    // The next statement runs as ever.
    rec.clear();
    rec.answer({Msg::IdYes});
    dlg.sqlEdit()->setPlainText("UPDATE SYSTAB SET NA='甲'");
    dlg.accept();
    EXPECT_EQ(rec.texts(), QStringList{"SQL语句处理完毕！提交吗？"});
    EXPECT_EQ(unit(), "甲");
}

// Once the fault: a password reset through SQL maintenance stood in the
// operation log in the clear, for as long as the log is kept.
TEST_F(AdminDlgTest, SqlMaintenanceLogsNoPasswordItWrites)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    const struct
    {
        const char* sql;
        const char* note;
    } cases[] = {
        {"UPDATE OPR SET PSDHASH='',PSD='abc123' WHERE OPNO='102'",
         "提交：UPDATE OPR SET PSDHASH='',PSD='***' WHERE OPNO='***'"},
        {"update opr set psd=654321, na=\"x\" where opno=102",
         "提交：update opr set psd=***, na=\"***\" where opno=***"},
        {"UPDATE OPR SET PSD='it''s' WHERE [OPNO]='102' -- x1",
         "提交：UPDATE OPR SET PSD='***' WHERE [OPNO]='***' -- x1"},
        // Values by position name no password column.
        {"INSERT INTO opr VALUES('108','李四','pw5678',NULL)",
         "提交：INSERT INTO opr VALUES('***','***','***',NULL)"},
        {"REPLACE INTO OPR VALUES('108','李四','pw5678',NULL)",
         "提交：REPLACE INTO OPR VALUES('***','***','***',NULL)"},
        // Nothing else written to those tables carries a password.
        {"DELETE FROM OPR WHERE OPNO='108'", "提交：DELETE FROM OPR WHERE OPNO='108'"},
        {"UPDATE OPR SET NA=replace(NA,'甲','乙') WHERE OPNO='102'",
         "提交：UPDATE OPR SET NA=replace(NA,'甲','乙') WHERE OPNO='102'"},
        {"INSERT OR REPLACE INTO OPR VALUES('109','王五','pw',NULL)",
         "提交：INSERT OR REPLACE INTO OPR VALUES('***','***','***',NULL)"},
        {"UPDATE SYSTAB SET NA='红星厂'", "提交：UPDATE SYSTAB SET NA='红星厂'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        rec.answer({Msg::IdYes});
        dlg.sqlEdit()->setPlainText(QString::fromUtf8(c.sql));
        dlg.accept();
        EXPECT_EQ(logNotes(30).value(0), QString::fromUtf8(c.note));
        app.GetLogDatabase()->execute("Delete From QkLog Where nTaskID=30");
    }
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(PSD) From OPR Where OPNO='102'"), "it's");
}

TEST_F(AdminDlgTest, SqlScriptFilesKeepTheTextAsItIs)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    const QString text = "UPDATE SYSTAB\nSET NA='单位'";
    dlg.sqlEdit()->setPlainText(text);
    ASSERT_TRUE(dlg.SaveFile(dir.file("a.sql")));
    QFile file(dir.file("a.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ToGbk("UPDATE SYSTAB\r\nSET NA='单位'"));

    dlg.sqlEdit()->clear();
    ASSERT_TRUE(dlg.LoadFile(dir.file("a.sql")));
    EXPECT_EQ(dlg.sqlEdit()->toPlainText(), text);
    EXPECT_FALSE(dlg.LoadFile(dir.file("missing.sql")));
    EXPECT_EQ(dlg.sqlEdit()->toPlainText(), text);
}

// Regression: a script saved over the lock file of the open year file replaced
// it, and the year file was then free for another program to compact.
TEST_F(AdminDlgTest, AScriptIsNotSavedOverTheLockFileOfTheOpenYearFile)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    dlg.sqlEdit()->setPlainText("SELECT Count(*) FROM SYSTAB");
    const QString lock = FileUseLockPath(dir.file("2024.gzd"));
    ASSERT_TRUE(QFile::exists(lock));
    EXPECT_FALSE(dlg.SaveFile(lock));
    EXPECT_EQ(rec.texts(), QStringList{"“" + lock + "”正在使用，不能覆盖它！"});
    EXPECT_EQ(QFileInfo(lock).size(), 0);
}

// Regression: a script the disk could take only part of was told without why.
TEST_F(AdminDlgTest, AScriptTheDiskCannotHoldIsToldWithTheSystemsReason)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    dlg.sqlEdit()->setPlainText("UPDATE SYSTAB SET NA='" + QString(200, u'甲') + "'");
    {
        FileSizeLimit full(64);
        EXPECT_FALSE(dlg.SaveFile(dir.file("full.sql")));
    }
    EXPECT_EQ(rec.texts(),
              QStringList{"保存文档失败。\n" + dir.file("full.sql") + "\n" + qt_error_string(EFBIG)});
    EXPECT_FALSE(QFile::exists(dir.file("full.sql")));
}

// Regression: a script an editor saved in UTF-8 loaded garbled, a GBK one
// whose bytes are UTF-8 too loaded as UTF-8, and a text with a character GBK
// has not was saved with "?" in its place.
TEST_F(AdminDlgTest, SqlScriptsInUtf8LoadAndATextGbkCannotHoldIsKept)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    const QString text = "UPDATE SYSTAB SET NA='优码'\nWHERE 1";
    const QByteArray utf8 = "UPDATE SYSTAB SET NA='优码'\r\nWHERE 1";
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + utf8, utf8}) {
        QFile file(dir.file("u.sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(dlg.LoadFile(file.fileName()));
        EXPECT_EQ(dlg.sqlEdit()->toPlainText(), text);
    }
    // Signs beside the Chinese: "·", "¥", "×", "①".
    for (const QString& utf8Text : {QString("UPDATE GzDw SET NA='车间·一'"), QString("SELECT '¥5×2①'")}) {
        QFile file(dir.file("u.sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(utf8Text.toUtf8());
        file.close();
        ASSERT_TRUE(dlg.LoadFile(file.fileName()));
        EXPECT_EQ(dlg.sqlEdit()->toPlainText(), utf8Text);
    }
    // GBK bytes that happen to be UTF-8 too: "职员" would read as "ְԱ".
    for (const QString& gbk :
         {QString("UPDATE SYSTAB SET NA='职员'"), QString("SELECT '税','叶','谢','陆','钱'")}) {
        QFile file(dir.file("g.sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToGbk(gbk));
        file.close();
        ASSERT_TRUE(dlg.LoadFile(file.fileName()));
        EXPECT_EQ(dlg.sqlEdit()->toPlainText(), gbk);
    }
    const QString foreign = "UPDATE SYSTAB SET NA='김씨😀'";
    dlg.sqlEdit()->setPlainText(foreign);
    ASSERT_TRUE(dlg.SaveFile(dir.file("k.sql")));
    dlg.sqlEdit()->clear();
    ASSERT_TRUE(dlg.LoadFile(dir.file("k.sql")));
    EXPECT_EQ(dlg.sqlEdit()->toPlainText(), foreign);
}

// Once the fault: a script of one long line, wrapped, held the program for minutes.
TEST_F(AdminDlgTest, AScriptOfOneLongLineLoadsUnwrapped)
{
    CSqlMaintenanceDlg dlg(app.YearFile());
    dlg.show();
    QFile file(dir.file("long.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray line = "UPDATE SYSTAB SET NA='a' WHERE NA IN (";
    while (line.size() < 300'000)
        line += "'x12345',";
    file.write(line + "'y')");
    file.close();
    ASSERT_TRUE(dlg.LoadFile(file.fileName()));
    EXPECT_EQ(dlg.sqlEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(dlg.sqlEdit()->toPlainText().size(), line.size() + 4);

    ASSERT_TRUE(dlg.SaveFile(dir.file("short.sql")));
    dlg.sqlEdit()->setPlainText("UPDATE SYSTAB SET NA='a'");
    ASSERT_TRUE(dlg.SaveFile(dir.file("short.sql")));
    ASSERT_TRUE(dlg.LoadFile(dir.file("short.sql")));
    EXPECT_EQ(dlg.sqlEdit()->lineWrapMode(), QPlainTextEdit::WidgetWidth) << "short lines wrap again";
}
