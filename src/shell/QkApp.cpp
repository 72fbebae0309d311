/*
 * Holds what the program's parts share and carries out the early start-up steps. The constructor
 * makes the object the current application and hooks it into the log and the formula engine; the
 * destructor takes it out again. InitIdentity has to run before version texts or settings paths
 * are used, as it turns the bare suffix into the version. The parameters file is located, opened
 * or rebuilt, and then read for the log switch, dialog placements and updater number. The free
 * lookups at the end forward to the current application and answer null or false without one.
 */
#include "shell/QkApp.h"

#include "common/DatabaseEngineCheck.h"
#include "common/DbAccess.h"
#include "common/DbPasswords.h"
#include "common/QkNumber.h"
#include "common/SysCsTabRow.h"
#include "formula/FormulaHost.h"
#include "platform/CipherKey.h"
#include "platform/FileReplace.h"
#include "platform/FileUse.h"
#include "platform/Message.h"
#include "platform/SettingsKey.h"
#include "platform/Transaction.h"
#include "module/QkDataType.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
CQkApp* g_pApp = nullptr;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

// Builds a complete parameters file beside strPath and renames it over
// whatever stands there (nothing, or a file left without its table): a crash
// can leave a stray "<name>.new", never a file that is there but empty.
bool buildParamFile(const QString& strPath)
{
    const QString building = strPath + QStringLiteral(".new");
    // Leftovers of an interrupted build go first, the journal too: SQLite could otherwise apply an
    // old journal to the new file of the same name.
    QFile::remove(building);
    QFile::remove(building + QStringLiteral("-journal"));
    Database db;
    if (!CreateDatabase(&db, building))
        return false;
    try {
        Transaction trans(db);
        db.execute(QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),"
                                  "CSVAL CHAR(200))"));
        db.execute(QStringLiteral("CREATE Index SYSCSTAB On SysCsTab(CS)"));
        trans.commit();
    } catch (const DatabaseError&) {
        db.close();
        QFile::remove(building);
        return false;
    }
    db.close();
    if (ReplaceFile(building, strPath))
        return true;
    QFile::remove(building);
    return false;
}

bool hasParamTable(Database* pDb)
{
    // An error counts as no table; the caller must still get the file exclusively before it
    // rebuilds it.
    try {
        return TableExists(pDb, QStringLiteral("SYSCSTAB"));
    } catch (const DatabaseError&) {
        return false;
    }
}

void showParamFileInUse()
{
    ShowMessage(QStringLiteral("参数文件正被其他程序锁定，请稍后再启动本软件！"), Msg::IconError);
}
} // namespace

CQkApp::CQkApp()
{
    g_pApp = this;
    CQkLogTask::SetLogHost(this);
    // The formula engine reaches the open file and the modules through this.
    CFormulaHost host;
    // The callbacks capture this, so the host must not outlive the object; pOwner lets the
    // destructor see whether the host is still its own.
    host.pOwner = this;
    host.dataFile = [this] { return &m_env.m_db; };
    host.operatorName = [this] { return m_env.GetOperatorName(); };
    host.callFunction = [this](CCaculate* pEval, const QString& strName, const QString& strArgs,
                               QString* pResult,
                               int* pType) { return CallFunction(pEval, strName, strArgs, pResult, pType); };
    host.knowsFunction = [this](const QString& strName) { return KnowsFunction(strName); };
    host.defaultVariables = [this](int nSoft, CQkVarList* pList) {
        if (CQkDataType* pType = FindDataType(nSoft))
            pType->GetDefaultVariables(pList, m_env.IsOpen() ? m_env.GetDatabase() : nullptr);
    };
    host.secretColumns = [this](Database* pDb, QStringList* pColumns) { GetSecretColumns(pDb, pColumns); };
    SetFormulaHost(host);
}

CQkApp::~CQkApp()
{
    // Each registration is dropped only while it is still this object's, so destroying an older
    // application leaves a newer one's in place.
    if (g_pApp == this)
        g_pApp = nullptr;
    if (CQkLogTask::GetLogHost() == this)
        CQkLogTask::SetLogHost(nullptr);
    if (GetFormulaHost().pOwner == this)
        SetFormulaHost({});
}

int CQkApp::GetLogDataYear() const
{
    return const_cast<CQkEnvironment&>(m_env).GetYear();
}

bool CQkApp::GetModuleLogOperations(int nModule, QList<int>* pCodes, QStringList* pNames)
{
    // Module 0 stands for the application itself; an unknown number answers false and leaves both
    // lists as they were.
    if (nModule == 0) {
        GetLogOperations(pCodes, pNames);
        return true;
    }
    CQkDataType* pType = FindDataType(nModule);
    if (!pType)
        return false;
    pType->GetLogOperations(pCodes, pNames);
    return true;
}

void CQkApp::GetLogModules(QList<int>* pNumbers, QStringList* pLabels)
{
    for (const CQkDataType* pType : std::as_const(m_listDataTypes)) {
        pNumbers->append(pType->m_nType);
        pLabels->append(pType->m_strLabel);
    }
}

void CQkApp::SetIdentity()
{
    m_identity.nProduct = 10;
    m_identity.strVersion = QStringLiteral("4.5");
    m_identity.strDataExt = QStringLiteral("cwd");
    m_identity.strDataCaption = QStringLiteral("泓岳丰财务数据文件");
    m_identity.strKey = QStringLiteral("Rovo");
    m_identity.strTitle = QStringLiteral("泓岳丰财务软件");
    m_identity.strShortCode = QStringLiteral("CW");
    m_strFullVersion.clear();
}

void CQkApp::SetIdentityTexts(const IdentityTexts& texts)
{
    m_identity = texts;
}

void CQkApp::InitIdentity()
{
    SetIdentity();
    const QString suffix = m_identity.strVersion;
    m_strFullVersion = QStringLiteral("%1%2.%3%4")
                           .arg(GetVersionPrefix(), GetVersion())
                           .arg(GetDbMinorVersion())
                           .arg(suffix);
    m_identity.strVersion = GetVersionPrefix() + GetVersion() + suffix;
}

void CQkApp::AddDataType(CQkDataType* pType)
{
    Q_ASSERT(pType);
    m_listDataTypes.append(pType);
}

CQkDataType* CQkApp::FindDataType(int nType) const
{
    // The first match wins, so of two modules with one number the later added is not found.
    for (CQkDataType* pType : m_listDataTypes)
        if (pType->m_nType == nType)
            return pType;
    return nullptr;
}

QString CQkApp::ParamFilePath() const
{
    const QFileInfo exe(GetExePath());
    // Only the last extension is dropped: Pay.1.exe gives Pay.1.PST.
    const QString name = exe.completeBaseName() + QStringLiteral(".PST");
    if (QFileInfo(exe.absolutePath()).isWritable())
        return exe.absoluteDir().filePath(name);
    // The program's folder is usually read-only on this system.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    CreatePrivateFolder(data);
    return QDir(data).filePath(name);
}

void CQkApp::PrepareParamFile() const
{
    PrepareCipherKey(ParamFilePath(), GetStandardPassword());
}

bool CQkApp::OpenParamFile()
{
    return OpenParamFileAt(ParamFilePath());
}

// Opens the parameters file, making it when there is none and rebuilding it
// when an interrupted creation left it empty or without its table. A file
// another instance holds locked is in use, not an installation fault.
bool CQkApp::openOrBuildParamFile(const QString& strPath)
{
    const OpenResult opened = OpenDatabaseChecked(&m_dbParam, strPath);
    if (opened == OpenResult::Busy) {
        showParamFileInUse();
        return false;
    }
    if (opened == OpenResult::LockFileUnusable) {
        ShowMessage(LockFileUnusableMessage(strPath), Msg::IconError);
        return false;
    }
    if (opened == OpenResult::Opened && hasParamTable(&m_dbParam))
        return true;
    // A file that is there but will not open is damaged: not one to replace.
    if (opened != OpenResult::Opened && QFileInfo::exists(strPath)) {
        ShowMessage(QStringLiteral("无法使用数据库，请重新安装软件！"), Msg::IconError);
        return false;
    }
    // The program's own connection goes first so that it does not stand in the way of the
    // exclusive hold, which lasts until return and so covers both the build and the reopening.
    m_dbParam.close();
    ExclusiveFileUse use(strPath);
    if (use.isInUse()) {
        showParamFileInUse();
        return false;
    }
    // The order matters: nothing is built without the hold, and only a finished build is opened.
    if (!use.isHeld() || !buildParamFile(strPath) || !OpenDatabase(&m_dbParam, strPath)) {
        ShowMessage(QStringLiteral("无法使用数据库，请重新安装软件！"), Msg::IconError);
        return false;
    }
    return true;
}

bool CQkApp::OpenParamFileAt(const QString& strPath)
{
    if (!openOrBuildParamFile(strPath))
        return false;
    try {
        m_bLogOn = CQkLogTask::ReadLogSwitch(&m_dbParam);
        m_placements.Load(&m_dbParam);
        CSysCsTabRow row(&m_dbParam), update;
        // Unless the read answers 1, m_nUpdateNo keeps the value it had, at first 3.
        if (row.Read(9142, 1, &update) == 1)
            m_nUpdateNo = StrToIntDef(update.m_strCsVal, 0);
    } catch (const DatabaseError& e) {
        // Opening can succeed and a read still meet another program's lock, so busy is told apart
        // here again. The file is closed below so that a false answer does not leave it open.
        if (e.code() == kSqliteBusy || e.code() == kSqliteLocked)
            showParamFileInUse();
        else
            ShowMessage(QStringLiteral("无法使用数据库，请重新安装软件！"), Msg::IconError);
        m_dbParam.close();
        return false;
    }
    return true;
}

// The folder is copied at the call, before any thread starts. With deferred allowed, the check may
// instead run inside get(). Calling this again before the outcome is taken can wait for the
// earlier check, as a future from std::async blocks when it is replaced.
void CQkApp::PrepareEngineCheck()
{
    // The check's scratch file is its own: nothing else of the start-up waits for it.
    m_engineCheck = std::async(std::launch::async | std::launch::deferred,
                               [folder = QDir::tempPath()] { return TestDatabaseEngine(folder); });
}

bool CQkApp::CheckDaoEngine()
{
    // get() uses the future up, so valid() is false both when no check was prepared and after an
    // earlier call; either way a new check runs.
    if (!m_engineCheck.valid())
        PrepareEngineCheck();
    switch (m_engineCheck.get()) {
    case EngineCheck::Works:
        return true;
    case EngineCheck::NoScratchFolder:
        // A full or read-only temporary folder is no engine fault, and no
        // restart mends it: the clerk is told where to look.
        ShowMessage(QStringLiteral("无法在临时文件夹“%1”中建立文件，不能检测数据库引擎！\n"
                                   "请腾出磁盘空间或改正该文件夹的权限后，重新启动软件。")
                        .arg(QDir::tempPath()),
                    Msg::IconError);
        return false;
    case EngineCheck::Fails:
        break;
    }
    ShowMessage(QStringLiteral("Access数据库引擎无法正常工作，请重新启动软件，系统会为您自动配置！"),
                Msg::IconError);
    return false;
}

bool CQkApp::HasRight(const QString& strCode) const
{
    return m_env.GetRights().contains(strCode);
}

bool CQkApp::HasModuleRight(int nModule, const QString& strCode) const
{
    // Adding 100 and keeping the last four characters pads the module to two digits: module 3 with
    // code 05 gives 10305, then 0305. This holds for modules 0 to 99 and two-character codes.
    return HasRight(QStringLiteral("%1%2").arg(nModule + 100).arg(strCode).right(4));
}

QkBakIdentity CQkApp::BakIdentity()
{
    return {m_identity.nProduct, m_env.GetYear(), m_env.GetUnitName(), m_env.GetOperatorName(),
            m_env.GetOperatorNo()};
}

QString CQkApp::ProgramSettingsKey() const
{
    return ProgramSettingsPath(m_identity.nProduct, m_identity.strVersion);
}

QString CQkApp::DataFileSettingsKey() const
{
    return DataFileSettingsPath(m_identity.strKey, m_identity.strVersion);
}

CQkApp* GetQkApp()
{
    return g_pApp;
}

QString GetExePath()
{
    return QCoreApplication::applicationFilePath();
}

CQkDataType* FindDataType(int nType)
{
    return g_pApp ? g_pApp->FindDataType(nType) : nullptr;
}

bool HasRight(const QString& strCode)
{
    return g_pApp && g_pApp->HasRight(strCode);
}

bool HasModuleRight(int nModule, const QString& strCode)
{
    return g_pApp && g_pApp->HasModuleRight(nModule, strCode);
}
