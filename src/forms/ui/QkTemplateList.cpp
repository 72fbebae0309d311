/*
 * Presents the templates of a form module as list rows and carries out the commands on them.
 * CQkTemplateListRules holds the entries and decides what is allowed; the list turns its selection
 * into row numbers, passes them on and rebuilds the rows through Refresh after a change. Create
 * must run before Refresh and before the template commands, since it makes the rules object they
 * use. Row n of the list is entry n of the rules, so row numbers are good only until the next
 * Refresh.
 */
#include "forms/ui/QkTemplateList.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/WaitBox.h"
#include "forms/FormCommandIds.h"
#include "forms/FormCommands.h"
#include "forms/StructureFile.h"
#include "forms/TemplateListRules.h"
#include "forms/ui/FormDataTypeUi.h"
#include "forms/ui/QkDocTemplate.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"
#include "module/QkModuleContext.h"
#include "module/ShellCommandIds.h"
#include "module/ui/QkModuleFrame.h"
#include "module/ui/QkTemplateBox.h"
#include "platform/ui/FileTypeNames.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QMenu>
#include <QStandardItemModel>

namespace {
constexpr int kClipTemplateList = kClipPrivateFirst + 7;

// List styles 0 icons, 1 report, 2 small icons, 3 list as view modes.
constexpr CQkListCtrl::ViewMode kStyleModes[] = {CQkListCtrl::LargeIcon, CQkListCtrl::Details,
                                                 CQkListCtrl::SmallIcon, CQkListCtrl::List};

QAction* menuAction(QMenu* pPopup, int nId)
{
    for (QAction* pAction : pPopup->actions())
        if (CommandTable::commandId(pAction) == nId)
            return pAction;
    return nullptr;
}
} // namespace

CQkTemplateList::CQkTemplateList(CFormDataTypeUi& module, QWidget* pParent)
    : CQkListCtrl(pParent), m_module(module)
{
    setObjectName(QStringLiteral("1301"));
    addCommand(FormCmd::AddTemplate, [this] { OnAddTemplate(); });
    addCommand(FormCmd::DocProperties, [this] { m_module.OnDocumentProperties(); });
    addCommand(FormCmd::ExportStructure, [this] { OnExportStructure(); });
    addCommand(FormCmd::ImportStructure, [this] { OnImportStructure(); });
    addCommand(ShellCmd::TemplateBox, [this] { OnToggleTemplateBox(); });
    // Frame and box are looked up when the command runs, so they need not exist yet.
    addCommand(ShellCmd::RenameModule, [this] { m_module.Frame()->TemplateBox()->OnRenameModule(); });
}

// Defaulted here, where CQkTemplateListRules is a complete type, as unique_ptr needs to delete it;
// the header only declares it.
CQkTemplateList::~CQkTemplateList() = default;

bool CQkTemplateList::Create(int nModule)
{
    m_nModule = nModule;
    CQkModuleContext& app = m_module.Context();
    QList<CQkDocType*> types;
    for (CQkDocTemplate* pType : m_module.DocTemplates())
        types.append(pType);
    // The right check keeps a reference to the context, which must therefore outlive the rules.
    m_rules = std::make_unique<CQkTemplateListRules>(
        types, app.YearFile().GetDatabase(),
        [&app](const QString& strRight) { return app.HasRight(strRight); });
    Initialize();
    AddExtendedStyle(ExCheckBoxes);
    InsertColumns({250, 60, 40, 600}, {QStringLiteral("文档模板"), QStringLiteral("模板号"),
                                       QStringLiteral("序号"), QStringLiteral("功能说明")});
    return true;
}

void CQkTemplateList::Refresh()
{
    // With no open data file the entries stay as the rules last had them, and the rows are still
    // rebuilt.
    if (m_module.Context().YearFile().GetDatabase()->isOpen())
        m_rules->Refresh();
    LoadIcons();
    m_strDatabase = GetDatabaseName();
    fillRows();
}

void CQkTemplateList::fillRows()
{
    DeleteAllItems();
    for (int nRow = 0; nRow < m_rules->GetRowCount(); ++nRow) {
        CQkDocEntry entry;
        m_rules->GetEntry(nRow, &entry);
        AddRow({entry.m_strName, QString::number(m_rules->GetFlag(nRow)), QString::number(entry.m_nForm),
                entry.m_strDesc},
               nRow);
        SetItemCheck(nRow, entry.m_bEnabled);
        // The box shows the right; the operator cannot change it.
        QStandardItem* pItem = model()->item(nRow, 0);
        pItem->setFlags(pItem->flags() & ~Qt::ItemIsUserCheckable);
    }
}

void CQkTemplateList::SetListStyle(int nStyle)
{
    // The mask brings every number into 0 to 3: 5 becomes 1, the report, and -1 becomes 3, the
    // list.
    SetViewMode(kStyleModes[nStyle & 3]);
}

int CQkTemplateList::GetListStyle() const
{
    for (int nStyle = 0; nStyle < 4; ++nStyle)
        if (kStyleModes[nStyle] == GetViewMode())
            return nStyle;
    // A view mode outside the table counts as the report.
    return 1;
}

void CQkTemplateList::SelectRow(int nRow, bool bFocus)
{
    const QModelIndex index = model()->index(nRow, 0);
    if (!index.isValid())
        return;
    QItemSelectionModel* pSelection = currentView()->selectionModel();
    pSelection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate, because a selecting command could drop the other rows.
    if (bFocus)
        pSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    currentView()->scrollTo(index);
}

// Rows come in ascending order, since they are collected from the top.
QList<int> CQkTemplateList::SelectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            rows.append(i);
    return rows;
}

int CQkTemplateList::GetSelectedKeys(QStringList& keys) const
{
    keys.clear();
    for (int nRow : SelectedRows())
        keys.append(m_rules->GetKey(nRow));
    return int(keys.size());
}

// Reworks the given menu in place. The new items go before the cut item, which is deleted only at
// the end because it marks their place.
void CQkTemplateList::PrepareContextMenu(QMenu* pPopup)
{
    // Deleting null does nothing, so the menu may lack the item.
    delete menuAction(pPopup, QkCmd::ModifyItem);
    QAction* pCut = menuAction(pPopup, Cmd::EditCut);
    QList<CommandItem> items =
        FormWindowCommands().menu({FormCmd::AddTemplate, FormCmd::DocProperties, FormCmd::ExportStructure,
                                   FormCmd::ImportStructure, 0, ShellCmd::RenameModule});
    // The box's own menu closes it, where the window's menus toggle it.
    items += QList<CommandItem>{{ShellCmd::TemplateBox, QStringLiteral("关闭文档模板框(&X)")}, {}};
    for (const CommandItem& item : items) {
        // Id 0 stands for a separator; the empty item closing the list thus ends the added group
        // with one.
        if (item.id == 0)
            pPopup->insertSeparator(pCut);
        else
            pPopup->insertAction(pCut, commandTable()->createAction(item, pPopup));
    }
    delete pCut;
}

// Three tests in turn: a handler for the command, the module's consent, and the rules for the rows
// now selected.
bool CQkTemplateList::IsCommandAllowed(int nId) const
{
    // Commands whose dialogs are not in the program stay greyed.
    if (!hasCommand(nId) || !m_module.IsCommandAllowed(nId))
        return false;
    return m_rules->IsCommandAllowed(nId, SelectedRows());
}

int CQkTemplateList::GetClipboardFormat() const
{
    return kClipTemplateList;
}

// An empty name means that no data file is open; the structure commands stop on it.
QString CQkTemplateList::GetDatabaseName() const
{
    const Database* pDb = m_module.Context().YearFile().GetDatabase();
    return pDb->isOpen() ? pDb->path() : QString();
}

void CQkTemplateList::GetIconIDs(QList<int>& ids) const
{
    ids.clear();
    // Without rules yet the result is an empty list. Otherwise it has one icon per row in row
    // order, repeats included, so an icon's index equals its row.
    for (int nRow = 0; m_rules && nRow < m_rules->GetRowCount(); ++nRow) {
        CQkDocEntry entry;
        m_rules->GetEntry(nRow, &entry);
        ids.append(entry.m_nIcon);
    }
}

void CQkTemplateList::OnNewItem()
{
    m_module.OnFileNew();
}

void CQkTemplateList::OnOpenItem()
{
    m_module.OnFileOpen();
}

// The rules report the rows to select again. They are applied after Refresh, because rebuilding
// the rows discards the earlier selection, and the focus ends on the last one.
void CQkTemplateList::OnDeleteItem()
{
    const QList<int> kept = m_rules->DeleteTemplates(SelectedRows());
    Refresh();
    for (int nRow : kept)
        SelectRow(nRow, true);
}

void CQkTemplateList::OnPaste()
{
    QStringList keys;
    if (GetClipboardKeys(keys, nullptr) == 0)
        return;
    const QList<int> rows = m_rules->Paste(keys, m_strClipSource);
    Refresh();
    for (int nRow : rows)
        SelectRow(nRow, false);
}

void CQkTemplateList::OnAddTemplate()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    // A negative result selects nothing, but the rows are rebuilt either way.
    const int nNew = m_rules->AddTemplate(rows.first());
    Refresh();
    if (nNew >= 0)
        SelectRow(nNew, true);
}

void CQkTemplateList::OnToggleTemplateBox()
{
    CQkModuleFrame* pMain = m_module.Frame();
    pMain->ShowTemplateBox(!pMain->IsTemplateBoxVisible());
}

CStructureFile CQkTemplateList::structureFile() const
{
    CQkModuleContext& app = m_module.Context();
    return CStructureFile(
        *m_rules, &app.ParamFile(), app.BakIdentity(), [&app](Database* pDb) { app.CreateSystemTables(pDb); },
        app.DataExt());
}

QString CQkTemplateList::askStructurePath(const CStructureFile& file, bool bSave)
{
    const QString unit = m_module.Context().YearFile().GetUnitName();
    const QString ext = file.Extension();
    // QFileDialog takes a path ending in a file name as folder plus preselected name.
    QFileDialog dlg(this, QString(), bSave ? file.ExportProposal(unit) : file.ImportProposal(unit),
                    QStringLiteral("文档结构文件(*.%1)").arg(ext));
    UseProgramFileDialog(&dlg);
    dlg.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(ext);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front();
}

void CQkTemplateList::OnExportStructure()
{
    const QList<int> rows = SelectedRows();
    // Checked before the dialog, so the operator is not asked for a path in vain.
    if (rows.isEmpty() || GetDatabaseName().isEmpty())
        return;
    CStructureFile file = structureFile();
    const QString path = askStructurePath(file, true);
    if (path.isEmpty())
        return;
    CWaitBox wait;
    file.Export(rows, path);
}

void CQkTemplateList::OnImportStructure()
{
    if (GetDatabaseName().isEmpty())
        return;
    CStructureFile file = structureFile();
    const QString path = askStructurePath(file, false);
    if (path.isEmpty())
        return;
    {
        // The block ends the wait box before the rows are rebuilt.
        CWaitBox wait;
        file.Import(path);
    }
    Refresh();
}
