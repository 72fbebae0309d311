#pragma once

#include "common/ui/QkListCtrl.h"
#include "report/BbImportPlan.h"

#include <functional>

// The list of the exchange dialog (control 1095): 上报表号, 原表号 and
// 原表名 of every report to transfer. Only the submission number (column 0)
// is edited, through 编辑上报表号 (Ctrl+M), and only to a hierarchical code.
// Its owner calls Initialize once it is built.
class CBbExchangeList : public CQkListCtrl
{
    Q_OBJECT

public:
    explicit CBbExchangeList(bool bExport, QWidget* pParent = nullptr);

    QList<BbExchangeRow> Rows() const;
    void SetRows(const QList<BbExchangeRow>& rows);
    // Appends a row unless one has its source already; selects it.
    bool AddRow(const BbExchangeRow& row);
    // Shows each row's mapping as its image (import mode).
    void UpdateImages(const CBbCatalogArray& current);
    // Ends an edit of row nItem's column 0 with strText.
    void EndLabelEdit(int nItem, const QString& strText);
    // Selects the row whose column 1 (export) or 0 (import) is strKey.
    void SelectKey(const QString& strKey);

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    void GetIconIDs(QList<int>& ids) const override;
    void OnModifyItem() override;
    void OnDeleteItem() override;

    std::function<void(int nItem)> m_targetChanged; // a new column 0 was accepted
    std::function<void()> m_rowsChanged;            // a row was deleted
    std::function<void(const QString& strKey)> m_selected;

private:
    int AppendRow(const BbExchangeRow& row);

    bool m_bExport;
    QStringList m_targets;   // column 0 as last accepted, per row
    bool m_bFilling = false; // our own writes to the rows are no label edits
};
