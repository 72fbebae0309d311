#pragma once

#include "common/ui/QkListCtrl.h"
#include "shell/CheckTopics.h"

class CQkApp;

// The topics of the data-relationship check dialog: number, topic and
// formula, with the icon of each topic's state in this run. The states follow
// their topics by number when the list is reloaded. Topics are added,
// modified, deleted and pasted only with right 0004; its Open (检测) asks the
// dialog for the check (checkRequested).
class CCheckTopicListCtrl : public CQkListCtrl
{
    Q_OBJECT

public:
    explicit CCheckTopicListCtrl(CQkApp& app, QWidget* pParent = nullptr);

    // Reads the topics again; with bKeepSelection the topics selected before
    // are selected again. A database error is shown and leaves the list empty.
    virtual void Reload(bool bKeepSelection);

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    int GetClipboardFormat() const override;
    QString GetDatabaseName() const override;
    void GetIconIDs(QList<int>& ids) const override;

    void OnNewItem() override;
    void OnOpenItem() override;
    void OnModifyItem() override;
    void OnDeleteItem() override;
    void OnCopy() override;
    void OnPaste() override;

    QList<CCheckTopics::State> m_aStates; // of the rows, in row order
    QList<int> m_aNumbers;                // topic numbers of the rows, in row order

signals:
    void checkRequested();

private:
    // Selects row nRow, or the last row when there are fewer.
    void SelectRow(int nRow);
    void FocusList();

    CQkApp& m_app;
};
