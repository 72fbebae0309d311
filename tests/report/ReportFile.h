#pragma once

#include "common/DbAccess.h"
#include "platform/Database.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"
#include "report/BbDataType.h"
#include "report/QkbbData.h"

#include "support/MadeFiles.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A year data file with the variables table and the report tables as the
// report module creates them, and a recorder for the messages shown.
class ReportFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            CopyOfMadeFile(QStringLiteral("report"), dir.file("2024.gzd"), [](const QString& strPath) {
                Database made;
                return CreateReportFile(&made, strPath);
            }));
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    }

    // A new data file at strPath, open in pFile, with the variables table and
    // the report tables.
    static bool CreateReportFile(Database* pFile, const QString& strPath)
    {
        if (!CreateDatabase(pFile, strPath))
            return false;
        pFile->execute("CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE "
                       "CHAR(60),NTYPE LONG)");
        CBbDataType().CreateTables(pFile);
        return true;
    }

    int count(const QString& sql, const QVariantList& params = {})
    {
        return QueryScalarInt(&db, sql, params);
    }

    // The first column of every row sql gives.
    static QStringList column(Database& file, const QString& sql, const QVariantList& params = {})
    {
        QStringList values;
        Statement st = file.prepare(sql);
        st.bindValues(params);
        while (st.step())
            values.append(st.textValue(0));
        return values;
    }

    // A report of nRows x nCols whose cell (r, c) reads "r,c" in part 0.
    static CQkbbData makeReport(int nRows, int nCols, const QString& name = QStringLiteral("资产负债表"))
    {
        CQkbbData data;
        data.sNa = data.sTableName = name;
        data.nRowNum = nRows;
        data.nColNum = nCols;
        data.arrRowHeight.fill(60, nRows);
        data.arrColWidth.fill(200, nCols);
        data.ResetFormats();
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c)
                data.arrCellText.append(QByteArray::number(r) + ',' + QByteArray::number(c) + "\x01\x01");
        return data;
    }

    TempDir dir;
    Database db;
    MessageRecorder messages;
};
