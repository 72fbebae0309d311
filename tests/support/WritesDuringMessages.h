#pragma once

#include "common/DbAccess.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"

#include <QStringList>

// While it lives, each message shown first has another connection try a
// write to the file at strPath, as another program would (strSql, a new
// department unless given), and notes "written" or "refused"; the message
// then goes on to the handler before.
class WritesDuringMessages
{
public:
    explicit WritesDuringMessages(const QString& strPath,
                                  const QString& strSql = "Insert Into GzDw (KNO,NA) Values ('99','他人')")
    {
        m_previous = SetMessageHandler(
            [this, strPath, strSql](const QString& text, unsigned nFlags, const QString& caption) {
                m_tries.append(othersWrite(strPath, strSql) ? "written" : "refused");
                return m_previous(text, nFlags, caption);
            });
    }
    ~WritesDuringMessages() { SetMessageHandler(m_previous); }
    WritesDuringMessages(const WritesDuringMessages&) = delete;
    WritesDuringMessages& operator=(const WritesDuringMessages&) = delete;

    const QStringList& tries() const { return m_tries; }

private:
    static bool othersWrite(const QString& strPath, const QString& strSql)
    {
        Database other;
        if (!OpenDatabase(&other, strPath))
            return false;
        try {
            other.execute(strSql);
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    MessageHandler m_previous;
    QStringList m_tries;
};
