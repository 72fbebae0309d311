#pragma once

#include "ReportFile.h"
#include "ReportInvariants.h"

#include "platform/ui/MainFrame.h"
#include "report/QkbbDoc.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbView.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// A report window on a report of the year data file, and a way to act on the
// modal dialog a command opens.
class ReportFormatViewTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        pTemplate = new CQkbbDocTemplate([this] { return &db; });
        main.addDocumentTemplate(pTemplate);
        main.resize(900, 700);
        main.show();
    }

    void TearDown() override
    {
        if (pDoc)
            pDoc->closeDocument();
        ReportFileTest::TearDown();
    }

    void open(CQkbbData data, bool bReadOnly = false)
    {
        ASSERT_TRUE(data.SaveToDatabase(1, QString(), false, &db));
        pDoc = pTemplate->OpenReportDocument({QString(), 1, 1, QString(), bReadOnly, true});
        ASSERT_NE(pDoc, nullptr);
        WatchInvariants(*pDoc);
        pFrame = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pDoc).value(0));
        ASSERT_NE(pFrame, nullptr);
        pView = pFrame->Panes().value(0);
        ASSERT_NE(pView, nullptr);
    }

    // Runs command nId; act gets the modal dialog of type D it opens, which it must close.
    template <typename D> void withDialog(int nId, const std::function<void(D&)>& act)
    {
        onDialog<D>([this, nId] { pView->onCommand(nId); }, act);
    }

    // Runs run; act gets the modal dialog of type D it opens, which it must close.
    template <typename D> void onDialog(const std::function<void()>& run, const std::function<void(D&)>& act)
    {
        bool bSeen = false;
        QTimer::singleShot(0, [&] {
            auto* pDlg = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            bSeen = true;
            act(*pDlg);
        });
        run();
        EXPECT_TRUE(bSeen);
    }

    void block(int l, int t, int r, int b)
    {
        const TestEdit edit(*pDoc, {CQkbbChange::Selection, {}});
        CQkbbData& d = edit.Data();
        d.nCurCol = l;
        d.nCurRow = t;
        d.nSelMode = SEL_CELLS;
        d.rectSel = BbRect{l, t, r, b};
        d.arrRanges.clear();
    }

    const QByteArray& cell(int nCol, int nRow) const
    {
        return pDoc->Data().arrCellText[nCol + nRow * pDoc->Data().nColNum];
    }

    bool checked(int nId)
    {
        CommandState state;
        state.id = nId;
        pView->onUpdateCommand(nId, state);
        return state.checked.value_or(false);
    }

    MainFrame main;
    CQkbbDocTemplate* pTemplate = nullptr;
    CQkbbDoc* pDoc = nullptr;
    CQkbbChildFrm* pFrame = nullptr;
    CQkbbView* pView = nullptr;
};
