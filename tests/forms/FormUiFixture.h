#pragma once

#include "FormsFixture.h"

#include "shell/ui/ShellUiFixture.h"

#include "common/DbAccess.h"
#include "common/QkLogTask.h"
#include "forms/QkDoc.h"
#include "forms/QkPageSet.h"
#include "forms/ui/FormDataTypeUi.h"
#include "forms/ui/QkDocTemplate.h"
#include "forms/ui/QkTemplateList.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/View.h"
#include "shell/QkApp.h"
#include "module/QkDataType.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"
#include "module/ui/QkTemplateBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

// A module's rules: its number and rights "01" and "02".
class FormTestModule : public CQkDataType
{
public:
    FormTestModule(int nType, const QString& strLabel)
    {
        m_nType = nType;
        m_strLabel = strLabel;
    }
    void GetRights(QStringList* pCodes, QStringList* pNames) override
    {
        *pCodes += QStringList{"01", "02"};
        *pNames += QStringList{"编辑", "查询"};
    }
};

// What the test documents and views did, in order.
inline QStringList& HookCalls()
{
    static QStringList calls;
    return calls;
}

// A document type that records its hooks. AskOpenParameters answers
// s_bAsk; with s_bNoNewRow its InitNewData does nothing; with s_bAskSave a
// modified document asks before it closes; with s_bReadsFormulas its
// LoadData reads every form formula of the year file.
class HookDoc : public CQkDoc
{
public:
    static inline bool s_bAsk = true;
    static inline bool s_bNoNewRow = false;
    static inline bool s_bAskSave = false;
    static inline bool s_bReadsFormulas = false;

    bool IsReadOnly() override { return false; }
    bool NeedSave(QString& strPrompt) override
    {
        strPrompt.clear();
        return s_bAskSave && isModified();
    }
    void LoadParameters() override { HookCalls().append("LoadParameters"); }
    bool AskOpenParameters(bool bOpen) override
    {
        HookCalls().append(bOpen ? "AskOpenParameters open" : "AskOpenParameters new");
        return s_bAsk;
    }
    void LoadFormTemplate() override
    {
        HookCalls().append("LoadFormTemplate");
        CQkDoc::LoadFormTemplate();
    }
    bool onNewDocument() override
    {
        HookCalls().append("onNewDocument");
        return CQkDoc::onNewDocument();
    }
    void LoadData() override
    {
        HookCalls().append("LoadData");
        if (s_bReadsFormulas)
            QueryScalarInt(Db(), "SELECT Max(Length(sFormula)) FROM QkFormFormula");
    }
    void InitNewData() override
    {
        HookCalls().append("InitNewData");
        if (!s_bNoNewRow)
            CQkDoc::InitNewData();
    }
    void AppendEmptyRow() override
    {
        HookCalls().append("AppendEmptyRow");
        CQkDoc::AppendEmptyRow();
    }
    void CalculateRows() override { HookCalls().append("CalculateRows"); }
    void ApplyColumnScale() override { HookCalls().append("ApplyColumnScale"); }
};

// The smallest view of a form document: it records being made (with its
// frame) and its first update.
class HookView : public View
{
public:
    HookView() { HookCalls().append("frame"); }
    void onInitialUpdate() override { HookCalls().append("view"); }
};

constexpr int kSalarySettings = 44901;

// A form module: a type that takes stored templates (nFlag base, entry 0,
// right "<module>01") and one whose entry only opens (base + 1, "<module>02");
// optional settings; the operation-log type.
class TestFormUi : public CFormDataTypeUi
{
public:
    TestFormUi(CQkDataType& type, int nFlagBase, bool bSettings)
        : CFormDataTypeUi(type), m_nFlagBase(nFlagBase), m_bSettings(bSettings)
    {
        addModuleCommand(kSalarySettings, "01", [] {});
    }

    QList<CommandItem> GetSettingsMenu() const override
    {
        if (!m_bSettings)
            return {};
        return {{kSalarySettings, "工资项目设置 ..."}};
    }

    CQkDocTemplate* sheets = nullptr;
    CQkDocTemplate* summary = nullptr;
    int logTypesMade = 0;

protected:
    void RegisterFormTypes(CQkModuleFrame&) override
    {
        const QString module = QString("%1").arg(DataType().m_nType, 2, 10, QChar('0'));
        sheets = CQkDocTemplate::create<HookDoc, HookView>(300, "工资表", m_nFlagBase, true);
        sheets->AddEntry(0, "工资表", "编辑工资表", false, module + "01", 130, false);
        AddDocTemplate(sheets, DataType().m_nType);
        summary = CQkDocTemplate::create<HookDoc, HookView>(301, "汇总表", m_nFlagBase + 1, false);
        summary->AddEntry(0, "汇总表", "", true, module + "02", 131, false);
        AddDocTemplate(summary, DataType().m_nType);
    }
    CQkDocTemplate* CreateLogDocTemplate() override
    {
        ++logTypesMade;
        return CQkDocTemplate::create<HookDoc, HookView>(308, "操作日志", 990, true);
    }

private:
    int m_nFlagBase;
    bool m_bSettings;
};

// The main window over a year file with two form modules: 工资 (module 6,
// types 170 and 171, with settings) and 报表 (module 8, types 180 and 181,
// without), operator 102 logged in (every right but 0001), the log open.
class FormUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HookCalls().clear();
        HookDoc::s_bAsk = true;
        HookDoc::s_bNoNewRow = false;
        HookDoc::s_bAskSave = false;
        HookDoc::s_bReadsFormulas = false;
        app.AddDataType(&payroll);
        app.AddDataType(&report);
        app.SetPageSetHooks(CQkPageSet::AppHooks());
        app.InitIdentity();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "102", false, "gzd"));
        app.YearFile().LoadRights();
        ASSERT_TRUE(CreateDatabase(app.GetLogDatabase(), dir.file("2024_gzd.slg")));
        CQkLogTask::CreateLogTables(app.GetLogDatabase());
        makeFrame();
    }
    void TearDown() override
    {
        app.SetFrame(nullptr);
        frame.reset();
        FlushEvents();
    }

    // A main window as at start-up, after the login.
    void makeFrame()
    {
        if (frame) {
            app.SetFrame(nullptr);
            frame.reset();
            FlushEvents();
        }
        frame = std::make_unique<CQkMainFrm>(app, [this](CQkDataType& type) {
            const bool bPayroll = &type == &payroll;
            auto pUi = std::make_unique<TestFormUi>(type, bPayroll ? 170 : 180, bPayroll);
            (bPayroll ? payrollUi : reportUi) = pUi.get();
            return pUi;
        });
        ASSERT_TRUE(frame->OnCreate());
        app.SetFrame(frame.get());
        commands = std::make_unique<CAdminCommands>(app, frame.get());
        frame->setApplicationTarget(commands.get());
        frame->resize(900, 600);
        frame->show();
        frame->TemplateBox()->SelectTab(0);
        frame->RefreshModuleWnd(&payroll);
        frame->RefreshModuleWnd(&report);
    }

    CQkTemplateList* list() const { return payrollUi->TemplateList(); }

    // Makes row the list's only selection.
    void select(QList<int> rows)
    {
        list()->currentView()->clearSelection();
        for (int row : rows)
            list()->SelectRow(row, true);
    }

    QStringList logEntries() { return LogEntries(*app.GetLogDatabase()); }

    TempDir dir;
    MessageRecorder rec;
    TestApp app;
    FormTestModule payroll{6, "工资"};
    FormTestModule report{8, "报表"};
    std::unique_ptr<CQkMainFrm> frame;
    std::unique_ptr<CAdminCommands> commands;
    TestFormUi* payrollUi = nullptr;
    TestFormUi* reportUi = nullptr;
};
