/*
 * Places the dialog and fills its fields when the program shows it, and records its place on
 * closing. Placement comes first, then the correction to the screen, then the fields, all before
 * the base class handles the event.
 */
#include "common/ui/QkPlacementDlg.h"

#include "common/ui/DlgPlacement.h"

#include <QShowEvent>

CQkPlacementDlg::CQkPlacementDlg(int nIDTemplate, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkDlg(nIDTemplate, pParent), m_pStore(pStore)
{
}

void CQkPlacementDlg::showEvent(QShowEvent* pEvent)
{
    // Sent once the dialog has its size and before it appears.
    if (!pEvent->spontaneous()) {
        if (m_nPlaceMode == CDlgPlacementStore::PLACE_NONE)
            RestorePlacement(m_pStore, m_nIDD, this);
        else
            PlaceWindow(m_pStore, m_nIDD, this, m_nPlaceMode, false, nullptr);
        KeepOnScreen(this);
        FillFieldsOnShow();
    }
    CQkDlg::showEvent(pEvent);
}

void CQkPlacementDlg::accept()
{
    // A refused check leaves the dialog open and its stored place unchanged.
    if (!CheckOK())
        return;
    RememberPlacement(m_pStore, m_nIDD, this);
    QDialog::accept();
}

void CQkPlacementDlg::reject()
{
    if (m_bSaveOnCancel)
        RememberPlacement(m_pStore, m_nIDD, this);
    QDialog::reject();
}
