#pragma once

#include "common/ui/QkPlacementDlg.h"

class CQkEdit;
class Database;

// Dialog 798: adds a data-relationship check topic or modifies one. OK stores
// the topic in the year data file, refusing a number another topic holds; a
// modified topic may take a new number.
class CCheckTopicDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    // bNew proposes the next free number; otherwise topic nNumber is read.
    // pStore keeps where the dialog was left; may be null.
    CCheckTopicDlg(Database* pDb, CDlgPlacementStore* pStore, bool bNew, int nNumber,
                   QWidget* pParent = nullptr);

    // Says "无此主题！" and answers Rejected when the topic to modify is gone.
    int exec() override;

    // The topic's number: the one opened with, the stored one after OK.
    int Number() const { return m_nNumber; }

    CQkEdit* numberEdit() const { return m_pNumber; }
    CQkEdit* topicEdit() const { return m_pTopic; }
    CQkEdit* formulaEdit() const { return m_pFormula; }

protected:
    bool CheckOK() override;

private:
    Database* m_pDb;
    bool m_bNew;
    int m_nNumber;
    bool m_bFound = true; // the topic to modify exists
    CQkEdit* m_pNumber;   // 1071, at most 4 digits
    CQkEdit* m_pTopic;    // 1072, at most 200 GBK bytes
    CQkEdit* m_pFormula;  // 1073, at most 200 GBK bytes
};
