#pragma once

#include "common/DatabaseEngineCheck.h"
#include "common/DlgPlacementStore.h"
#include "common/QkLogHost.h"
#include "common/QkLogTask.h"
#include "common/QkMDBBak.h"
#include "platform/Database.h"
#include "module/QkEnvironment.h"
#include "module/QkModuleContext.h"
#include "module/PageSetHooks.h"
#include "shell/BackgroundFileCheck.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

class CCaculate;
class CQkAppFrame;
class CQkDataType;
class CQkPageSet;
class QWidget;
struct COperatorRecord;

// The framework's application: owns what every part of the program shares
// (the module list, the login environment, the parameters file, the log
// database and the product identity) and reaches the modules through its
// extension points. The product (payroll) derives from it and sets its
// identity and modules. This class knows no widget: the start-up steps that
// show windows live with the main frame. The modules see it only as their
// context.
class CQkApp : public CQkLogHost, public CQkModuleContext
{
public:
    CQkApp();
    ~CQkApp() override;
    CQkApp(const CQkApp&) = delete;
    CQkApp& operator=(const CQkApp&) = delete;

    // Identity and versions.
    virtual void SetIdentity();
    virtual int GetDbMajorVersion() const { return 7; }
    virtual QString GetVersion() const { return QStringLiteral("4.6"); }
    virtual int GetDbMinorVersion() const { return 18; }
    QString GetVersionPrefix() const { return QStringLiteral("A"); }
    // SetIdentity, then the full and the short version texts.
    void InitIdentity();

    // Modules.
    virtual void CreateDataTypes() {}
    void AddDataType(CQkDataType* pType);
    CQkDataType* FindDataType(int nType) const;
    const QList<CQkDataType*>& DataTypes() const { return m_listDataTypes; }
    // Forgets every module (the application does not own them).
    void ClearDataTypes() { m_listDataTypes.clear(); }

    // The parameters file: named like the program with the extension PST,
    // beside it when that folder is writable, else in the user's data folder.
    QString ParamFilePath() const;
    bool OpenParamFile();
    bool OpenParamFileAt(const QString& strPath);
    // Starts the engine check on another thread, for CheckDaoEngine to take
    // its outcome when start-up comes to it.
    void PrepareEngineCheck();
    // Start-up's check that the database engine works; false (after its
    // message) ends start-up.
    bool CheckDaoEngine();
    void CloseParamFile() { m_dbParam.close(); }

    // Start-up and shut-down steps that need no window.
    enum class StartCommand
    {
        Plain,
        OpenFile,
        Other
    };
    // A plain start, one data file to open, or anything else (which ends
    // start-up before the main window shows).
    static StartCommand ParseCommandLine(const QStringList& args, QString* pFile);
    void RegisterFileAssociation();
    // Starts the updater QrxUp when it stands in the parent folder of the
    // program's folder; true when it was started.
    bool LaunchUpdater();
    QString UpdaterParameters() const;
    void ExitInstance();

    // Administration commands: whether the operator logged in may use
    // command nId now; no value for a command that is always enabled.
    std::optional<bool> IsAdminCommandEnabled(int nId, bool bDocumentOpen) const;
    virtual QString GetInterfaceFileName() const { return QStringLiteral("DOZE.TXT"); }
    virtual QString GetInterfaceFormat();
    // Writes the interface format file into strFolder and lets every module
    // export its data there; false (after its message) when the file cannot
    // be created.
    bool ExportInterfaceData(const QString& strFolder);
    bool CanExportDocuments() const override { return HasRight(QStringLiteral("0012")); }
    void LogExport(const QString& strNote) override;
    // The first module that opens the operation-log view; false when none
    // does or there is no main window.
    bool OpenLogView();
    // Whether a module can open the operation-log view.
    bool HasLogView() const;
    // Whether the main window has a document window open; false without one.
    bool IsDocumentOpen() const;

    // Administration: rebuild the year data file or the log file into a
    // compact copy (operator 101 only). showBusy(true) comes before the
    // rebuild and showBusy(false) after it, before any message.
    void OnCompactDataFile(const std::function<void(bool)>& showBusy = {});
    void OnCompactLogFile(const std::function<void(bool)>& showBusy = {});

    // The windows of the program; none in tests of the rules.
    void SetFrame(CQkAppFrame* pFrame) { m_pFrame = pFrame; }
    CQkAppFrame* Frame() const { return m_pFrame; }

    // Logs an operator into a year data file (the command line's, or the one
    // chosen in the login dialog) and brings the program onto it. False when
    // the file cannot be reopened or a module cannot make its tables there
    // (after the engine's message; no file stays open then): at the first
    // login that ends start-up, a later one ends the program.
    virtual bool Login(const QString& strFileName);
    // Waits for the check of the file that the login started in the
    // background, and tells now what it found.
    void FinishFileCheck() { m_fileCheck.Finish(); }
    // Starts deriving, on another thread, the key of the year file the first
    // login will open (strFileName, or the last login's), so that the start
    // does not wait for it before the login dialog.
    void PrepareLogin(const QString& strFileName) const;
    // Starts deriving the parameters file's key on another thread, for
    // OpenParamFile to take when it is ready.
    void PrepareParamFile() const;
    // Turns every operator's clear-text password into the hashed form and
    // empties PSD: no file keeps a password in clear after a login.
    static void HashLegacyPasswords(Database* pDb);
    // A calendar with missing or malformed rows gets the defaults of nYear;
    // rows that exist are only replaced when the operator agrees.
    static void RepairMonthCalendar(Database* pDb, int nYear);
    // Stamps the file with this program's data version and name.
    void StampVersionRows(Database* pDb);
    // The template box's remembered size and side (row 1201/-1 "w h side"),
    // kept only when it fits the middle of the frame's client area.
    static void TemplateBoxPlacement(const QString& strState, QSize client, int* pnWidth, int* pnHeight,
                                     int* pnSide);

    // Rights of the operator logged in.
    bool HasRight(const QString& strCode) const override;
    bool HasModuleRight(int nModule, const QString& strCode) const override;

    // Module dispatch and the common schema of a year data file.
    void CreateSystemTables(Database* pDb) override;
    virtual void InitSystemTables(Database* pDb, int nYear);
    virtual void GetRightList(QStringList* pCodes, QStringList* pNames);
    virtual bool IsCodeUnused(Database* pDb, const QString& strKind, const QString& strCode,
                              const int* pnCode);
    virtual void RenameCodeReferences(Database* pDb, const QString& strKind, const QString& strOld,
                                      const QString& strNew, const int* pnOld, const int* pnNew);
    void GetDefaultPageSet(int nFlag, const QString& strFieldMode, CQkPageSet* pPageSet) override;
    // Empty when every table copied, else the name of the first that failed.
    virtual QString CopySystemTables(Database* pSrc, Database* pDst);
    virtual void GetTransferItems(QList<int>* pCodes, QStringList* pNames, QStringList* pTables);
    virtual int GetLogOperations(QList<int>* pCodes, QStringList* pNames);
    virtual bool CheckString(const QString&, const QString&) { return true; }
    virtual bool CanChangeMonthStart(int nCsN, const QString& strNew, const QString& strOld);
    virtual void OnMonthStartChanged(int nCsN, const QString& strNew, const QString& strOld);
    virtual int CallFunction(CCaculate* pEval, const QString& strName, const QString& strArgs,
                             QString* pResult, int* pType);
    // Whether a module gives the formula function strName.
    virtual bool KnowsFunction(const QString& strName) const;
    void GetSpecialPrintItems(int nMode, int nItem, QList<int>* pIds, QStringList* pNames,
                              Database* pDb) override;
    // Every module's secret columns of pDb (CQkDataType::GetSecretColumns).
    void GetSecretColumns(Database* pDb, QStringList* pColumns);
    void BroadcastToModules(int nEvent, const QString& strText) override;

    // The form framework's page settings, which the product plugs in.
    void SetPageSetHooks(PageSetHooks hooks) { m_pageSetHooks = std::move(hooks); }
    void InitPageSets(Database* pDb, const QList<int>& ids);

    // The special print settings dialog (command 43124) is the form
    // framework's too; the program plugs it in here. It runs modally over
    // the given year data file.
    using SpecialPrintDialog = std::function<void(Database* pDb, QWidget* pParent)>;
    void SetSpecialPrintDialog(SpecialPrintDialog run) { m_specialPrintDialog = std::move(run); }
    bool HasSpecialPrintDialog() const { return bool(m_specialPrintDialog); }
    // Runs the dialog over the open year data file; nothing without one plugged in.
    void RunSpecialPrintDialog(QWidget* pParent);

    // What a table archive records of this program and login.
    QkBakIdentity BakIdentity() override;

    // Settings paths of this product and version.
    QString ProgramSettingsKey() const override;
    QString DataFileSettingsKey() const override;

    // The year data file logged into, the parameters file and the dialog
    // placements.
    const CQkEnvironment& YearFile() const override { return m_env; }
    // The application's own hold on the year file: login, close, password.
    CQkEnvironment& YearFile() { return m_env; }
    Database& ParamFile() override { return m_dbParam; }
    CDlgPlacementStore& Placements() override { return m_placements; }
    CQkLogHost& LogHost() override { return *this; }

    // What a product's SetIdentity sets.
    struct IdentityTexts
    {
        int nProduct = 10;
        QString strVersion; // the suffix until InitIdentity, then the short version
        QString strDataExt;
        QString strDataCaption;
        QString strKey;
        QString strTitle;
        QString strShortCode;
    };
    // The product's identity, as SetIdentity and InitIdentity leave it.
    const IdentityTexts& Identity() const { return m_identity; }
    QString FullVersion() const { return m_strFullVersion; }
    QString DataExt() const override { return m_identity.strDataExt; }
    int BkBitmapId() const { return m_nBkBitmapId; }
    // The updater's number, read from the parameters file.
    int UpdateNo() const { return m_nUpdateNo; }
    void SetUpdateNo(int nNo) { m_nUpdateNo = nNo; }

    // What the operation log needs of the application.
    bool IsLogOn() const override { return m_bLogOn; }
    void SetLogOn(bool bOn) override { m_bLogOn = bOn; }
    QString LogUnusableText() const override { return m_strLogUnusable; }
    void SetLogUnusableText(const QString& strText) override { m_strLogUnusable = strText; }
    Database* GetLogDatabase() override { return &m_dbLog; }
    CQkLogTask* GetLogTask() override { return &m_logTask; }
    QString GetLogDataFolder() const override { return m_env.GetFolder(); }
    int GetLogDataYear() const override;
    QString GetLogDataExt() const override { return m_identity.strDataExt; }
    QString GetLogOperatorName() const override { return m_env.GetOperatorName(); }
    QString GetLogOperatorNo() const override { return m_env.GetOperatorNo(); }
    bool GetModuleLogOperations(int nModule, QList<int>* pCodes, QStringList* pNames) override;
    void GetLogModules(QList<int>* pNumbers, QStringList* pLabels) override;

protected:
    void SetIdentityTexts(const IdentityTexts& texts);

private:
    bool openOrBuildParamFile(const QString& strPath);
    // Opens strFile as strOperatorNo; with pStaying, only while the file
    // still holds that operator (a cancelled login keeps the session's).
    bool reopenForLogin(const QString& strFile, const QString& strOperatorNo, const COperatorRecord* pStaying,
                        bool bFirst);
    bool refuseNewerFile() const;
    // The log switch of the parameters file; on when it cannot be read.
    bool readLogSwitch();
    bool setUpLoggedInFile(const QString& strFile, const QString& strOperatorNo, const QString& strRootDir,
                           int nMode, int nStyle, const QString& strPrevLabel);
    void placeTemplateBox();
    // Calls visit(table, column, condition) for every reference to codes of
    // strKind that a module declares and the schema holds, until it answers false.
    void
    forEachCodeReference(Database* pDb, const QString& strKind,
                         const std::function<bool(const QString&, const QString&, const QString&)>& visit);
    void compactFile(Database* pDb, const std::function<void(Database*)>& createTables,
                     const QString& strWhat, int nLogCode, const std::function<void(bool)>& showBusy);

    QList<CQkDataType*> m_listDataTypes;
    CQkEnvironment m_env;
    CBackgroundFileCheck m_fileCheck; // of m_env's file, ended before it closes
    CDlgPlacementStore m_placements;
    int m_nBkBitmapId = 0;
    int m_nUpdateNo = 3;
    IdentityTexts m_identity;
    QString m_strFullVersion;
    Database m_dbParam;
    bool m_bLogOn = true;
    QString m_strLogUnusable;
    std::future<EngineCheck> m_engineCheck;
    Database m_dbLog;
    CQkLogTask m_logTask;
    PageSetHooks m_pageSetHooks;
    SpecialPrintDialog m_specialPrintDialog;
    CQkAppFrame* m_pFrame = nullptr;
};

// The application object of this run (the last one constructed).
CQkApp* GetQkApp();
QString GetExePath();
CQkDataType* FindDataType(int nType);
bool HasRight(const QString& strCode);
bool HasModuleRight(int nModule, const QString& strCode);
