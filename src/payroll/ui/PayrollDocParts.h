#pragma once

class CGzDeptList;
class CQkModuleContext;
class CQkDoc;
class QWidget;

// Small pieces the payroll documents share on the widget side.

// The module context of a document's type; null outside the main window.
CQkModuleContext* PayrollDocContext(const CQkDoc& doc);

// The main window, the parent of the document's dialogs; null outside one.
QWidget* PayrollDocWindow(const CQkDoc& doc);

// A department list in a document's dialog changes departments and clears
// values only as the operator's rights allow; every change without a context.
void LimitDeptListToRights(CGzDeptList& list, const CQkModuleContext* pContext);
// Whether the operator may clear month values: the right of editing salary
// tables; always without a context.
bool MayClearValues(const CQkModuleContext* pContext);
