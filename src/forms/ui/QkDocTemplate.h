#pragma once

#include "forms/QkDocType.h"
#include "platform/ui/DocumentTemplate.h"

class CDlgPlacementStore;
class CFormDataTypeUi;
class CQkDoc;
class CQkModuleFrame;

// A document type of a form module: its entries (the rows of the module's
// template list) and the opening of a document for an entry, in the one order
// every document type relies on:
//
//   create the document, BeginOpen (bind, parameters, template), create the
//   frame, onNewDocument, FillData (data, an empty row, formulas, scale),
//   hide the main window's bars at the first document window, show the frame,
//   log "打开文档：" (13) or "新建文档：" (12) with the entry's name.
//
// Its windows are form child frames (CFormChildFrm) built from the resource
// id m_nIDResource. When the last document window closes, the main window's
// tool bar, status bar and template box come back.
class CQkDocTemplate : public DocumentTemplate, public CQkDocType
{
    Q_OBJECT

public:
    CQkDocTemplate(int nIDResource, const QString& strName, DocumentFactory makeDocument,
                   ViewFactory makeView, int nFlag, bool bStoredTemplates);

    template <class DocumentClass, class ViewClass>
    static CQkDocTemplate* create(int nIDResource, const QString& strName, int nFlag, bool bStoredTemplates)
    {
        return new CQkDocTemplate(
            nIDResource, strName, [] { return new DocumentClass; }, [] { return new ViewClass; }, nFlag,
            bStoredTemplates);
    }

    // Opens a document for entry: new or on existing data (bOpen); with
    // bProperties the document is only prepared for the properties sheet,
    // which runs on it unless the document refuses, and is discarded. The document, or null when none was
    // opened (refused, failed, or only the properties were wanted).
    CQkDoc* OpenEntry(const CQkDocEntry& entry, bool bOpen, bool bMakeVisible, bool bProperties);
    // OpenEntry as the operator asks for it (template list, a form window's
    // 新建 and 打开): an entry the operator has no right to says so; nothing
    // for a new document of an entry that only opens; the template box is
    // hidden once one is opened.
    void OpenEntryForOperator(const CQkDocEntry& entry, bool bOpen, bool bProperties);
    // The steps after BeginOpen, for the new or opened document pDoc says
    // (m_bOpen): frame, data, bars, log. Null when the document refused
    // onNewDocument (it is discarded then).
    CQkDoc* OpenDocument(CQkDoc* pDoc, bool bMakeVisible);
    // One of its windows has closed: the module's list is refilled, and with
    // the last document window gone the main window's bars come back.
    void OnFrameClosed();
    // Runs the document-properties sheet "文档属性" on pDoc modally; on OK
    // a document without unsaved edits shows the stored template at once.
    void ShowProperties(CQkDoc* pDoc);
    // Where the program's dialogs keep their places; null outside the main window.
    CDlgPlacementStore* PlacementStore() const;
    // The widget side of the type's module; null when it has none.
    CFormDataTypeUi* ModuleUi() const;
    int m_nIDResource; // frame menu, tool bar and shortcuts

private:
    CQkModuleFrame* qkFrame() const;
};
