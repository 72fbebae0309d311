#pragma once

#include "platform/CommandItem.h"
#include "platform/CommandTarget.h"

#include <QObject>

#include <functional>

class ChildFrame;
class Document;
class MainFrame;
class QWidget;

// One document type: makes its documents, their windows and views, lists the
// documents open, and carries the type's command tables (menus by role,
// toolbars, shortcuts) that the main window takes on while one of the type's
// windows is active. It is a command target between its documents and the
// frames.
//
// A type is declared in a few lines:
//
//     auto* pType = DocumentTemplate::create<SalaryDoc, SalaryView>(QStringLiteral("工资表"));
//     pType->addMenu(MenuRole::Edit, QStringLiteral("编辑(&E)"), kEditItems);
//     pType->addToolBar(QStringLiteral("工具栏"), kToolItems);
//     pType->setShortcuts(kKeys);
//     mainFrame.addDocumentTemplate(pType);
class DocumentTemplate : public QObject, public CommandTarget
{
    Q_OBJECT

public:
    using DocumentFactory = std::function<Document*()>;
    // Makes a view: a widget that is a DocumentView (a View or a ScrollView).
    using ViewFactory = std::function<QWidget*()>;
    using FrameFactory = std::function<ChildFrame*()>;

    DocumentTemplate(const QString& strName, DocumentFactory makeDocument, ViewFactory makeView,
                     FrameFactory makeFrame = {}, QObject* pParent = nullptr);
    ~DocumentTemplate() override;

    template <class DocumentClass, class ViewClass, class FrameClass = ChildFrame>
    static DocumentTemplate* create(const QString& strName, QObject* pParent = nullptr)
    {
        return new DocumentTemplate(
            strName, [] { return new DocumentClass; }, [] { return new ViewClass; },
            [] { return new FrameClass; }, pParent);
    }

    const QString& name() const { return m_strName; }

    // Command tables. A menu of a role takes the place of the main window's
    // menu of that role; dropMainMenu takes the main window's menu of a role
    // away without putting one in its place.
    void addMenu(MenuRole role, const QString& strTitle, const QList<CommandItem>& items);
    void dropMainMenu(MenuRole role);
    void addToolBar(const QString& strTitle, const QList<CommandItem>& items);
    void setShortcuts(const QList<ShortcutItem>& items);
    const QList<MenuSpec>& menus() const { return m_menus; }
    const QList<MenuRole>& droppedMainMenus() const { return m_droppedMenus; }
    const QList<ToolBarSpec>& toolBars() const { return m_toolBars; }
    const QList<ShortcutItem>& shortcuts() const { return m_shortcuts; }

    MainFrame* mainFrame() const { return m_pMainFrame; }
    // The open documents, in the order they were made.
    const QList<Document*>& documents() const { return m_documents; }
    // The open windows of pDocument, in the order they were made.
    QList<ChildFrame*> frames(const Document* pDocument) const;

    // Opens a document: new when strPath is empty, else read from strPath.
    // Null when the document refused; nothing is left open then.
    Document* openDocument(const QString& strPath = {});

    // The steps of openDocument, for types that run their own order.
    Document* createDocument();
    void setDefaultTitle(Document* pDocument);
    ChildFrame* createFrame(Document* pDocument);
    // Lets the frame's views read the document and, with bMakeVisible, shows the frame.
    void initialUpdateFrame(ChildFrame* pFrame, bool bMakeVisible = true);
    // A new view on pDocument, for frames and splitters that make their own.
    QWidget* createView(Document* pDocument);

private:
    friend class MainFrame;
    void setMainFrame(MainFrame* pMainFrame) { m_pMainFrame = pMainFrame; }

    QString m_strName;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    FrameFactory m_makeFrame;
    QList<MenuSpec> m_menus;
    QList<MenuRole> m_droppedMenus;
    QList<ToolBarSpec> m_toolBars;
    QList<ShortcutItem> m_shortcuts;
    MainFrame* m_pMainFrame = nullptr;
    QList<Document*> m_documents;
    int m_nUntitled = 0; // numbers of the default titles given so far
};
