#pragma once

#include "common/ui/QkDlg.h"

class CDlgPlacementStore;
class Database;
class QCheckBox;
class QComboBox;

// Dialog 851 "查找" (Find) or, with the replacement box shown, "替换"
// (Replace): the search text and the replacement text with the word
// histories of the year data file, and the whole-cell flag.
class CFormFindDlg : public CQkDlg
{
    Q_OBJECT

public:
    // strSelected: the view's selected text, proposed as the search text
    // (and in Replace as the replacement). pDb holds the histories; pStore,
    // when given, the dialog's place.
    CFormFindDlg(bool bFindOnly, const QString& strSelected, Database* pDb,
                 CDlgPlacementStore* pStore = nullptr, QWidget* pParent = nullptr);

    QComboBox* findBox() const { return m_pFind; }
    QComboBox* replaceBox() const { return m_pWith; }
    QCheckBox* wholeCellBox() const { return m_pWhole; }

    QString m_strFind;
    QString m_strWith;
    bool m_bWholeCell = false;

protected:
    // An empty search text keeps the dialog open without a message.
    bool CheckOK() override;
    void showEvent(QShowEvent* pEvent) override;

private:
    QComboBox* makeBox(int nCs, const QString& strProposed);

    bool m_bFindOnly;
    Database* m_pDb;
    CDlgPlacementStore* m_pStore;
    QComboBox* m_pFind = nullptr;  // 1000
    QComboBox* m_pWith = nullptr;  // 1001
    QCheckBox* m_pWhole = nullptr; // 1004
};
