#pragma once

#include "common/DlgPlacementStore.h"
#include "common/ui/QkDlg.h"

// A dialog that opens where the operator last left it: its place is kept
// under its number in the application's placement store when it closes with
// OK (once CheckOK agreed) or, unless m_bSaveOnCancel is cleared, with
// Cancel. A dialog never closed before opens by m_nPlaceMode. A place that
// lies off the screens (a smaller screen, a removed monitor) is replaced by
// the centre.
class CQkPlacementDlg : public CQkDlg
{
    Q_OBJECT

public:
    // pStore is the application's store; null remembers nothing.
    CQkPlacementDlg(int nIDTemplate, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    void accept() override;
    void reject() override;

    int m_nPlaceMode = CDlgPlacementStore::PLACE_NONE; // set before the dialog shows
    bool m_bSaveOnCancel = true;

protected:
    void showEvent(QShowEvent* pEvent) override;
    // Fills the fields as the program shows the dialog; not when the window
    // comes back from a minimise, which keeps what the clerk typed.
    virtual void FillFieldsOnShow() {}

private:
    CDlgPlacementStore* m_pStore;
};
