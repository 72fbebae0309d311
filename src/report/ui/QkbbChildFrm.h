#pragma once

#include "platform/ui/ChildFrame.h"

class CQkbbView;
class PaneSplitter;
class QComboBox;
class QToolBar;

// The window of one report: the status bar's five panes, toolbar 304, the
// format toolbar 411 with its 28 positions and three combo boxes (font face,
// size, zoom), and up to 2 x 2 panes of CQkbbView over the one document;
// F6 and Shift+F6 move between the panes.
class CQkbbChildFrm : public ChildFrame
{
    Q_OBJECT

public:
    explicit CQkbbChildFrm(QWidget* pParent = nullptr);

    // The report commands the type carries: menus 304, toolbar, keys.
    static void DeclareCommands(DocumentTemplate& type);

    PaneSplitter* Splitter() const { return m_pSplitter; }
    QToolBar* FormatBar() const { return m_pFormatBar; }
    QComboBox* FaceCombo() const { return m_pFaceCombo; }
    QComboBox* SizeCombo() const { return m_pSizeCombo; }
    QComboBox* ZoomCombo() const { return m_pZoomCombo; }
    QList<CQkbbView*> Panes() const;

    // In pane 0, which fills the bar's left part.
    void ShowPrompt(const QString& strText) override;

protected:
    QWidget* createClient(DocumentTemplate* pTemplate, Document* pDocument) override;
    void createBars(DocumentTemplate* pTemplate) override;

private:
    void CreateStatusBar();
    void CreateFormatBar();
    static void ShowImages(QToolBar* pBar);
    void GroupAlignmentButtons();

    PaneSplitter* m_pSplitter = nullptr;
    QToolBar* m_pFormatBar = nullptr;
    QComboBox* m_pFaceCombo = nullptr;
    QComboBox* m_pSizeCombo = nullptr;
    QComboBox* m_pZoomCombo = nullptr;
};
