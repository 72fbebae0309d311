#pragma once

#include "common/QkPrintField.h"
#include "common/ui/QkPlacementDlg.h"

class CQkEdit;
class Database;
class QCheckBox;
class QComboBox;

// Dialog 821: one print field of a special print item, a new one
// ("增加打印字域", numbered one above the item's highest row, at least 1000)
// or an existing one ("修改打印字域属性"). A built-in field (below 1000) keeps
// its number and name. OK stores the field at once; a renumbered field
// leaves its old row in the same transaction.
class CPrintFieldDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    // nNumber: the field to modify; ignored for a new one (bNew).
    CPrintFieldDlg(Database* pDb, int nItem, int nNumber, bool bNew, CDlgPlacementStore* pStore,
                   QWidget* pParent = nullptr);

    // A field to modify that no longer exists is said so, and the dialog ends
    // as cancelled without showing.
    int exec() override;

    // The field as stored by OK.
    const CQkPrintField& Field() const { return m_field; }

    CQkEdit* m_pNumber;       // 1005
    CQkEdit* m_pName;         // 1006, at most 50 GBK bytes
    CQkEdit* m_pX;            // 1009, 0.1 mm
    CQkEdit* m_pY;            // 1010, 0.1 mm
    CQkEdit* m_pHeight;       // 1007
    CQkEdit* m_pWeight;       // 1008, 100 to 900
    CQkEdit* m_pCharsPerLine; // 1014, 0 no wrapping
    QComboBox* m_pFace;       // 1011
    QCheckBox* m_pItalic;     // 1012
    QCheckBox* m_pUnderline;  // 1013

protected:
    bool CheckOK() override;

private:
    void buildLayout();
    void showField();

    Database* m_pDb; // the year data file; not owned
    int m_nItem;
    int m_nOldNumber; // the number the field had when the dialog opened
    bool m_bNew;
    bool m_bMissing = false;
    CQkPrintField m_field;
};
