#pragma once

#include <optional>

#include "platform/Document.h"
#include "report/BbFontState.h"
#include "report/BbUndoRecord.h"
#include "report/LineState.h"
#include "report/QkbbChange.h"
#include "report/QkbbChildren.h"
#include "report/QkbbData.h"
#include "report/QkbbDocSelection.h"
#include "report/QkbbPlace.h"
#include "report/QkbbStoredState.h"
#include "report/QkbbUndoStack.h"
#include "report/ReportMerge.h"

#include <QByteArray>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class CBbCatalogEntry;
struct BbPageValues;
class Database;
class ReportFileSet;

// The document of one open report: the content being edited and the copy as
// last loaded or saved, the edit layer, the ten change counters behind
// "modified", and where it came from: the year data file (report number and
// child path) or report files (a .QRX, or a .BSJ child table with its mother
// .QRX). It saves back there, asks before a changed report closes and names
// its window.
//
// What needs the operator (a password, a new number, a file name) is asked
// through the hooks the widget side hands over (SetHosts); without a hook the
// answer is no.
//
// Every operation that changes the report or its selection announces what
// changed through changed(), after which the panes repaint; nothing outside
// the document's own files (QkbbDoc*.cpp) writes the content. The selection
// moves through Selection() (CQkbbDocSelection); CReportSelection and
// CReportSelectionFormat read the selection and its formats from Data(); each
// kind of undo record puts itself back (CQkbbUndoKind).
class CQkbbDoc : public Document
{
    Q_OBJECT

public:
    // Asks a password for strName against the stored form; true when it was typed right.
    using PasswordPrompt = std::function<bool(const QString& strName, const QString& strStored)>;
    // Asks the number and name of a report to be saved (dialog 832); false on Cancel.
    using NumberPrompt = std::function<bool(bool bChild, CBbCatalogEntry& mother, CBbCatalogEntry& child)>;
    // Asks the path and name of a new child table of report nNo below
    // strParentSubNo (dialog 832); false on Cancel.
    using ChildPathPrompt =
        std::function<bool(int nNo, const QString& strParentSubNo, CBbCatalogEntry& child)>;
    // Asks the name of a report file to write, proposing strStart; empty on Cancel.
    using FileNamePrompt = std::function<QString(const QString& strStart)>;

    // What the document asks of the widget side; each may be left empty.
    struct Hosts
    {
        PasswordPrompt askPassword;
        NumberPrompt askNumber;
        ChildPathPrompt askChildPath;
        FileNamePrompt askFileName;
        // After a save to the data file: the report's tree path ("5", "3", "2").
        std::function<void(const QStringList& path)> reportSaved;
        // The program's other open report documents: those of the same
        // report learn what a save wrote, and a save that carries row and
        // column changes waits until they are closed.
        std::function<QList<CQkbbDoc*>()> otherDocuments;
        // Those of the child tables' carrying (CQkbbChildren::Hosts).
        std::function<std::shared_ptr<void>()> beginWait;
        std::function<void(const QString&)> showStatus;
    };

    explicit CQkbbDoc(QObject* pParent = nullptr);

    void SetHosts(Hosts hosts);

    // Where the document comes from, set before it opens.
    void SetSource(Database* pDb, int nStorage, int nReportNo, const QString& strSubNo, bool bOpenReadOnly);

    bool onNewDocument() override;
    bool onOpenDocument(const QString& strPath) override;
    bool isModified() const override;
    bool saveModified() override;
    QString savePrompt() const override;
    // To the data file or the report files, asking a number or a file name
    // for a report that has none there.
    bool save() override;
    // The path argument is not used: the name comes from the document's members.
    void setPathName(const QString& strPath) override;
    // Over 30 GBK bytes: the first 28 (no broken character) and "...".
    void setTitle(const QString& strTitle) override;

    // The year data file a report of the data file belongs to; null before SetSource.
    Database* DataFile() const { return m_pDb; }
    // Where the report is kept, as the source, an open or a save set it.
    bool SavesToDatabase() const { return m_place.bSaveToDatabase != 0; }
    int ReportNo() const { return m_place.nNo; }
    const QString& SubNo() const { return m_place.sSubNo; }
    const QString& FilePath() const { return m_place.strFilePath; }
    const QString& ChildPath() const { return m_place.strChildPath; }
    bool IsChild() const { return m_place.bIsChild != 0; }
    const CQkbbPlace& Place() const { return m_place; }
    // Where the report is kept from now on (the title follows at the next
    // save); what the last load or save found at another place (save counts,
    // file digests) is forgotten.
    void SetPlace(const CQkbbPlace& place);
    // The program's other documents (Hosts::otherDocuments) that show a
    // table of the same stored report: the same report number of the same
    // data file, or the same mother file (QkbbDocWindows.cpp).
    QList<CQkbbDoc*> OtherWindows() const;
    // The report as lists of open windows name it: "(number)name", with
    // "/child path" for a child table, in the data file; its file otherwise.
    QString WindowListName() const;
    // False when the data file no longer holds what the last load or save
    // of this window found at its number and child path: another program
    // saved, renamed, renumbered or deleted it since. True for report files
    // and where it cannot be told.
    bool ShowsStoredReport() const;
    // After this program imported or exported reports (strFrom, the command's
    // name): what it wrote over this report (an export, the 上报表号) goes into
    // the content and the saved copy, as a save of another window does, and
    // the next save expects it.
    void TakeImport(const QString& strFrom);

    // The layer typing and the panes show; false when it is that one already.
    bool SetEditMode(int nMode);
    // Whole layers replaced (a calculation, an audit, a summary), each pair a
    // layer and its texts, with one undo record of nUndoType, nShowLayer
    // then edited; true when a cell changed.
    bool ReplaceLayers(int nShowLayer, const QList<QPair<int, QList<QByteArray>>>& layers, int nUndoType);
    // 按行打印 and 按列打印: each turns the other off when it turns on.
    void TogglePrintByRow();
    void TogglePrintByCol();
    // Opened for reading only, or turned so when the write password was not given.
    bool ReadOnly() const { return bReadOnly != 0; }
    bool PrintByRow() const { return bPrintByRow; }
    bool PrintByCol() const { return bPrintByCol; }
    // The layer typed into and shown (EditMode).
    int EditMode() const { return nEditMode; }

    // The checks of the style buttons and the alignment shown on the format
    // bar (-1: none), as the last sync or style command left them.
    struct ToolState
    {
        bool bBold = false;
        bool bItalic = false;
        bool bUnderline = false;
        int nAlignH = -1;
        int nAlignV = -1;
    };
    const ToolState& Tools() const { return m_tools; }

    // Device pixels per 0.1 mm across and down of the screen, which the
    // panes set.
    struct PixelScale
    {
        double dX = 0.0;
        double dY = 0.0;
    };
    const PixelScale& ScreenScale() const { return m_screen; }
    void SetScreenScale(const PixelScale& scale) { m_screen = scale; }

    // The report's own settings (QkbbDocProperties.cpp). The setters of
    // passwords and variables are false, changing nothing, when they are
    // the report's already; each change raises C8.
    bool SetPasswords(const QString& strRead, const QString& strWrite);
    void ApplyPageSetup(const BbPageValues& values);
    bool SetVariables(const CQkVarList& vars);
    // The name and number a new child table takes from the catalogue.
    void NameReport(const QString& strName, const QString& strNumber);
    // The summary program as stored (empty: the default), marked by C9.
    void SetSumProgram(const QByteArray& program);
    // CQkbbData::ClampScales on the report, before printing.
    void ClampScales();

    // Undo and redo (QkbbDocUndo.cpp): each record puts back what one
    // operation changed (CQkbbUndoKind).
    //
    // Closes an open typing record, so that further typing opens a new one.
    void CommitTyping();
    // 57643 and 57644: enabled while there is something to take and the
    // document may be changed.
    bool CanUndo() const;
    bool CanRedo() const;
    const CQkbbUndoStack& UndoStack() const { return m_undo; }
    // Restores the newest record of one list and files its reverse in the
    // other; false when nothing was restored.
    bool UndoRedo(bool bUndo);

    // The format commands (QkbbDocFormat.cpp, QkbbDocLines.cpp,
    // QkbbDocAlign.cpp, QkbbDocSizes.cpp, QkbbDocStyle.cpp) on the selection
    // (CReportSelection), which CReportSelectionFormat reads. Each files one
    // undo record of what changed, none when nothing did.
    //
    // Every cell of every range in SEL_CELLS (true), else the selected text
    // or the caret of the current cell. strCodes lists the changed attributes
    // as ESC and letter, face, size and colour without their values.
    bool ApplyFontToSelection(const BbFontState& font, const QByteArray& strCodes);
    // Gives every selected cell (or the current cell) the pair; true when a
    // cell changed.
    bool ApplyNumFormat(int nFirst, int nSecond);
    // The lines and background of the selected block (or the current cell);
    // true when something changed.
    bool ApplyLineState(const LineState& state);
    // Returns false when nothing was done: a span code (4 and up) on several
    // ranges, or a single cell that already has the plain code.
    bool ApplyAlignment(int h, int v, bool bSetH, bool bSetV);
    // A toolbar alignment: 0..7 horizontal, 10 + v vertical; sets the shown
    // code. True when a cell changed.
    bool AlignSelection(int nCode);
    // The columns (rows) of rc take nWidth (nHeight), 0.1 mm; true when a
    // size changed.
    bool ApplySizes(const BbRect& rc, int nWidth, int nHeight, bool bSetWidth, bool bSetHeight);
    // A style button (FormatBarRules::Style): the font and code to apply; sets its check.
    QByteArray ToggleStyle(int nStyle, BbFontState& font);
    // The selection's font for the toolbar's lists; sets the checks and the shown alignment.
    void SyncToolState(BbFontState& font, QByteArray& mixed);
    // A new screen zoom raises C8; false when it is the zoom already.
    bool SetZoom(int nZoom);

    // The moves of the current cell, the caret and the selection.
    CQkbbDocSelection& Selection() { return m_selection; }

    // A border drag on header (nHitCol, nHitRow), -1 on the other axis, that
    // ended nLine pixels past the start of that row (column) at the current
    // zoom (QkbbDocSizes.cpp). The row (column) takes the size up to the
    // line; a line above its start hides it and the rows above absorb the
    // rest; the other rows (columns) of a selection holding it take its size.
    // One undo record covers every size changed. False, nothing changed, for
    // a border put back in place.
    bool DragBorder(int nHitCol, int nHitRow, int nLine);

    // In-place typing (QkbbDocTyping.cpp). Inserts text at the caret of the
    // current cell in one run, opening a typing record unless one is open
    // for the cell and layer. False, changing nothing, when a character has
    // no GBK form or the current cell is hidden. Ignored (true) on an empty
    // grid or a read-only report.
    bool TypeText(const QString& text);
    // The current cell's row or column takes no pixel: every one is hidden,
    // and typing, pasting and deleting there are refused.
    bool CurrentCellHidden() const;
    // Backspace (bForward false) and Delete; true when the text changed.
    bool DeleteAtCaretKey(bool bForward);
    // Replaces the current cell's edit-layer text by text behind an undo
    // record of its own (the calculator's result sent into the cell).
    void ReplaceCurrentText(const QByteArray& text);
    // Puts strFormula into part 1 of the current cell, whatever the edit
    // layer, after a typing record of the cell's whole string unless one of
    // this cell and layer is still open.
    void SetCurrentFormula(const QString& strFormula);

    // Rows and columns (QkbbDocRowsCols.cpp). One undoable insertion before
    // the start (a start outside the grid appends) or deletion: the
    // snapshot, the change for the child tables, the structure record, then
    // the change itself.
    void ChangeRowsCols(bool bInsert, int nStartCol, int nStartRow, int nColCount, int nRowCount);
    // Whether rows or columns may still be inserted (43302).
    bool CanInsertRowsCols() const;

    // Clipboard (QkbbDocClipboard.cpp). The selection's visible text (tabs
    // and line feeds) for the system clipboard; a block also fills block with
    // its coded texts. Empty when nothing may be copied.
    QByteArray CopySelection(QByteArray& block);
    // The selected text or block emptied with one undo record; true when the
    // document changed.
    bool DeleteSelection();
    // Pastes clipboard text (GBK, any line breaks) at the current cell; the
    // coded block replaces it when its visible form is that text. True when
    // the document changed.
    bool PasteText(QByteArray text, QByteArray& block);

    // The row and column changes not yet carried into the child tables.
    const CQkbbChildren& Children() const { return m_children; }
    // The ten change counters behind "modified".
    const std::array<int, 10>& ChangeCounts() const { return arrChangeCount; }

    // The content being edited; changed only through the operations.
    const CQkbbData& Data() const { return m_data; }

signals:
    // After every operation that changed the report or its selection.
    void changed(const CQkbbChange& change);

private:
    // Tests set up states no operation reaches through it (tests/report/ReportTestEdit.h).
    friend class CQkbbDocTestAccess;
    friend class CQkbbDocSelection;

    // A change in progress: gives the report to change and announces change
    // when it ends, however the operation returns. One of kind Selection is
    // announced only when the current cell, the caret or the selection moved.
    // Edits within an edit are announced once, as one change, when the
    // outermost ends. The outermost edit of sizes, zoom or structure leaves
    // the current cell on a shown row and column first
    // (CQkbbDocSelection::KeepCurrentCellShown).
    class Edit
    {
    public:
        Edit(CQkbbDoc& doc, const CQkbbChange& change);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        CQkbbData& Data() const { return m_doc.m_data; }

    private:
        CQkbbDoc& m_doc;
        CQkbbChange m_change;
        CQkbbSelection m_before;
    };

    // Emits changed once the outermost edit ends; debug builds stop here when
    // the report breaks its invariants (CQkbbData::checkInvariants).
    void Announce(const CQkbbChange& change);
    bool DoFileSave();
    bool SaveReport(const QString& strPath, int nNewNo);
    bool IsNeverSaved() const;
    // 表保存格式：文件 (0) and 表保存格式：数据库 (1).
    void SetStorage(int nStorage);
    // Structure changes into the child tables (QkbbDocChildren.cpp): the
    // pending changes carried into every child table, then the mother
    // written; nothing is written when an open window shows the report or a
    // child cannot be changed.
    bool SaveWithChildren();
    void ResetEditState();
    void ResetChangeCounters();
    // Raises counter C8 for a change that has no undo record.
    void NoteChangeWithoutUndo();
    bool OpenFromDatabase();
    bool OpenFromFile(const QString& strName);
    bool ReadReportFiles(CQkbbData& child, QByteArray& motherDigest, QByteArray& childDigest);
    // Takes the child's values into the report; false when the counts differ and the operator declines.
    bool MergeChildFile(const CQkbbData& child);
    void OpenUnsavedChildWritable();
    bool AskPassword(const QString& strName, const QString& strStored) const;
    // What a save found where the report is kept before it wrote, and the
    // parts it wrote (CQkbbStoredState::Part), for the other windows.
    struct SaveNote
    {
        CQkbbStoredState before;
        int nWritten = 0;
    };
    bool SaveToDatabaseNow(int nNewNo);
    bool SaveToFilesNow(const QString& strPath);
    bool WriteReportFiles(ReportFileSet& set, SaveNote& note);
    void FinishDatabaseSave();
    // Reads the save counts into the members; database errors throw.
    void KeepStoredCounts();
    // False when another program saved since a part this save writes (the
    // mother when bWritesMother, the child table always), found holding the
    // counts read now.
    bool StoredPartsUnchanged(const CQkbbStoredState& found, bool bWritesMother) const;
    // After a refusal for a path taken meanwhile, or below a table gone:
    // another path for this child table (askChildPath), below the nearest
    // table that stands; false on Cancel.
    bool askChildPathAgain();
    // What the report's last load or save found at its place, and the
    // conflicts with other windows there, no longer apply.
    void ForgetStored();
    // The report's other windows take what this save wrote.
    void TellOtherWindows(const SaveNote& note);
    // Another window of the program saved this report: what it wrote goes
    // into the content and the saved copy, unless another program saved in
    // between; where this window changed the same thing otherwise, its own
    // stays and the next save asks.
    void TakeSaveOf(const CQkbbDoc& saver, const SaveNote& note);
    // Merges the parts nParts of stored, found where the report is kept, into
    // the content and the saved copy; strFrom names where they came from.
    void TakeStored(const CQkbbData& stored, int nParts, const QString& strFrom);
    // False when the operator declines to save over what other windows
    // saved of the same things this one changed.
    bool ConfirmOverOtherWindows() const;
    void AfterSave();
    // Files record into the undo list (keeping the 20 newest) or the redo
    // list and moves the change counters; bTakeCell takes the current cell
    // and caret into it.
    void PushUndo(BbUndoRecord record, bool bTakeCell, bool bToUndo, bool bClearRedo);
    // Files one block record of nType (UNDO_BLOCK_TEXT, UNDO_CALCULATION or
    // UNDO_AUDIT) holding the strings of before that the report no longer
    // has, at the top-left changed cell, and clears the redo list; false when
    // nothing changed.
    bool PushBlockUndo(const CQkbbData& before, int nType);
    // Removes the selected text of the current cell with its own record.
    bool DeleteSelectedText();
    // Files a typing record of the current cell's whole string unless one of
    // this cell and layer is still open.
    void OpenTypingRecord();

    CQkbbData m_data; // the content being edited
    int bPrintByRow = 0;
    int bPrintByCol = 0;
    int nEditMode = EDIT_MODE_MOTHER_TEXT;
    ToolState m_tools;
    CQkbbData m_dataSaved; // as last loaded or saved
    int bSavedCopyValid = 1;
    int bReadOnly = 0;
    bool m_bSavedElsewhere = false; // m_dataSaved went to the other storage than the next save's
    bool m_bChildPathTaken = false; // this path was taken, or its upper table went, meanwhile
    CQkbbUndoStack m_undo;
    int m_nEditDepth = 0; // of the edits under way
    std::optional<CQkbbChange> m_pending;
    PixelScale m_screen{0.379147, 0.379147};
    Hosts m_hosts;
    std::array<int, 10> arrChangeCount{};
    CQkbbChildren m_children{*this};
    Database* m_pDb = nullptr;
    CQkbbPlace m_place;        // where the report is kept
    CQkbbStoredState m_stored; // what the next save expects to find at the place
    // What other windows saved that this one had changed otherwise, with the
    // window's title.
    QList<QPair<ReportMerge::Unit, QString>> m_conflicts;
    CQkbbDocSelection m_selection{*this};
};
