#pragma once

#include "module/ui/QkModuleFrame.h"
#include "shell/QkAppFrame.h"
#include "shell/ui/MdiClient.h"
#include "module/ui/QkDataTypeUi.h"

#include <QIcon>
#include <QList>

#include <memory>
#include <vector>

class CQkApp;
class CQkDataType;
class CQkTemplateBox;
class QLabel;
class QMenu;

// The program's main window: documents in the MDI area over a background
// picture, the menus, the tool bar, the status bar with the operator, and the
// template box. Its title shows the product, the unit and the data file.
// Closing it keeps the template box's size, side and tab in the parameters
// file, and every module keeps its list style.
//
// Every module of the application has a widget side here (CQkDataTypeUi),
// made by the factory the frame is given, in module order: it registers the
// module's document templates, makes the module's page, gives the settings
// menu, and the selected module's side takes its commands on the route
// before the application's. 新建 and 打开 go to the selected module.
class CQkMainFrm : public CQkModuleFrame, public CQkAppFrame
{
    Q_OBJECT

public:
    explicit CQkMainFrm(CQkApp& app, ModuleUiFactory makeModuleUi = {}, QWidget* pParent = nullptr);
    ~CQkMainFrm() override;

    // Builds the bars, the modules' widget sides, the template box (every
    // module makes its window in it) and the background; false when a
    // module's window cannot be made.
    bool OnCreate();

    CQkApp& App() const { return m_app; }

    CQkTemplateBox* TemplateBox() const override { return m_wndTemplateBox; }
    QToolBar* ToolBar() const override { return m_wndToolBar; }
    QLabel* OperatorPane() const { return m_pOperatorPane; }
    const CMdiClient& MdiClient() const { return m_wndClient; }
    // The module of the selected tab, and its widget side; null when none.
    CQkDataType* GetCurrentDataType() const;
    CQkDataTypeUi* GetCurrentModuleUi() const override;
    // The modules' widget sides in module order (tab order).
    QList<CQkDataTypeUi*> ModuleUis() const override;
    CommandTarget* currentModuleTarget() const override { return GetCurrentModuleUi(); }
    bool IsTemplateBoxVisible() const override;

    // "<title>(<short version>)：<unit>(<data file>)".
    QString FrameTitleText() const;
    QString ProductTitleText() const; // "title(version)"
    // The background picture in use: in the user's data folder, else beside
    // the program; "" when there is none.
    static QString FindBackgroundPicture();
    // Where a chosen background picture is copied.
    static QString BackgroundPictureTarget();
    // Copies strChosen over the background picture and shows it; false after
    // "拷贝文件失败！". Choosing the picture in use changes nothing.
    bool ChangeBackground(const QString& strChosen);
    // Keeps the template box's size, side and tab in the parameters file and
    // lets every module keep its list style.
    void SaveFrameState();

    // What the application asks of its windows.
    bool RunLoginDialog(CLoginChoice& choice) override;
    void UpdateFrameTitle() override;
    QSize ClientSize() const override;
    void PlaceTemplateBox(int nWidth, int nHeight, int nSide) override;
    void ShowTemplateBox(bool bShow) override;
    void ShowModulePage() override;
    void ExitProgram(int nCode) override;
    bool IsDocumentOpen() const override { return hasOpenFrames(); }
    void RefreshModuleWnd(CQkDataType* pType) override;
    void FocusModulePage() override;
    bool OpenLogView() override;
    bool HasLogView() const override;

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void CreateMenus();
    void CreateStatusBar();
    void CreateModuleUis();
    bool CreateTemplateBox();
    void CreateClient();
    void AddFrameCommands();
    void OnTabSelected();
    // 新建 and 打开: the template box comes up first; once it is shown the
    // selected module makes or opens a document.
    void OnFileNewOrOpen(bool bOpen);
    void OnPrintSetup();
    void OnChangeBackground();
    void OnAbout();

    CQkApp& m_app;
    ModuleUiFactory m_makeModuleUi;
    std::vector<std::unique_ptr<CQkDataTypeUi>> m_moduleUis; // one per module, in module order
    CMdiClient m_wndClient;
    QList<QIcon> m_imgCaption; // caption buttons of the template box
    CQkTemplateBox* m_wndTemplateBox = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QMenu* m_pSettingsMenu = nullptr; // the selected module's settings
    QMenu* m_pViewMenu = nullptr;     // menu 303, also the context menu
    QLabel* m_pOperatorPane = nullptr;
    bool m_bClosing = false; // a close of the frame is under way or done
};
