#pragma once

#include "platform/CommandItem.h"
#include "platform/CommandTarget.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CQkDataType;
class CQkYearFile;
class CQkModuleFrame;
class CQkModuleContext;
class CQkTemplateBox;
class Database;
class QWidget;

// The widget side of a module: what the main frame asks of a module once it
// exists. In module order the frame attaches each module's side (the module
// registers its document templates with the frame), lets it make its page in
// the template box, shows its settings menu while its tab is selected and no
// document is open, and passes it File New and File Open. While its tab is
// selected the side is a command target on the route, after the main frame's
// and before the application's, so its settings commands and their enabling
// rules live here. The base is a module with an empty page and no commands.
class CQkDataTypeUi : public CommandTarget
{
public:
    explicit CQkDataTypeUi(CQkDataType& type);
    ~CQkDataTypeUi() override;
    CQkDataTypeUi(const CQkDataTypeUi&) = delete;
    CQkDataTypeUi& operator=(const CQkDataTypeUi&) = delete;

    CQkDataType& DataType() const { return m_type; }
    // The main frame, from Attach on.
    CQkModuleFrame* Frame() const { return m_pFrame; }
    // What the module may use of the application, from Attach on.
    CQkModuleContext& Context() const
    {
        Q_ASSERT(m_pContext);
        return *m_pContext;
    }

    // Called by the main frame once, before the template box is made: keeps
    // the frame and the context and registers the module's document
    // templates with the frame.
    void Attach(CQkModuleFrame& frame, CQkModuleContext& context);

    // Makes the module's page (m_pWnd) in pBox; false when it cannot, which
    // keeps the main window from being made. The base makes none and the box
    // gives the tab an empty page.
    virtual bool CreateWnd(CQkTemplateBox* /*pBox*/) { return true; }
    // After every login, once the module's tables stand: the page takes its
    // stored list style from the parameters file and shows the file logged into.
    virtual void LoadWndStyle(Database& /*param*/) {}
    virtual void RefreshWnd(const CQkYearFile& /*yearFile*/) {}
    // When the main frame closes: keeps the page's list style.
    virtual void SaveWndStyle(Database& /*param*/) {}
    // The items of the module's settings menu (设置); their commands are
    // handled, and enabled, by this target.
    virtual QList<CommandItem> GetSettingsMenu() const { return {}; }
    // 查看日志: whether this module has the operation-log view, and opening
    // it; true when this module opened it.
    virtual bool HasLogView() const { return false; }
    virtual bool OpenLogView() { return false; }
    // 新建 and 打开 while the module's tab is selected.
    virtual void OnFileNew() {}
    virtual void OnFileOpen() {}

    QWidget* m_pWnd = nullptr; // the module's page in the template box

protected:
    virtual void RegisterDocTemplates(CQkModuleFrame& /*frame*/) {}
    // A settings command of the module: handler carries it out; it is enabled
    // exactly while the operator holds the module's right strRight (two
    // digits, HasModuleRight) and no document window is open.
    void addModuleCommand(int nId, const QString& strRight, std::function<void()> handler);

private:
    CQkDataType& m_type;
    CQkModuleFrame* m_pFrame = nullptr;
    CQkModuleContext* m_pContext = nullptr;
};

// Makes the widget side of a module; null gives the module the base's.
using ModuleUiFactory = std::function<std::unique_ptr<CQkDataTypeUi>(CQkDataType& type)>;
