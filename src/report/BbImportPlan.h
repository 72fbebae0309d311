#pragma once

#include "report/BbCatalogEntry.h"

#include <QList>
#include <QString>

// One row of the report exchange list.
struct BbExchangeRow
{
    QString strTarget; // column 0 上报表号: the submission number, or the target on import
    QString strSource; // column 1 原表号: "%d", or "%d\path"
    QString strName;   // column 2 原表名
};

// Which reports of a report data file go where in the current data file, in
// three phases: one pair per valid list row, then the missing parents of
// child targets (source number 0, named "?") and the current entries of
// parents that are imported too (so they keep their names), then the preview
// of the targets with their current ancestors.
class CBbImportPlan
{
public:
    // The submission number is a hierarchical code with "\" between levels.
    static bool IsValidTarget(const QString& strText);
    // Column 0 given, both sides mother reports or both child tables, and a
    // child target's mother report in the current catalogue.
    static bool CheckMapping(const BbExchangeRow& row, const CBbCatalogArray& current);
    // current with the mother reports that rows bring in, so that their child
    // tables come in with them in one import.
    static CBbCatalogArray WithIncomingMothers(const QList<BbExchangeRow>& rows,
                                               const CBbCatalogArray& current);

    // strUnit names new child targets.
    void Build(const QList<BbExchangeRow>& rows, const QString& strUnit, const CBbCatalogArray& current);

    CBbCatalogArray sources;
    CBbCatalogArray targets; // pair by pair with sources
    CBbCatalogArray preview;
    QList<int> skippedRows; // list rows of phase 1 whose mapping is not valid
};

// The commands of the exchange dialog's report tree: refresh, calculator and
// help always; nothing else for operator "101"; adding a report (open,
// modify) only in export mode on a selected report or child table; no new,
// delete, cut, copy or paste.
bool IsExchangeTreeCommandAllowed(int nId, bool bExport, bool bReportSelected, const QString& strOperatorNo);
