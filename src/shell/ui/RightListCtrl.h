#pragma once

#include "common/ui/QkListCtrl.h"

#include <QStringList>

class CQkApp;
class Database;
class QStandardItem;

// The rights of one operator within one module's tab, each a check box:
// checking grants the right at once, unchecking withdraws it. The system
// manager "101" always shows the one right 系统管理, which cannot change.
class CRightListCtrl : public CQkListCtrl
{
    Q_OBJECT

public:
    CRightListCtrl(CQkApp& app, Database* pDb, QWidget* pParent = nullptr);

    // The module numbers of the tabs as two-digit texts, "00" first, and all
    // rights in the order of the application's list.
    void SetRightList(const QStringList& modules, const QStringList& codes, const QStringList& names);
    void SetTab(int nTab) { m_nTab = nTab; }
    // The operator as the list shows him: his rights change only while the
    // code is still his.
    void SetOperator(const QString& strCode, const QString& strName)
    {
        m_strOperator = strCode;
        m_strOperatorName = strName;
    }
    QString Operator() const { return m_strOperator; }
    // The codes of the rows shown, in row order.
    const QStringList& ShownCodes() const { return m_aShown; }

    void Reload();
    // Turns over the check box of every selected row.
    void OnToggleRights();

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    QString GetDatabaseName() const override;
    void GetIconIDs(QList<int>& ids) const override;

signals:
    // A change refused because the operator shown is no longer in the file
    // under his code: the list of operators is out of date.
    void operatorGone();

protected:
    bool OnKeyDown(QKeyEvent* pEvent) override;

private:
    void OnItemChanged(QStandardItem* pItem);
    bool operatorStillListed() const;
    void setCheckQuietly(int nRow, bool bCheck);

    CQkApp& m_app;
    Database* m_pDb;
    int m_nTab = 0;          // 0: the shared rights
    bool m_bLoading = false; // set while rows are filled or put back
    QString m_strOperator;
    QString m_strOperatorName;
    QStringList m_aModules; // per tab
    QStringList m_aCodes;   // all rights
    QStringList m_aNames;
    QStringList m_aShown;   // codes of the rows
    QList<bool> m_aChecked; // the check state each row stands for in the file
};
