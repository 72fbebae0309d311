#pragma once

#include "platform/ui/MainFrame.h"

#include <QList>

class CQkDataTypeUi;
class CQkTemplateBox;
class QToolBar;

// What a module's widget side may use of the program's main window: the
// platform's main frame (document templates, the MDI area, the active
// window), its tool bar, the template box and the modules' widget sides. The
// application's main frame (CQkMainFrm) implements it; a module never sees
// more of it.
class CQkModuleFrame : public MainFrame
{
    Q_OBJECT

public:
    using MainFrame::MainFrame;

    virtual QToolBar* ToolBar() const = 0;
    virtual CQkTemplateBox* TemplateBox() const = 0;
    virtual bool IsTemplateBoxVisible() const = 0;
    virtual void ShowTemplateBox(bool bShow) = 0;
    // Once the last document window has closed: the bars and the template box
    // come back, the selected tab is chosen again (with its settings menu)
    // and its page takes the keys.
    virtual void ShowModulePage() = 0;
    // Whether a document window is open (active).
    virtual bool IsDocumentOpen() const = 0;
    // The modules' widget sides in module order (tab order), and the one of
    // the selected tab (null when none).
    virtual QList<CQkDataTypeUi*> ModuleUis() const = 0;
    virtual CQkDataTypeUi* GetCurrentModuleUi() const = 0;
};
