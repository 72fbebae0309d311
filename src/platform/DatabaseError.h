#pragma once

#include <QString>

#include <stdexcept>

// Raised by every failing call of the database layer. The statement that
// failed changed nothing; the caller catches around the call and turns it into
// a failure return and, where it has one, a message.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(int nCode, const QString& strMessage)
        : std::runtime_error(strMessage.toStdString()), m_nCode(nCode), m_strMessage(strMessage)
    {
    }

    int code() const { return m_nCode; } // SQLite result code, or -1 for the layer's own checks
    QString message() const { return m_strMessage; }

private:
    int m_nCode;
    QString m_strMessage;
};
