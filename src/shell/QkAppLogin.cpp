// The login: one year data file opened as one operator, and the program
// brought onto it.
#include "shell/QkApp.h"

#include "common/DbAccess.h"
#include "common/DbPasswords.h"
#include "common/QkShell.h"
#include "common/SysCsTabRow.h"
#include "platform/CipherKey.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "shell/FileVersion.h"
#include "shell/MonthStartArray.h"
#include "module/OperatorPassword.h"
#include "shell/OperatorRecord.h"
#include "shell/QkAppFrame.h"
#include "module/QkDataType.h"
#include "shell/RoutineBackup.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr int kDockLeft = 59420;
constexpr int kDockMask = 0xE81F;
} // namespace

bool CQkApp::Login(const QString& strFileName)
{
    m_fileCheck.Stop();
    CLoginChoice choice;
    choice.m_prevOperator = LoggedInOperator(m_env);
    const bool first = !m_env.m_db.isOpen();
    const QString prevLabel =
        first ? QString() : CQkLogTask::GetOperatorLabel(m_env.GetOperatorName(), m_env.GetOperatorNo());
    int mode = 1;
    int style = 0;
    choice.m_strRootDir = GetDefaultDataFolder();
    if (!first) {
        choice.m_strFile = m_env.GetFileName();
        choice.m_strOperatorNo = m_env.GetOperatorNo();
        choice.m_strRootDir = m_env.m_strRootDir;
    } else if (strFileName.isEmpty()) {
        const bool read =
            CQkEnvironment::ReadLastLogin(choice.m_strFile, choice.m_strOperatorNo, m_identity.strKey,
                                          m_identity.strVersion, choice.m_strRootDir, &mode, &style);
        if (!read || !m_env.Open(choice.m_strFile, choice.m_strOperatorNo, false, m_identity.strDataExt)) {
            choice.m_strFile.clear();
            choice.m_strOperatorNo.clear();
        }
    } else {
        if (!m_env.Open(strFileName, QString(), true, m_identity.strDataExt))
            return false;
        choice.m_strFile = m_env.GetFileName();
    }
    m_env.Close();

    const QString previousFile = choice.m_strFile;
    const QString previousOperator = choice.m_strOperatorNo;
    const bool bChosen = m_pFrame && m_pFrame->RunLoginDialog(choice);
    if (!bChosen) {
        if (first)
            return false;
        choice.m_strFile = previousFile;
        choice.m_strOperatorNo = previousOperator;
    }
    if (!first) {
        mode = 1;
        style = 0;
    }
    // Nobody typed a password when the dialog was cancelled: the session
    // goes on only as the operator it was.
    if (!reopenForLogin(choice.m_strFile, choice.m_strOperatorNo, bChosen ? nullptr : &choice.m_prevOperator,
                        first))
        return false;
    if (setUpLoggedInFile(choice.m_strFile, m_env.GetOperatorNo(), choice.m_strRootDir, mode, style,
                          prevLabel))
        return true;
    if (!first && m_pFrame)
        m_pFrame->ExitProgram(0);
    return false;
}

void CQkApp::PrepareLogin(const QString& strFileName) const
{
    QString file = strFileName, strOperatorNo, strRootDir;
    int mode = 1, style = 0;
    if (file.isEmpty())
        CQkEnvironment::ReadLastLogin(file, strOperatorNo, m_identity.strKey, m_identity.strVersion,
                                      strRootDir, &mode, &style);
    if (!file.isEmpty())
        PrepareCipherKey(file, GetStandardPassword());
}

bool CQkApp::reopenForLogin(const QString& strFile, const QString& strOperatorNo,
                            const COperatorRecord* pStaying, bool bFirst)
{
    bool opened = m_env.Open(strFile, strOperatorNo, true, m_identity.strDataExt);
    // An operator deleted meanwhile must not give his place to the file's
    // first one, whose rights nobody entered a password for.
    if (opened && !strOperatorNo.isEmpty() && m_env.GetOperatorNo() != strOperatorNo) {
        m_env.Close();
        opened = false;
    } else if (opened && pStaying && !IsSameOperator(*pStaying, LoggedInOperator(m_env))) {
        // Nor his code, given to someone else since.
        ShowMessage(QStringLiteral("操作员已被其他用户删除或修改，请重新登录！"), Msg::IconError);
        m_env.Close();
        opened = false;
    } else if (opened && refuseNewerFile()) {
        m_env.Close();
        opened = false;
    }
    if (opened) {
        RekeyDatabase(&m_env.m_db);
        opened = m_env.m_db.isOpen() || OpenDatabase(&m_env.m_db, m_env.GetFileName());
    }
    if (opened || bFirst)
        return opened;
    if (m_pFrame)
        m_pFrame->ExitProgram(0);
    return false;
}

// A newer program may have upgraded the file since this one had it open, as
// the login dialog refused it: stamping and upgrading its tables again would
// take it back to this program's version.
bool CQkApp::refuseNewerFile() const
{
    CFileVersion version;
    try {
        version = ReadFileVersion(m_env.GetDatabase());
    } catch (const DatabaseError&) {
        return false; // no parameter table: an old file
    }
    if (version.CompareWith(GetDbMajorVersion(), GetDbMinorVersion()) != CFileVersion::Newer)
        return false;
    ShowMessage(version.NewerFileMessage(), Msg::IconError);
    return true;
}

bool CQkApp::readLogSwitch()
{
    try {
        return CQkLogTask::ReadLogSwitch(&m_dbParam);
    } catch (const DatabaseError&) {
        return true; // as with no switch stored: the log is kept
    }
}

bool CQkApp::setUpLoggedInFile(const QString& strFile, const QString& strOperatorNo,
                               const QString& strRootDir, int nMode, int nStyle, const QString& strPrevLabel)
{
    Database* pDb = &m_env.m_db;
    try {
        HashLegacyPasswords(pDb);
        // The session's operator is told from a newcomer of his code by the
        // stored password among others, which the hashing may just have made.
        COperatorRecord me;
        if (ReadOperator(me, m_env.GetOperatorNo(), pDb))
            m_env.SetPassword(me.m_strPsd, me.m_strPsdHash);
    } catch (const DatabaseError& e) {
        ShowMessage(QStringLiteral("无法更新操作员口令：") + e.message(), Msg::IconError);
    }
    m_env.m_strRootDir = strRootDir;
    m_env.m_nFileDialogOpenMode = nMode;
    m_env.m_nListStyle = nStyle;
    m_env.LoadRights();
    CQkEnvironment::WriteLastLogin(m_env.GetFileName().isEmpty() ? strFile : m_env.GetFileName(),
                                   strOperatorNo, m_identity.strKey, m_identity.strVersion, strRootDir, nMode,
                                   nStyle);
    // A log that could not be used at an earlier login is tried again: this
    // login's file may be another, or the log put right.
    if (!m_dbLog.isOpen())
        m_bLogOn = readLogSwitch();
    CQkLogTask::BeginTask(strPrevLabel);
    if (m_pFrame)
        m_pFrame->UpdateFrameTitle();
    try {
        RepairMonthCalendar(pDb, m_env.GetYear());
        StampVersionRows(pDb);
    } catch (const DatabaseError& e) {
        ShowMessage(QStringLiteral("无法更新年度数据文件：") + e.message(), Msg::IconError);
    }
    placeTemplateBox();
    for (CQkDataType* pType : m_listDataTypes) {
        // A module that cannot work on this file leaves none open.
        if (!RunAtBoundary([&] { pType->CreateTables(pDb); })) {
            m_env.Close();
            return false;
        }
        if (m_pFrame)
            m_pFrame->RefreshModuleWnd(pType);
    }
    if (m_pFrame)
        m_pFrame->ShowTemplateBox(true);
    CRoutineBackup(ProgramSettingsKey()).BackupData(m_env, BakIdentity(), m_identity.strDataExt);
    // Only a refilled page that is in sight takes the keys itself; the
    // others leave them where they were before the login dialog, often on
    // the box's tab bar, where the clerk's first keys did nothing.
    if (m_pFrame)
        m_pFrame->FocusModulePage();
    // A file damaged past what the login read is told by this check, after
    // the main window shows; the clerk goes on meanwhile, and can restore or
    // check the file.
    m_fileCheck.Start(m_env.m_db);
    return true;
}

void CQkApp::HashLegacyPasswords(Database* pDb)
{
    if (!FieldExists(pDb, QStringLiteral("OPR"), QStringLiteral("PSDHASH")))
        pDb->execute(QStringLiteral("ALTER TABLE OPR ADD COLUMN PSDHASH CHAR(100)"));
    COperatorArray operators;
    LoadOperators(operators, pDb, true);
    // Without a password to hash no write lock is taken, which another
    // program's open transaction would refuse.
    if (std::all_of(operators.cbegin(), operators.cend(),
                    [](const COperatorRecord& op) { return !op.m_strPsdHash.isEmpty(); }))
        return;
    Transaction trans(*pDb);
    for (const COperatorRecord& op : operators) {
        if (!op.m_strPsdHash.isEmpty())
            continue;
        const QString plain = op.m_strPsd.startsWith(QChar(8)) ? op.m_strPsd.mid(1) : op.m_strPsd;
        // A password another program set since the list was read stays.
        pDb->execute(QStringLiteral("Update OPR Set PSDHASH=?, PSD='' Where RTrim(OPNO)=? And "
                                    "Coalesce(PSDHASH,'')=''"),
                     {HashOperatorPassword(plain), op.m_strCode});
    }
    trans.commit();
}

void CQkApp::RepairMonthCalendar(Database* pDb, int nYear)
{
    if (CMonthStartArray::CountValidRows(pDb) == 13)
        return;
    const int stored = QueryScalarInt(pDb, QStringLiteral("Select Count(*) From SysCsTab Where CS=4"));
    if (stored > 0 && ShowMessage(QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?"),
                                  Msg::YesNo | Msg::IconWarning) != Msg::IdYes)
        return;
    CMonthStartArray::ResetDefaults(pDb, nYear);
}

void CQkApp::StampVersionRows(Database* pDb)
{
    CSysCsTabRow row(pDb);
    CSysCsTabRow version, stamped;
    version.Set(CS_VERSION, 1, QStringLiteral("0"),
                QStringLiteral("%1%2").arg(GetDbMajorVersion(), -4).arg(GetDbMinorVersion()));
    // A row already stamped is not written again: no write lock for nothing.
    const bool bStamped = row.Read(CS_VERSION, 1, &stamped) == 1 &&
                          stamped.m_strCsVal == version.m_strCsVal && stamped.m_strCsNa == version.m_strCsNa;
    if (!bStamped) {
        Transaction trans(*pDb);
        row.Delete(CS_VERSION, 1);
        try {
            row.Insert(version);
        } catch (const DatabaseError&) {
            // Written without fail-on-error, as at creation.
        }
        trans.commit();
    }
    const QString name =
        m_identity.strTitle + QStringLiteral("（") + m_strFullVersion + QStringLiteral("版）");
    CSysCsTabRow stored;
    if (row.Read(CS_VERSION, 2, &stored) != 1 || stored.m_strCsVal.compare(name, Qt::CaseInsensitive) != 0) {
        CSysCsTabRow program;
        program.Set(CS_VERSION, 2, QString(), name);
        row.Replace(program);
    }
}

void CQkApp::TemplateBoxPlacement(const QString& strState, QSize client, int* pnWidth, int* pnHeight,
                                  int* pnSide)
{
    int values[3] = {250, 150, kDockLeft};
    static const QRegularExpression number(QStringLiteral(R"(^\s*([-+]?\d+))"));
    QString rest = strState;
    for (int& value : values) {
        const QRegularExpressionMatch m = number.match(rest);
        if (!m.hasMatch())
            break;
        value = m.captured(1).toInt();
        rest = rest.mid(m.capturedEnd(0));
    }
    const int w = client.width();
    const int h = client.height();
    const bool inside =
        values[0] >= w / 6 && values[0] < 5 * w / 6 && values[1] >= h / 6 && values[1] < 5 * h / 6;
    *pnWidth = inside ? values[0] : 250;
    *pnHeight = inside ? values[1] : 150;
    *pnSide = values[2] & kDockMask;
}

void CQkApp::placeTemplateBox()
{
    if (!m_pFrame || !m_dbParam.isOpen())
        return;
    try {
        CSysCsTabRow row(&m_dbParam), state;
        if (row.Read(CS_FRAME_STATE, -1, &state) != 1)
            return;
        int width = 0, height = 0, side = 0;
        TemplateBoxPlacement(state.m_strCsVal, m_pFrame->ClientSize(), &width, &height, &side);
        m_pFrame->PlaceTemplateBox(width, height, side);
    } catch (const DatabaseError&) {
        // The box keeps its place.
    }
}
