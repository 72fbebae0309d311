#pragma once

#include "common/ui/QkBar.h"

#include <QIcon>
#include <QList>

class CQkDataTypeUi;
class QTabWidget;

// The template box (模板框, "文档模板目录"): the docked bar from which the
// operator opens documents. One tab per module, in module order, each showing
// the module's icon and label and holding the module's own window (a template
// list or a report tree); only the selected module's window is shown and
// enabled. A tab index is a position in the module list.
class CQkTemplateBox : public CQkBar
{
    Q_OBJECT

public:
    // modules: the modules' widget sides in module order; they outlive the box.
    explicit CQkTemplateBox(QList<CQkDataTypeUi*> modules, QWidget* pParent = nullptr);

    // Builds the tabs: every module makes its window here (CreateWnd); false
    // as soon as one cannot, which keeps the main window from being made.
    bool OnCreate();
    bool AddTab(CQkDataTypeUi* pModule);
    // Selects tab nIndex and its module; an index outside the list leaves
    // every module window hidden.
    void SelectTab(int nIndex);
    // 43122: renames the selected module's tab; the label is kept per user.
    void OnRenameModule();

    int GetCurTab() const { return m_nCurTab; }
    int GetTabCount() const;
    QTabWidget* tabControl() const { return m_wndTab; }

signals:
    // After SelectTab; the main window puts the module's settings menu up.
    void tabSelected(int nIndex);

private:
    void onCurrentChanged(int nIndex);

    QList<CQkDataTypeUi*> m_modules;
    QTabWidget* m_wndTab;         // 1300, tabs at the bottom
    QList<QIcon> m_images;        // one per module, in list order
    int m_nCurTab = 0;            // index of the selected tab
    QWidget* m_pCurWnd = nullptr; // the selected module's window
    bool m_bSelecting = false;    // inside SelectTab
};
