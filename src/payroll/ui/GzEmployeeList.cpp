/*
 * Shows the employees of one month, department and format and carries out the commands on them.
 * The public fields m_strDept, m_strMonth and m_strFormat choose the rows, so the owner sets them
 * before calling Reload. Single records are read again from the database before they are edited,
 * while delete, copy and clear work on records built from the row texts. Checks and writes for
 * groups go through GzDeptEmployeeRules, after which the list is reloaded where its rows may have
 * changed and the affected employees are selected.
 */
#include "payroll/ui/GzEmployeeList.h"

#include "common/QkCommandIds.h"
#include "common/ui/ProgressDlg.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/WaitBox.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzSettingsTexts.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzEmployeeEditDlg.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"

#include <QAbstractItemView>

CGzEmployeeList::CGzEmployeeList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CGzSettingsList(pDb, pStore, pParent)
{
    addCommand(PayrollCmd::ClearValues, [this] { OnClearValues(); });
}

void CGzEmployeeList::Reload()
{
    // Emptied first, so that neither a missing department nor a failed read leaves rows of the
    // earlier choice behind.
    DeleteAllItems();
    if (m_strDept.isEmpty())
        return;
    GzMenRecordArray people;
    RunAtBoundary([&] { GzMenRecord::LoadMonth(m_strMonth, m_strDept, m_strFormat, people, m_pDb); });
    for (const GzMenRecord& r : std::as_const(people))
        AddRow({r.strCode, r.strName, r.strBank}, 0);
}

int CGzEmployeeList::GetClipboardFormat() const
{
    return CLIP_PAYROLL_EMPLOYEES;
}

void CGzEmployeeList::GetIconIDs(QList<int>& ids) const
{
    ids.append(611);
}

void CGzEmployeeList::PrepareContextMenu(QMenu* pPopup)
{
    InsertClearValues(pPopup, QStringLiteral("清空所选员工的月数据"));
    CGzSettingsList::PrepareContextMenu(pPopup);
}

bool CGzEmployeeList::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::NewItem:
    case Cmd::EditPaste:
        // Adding and pasting need no selected row, only a department to put the employees in.
        return !m_strDept.isEmpty();
    case PayrollCmd::ClearValues:
        // The right to clear comes on top of the base class's own condition; either one can forbid
        // the command.
        return m_bMayClearValues && CGzSettingsList::IsCommandAllowed(nId);
    default:
        return CGzSettingsList::IsCommandAllowed(nId);
    }
}

bool CGzEmployeeList::loadRow(int nRow, GzMenRecord& record) const
{
    bool bFound = false;
    // A negative row, which stands for no selection, and a read that fails both return false, so
    // callers must not use the record then.
    if (nRow >= 0)
        RunAtBoundary([&] { bFound = record.Load(m_strMonth, GetItemText(nRow, 0), m_pDb); });
    return bFound;
}

void CGzEmployeeList::OnNewItem()
{
    if (m_strDept.isEmpty())
        return;
    GzMenRecord start;
    // The employee at the start row serves as the pattern for department and format. If he can't
    // be loaded, an empty record with the list's own department and format takes his place.
    if (!loadRow(StartRow(), start))
        start = {QString(), m_strDept, m_strFormat, QString(), QString(), m_strMonth};
    start.strMonth = m_strMonth;
    int nLength = 0;
    if (!RunAtBoundary([&] { nLength = GzMenRecord::GetCodeLength(m_pDb); }))
        return;
    CGzEmployeeEditDlg dlg(m_pDb, start, nLength, true, m_pStore, window());
    QStringList added;
    // The same dialog is run again after each OK, so several employees can be added until it is
    // cancelled. Each one appears in the list at once, but the log gets them together: OK, OK,
    // Cancel logs two codes in one call.
    while (dlg.exec() == QDialog::Accepted) {
        syncAfterEdit(start, dlg.Record());
        added.append(dlg.Record().strCode);
    }
    GzDeptEmployeeRules::LogNewEmployees(added);
}

void CGzEmployeeList::OnModifyItem()
{
    GzMenRecord before;
    // The record comes from the database and not from the row, so the dialog opens with the stored
    // values, and not at all when the employee is gone.
    if (GetSelectedCount() == 0 || !loadRow(GetFirstSelectedItem(), before))
        return;
    int nLength = 0;
    if (!RunAtBoundary([&] { nLength = GzMenRecord::GetCodeLength(m_pDb); }))
        return;
    CGzEmployeeEditDlg dlg(m_pDb, before, nLength, false, m_pStore, window());
    if (dlg.exec() != QDialog::Accepted)
        return;
    GzDeptEmployeeRules::LogEmployeeChange(before, dlg.Record());
    syncAfterEdit(before, dlg.Record());
}

void CGzEmployeeList::syncAfterEdit(const GzMenRecord& before, const GzMenRecord& after)
{
    // The callback takes over the refresh, as the edit may have moved the employee to another
    // department or format. Selecting comes last because a refresh can rebuild the rows.
    if (m_syncAfterEdit) {
        m_syncAfterEdit(before, after);
    } else {
        Reload();
    }
    SelectOnly({after.strCode});
}

void CGzEmployeeList::OnDeleteItem()
{
    // Collected before the deletion, because the later Reload discards the rows and the selection
    // they are read from.
    const GzMenRecordArray people = selectedPeople();
    if (people.isEmpty())
        return;
    QStringList codes;
    for (const GzMenRecord& r : people)
        codes.append(r.strCode);
    QStringList deleted;
    {
        // Each employee goes in a write of his own: thousands take a while.
        CWaitBox wait;
        deleted = GzDeptEmployeeRules(m_pDb).DeleteEmployees(people);
    }
    // Reloaded even when none went: a refusal may say the list is out of date.
    Reload();
    // When all are gone, the last deleted code is used to look for a row. Otherwise the ones that
    // stayed are selected: of 0001, 0002 and 0003 with only 0002 kept, the loop leaves 0002.
    if (deleted.size() == codes.size()) {
        currentView()->clearSelection();
        SelectItemByText(codes.last(), true);
        return;
    }
    for (const QString& code : deleted)
        codes.removeOne(code);
    SelectOnly(codes);
}

void CGzEmployeeList::CopySelection(bool)
{
    // The cut flag is ignored, so nothing is marked or removed here. The text carries the data
    // file's path and the month along with the employees, and a paste hands them to CanPaste.
    const GzMenRecordArray people = selectedPeople();
    if (!people.isEmpty())
        SetClipboardText(BuildEmployeeClipText(m_pDb->path(), m_strMonth, people), CLIP_PAYROLL_EMPLOYEES);
}

// The selected employees as the list read them.
GzMenRecordArray CGzEmployeeList::selectedPeople() const
{
    // Department, format and month are the list's own, since the rows show just code, name and
    // bank account. Changing those fields without a Reload would pair the old rows with the new
    // choice.
    GzMenRecordArray people;
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            people.append({GetItemText(i, 0), m_strDept, m_strFormat, GetItemText(i, 1), GetItemText(i, 2),
                           m_strMonth});
    return people;
}

void CGzEmployeeList::OnPaste()
{
    QString text;
    GzEmployeeClip clip;
    if (m_strDept.isEmpty() || !GetClipboardText(text, CLIP_PAYROLL_EMPLOYEES) ||
        !ParseEmployeeClipText(text, clip))
        return;
    const GzDeptEmployeeRules rules(m_pDb);
    if (!rules.CanPaste(clip, m_strMonth))
        return;
    CProgressDlg progress;
    progress.Create(int(clip.people.size()), window());
    progress.Show();
    // Declared outside the boundary so that it survives an error; it then stays empty, and the
    // reload below still shows what the data file holds.
    QStringList inserted;
    RunAtBoundary([&] {
        // The refusals are told with the progress box gone.
        inserted = rules.PasteEmployees(
            clip, m_strDept, m_strFormat, m_strMonth, [&] { progress.StepIt(); }, [&] { progress.Hide(); });
    });
    // Needed also after PasteEmployees was given a way to hide the box, as an error may end the
    // paste before that is called.
    progress.Hide();
    Reload();
    SelectOnly(inserted);
}

void CGzEmployeeList::OnClearValues()
{
    const GzMenRecordArray people = selectedPeople();
    // The right is tested again here, before the question, so a direct call can't get past a
    // disabled menu entry.
    if (people.isEmpty() || !IsCommandAllowed(PayrollCmd::ClearValues))
        return;
    const QString question =
        QStringLiteral("数据被清空后，不能恢复！\n\n真的要清空这%1个员工的%2格式%3月份的工资数据吗？")
            .arg(QString::number(people.size()), m_strFormat, m_strMonth);
    if (ShowMessage(question, Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return;
    bool bCleared = false;
    {
        CWaitBox wait;
        bCleared = GzDeptEmployeeRules(m_pDb).ClearEmployeeValues(people);
    }
    // The rows show no salary values, so a successful clearing changes nothing in them; only a
    // failure calls for fresh rows.
    if (!bCleared)
        Reload();
}
