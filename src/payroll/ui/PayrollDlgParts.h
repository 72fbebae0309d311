#pragma once

#include <QString>

class QComboBox;
class QDialogButtonBox;
class QDialog;
class QWidget;

// Small pieces the payroll settings dialogs share.

// "&S.确认" and "&X.取消", connected to pDlg's accept and reject.
QDialogButtonBox* CreateOkCancel(QDialog* pDlg);

// Shows a refused input in an error box and puts the focus on its field.
void ShowInputRefusal(const QString& strMessage, QWidget* pField);

// Selects the first entry of pBox that begins with strPrefix; none when no
// entry does or strPrefix is empty.
void SelectEntryStartingWith(QComboBox* pBox, const QString& strPrefix);

// The months "01" to "12", for a month box.
void FillMonths(QComboBox* pBox);
