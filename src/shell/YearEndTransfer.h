#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CQkApp;
class CQkEnvironment;
class Database;

// The year-end transfer: carries chosen items of the previous year's file
// into the open one through the modules that own them.
class CYearEndTransfer
{
public:
    // The nearest earlier year file of the account set (up to ten years back)
    // that opens as a year data file; empty when there is none, or when the
    // nearest one is in use by another instance (then *pbBusy is set).
    static QString FindPreviousYearFile(const QString& strFolder, int nYear, const QString& strExt,
                                        bool* pbBusy = nullptr);
    // True when none of the blank-separated tables holds a row (or a table is missing).
    static bool IsItemEmpty(Database* pDb, const QString& strTables);

    // Runs the items (codes of CQkApp::GetTransferItems) from pSrc into pDst,
    // each in a transaction of its own: an item that fails or throws leaves
    // pDst as it was before the item. pStatus shows the modules' progress
    // texts. Returns the codes of the items that failed; pReasons, when
    // given, gets the engine's refusal of each that the engine refused.
    // stored gets those codes once every item has ended, before the modules
    // tell what they refused.
    static QList<int> TransferItems(CQkApp& app, const QList<int>& codes, Database* pSrc, Database* pDst,
                                    const std::function<void(const QString&)>& pStatus,
                                    QHash<int, QString>* pReasons = nullptr,
                                    const std::function<void(const QList<int>&)>& stored = {});
    // TransferItems, and when any item was carried logs "转账：<from>到<to>".
    static QList<int> Transfer(CQkApp& app, const QList<int>& codes, Database* pSrc, Database* pDst,
                               int nFromYear, int nToYear, const std::function<void(const QString&)>& pStatus,
                               QHash<int, QString>* pReasons = nullptr);
    // A failed item's line in "下列项目未能结转：": its name, and the
    // engine's refusal after it where there was one.
    static QString FailedItemLine(const QString& strName, const QString& strReason);
};
