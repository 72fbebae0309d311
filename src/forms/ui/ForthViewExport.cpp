// CForthView's text and Excel export and its text import.
#include "forms/ui/ForthView.h"

#include "common/SysCsTabRow.h"
#include "common/QkInputType.h"
#include "common/ui/WaitBox.h"
#include "forms/FormCommandIds.h"
#include "forms/QkDoc.h"
#include "forms/SaveAsTypes.h"
#include "forms/TextTable.h"
#include "forms/ui/QkSaveAsDlg.h"
#include "platform/CommandIds.h"
#include "platform/FileReplace.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/WorkbookWriter.h"
#include "platform/ui/FileTypeNames.h"
#include "module/QkModuleContext.h"

#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

namespace {
constexpr int kMaxCsBytes = 200; // SysCsTab's CsVal

// The second line of the message appears only when a reason is known, so a caller without one
// still gets a complete sentence.
void writeFailed(const QString& strPath, const QString& strWhy = {})
{
    QString text = QStringLiteral("文件“") + strPath + QStringLiteral("”写入失败！");
    if (!strWhy.isEmpty())
        text += u'\n' + strWhy;
    ShowMessage(text, Msg::IconError);
}
} // namespace

void CForthView::addExportCommands()
{
    addCommand(Cmd::FileSaveAs, [this] { OnFileSaveAs(); });
    // The document is asked first, with a state of its own, and only a refusal from it counts: an
    // enabled answer does not stand in for the export right, which is still checked below.
    addUpdate(Cmd::FileSaveAs, [this](CommandState& s) {
        // A document may keep Save As off for its kind of table.
        CommandState docState;
        CQkDoc* pDoc = Doc();
        if (pDoc && pDoc->onUpdateCommand(Cmd::FileSaveAs, docState) && !docState.enabled) {
            s.enabled = false;
            return;
        }
        s.enabled = pDoc && m_pApp && m_pApp->CanExportDocuments();
    });
    addCommand(FormCmd::ImportText, [this] { LoadFromTextFile(); });
    // Import inserts new rows, so an editable view is not enough: it must also be able to take
    // rows.
    addUpdate(FormCmd::ImportText,
              [this](CommandState& s) { s.enabled = m_edit.Editable() && CanAddRows(); });
}

void CForthView::OnFileSaveAs()
{
    CQkDoc* pDoc = Doc();
    if (!pDoc || !m_pApp || !m_pApp->CanExportDocuments())
        return;
    // The title is kept apart from path because the dialog overwrites path with the chosen file,
    // and the log entry needs both.
    const QString title = pDoc->Template().sFna;
    QString path = title;
    int nType = 0, nKind = 0;
    if (!AskSaveAsFile(path, nType, nKind, {SaveAsType::Text, SaveAsType::Excel},
                       m_pApp->ProgramSettingsKey(), this))
        return;
    {
        // The inner block ends the wait box before the log entry is written.
        CWaitBox wait;
        nKind == SaveAsType::Excel ? SaveAsExcel(path) : SaveAsText(path);
    }
    // The audit trail holds every export of salary data tried, done or not.
    m_pApp->LogExport(QStringLiteral("“") + title + QStringLiteral("”导出：“") + path + QStringLiteral("”"));
}

bool CForthView::SaveAsText(const QString& strPath)
{
    CQkDoc* pDoc = Doc();
    if (!pDoc)
        return false;
    QList<QStringList> rows;
    // Only the shown columns are written, one list per document row, with the text the document
    // holds and not what the view paints.
    for (int r = 0; r < pDoc->Rows().size(); ++r) {
        QStringList row;
        for (int c = 0; c < pDoc->ShownCols(); ++c)
            row.append(pDoc->CellText(r, c));
        rows.append(row);
    }
    const QByteArray bytes = TextTable::Format(rows);
    QSaveFile file(strPath);
    QString strError;
    // The three steps stop at the first failure. QSaveFile writes to a temporary file and replaces
    // strPath only on commit, so an early return leaves an existing file as it was. strError can
    // be filled only by the commit; for a failed open or write the text comes from the file
    // itself.
    if (!OpenSaveFile(file) || !WriteWhole(file, bytes) || !CommitSaveFile(file, &strError)) {
        writeFailed(strPath, strError.isEmpty() ? file.errorString() : strError);
        return false;
    }
    return true;
}

bool CForthView::SaveAsExcel(const QString& strPath)
{
    CQkDoc* pDoc = Doc();
    if (!pDoc)
        return false;
    WorkbookWriter book;
    FormWorkbook::Fill(*pDoc, WorkbookLayout(), book.addSheet());
    if (!book.save(strPath)) {
        writeFailed(strPath, book.errorText());
        return false;
    }
    return true;
}

QString CForthView::noteText(const CQkFormHeadNote& note)
{
    // A system note's value lives in a document cell, so it is looked up by name. When no such
    // cell exists, or it lies in the foot while the note belongs to the head (or the other way
    // round), the text is empty.
    if (note.bIsSystem) {
        CQkDoc* pDoc = Doc();
        int nCell = 0, nLine = 0;
        bool bFoot = false;
        if (!pDoc || !pDoc->FindNoteCell(note.sNote, nCell, nLine, bFoot) || bFoot != bool(note.bIsTail))
            return QString();
        QString text, type;
        int n1 = 0, n2 = 0;
        // The line goes in as row and the cell as column; the closing false asks for the text as
        // shown, not as entered.
        GetCell(nLine, nCell, bFoot ? FormRegion::Foot : FormRegion::Head, text, type, n1, n2, false);
        return text;
    }
    // Resolving works on a copy and the words are read back from it, so the template's note is
    // left alone.
    CQkFormHeadNote copy = note;
    ResolveSystemField(false, copy);
    ResolveNoteText(copy);
    return copy.sWords;
}

FormWorkbookLayout CForthView::WorkbookLayout()
{
    FormWorkbookLayout layout;
    layout.title = FormWorkbook::Font(m_pageSet.m_lfTitle);
    layout.text = FormWorkbook::Font(m_pageSet.m_lfText);
    layout.foot = FormWorkbook::Font(m_pageSet.m_lfTail);
    layout.nHeadLines = m_layout.m_nHeadLines;
    layout.nFootLines = m_layout.m_nFootLines;
    layout.nTotalRows = m_layout.m_nFormFootRows;
    CQkDoc* pDoc = Doc();
    // A column without a width in the page setup takes the document's: with 3 widths set and 5
    // columns shown, columns 3 and 4 (from 0) come from ShownWidths. Without a document the list
    // stays empty.
    for (int c = 0; pDoc && c < pDoc->ShownCols(); ++c)
        layout.widths.append(m_pageSet.m_arrWidths.value(c, pDoc->ShownWidths().value(c)));
    const CQkFormTemplate* pTemplate = GetFormTemplate();
    // Both branches yield a list by value, which lives until the loop ends; a null template simply
    // gives no notes.
    for (const CQkFormHeadNote& note : pTemplate ? pTemplate->m_arrNotes : QList<CQkFormHeadNote>()) {
        if (note.sNote == u"页码" || note.sNote == u"套打页码")
            continue;
        layout.notes.append({bool(note.bIsTail), note.nRow, note.Position(), noteText(note)});
    }
    return layout;
}

void CForthView::LoadFromTextFile()
{
    if (!m_edit.Editable() || !m_pDatabase)
        return;
    CSysCsTabRow params(m_pDatabase);
    QFileDialog dlg(this, QString(), params.GetValue(CS_TEXT_IMPORT_FOLDER, 1),
                    QStringLiteral("文本文档(*.TXT *.txt)"));
    UseProgramFileDialog(&dlg);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("TXT"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString path = dlg.selectedFiles().front();
    // A folder too long for the parameter table is simply not remembered.
    const QString folder = QFileInfo(path).absolutePath();
    // The limit counts GBK bytes, not characters: a Chinese character takes two, so 100 of them
    // just fit into 200. The folder is stored before the file is opened, hence even when reading
    // then fails.
    if (GbkLength(folder) <= kMaxCsBytes) {
        CSysCsTabRow row;
        row.Set(CS_TEXT_IMPORT_FOLDER, 1, QString(), folder);
        params.Replace(row);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ImportTextRows(TextTable::Parse(file.readAll()));
}

// The edit model does the inserting; afterEdit follows only when it took the rows, so a refused
// import returns without it.
bool CForthView::ImportTextRows(const QList<QStringList>& rows)
{
    if (!m_edit.ImportRows(rows))
        return false;
    afterEdit();
    return true;
}
