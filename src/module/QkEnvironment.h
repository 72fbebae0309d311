#pragma once

#include "module/QkYearFile.h"
#include "platform/Database.h"

#include <QString>

enum class OpenResult;

// The operating environment: the one open year data file, the operator who
// works in it and the operator's rights. Knows what makes a file a year data
// file: a plain file named by a four-digit year of at least 1990 with the
// data-file extension, that opens with the configured passwords, whose SYSTAB
// names the same year and whose OPR holds an operator.
class CQkEnvironment : public CQkYearFile
{
public:
    CQkEnvironment();
    virtual ~CQkEnvironment();
    CQkEnvironment(const CQkEnvironment&) = delete;
    CQkEnvironment& operator=(const CQkEnvironment&) = delete;

    // Opens strPath as operator strOperatorNo (the default operator when that
    // one is unknown); rights are loaded by LoadRights.
    bool Open(const QString& strPath, const QString& strOperatorNo, bool bShowErrors, const QString& strExt);
    // Completes strPath with the extension; sets strFolder and nYear.
    bool CheckDataFile(QString& strPath, QString& strFolder, int& nYear, bool bShowErrors);
    bool LoadUnitInfo(bool bShowErrors);
    bool LoadOperator(bool bShowErrors);
    bool SelectDefaultOperator(bool bShowErrors);
    bool LoadRights();
    // Shows the message of an error code (-1 to -16) when bShow; always
    // false. strFile is the file that a damaged file's or a too long path's
    // message names.
    bool ReportError(int nCode, bool bShow, const QString& strFile = QString());
    // The code of the last error reported, 0 after success; -14 is a file in
    // use by another instance, which is no fault of the file; -15 a file
    // whose password fits but whose table catalogue is damaged; -16 a file
    // whose path is longer than the database engine takes.
    int LastError() const { return m_nLastError; }
    static constexpr int kErrorBusy = -14;
    static constexpr int kErrorDamaged = -15;
    static constexpr int kErrorLockFile = -16;
    static constexpr int kErrorPathTooLong = -17;
    static QString ErrorText(int nCode, int nYear, const QString& strExt, const QString& strFile = QString());

    bool IsOpen() const { return m_bOpen; }
    void Close();

    Database* GetDatabase() const override { return &m_db; }
    QString GetFolder() const { return m_strFolder; }
    QString GetFileName() const { return m_strFileName; }
    QString GetOperatorNo() const override { return m_strOperatorNo; }
    QString GetOperatorName() const override { return m_strOperatorName; }
    QString GetPassword() const { return m_strPassword; }
    QString GetPasswordHash() const { return m_strPasswordHash; }
    QString GetRights() const { return m_strRights; }
    QString GetUnitName() const override { return m_strUnitName; }
    QString GetSupervisor() const override { return m_strSupervisor; }
    QString GetIdCode() const { return m_strIdCode; }
    QString GetLegalRep() const { return m_strLegalRep; }
    QString GetT13() const { return m_strT13; }
    int GetYear() const override { return m_nYear; }
    int GetMonth() const { return m_nMonth; }
    QString GetExt() const { return m_strExt; }

    void SetUnitInfo(const QString& strUnit, const QString& strSupervisor, const QString& strLegalRep,
                     const QString& strT13);
    void SetIdCode(const QString& strIdCode) { m_strIdCode = strIdCode; }
    void SetOperatorName(const QString& strName) { m_strOperatorName = strName; }
    void SetPassword(const QString& strPassword, const QString& strHash);
    void SetFileAndOperator(const QString& strPath, const QString& strOperatorNo);

    // The last login, under the data-file settings of the registry name and
    // short version.
    static bool ReadLastLogin(QString& strDataFile, QString& strOperatorNo, const QString& strRegName,
                              const QString& strVersion, QString& strRootDir, int* pnFileDialogOpenMode,
                              int* pnListStyle);
    static bool WriteLastLogin(const QString& strDataFile, const QString& strOperatorNo,
                               const QString& strRegName, const QString& strVersion,
                               const QString& strRootDir, int nFileDialogOpenMode, int nListStyle);

    // Mutable: the file's identity is what a const environment keeps; its
    // connection is used through it.
    mutable Database m_db;
    QString m_strRootDir;
    int m_nFileDialogOpenMode = 0;
    int m_nListStyle = 0;

private:
    bool readOperator(const QString& strSql, const QVariantList& params, bool bTakeNumber);
    // Reports a failed open of strPath; always false.
    bool reportOpenFailure(OpenResult result, const QString& strPath, bool bShowErrors);
    // Reports nCode for a table that could not be read, or the damage that
    // stopped the reading; always false.
    bool reportReadFailure(const DatabaseError& error, int nCode, bool bShowErrors);

    QString m_strFolder;
    QString m_strFileName;
    bool m_bOpen = false;
    QString m_strUnitName;
    QString m_strSupervisor;
    int m_nYear = 0;
    int m_nMonth = 0;
    QString m_strOperatorNo;
    QString m_strOperatorName;
    QString m_strIdCode;
    QString m_strPassword;     // OPR.PSD as stored
    QString m_strPasswordHash; // OPR.PSDHASH
    QString m_strRights;       // right codes, each followed by a blank
    QString m_strExt;          // data-file extension without the dot
    QString m_strLegalRep;
    QString m_strT13;
    int m_nLastError = 0;
};
