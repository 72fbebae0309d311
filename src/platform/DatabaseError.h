#pragma once

#include <QString>

#include <stdexcept>

// Raised by every failing call of the database layer. The statement that
// failed changed nothing; the caller catches around the call and turns it into
// a failure return and, where it has one, a message.
//
// message() is what the clerk reads: the program's own Chinese words, made
// from the code (EngineErrorText), never the engine's. The engine's own words
// stay in detail() and what(), for developers.
class DatabaseError : public std::runtime_error
{
public:
    // An error of the engine (nCode its result code) or of the layer's own
    // checks (-1); strFile names the file the clerk is told about, when known.
    DatabaseError(int nCode, const QString& strDetail, const QString& strFile = QString());

    // A refusal the program words itself for the clerk.
    static DatabaseError WithText(int nCode, const QString& strText, const QString& strDetail = QString());

    int code() const { return m_nCode; } // SQLite result code, or negative for the layer's own checks
    QString message() const { return m_strMessage; }
    QString detail() const { return m_strDetail; }

private:
    struct Worded
    {
    };
    DatabaseError(Worded, int nCode, const QString& strDetail, const QString& strMessage);

    int m_nCode;
    QString m_strDetail;
    QString m_strMessage;
};
