#pragma once

#include "ReportFile.h"
#include "ReportInvariants.h"

#include "formula/CaculateChild.h"
#include "formula/FormulaHost.h"
#include "report/BbTableRefOps.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"

// A year data file as ReportFileTest makes it, installed as the open file,
// with the report module answering the formulas' report functions and
// loading the reports they name.
class ReportFormulaTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        CFormulaHost host;
        host.dataFile = [this] { return &db; };
        host.callFunction = [this](CCaculate* pEval, const QString& strName, const QString& strArgs,
                                   QString* pResult, int* pType) {
            return module.CallFunction(pEval, strName, strArgs, pResult, pType);
        };
        SetFormulaHost(host);
        InstallReportLoader();
    }

    void TearDown() override
    {
        SetFormulaHost({});
        CBbTableRef::SetLoader({});
    }

    // Stores report nNo (child strSub when given) with part-0 or part-3 texts.
    void storeReport(int nNo, const QString& strSub, int nRows, int nCols, const QStringList& texts,
                     const QString& name = QStringLiteral("月报"))
    {
        CQkbbData data = makeReport(nRows, nCols, name);
        for (int i = 0; i < data.arrCellText.size(); ++i) {
            const QByteArray text = TextToCellBytes(texts.value(i));
            data.arrCellText[i] =
                strSub.isEmpty() ? text + "\x01\x01\x01" : QByteArray("\x01\x01\x01") + text;
        }
        ASSERT_TRUE(data.SaveToDatabase(nNo, strSub, false, &db));
    }

    // doc as the month child table "11" of report 3 in this file, open in
    // formula layer nLayer: nRows x nCols cells of number format (2, 2), with
    // formulas in part nLayer and child texts in part 3.
    static void openChildTable(CQkbbDoc& doc, int nLayer, int nRows, int nCols, const QStringList& formulas,
                               const QStringList& values)
    {
        {
            const TestEdit edit(doc, {});
            CQkbbData& d = edit.Data();
            d = makeReport(nRows, nCols);
            for (int i = 0; i < d.arrCellText.size(); ++i) {
                QList<QByteArray> parts(4);
                parts[nLayer] = TextToCellBytes(formulas.value(i));
                parts[EDIT_MODE_CHILD_TEXT] = TextToCellBytes(values.value(i));
                d.arrCellText[i] = parts.join('\x01');
            }
        }
        WatchInvariants(doc);
        doc.SetPlace(CQkbbPlace::InDataFile(3, QStringLiteral("11")));
        doc.SetEditMode(nLayer);
    }

    // The reference text of a report in this file.
    QString ref(const QString& strPlace) const { return db.path() + u'\\' + strPlace; }

    CBbDataType module;
};
