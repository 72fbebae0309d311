/*
 * Edits a working list of variables through table rows, relying on row i showing variable i.
 * Adding, modifying, deleting and pasting change m_varList first, then rebuild the rows with
 * Reload and choose a row with SelectRow. The changed signal reports new rows and new selections,
 * so an owner can keep its buttons in step.
 */
#include "formula/ui/VariableListCtrl.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "formula/FormulaCommandIds.h"
#include "formula/FormulaHost.h"
#include "formula/VariableTexts.h"
#include "formula/ui/VariableDlg.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItemModel>

CVariableListCtrl::CVariableListCtrl(QWidget* pParent) : CQkListCtrl(pParent)
{
    setObjectName(QStringLiteral("1057"));
    addCommand(FormulaCmd::VariableDefaults, [this] { ResetDefaults(); });
    // This follows the selection model the view has now. A view given another model gets a new
    // selection model, and the connection would have to be made again.
    connect(currentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CVariableListCtrl::changed);
}

// The old rows take their selection with them, so the editing methods call SelectRow afterwards.
// The signal is sent explicitly because the rows can change without any change of selection, as
// when an empty list is loaded.
void CVariableListCtrl::Reload()
{
    DeleteAllItems();
    for (int i = 0; i < m_varList.GetCount(); ++i) {
        const CQkVar var = m_varList.GetAt(i);
        AddRow({var.m_strName, var.m_strExp, VariableTypeText(var.m_nType), var.m_strNote}, 0);
    }
    emit changed();
}

void CVariableListCtrl::SelectRow(int nItem)
{
    // Callers may pass GetItemCount() - 1 without a test: for an empty list that is -1, which is
    // ignored here.
    if (nItem < 0 || nItem >= GetItemCount())
        return;
    QItemSelectionModel* pSelection = currentView()->selectionModel();
    const QModelIndex index = model()->index(nItem, 0);
    pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

// An empty list is filled without a question. Any answer but Yes leaves the list as it was. The
// three numbers must be back in place before SetDefaults runs, hence the copy taken ahead of
// Clear.
void CVariableListCtrl::ResetDefaults()
{
    if (m_varList.GetCount() > 0 && ShowMessage(QStringLiteral("取默认值时将先清除当前变量表，继续吗？"),
                                                Msg::IconQuestion | Msg::YesNo) != Msg::IdYes)
        return;
    // The owner's numbers stay: they choose the defaults.
    const CQkVarList owner = m_varList;
    m_varList.Clear();
    m_varList.m_nSoft = owner.m_nSoft;
    m_varList.m_nNo = owner.m_nNo;
    m_varList.m_nThird = owner.m_nThird;
    m_varList.SetDefaults();
    Reload();
}

// Puts the defaults command and a separator where the cut entry stood. The cut action is deleted
// last because both insertions use it as their position, and the loop ends there. A menu without a
// cut entry stays as it is.
void CVariableListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    for (QAction* pAction : pPopup->actions()) {
        if (CommandTable::commandId(pAction) != Cmd::EditCut)
            continue;
        pPopup->insertAction(
            pAction, commandTable()->createAction(
                         CommandCatalog{FormulaCmd::kAll}.item(FormulaCmd::VariableDefaults), pPopup));
        pPopup->insertSeparator(pAction);
        delete pAction;
        return;
    }
}

bool CVariableListCtrl::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
        return GetSelectedCount() == 1;
    case QkCmd::DeleteItem:
    case Cmd::EditCopy:
        return GetSelectedCount() > 0;
    case Cmd::EditCut:
        return false;
    // Only the success of the read counts; the text is dropped. Text in another clipboard format
    // does not enable pasting.
    case Cmd::EditPaste: {
        QString text;
        return GetClipboardText(text, CLIP_VARIABLES);
    }
    default:
        return true;
    }
}

// The host may have no dataFile function, or it may give no open database; each case yields an
// empty name.
QString CVariableListCtrl::GetDatabaseName() const
{
    const CFormulaHost& host = GetFormulaHost();
    const Database* pDb = host.dataFile ? host.dataFile() : nullptr;
    return pDb && pDb->isOpen() ? pDb->path() : QString();
}

void CVariableListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids.append(621);
}

// The caller's var supplies only the name; value, type and note come from the row's texts. With a
// negative nItem the dialog keeps its own defaults, empty texts and the automatic type.
bool CVariableListCtrl::editVariable(const QString& strTitle, const QString& strOldName, int nItem,
                                     CQkVar& var)
{
    CVariableDlg dlg(strTitle, strOldName, &m_varList, m_pPlacements, window());
    dlg.m_strName = var.m_strName;
    if (nItem >= 0) {
        dlg.m_strValue = GetItemText(nItem, 1);
        dlg.SetType(VariableTypeFromText(GetItemText(nItem, 2)));
        dlg.m_strNote = GetItemText(nItem, 3);
    }
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Assign var only after the dialog has closed: OnModifyItem passes var.m_strName as strOldName
    // by reference, so an earlier assignment would change the old name too. On Cancel var stays
    // untouched.
    var = CQkVar(dlg.m_strName, dlg.m_strValue, dlg.GetType(), dlg.m_strNote);
    return true;
}

void CVariableListCtrl::OnNewItem()
{
    // A new variable may start from a copy of the selected one.
    CQkVar var;
    var.m_strName = QStringLiteral("#");
    // The empty old name makes the dialog compare the new name with the whole list, including the
    // variable whose value, type and note were copied.
    if (!editVariable(QStringLiteral("新增变量"), QString(), GetFirstSelectedItem(), var))
        return;
    m_varList.Add(var);
    Reload();
    SelectRow(GetItemCount() - 1);
}

void CVariableListCtrl::OnModifyItem()
{
    const int nItem = GetFirstSelectedItem();
    if (nItem < 0)
        return;
    CQkVar var;
    var.m_strName = GetItemText(nItem, 0);
    if (!editVariable(QStringLiteral("修改变量"), var.m_strName, nItem, var))
        return;
    m_varList.SetAt(nItem, var);
    Reload();
    SelectRow(nItem);
}

// Goes from the bottom up so that a removal does not shift the rows still to be tested. With rows
// 1 and 3 of 0 to 4 selected, 3 goes first, then 1; nFirst ends as 1, and the former row 2 is
// selected there. If the last row goes, qMin falls back to the new last one.
void CVariableListCtrl::OnDeleteItem()
{
    int nFirst = -1;
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (IsItemSelected(i)) {
            m_varList.RemoveAt(i);
            nFirst = i;
        }
    }
    if (nFirst < 0)
        return;
    Reload();
    SelectRow(qMin(nFirst, GetItemCount() - 1));
}

void CVariableListCtrl::OnCopy()
{
    QList<CQkVar> vars;
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            vars.append(m_varList.GetAt(i));
    // With nothing selected the clipboard keeps its content.
    if (!vars.isEmpty())
        SetClipboardText(VariablesToClipText(vars), CLIP_VARIABLES);
}

void CVariableListCtrl::OnPaste()
{
    QString text;
    if (!GetClipboardText(text, CLIP_VARIABLES))
        return;
    QStringList refusals; // told together once the paste has ended
    for (const CQkVar& var : VariablesFromClipText(text)) {
        // Pasted variables pass the checks that typed ones do.
        const bool bKnownType = var.m_nType == CQkVar::TYPE_NUMBER || var.m_nType == CQkVar::TYPE_STRING ||
                                var.m_nType == CQkVar::TYPE_AUTO;
        if (!IsValidVariableName(var.m_strName) || !bKnownType || !var.FitsTable()) {
            // A name of thousands of characters is cut, so the reason stays on its line.
            const QString strName = var.m_strName.size() > 20 ? var.m_strName.left(20) + u'…' : var.m_strName;
            refusals.append(QStringLiteral("变量“%1”的名称、类型或长度不合要求，不能粘贴！").arg(strName));
            continue;
        }
        // The lookup sees variables added earlier in the same paste, so a name that occurs twice
        // in the clipboard text is added once and then asked about.
        const int nExisting = m_varList.IndexOf(var.m_strName);
        if (nExisting < 0) {
            m_varList.Add(var);
            continue;
        }
        if (ShowMessage(QStringLiteral("变量“") + var.m_strName + QStringLiteral("”已存在，覆盖它吗？"),
                        Msg::YesNo | Msg::IconWarning | Msg::DefButton2,
                        QStringLiteral("黄牌警告：")) == Msg::IdYes)
            m_varList.SetAt(nExisting, var);
    }
    ShowRefusals(refusals);
    Reload();
    SelectRow(GetItemCount() - 1);
}

// Sends changed itself, so the owner refreshes whether or not the base class's selection raised
// the signal.
int CVariableListCtrl::SelectAll()
{
    const int nCount = CQkListCtrl::SelectAll();
    emit changed();
    return nCount;
}
