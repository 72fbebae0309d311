/*
 * Opens a year's account file and holds what a login needs from it: unit, period, operator and
 * rights. Open checks the path, opens the database, reads the unit and then the operator;
 * LoadRights is a separate call that needs the open database and the operator number. Failures
 * pass through ReportError, which keeps the code and returns false for the failing step to hand
 * on. The last login is kept in the user's settings, apart from the database.
 */
#include "module/QkEnvironment.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "common/QkNumber.h"
#include "common/QkRegistry.h"
#include "common/QkShell.h"
#include "platform/EngineError.h"
#include "platform/FileUse.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "platform/SettingsKey.h"

#include <QFileInfo>

CQkEnvironment::CQkEnvironment() : m_strRootDir(GetDefaultDataFolder()), m_strExt(QStringLiteral("CWD")) {}

CQkEnvironment::~CQkEnvironment()
{
    Close();
}

void CQkEnvironment::Close()
{
    m_db.close();
}

// A code without a text, 0 included, gives an empty string, and ReportError then shows no box.
// Only -10 uses the year and extension: 2022 and "CWD" suggest the name "2022.CWD".
QString CQkEnvironment::ErrorText(int nCode, int nYear, const QString& strExt, const QString& strFile)
{
    switch (nCode) {
    case -1:
        return QStringLiteral("该文件不存在！");
    case -2:
        return QStringLiteral("文件名为空！");
    case -3:
        return QStringLiteral("不是泓岳丰账务数据文件！");
    case -4:
        return QStringLiteral("泓岳丰账务数据文件不能是文件夹！");
    case -5:
        return QStringLiteral("泓岳丰账务数据文件不能是只读文件！");
    case -6:
        return QStringLiteral("泓岳丰账务数据文件不能是系统文件！");
    case -7:
        return QStringLiteral("泓岳丰账务数据文件不能是隐藏文件！");
    case -8:
        return QStringLiteral("文件名不是由有效年度构成！");
    case -9:
        return QStringLiteral("无环境信息！");
    case -10:
        return QStringLiteral("文件名中的年度与实际账务年度不相符！\n") +
               QStringLiteral("文件名应当改为：“%1.%2”").arg(nYear).arg(strExt);
    case -11:
        return QStringLiteral("本账套无操作员！");
    case -12:
        return QStringLiteral("无此操作员！");
    case -13:
        return QStringLiteral("无法打开此文件！");
    case kErrorBusy:
        return QStringLiteral("此文件正被其他用户使用，请稍后再试！");
    case kErrorDamaged:
        return DamagedFileMessage(strFile);
    case kErrorLockFile:
        return LockFileUnusableMessage(strFile);
    case kErrorPathTooLong:
        return QStringLiteral("数据文件“%1”的路径太长，无法打开！\n请把账套移到路径较短的文件夹中。")
            .arg(strFile);
    default:
        return {};
    }
}

// The code is recorded even when bShow is false, so a silent caller can still learn the reason
// from m_nLastError.
bool CQkEnvironment::ReportError(int nCode, bool bShow, const QString& strFile)
{
    m_nLastError = nCode;
    const QString text = ErrorText(nCode, m_nYear, m_strExt, strFile);
    if (bShow && !text.isEmpty())
        ShowMessage(text, Msg::Ok);
    return false;
}

bool CQkEnvironment::Open(const QString& strPath, const QString& strOperatorNo, bool bShowErrors,
                          const QString& strExt)
{
    m_strExt = strExt;
    // Stays false until the last step has succeeded, so a failure anywhere on the way leaves the
    // environment marked as not open.
    m_bOpen = false;
    m_nLastError = 0;
    QString path = strPath;
    QString folder;
    int year = 0;
    if (!CheckDataFile(path, folder, year, bShowErrors))
        return false;
    Close();
    const OpenResult opened = OpenDatabaseChecked(&m_db, path);
    if (opened != OpenResult::Opened)
        return reportOpenFailure(opened, path, bShowErrors);
    m_strFolder = folder;
    m_nYear = year;
    m_strOperatorNo = strOperatorNo;
    if (!LoadUnitInfo(bShowErrors))
        return false;
    // An operator number that is empty or not found falls back to a default operator, but a
    // damaged file ends the attempt at once. After an unknown number m_nLastError can still be -12
    // although Open returns true, so success is told by the return value.
    if (!LoadOperator(bShowErrors) && (m_nLastError == kErrorDamaged || !SelectDefaultOperator(bShowErrors)))
        return false;
    m_bOpen = true;
    m_strFileName = path;
    return true;
}

// strPath is completed in place and comes back absolute. m_strExt may change too, since an
// extension in the path replaces the one given to Open.
bool CQkEnvironment::CheckDataFile(QString& strPath, QString& strFolder, int& nYear, bool bShowErrors)
{
    nYear = 0;
    if (strPath.isEmpty())
        return ReportError(-2, bShowErrors);
    const qsizetype dot = strPath.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash =
        std::max(strPath.lastIndexOf(QLatin1Char('/')), strPath.lastIndexOf(QLatin1Char('\\')));
    // With "CWD" as extension, "/a.b/2023" has its last dot before the last slash and becomes
    // "/a.b/2023.CWD"; "2023." becomes "2023.CWD"; "2023.ABC" stays and sets m_strExt to "ABC".
    if (dot < 0 || dot < slash)
        strPath += QLatin1Char('.') + m_strExt;
    else if (dot == strPath.size() - 1)
        strPath += m_strExt;
    else
        m_strExt = strPath.mid(dot + 1);

    // A backslash is a separator in paths carried over from Windows, but a
    // letter of a folder's name here when the path stands as written.
    if (!QFileInfo::exists(strPath))
        strPath = ResolvePathCase(QString(strPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QFileInfo info(strPath);
    // exists() follows links, so a link whose target is gone counts as missing there; isSymLink
    // keeps it from being reported as a file that does not exist.
    if (!info.exists() && !info.isSymLink())
        return ReportError(-1, bShowErrors);
    if (info.isDir())
        return ReportError(-4, bShowErrors);
    // The owner's write bit stands for the read-only attribute (root may
    // write any file, so access rights would not tell).
    if (!info.permissions().testFlag(QFileDevice::WriteOwner))
        return ReportError(-5, bShowErrors);
    if (!info.isFile())
        return ReportError(-6, bShowErrors); // a device, socket or pipe: the system's, not ours
    if (info.isHidden())
        return ReportError(-7, bShowErrors);
    // The base name reaches to the last dot, so "2023.bak.CWD" gives "2023.bak" and fails the
    // digit test. Only the ASCII digits 0 to 9 count.
    const QString title = info.completeBaseName();
    bool digits = !title.isEmpty();
    for (QChar c : title)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int year = digits ? StrToIntDef(title, 0) : 0;
    // A name that is not all digits arrives here as 0 and is refused along with years such as
    // 1989. There is no upper limit; LoadUnitInfo later compares the year with the one stored in
    // the file.
    if (year < 1990)
        return ReportError(-8, bShowErrors);
    nYear = year;
    strFolder = info.absolutePath();
    strPath = info.absoluteFilePath();
    // Tested only now because the engine gets the absolute path, which can be longer than the one
    // typed.
    if (!PathFitsEngine(strPath))
        return ReportError(kErrorPathTooLong, bShowErrors, strPath);

    // A trial opening on a separate object: m_db keeps its current file until the new one has
    // proved that it opens.
    Database scratch;
    const OpenResult opened = OpenDatabaseChecked(&scratch, strPath);
    if (opened != OpenResult::Opened)
        return reportOpenFailure(opened, strPath, bShowErrors);
    return true;
}

// The lock file and damage texts name the file, so those cases pass the path on. Results without a
// case of their own become the general -13.
bool CQkEnvironment::reportOpenFailure(OpenResult result, const QString& strPath, bool bShowErrors)
{
    switch (result) {
    case OpenResult::Busy:
        return ReportError(kErrorBusy, bShowErrors);
    case OpenResult::Damaged:
        return ReportError(kErrorDamaged, bShowErrors, strPath);
    case OpenResult::LockFileUnusable:
        return ReportError(kErrorLockFile, bShowErrors, strPath);
    default:
        return ReportError(-13, bShowErrors);
    }
}

// Damage takes precedence over the caller's nCode. Open relies on this code to tell a damaged file
// from a missing operator.
bool CQkEnvironment::reportReadFailure(const DatabaseError& error, int nCode, bool bShowErrors)
{
    if (IsDamageCode(error.code()))
        return ReportError(kErrorDamaged, bShowErrors, m_db.path());
    return ReportError(nCode, bShowErrors);
}

bool CQkEnvironment::LoadUnitInfo(bool bShowErrors)
{
    try {
        // Two numbers and five texts, in the order of the SELECT. The engine names a computed
        // column Expr plus 1000 plus its position: PY and MM take positions 0 and 1, so the first
        // rtrim is Expr1002.
        QK_Dbset rs(2, 0, 5, &m_db);
        rs.m_aLongName = {QStringLiteral("PY"), QStringLiteral("MM")};
        rs.m_aTextName = {QStringLiteral("Expr1002"), QStringLiteral("Expr1003"), QStringLiteral("Expr1004"),
                          QStringLiteral("Expr1005"), QStringLiteral("Expr1006")};
        rs.Open(
            QStringLiteral("SELECT PY,MM,rtrim(NA),rtrim(KJ),rtrim(AN),rtrim(T1),rtrim(T13) FROM SYSTAB"));
        if (rs.IsEOF())
            return ReportError(-9, bShowErrors);
        if (rs.m_aLong[0] != m_nYear) {
            // Takes the file's own year before reporting, because the message builds the suggested
            // name from m_nYear. A file named 2023.CWD that stores 2022 is told to be called
            // "2022.CWD".
            m_nYear = int(rs.m_aLong[0]);
            return ReportError(-10, bShowErrors);
        }
        m_nMonth = int(rs.m_aLong[1]);
        m_strUnitName = rs.m_aText[0];
        m_strSupervisor = rs.m_aText[1];
        m_strIdCode = rs.m_aText[2];
        m_strLegalRep = rs.m_aText[3];
        m_strT13 = rs.m_aText[4];
        return true;
    } catch (const DatabaseError& e) {
        // A file without SYSTAB has no environment to read.
        return reportReadFailure(e, -9, bShowErrors);
    }
}

// Serves both operator queries. The hash column is added only where the table has it, by replacing
// " from opr", so callers must write that part in lower case with single spaces. With number and
// hash there are four columns; with neither, two.
bool CQkEnvironment::readOperator(const QString& strSql, const QVariantList& params, bool bTakeNumber)
{
    const bool hasHash = FieldExists(&m_db, QStringLiteral("OPR"), QStringLiteral("PSDHASH"));
    QString sql = strSql;
    if (hasHash)
        sql.replace(QStringLiteral(" from opr"), QStringLiteral(",trim(psdhash) from opr"));
    const int columns = (bTakeNumber ? 1 : 0) + (hasHash ? 3 : 2);
    QK_Dbset rs(0, 0, columns, &m_db);
    for (int i = 0; i < columns; ++i)
        rs.m_aTextName[i] = QStringLiteral("Expr100%1").arg(i);
    rs.Open(sql, params);
    if (rs.IsEOF())
        return false;
    // Copied before MoveNext, which loads the next record into the same fields.
    QStringList row = rs.m_aText;
    // Operator 101 is passed over when another follows: from 101 and 102 the second is taken,
    // while a lone 101 is kept. This relies on the caller's sorting by opno.
    if (bTakeNumber && row.value(0) == QLatin1String("101")) {
        rs.MoveNext();
        if (!rs.IsEOF())
            row = rs.m_aText;
    }
    // Removing the number moves name and password to positions 0 and 1, as in the query without
    // it. value(2) gives an empty hash when the column is absent.
    if (bTakeNumber)
        m_strOperatorNo = row.takeFirst();
    m_strOperatorName = row.value(0);
    m_strPassword = row.value(1);
    m_strPasswordHash = row.value(2);
    return true;
}

bool CQkEnvironment::LoadOperator(bool bShowErrors)
{
    // An empty number is no error: nothing is reported, and Open goes on to the default operator.
    if (m_strOperatorNo.isEmpty())
        return false;
    try {
        if (readOperator(QStringLiteral("select trim(na),trim(psd) from opr where opno=?"), {m_strOperatorNo},
                         false))
            return true;
    } catch (const DatabaseError& e) {
        return reportReadFailure(e, -11, bShowErrors);
    }
    return ReportError(-12, bShowErrors);
}

bool CQkEnvironment::SelectDefaultOperator(bool bShowErrors)
{
    // Cleared first, so that a failed search does not leave the previous operator's name or
    // password behind.
    m_strOperatorNo.clear();
    m_strOperatorName.clear();
    m_strPassword.clear();
    m_strPasswordHash.clear();
    try {
        if (readOperator(QStringLiteral("select trim(opno),trim(na),trim(psd) from opr order by opno"), {},
                         true))
            return true;
    } catch (const DatabaseError& e) {
        // A file without OPR has no operator.
        return reportReadFailure(e, -11, bShowErrors);
    }
    return ReportError(-11, bShowErrors);
}

// Collects the rights of the current operator, each followed by a space: "A" and "B" give "A B ".
// An operator without rows gives false, as does a closed database or a read error.
bool CQkEnvironment::LoadRights()
{
    m_strRights.clear();
    if (!m_db.isOpen())
        return false;
    try {
        QK_Dbset rs(0, 0, 1, &m_db);
        rs.m_aTextName = {QStringLiteral("Expr1000")};
        bool any = false;
        for (rs.Open(QStringLiteral("select trim(pwr) from pwr where opno = ?"), {m_strOperatorNo});
             !rs.IsEOF(); rs.MoveNext()) {
            m_strRights += rs.m_aText[0] + QLatin1Char(' ');
            any = true;
        }
        return any;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Changes only the values held in memory; SYSTAB is not written here.
void CQkEnvironment::SetUnitInfo(const QString& strUnit, const QString& strSupervisor,
                                 const QString& strLegalRep, const QString& strT13)
{
    m_strUnitName = strUnit;
    m_strSupervisor = strSupervisor;
    m_strLegalRep = strLegalRep;
    m_strT13 = strT13;
}

// Password and hash are replaced together because a non-empty hash decides the password check
// alone; a stale one would outweigh the new password.
void CQkEnvironment::SetPassword(const QString& strPassword, const QString& strHash)
{
    m_strPassword = strPassword;
    m_strPasswordHash = strHash;
}

// Only records the two values; neither the database nor the operator's data is loaded.
void CQkEnvironment::SetFileAndOperator(const QString& strPath, const QString& strOperatorNo)
{
    m_strFileName = strPath;
    m_strOperatorNo = strOperatorNo;
}

// A value that is not stored leaves its output as the caller set it, so callers can fill in
// defaults beforehand. False may therefore mean that just one of the five was missing. A stored
// number that cannot be read becomes 0.
bool CQkEnvironment::ReadLastLogin(QString& strDataFile, QString& strOperatorNo, const QString& strRegName,
                                   const QString& strVersion, QString& strRootDir, int* pnFileDialogOpenMode,
                                   int* pnListStyle)
{
    CQkRegistry reg;
    if (reg.Open(SettingsRoot::CurrentUser, DataFileSettingsPath(strRegName, strVersion)) != 0)
        return false;
    bool all = true;
    auto readText = [&](const char* name, QString& out) {
        QString value;
        if (reg.QueryString(value, QLatin1String(name)) == 0)
            out = value;
        else
            all = false;
    };
    auto readNumber = [&](const char* name, int* pOut) {
        QString value;
        if (reg.QueryString(value, QLatin1String(name)) == 0)
            *pOut = StrToIntDef(value, 0);
        else
            all = false;
    };
    readText("DataDir", strDataFile);
    readText("Opno", strOperatorNo);
    readText("RootDir", strRootDir);
    readNumber("IsFileDialogOpenMode", pnFileDialogOpenMode);
    readNumber("ListStyle", pnListStyle);
    return all;
}

bool CQkEnvironment::WriteLastLogin(const QString& strDataFile, const QString& strOperatorNo,
                                    const QString& strRegName, const QString& strVersion,
                                    const QString& strRootDir, int nFileDialogOpenMode, int nListStyle)
{
    CQkRegistry reg;
    const QString key = DataFileSettingsPath(strRegName, strVersion);
    // These names must match the ones ReadLastLogin asks for.
    const std::pair<const char*, QString> values[] = {
        {"DataDir", strDataFile},
        {"Opno", strOperatorNo},
        {"IsFileDialogOpenMode", QString::number(nFileDialogOpenMode)},
        {"ListStyle", QString::number(nListStyle)},
        {"RootDir", strRootDir},
    };
    // Stops at the first failed write; values written before it stay stored.
    for (const auto& [name, value] : values)
        if (!reg.WriteString(SettingsRoot::CurrentUser, key, QLatin1String(name), value))
            return false;
    return true;
}
