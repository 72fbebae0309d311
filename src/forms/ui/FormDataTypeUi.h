#pragma once

#include "platform/CommandItem.h"
#include "module/ui/QkDataTypeUi.h"

class CQkDocEntry;
class CQkDocTemplate;
class CQkTemplateList;

// The widget side of a module with tabular documents (the payroll module's
// is one): its page in the template box is a template list of the entries of
// its document types, whose view style is kept in the parameters file; New,
// Open and 文档属性 act on the list's one selected entry; 查看日志 opens the
// operation log, whose document type the first form module registers.
//
// A module registers its document types in RegisterFormTypes with
// AddDocTemplate. List positions count the entries of the module's types,
// types in registration order, entries in their order.
class CFormDataTypeUi : public CQkDataTypeUi
{
public:
    explicit CFormDataTypeUi(CQkDataType& type);
    ~CFormDataTypeUi() override;

    bool CreateWnd(CQkTemplateBox* pBox) override;
    void LoadWndStyle(Database& param) override;
    void RefreshWnd(const CQkYearFile& yearFile) override;
    void SaveWndStyle(Database& param) override;
    // Only once some form module has registered the log document type.
    bool HasLogView() const override;
    // Opens the first entry of each operation-log type and hides the
    // template box after each; true in every case, so that 查看日志 stops at
    // the first form module.
    bool OpenLogView() override;
    void OnFileNew() override { OpenSelectedEntry(false, false); }
    void OnFileOpen() override { OpenSelectedEntry(true, false); }
    // The module's veto on a template-list command, asked first.
    virtual bool IsCommandAllowed(int /*nId*/) const { return true; }
    // 43405 文档属性 of the template list.
    void OnDocumentProperties() { OpenSelectedEntry(true, true); }

    CQkTemplateList* TemplateList() const { return m_pList; }
    // The module's document types in registration order.
    QList<CQkDocTemplate*> DocTemplates() const;
    CQkDocTemplate* FindDocTemplate(int nFlag) const;
    // The type of nFlag holding an entry numbered nForm, and a copy of it.
    CQkDocTemplate* FindEntry(CQkDocEntry* pEntry, int nFlag, int nForm) const;
    // The entry at a list position and its type; null without a list.
    CQkDocTemplate* GetEntry(int nPos, int* pnFlag, CQkDocEntry* pEntry) const;
    // The list position of an entry; -1 when none.
    int GetEntryPosition(int nFlag, int nForm) const;
    // Opens the list's selected entry when exactly one is selected, it is
    // enabled and (for a new document) may make new ones; hides the template
    // box when a document opened.
    void OpenSelectedEntry(bool bOpen, bool bProperties);
    // Refills the list and selects its selected row again.
    void RefreshKeepingSelection();

protected:
    // The module's document types, then the operation log's.
    void RegisterDocTemplates(CQkModuleFrame& frame) final;
    virtual void RegisterFormTypes(CQkModuleFrame& /*frame*/) {}
    // Gives pTemplate the module's number and the form commands and
    // registers it with the main window; extraKeys join the form shortcuts.
    void AddDocTemplate(CQkDocTemplate* pTemplate, int nModule, const QList<ShortcutItem>& extraKeys = {});
    // The operation log's document type (nFlag 990, template 0 "操作日志"):
    // CQkLogDoc in CQkLogView; null for a module that brings none.
    virtual CQkDocTemplate* CreateLogDocTemplate();

private:
    // Registers the operation log's type unless one is registered already.
    void RegisterLogDocType();

    CQkTemplateList* m_pList = nullptr;
};
