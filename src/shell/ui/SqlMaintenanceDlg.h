#pragma once

#include "common/ui/QkDlg.h"

class CQkEnvironment;
class QPlainTextEdit;

// Dialog 795 "SQL语言数据维护": the operator types one SQL statement, or
// reads it from a script file, and runs it on the open year data file in a
// transaction that he then commits or rolls back. A statement the database
// refuses shows the database's message; every statement run is logged with
// its text. Enter runs the text (Ctrl+Enter breaks the line); the dialog
// stays open until 关闭.
class CSqlMaintenanceDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CSqlMaintenanceDlg(CQkEnvironment& env, QWidget* pParent = nullptr);

    // 读取SQL and 保存SQL: a file dialog, then LoadFile or SaveFile.
    void OnLoad();
    void OnSave();
    // The script file's whole text (GBK) becomes the text; false when it
    // cannot be read.
    bool LoadFile(const QString& strPath);
    // Writes the text as a GBK script file; false when it cannot be written.
    bool SaveFile(const QString& strPath);

    QPlainTextEdit* sqlEdit() const { return m_pSql; }

protected:
    bool CheckOK() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CQkEnvironment& m_env;
    QPlainTextEdit* m_pSql; // 1000
};
