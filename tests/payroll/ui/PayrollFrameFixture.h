#pragma once

#include "shell/ui/ShellUiFixture.h"

#include "app/GzApp.h"
#include "payroll/GzDataType.h"
#include "payroll/ui/GzDataTypeUi.h"
#include "forms/ui/QkTemplateList.h"
#include "platform/CommandState.h"
#include "platform/MessageRecorder.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintableView.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ViewPrinting.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"
#include "module/ui/QkTemplateBox.h"

#include "support/TempDir.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The payroll module in the main window: a year file 2024.gzd, prepared by
// prepareYearFile, opened for operator 102, with the payroll page and its
// template list shown.
class PayrollFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        app.CreateDataTypes();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        Database db;
        ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
        app.CreateSystemTables(&db);
        app.InitSystemTables(&db, 2024);
        prepareYearFile(&db);
        db.close();
        login("102");
        frame =
            std::make_unique<CQkMainFrm>(app, [this](CQkDataType& type) -> std::unique_ptr<CQkDataTypeUi> {
                if (&type != app.PayrollType())
                    return nullptr;
                auto pUi = std::make_unique<CGzDataTypeUi>(type);
                ui = pUi.get();
                return pUi;
            });
        ASSERT_TRUE(frame->OnCreate());
        app.SetFrame(frame.get());
        commands = std::make_unique<CAdminCommands>(app, frame.get());
        frame->setApplicationTarget(commands.get());
        frame->show();
        frame->TemplateBox()->SelectTab(0);
        ui->TemplateList()->Refresh();
    }
    void TearDown() override
    {
        app.SetFrame(nullptr);
        frame.reset();
        FlushEvents();
    }
    // What a test puts into the year file before it is opened.
    virtual void prepareYearFile(Database*) {}
    void login(const QString& strOperatorNo)
    {
        ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), strOperatorNo, false, "gzd"));
        app.YearFile().LoadRights();
    }
    bool enabled(int nId) const { return RouteUpdate(frame->commandRoute(), nId).enabled; }

    // Opens the entry of document type nFlag from the template list; answer
    // gets the dialog that asks what to open. The active view, if a View.
    template <class Dialog, class View> View* open(int nFlag, std::function<void(Dialog*)> answer)
    {
        const int nPos = ui->GetEntryPosition(nFlag, 0);
        EXPECT_GE(nPos, 0);
        ui->TemplateList()->SelectRow(nPos, true);
        WhenModal<Dialog>(std::move(answer));
        ui->OnFileOpen();
        FlushEvents();
        return dynamic_cast<View*>(frame->activeView());
    }

    // Prints a view to a PDF: false when the view refused to print.
    static bool print(PrintableView& view, const QString& strFile)
    {
        QPrinter printer(QPrinter::HighResolution);
        SetPdfOutput(printer, strFile);
        PrintInfo info;
        info.m_pPrinter = &printer;
        if (!view.preparePrinting(info))
            return false;
        NormalisePageRange(info);
        PrintContext dc(&printer);
        return dc.Begin() && PrintPages(view, dc, info) && dc.End();
    }

    TempDir dir;
    MessageRecorder rec;
    CGzApp app;
    std::unique_ptr<CQkMainFrm> frame;
    std::unique_ptr<CAdminCommands> commands;
    CGzDataTypeUi* ui = nullptr;
};
