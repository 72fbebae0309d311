/*
 * Supplies common steps of the settings dialogs, from the button box to a focus test, as free
 * functions that keep no state of their own.
 */
#include "payroll/ui/PayrollDlgParts.h"

#include "common/QkNumber.h"
#include "platform/Message.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* CreateOkCancel(QDialog* pDlg, const QString& strOk)
{
    auto* pButtons = new QDialogButtonBox(pDlg);
    pButtons->addButton(strOk, QDialogButtonBox::AcceptRole);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, pDlg, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, pDlg, &QDialog::reject);
    return pButtons;
}

void ShowInputRefusal(const QString& strMessage, QWidget* pField)
{
    ShowMessage(strMessage, Msg::IconError);
    pField->setFocus();
}

void SelectEntryStartingWith(QComboBox* pBox, const QString& strPrefix)
{
    // Cleared first, so that no earlier selection survives when nothing matches.
    pBox->setCurrentIndex(-1);
    if (strPrefix.isEmpty())
        return;
    for (int i = 0; i < pBox->count(); ++i)
        if (pBox->itemText(i).startsWith(strPrefix)) {
            pBox->setCurrentIndex(i);
            return;
        }
}

void FillMonths(QComboBox* pBox)
{
    pBox->clear();
    // Month n lands at index n - 1: "03" is entry 2.
    for (int n = 1; n <= 12; ++n)
        pBox->addItem(GetZeroPaddedText(n, 2));
}

bool HasFocusIn(const QWidget* pDlg, const QWidget* pPart)
{
    // This is the dialog's own record of its focus child, which holds even while another window is
    // active.
    const QWidget* pFocus = pDlg->focusWidget();
    return pFocus && (pFocus == pPart || pPart->isAncestorOf(pFocus));
}
