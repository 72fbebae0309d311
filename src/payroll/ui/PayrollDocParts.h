#pragma once

class CQkApp;
class CQkDoc;
class QWidget;

// Small pieces the payroll documents share on the widget side.

// The application of the main window a document's type belongs to; null
// outside one.
CQkApp* PayrollDocApp(const CQkDoc& doc);

// The main window, the parent of the document's dialogs; null outside one.
QWidget* PayrollDocWindow(const CQkDoc& doc);
