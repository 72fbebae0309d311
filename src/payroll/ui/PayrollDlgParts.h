#pragma once

#include "platform/ErrorBoundary.h"

#include <QString>
#include <QWidget>

class Database;
class QComboBox;
class QDialogButtonBox;
class QDialog;

// Small pieces the payroll settings dialogs share.

// strOk and "&X.取消", connected to pDlg's accept and reject.
QDialogButtonBox* CreateOkCancel(QDialog* pDlg, const QString& strOk = QStringLiteral("&S.确认"));

// Shows a refused input in an error box and puts the focus on its field.
void ShowInputRefusal(const QString& strMessage, QWidget* pField);

// Selects the first entry of pBox that begins with strPrefix; none when no
// entry does or strPrefix is empty.
void SelectEntryStartingWith(QComboBox* pBox, const QString& strPrefix);

// The months "01" to "12", for a month box.
void FillMonths(QComboBox* pBox);

// Whether the focus of pDlg lies in pPart or a child of it.
bool HasFocusIn(const QWidget* pDlg, const QWidget* pPart);

// The write behind OK in an edit dialog for adding (bNew) or modifying the
// record opened under strOpenedCode: record inserted, or written over the
// opened one unless it equals saved. When written saved becomes record; on a
// refusal or a database error the focus goes to pRetry. True when written.
template <typename Record>
bool SaveEditedRecord(const Record& record, Record& saved, bool bNew, const QString& strOpenedCode,
                      Database* pDb, QWidget* pRetry)
{
    bool bSaved = false;
    RunAtBoundary([&] {
        bSaved = bNew ? record.Insert(pDb) : record == saved || record.Modify(strOpenedCode, pDb, &saved);
    });
    if (!bSaved) {
        pRetry->setFocus();
        return false;
    }
    saved = record;
    return true;
}
