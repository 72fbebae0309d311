#pragma once

#include <QList>
#include <QString>

class CQkListCtrl;
class QAction;
class QMenu;

// Small pieces the payroll settings lists share.

// Removes the items of the commands nIds from pPopup.
void RemoveMenuCommands(QMenu* pPopup, const QList<int>& nIds);

// Inserts pAction and a separator before the item of command nBefore.
void InsertMenuCommand(QMenu* pPopup, QAction* pAction, int nBefore);

// The list-print identity of a settings list: its dialog's caption as title
// and the dialog's number.
bool PayrollPrintInfo(const CQkListCtrl* pList, int* pnPrintID, QString& strTitle);
