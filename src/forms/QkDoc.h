#pragma once

#include "forms/FormChange.h"
#include "forms/QkDocEntry.h"
#include "forms/QkFormTemplate.h"
#include "platform/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CColumnEvaluator;
class CQkDocType;
class Database;

// The base document of every tabular document. It binds the open year data
// file and one form template (document type m_nFlag, template number
// m_entry.m_nForm), builds the column model the form views draw from the
// template, holds the body rows and the head and foot cells, and evaluates
// the operation columns row by row. It is never read from or written to a
// file of its own: each document type reads and writes the year data file
// through the hooks below.
//
// Opening runs, in this order: BeginOpen (bind, parameters, template), then
// the widget side makes the frame and runs onNewDocument, then FillData
// (data, one empty row at least, formulas, scale).
//
// Invariants after LoadFormTemplate: every per-template-column array has one
// element per template column; m_arrShownIndex lists the shown columns'
// template indexes in order; a row has RowCells() cells (the shown columns
// and the extra cells, unless a document type holds them otherwise) and a
// mark; a head or foot line holds one cell per system note of that line.
//
// Every operation that changes the rows or their cells announces what
// changed through changed(), after which every view of the document
// repaints; a change made past the operations is not seen until the next.
// A view's editing (FormEditModel) writes inside one operation per step (a
// keystroke, a paste, a fill, an import, a replace, an undo): however many
// cells it writes, the document announces it once and marks itself
// modified once. Debug builds stop at an announcement when the document
// breaks its invariants.
class CQkDoc : public Document
{
    Q_OBJECT

public:
    CQkDoc();
    ~CQkDoc() override;

    // One step of a view's editing: the writes until EndOperation are one
    // change, announced when the outermost operation ends as pSource's own.
    // bModified says whether the view's grid stands edited since the save:
    // its first edit makes the document modified, and undoing its edits
    // back to the save makes it unmodified again, unless another view or
    // the document's own operations changed it meanwhile. Operations nest.
    void BeginOperation(const void* pSource);
    void EndOperation(bool bModified);

    // Opening, before the frame: sets the key fields, BindDatabase, then
    // (unless only the properties are wanted of an entry whose template is
    // known beforehand) AskOpenParameters, then
    // LoadFormTemplate. False when the document type refuses to open.
    bool BeginOpen(CQkDocType* pType, const CQkDocEntry& entry, bool bOpen, bool bProperties, Database* pDb,
                   Database* pParamDb);
    // Opening, after the frame: LoadData or InitNewData, an empty row when
    // there is none, and for an opened document CalculateRows and
    // ApplyColumnScale.
    void FillData();
    // The rows read again as an opening reads them: LoadData, an empty row
    // when there is none, CalculateRows and ApplyColumnScale.
    void Reload();
    // The log entry of an opening: code 13 "打开文档：" or 12 "新建文档：" and
    // the entry's name.
    int OpenLogCode() const { return m_bOpen ? 13 : 12; }
    QString OpenLogNote() const;

    void BindDatabase(Database* pDb, Database* pParamDb);
    bool UpdateReadOnly();
    bool HasUnsavedEdits() const;
    int FindShownColumn(int nCode, const CQkFormTemplate* pTemplate = nullptr) const;
    int FindColumn(int nCode, const CQkFormTemplate* pTemplate = nullptr) const;
    bool FindNoteCell(const QString& sNote, int& nCell, int& nLine, bool& bFoot) const;
    // A range's end past the last shown column is cut to the first column
    // beyond it: the sum fails as the uncut one would, without being built.
    static QString ExpandColumnRanges(const QString& strFormula, int nShownCols);
    // A title of at most 30 GBK bytes, else its first 28 (no half character)
    // and "...".
    static QString TruncateTitle(const QString& strName);
    // Stores the parameter strings of the document type.
    void StoreParameters();

    // Document
    void setTitle(const QString& strTitle) override;
    bool save() override;
    bool saveModified() override;
    void closeDocument() override;

    // The document type's hooks.
    virtual void LoadParameters() {}
    virtual void LoadFormTemplate();
    virtual void InitTemplateHeader(CQkFormTemplate*) {}
    virtual void CreateDefaultColumns(CQkFormTemplate* pTemplate) { UpdateColumnUse(pTemplate); }
    virtual void OnTemplateReady(CQkFormTemplate*) {}
    virtual int UpdateColumnUse(CQkFormTemplate* pTemplate);
    // 1 show, 0 hide, any other answer keeps the column as stored.
    virtual int GetColumnUse(CQkFormTemplate*, int /*nIndex*/) { return 2; }
    virtual void CreateDefaultNotes(CQkFormTemplate*) {}
    virtual bool IsReadOnly() { return true; }
    virtual bool AskOpenParameters(bool /*bOpen*/) { return true; }
    virtual void InitNewData() { AppendEmptyRow(); }
    virtual void LoadData() {}
    // bTell shows the message of a formula that does not compile.
    virtual bool CompileColumnFormulas(CColumnEvaluator* pEval, QList<int>& positions, QStringList& formulas,
                                       bool bTell);
    virtual void EvaluateRow(CColumnEvaluator* pEval, const QList<int>& positions,
                             const QStringList& formulas, QStringList* pRow);
    virtual void CalculateRows();
    virtual void ApplyColumnScale();
    virtual void InitEmptyRow(QStringList& row, QString& mark) const;
    virtual void AppendEmptyRow();
    virtual void BuildDefaultTopWords(CQkFormTemplate* pTemplate);
    virtual void OnTemplateLoaded(CQkFormTemplate*) {}
    virtual void AddTopWordGroup(CQkFormTemplate* pTemplate, const QList<int>& codes);
    virtual bool SaveData(bool /*bCheckOnly*/) { return true; }
    virtual bool NeedSave(QString& strPrompt)
    {
        strPrompt.clear();
        return false;
    }
    virtual bool CanShowProperties() { return true; }
    // Whether the data file still holds the template the document was opened
    // with: another window or the template list may have renumbered or
    // deleted it since, and its properties would bring it back.
    bool TemplateStillStored() const;
    // The document's veto on a change the properties sheet is about to store
    // (nPhase 1): nWhat -1 anything, 0 columns, 1 header blocks, 2 notes
    // (nIndex the first item that differs, -1 when the counts differ),
    // 3 title, 4 header rows, 5 template number, 6 per-page-sum flag.
    virtual bool CanChangeTemplate(int /*nPhase*/, int /*nWhat*/, int /*nIndex*/, CQkFormTemplate* /*pOld*/,
                                   CQkFormTemplate* /*pEdit*/)
    {
        return true;
    }
    // Region "TEXT": a body cell by shown column; "HEAD" a head-line cell;
    // any other region ("FOOT", "TAIL") a foot-line cell. False outside.
    virtual bool GetCell(int nRow, int nCol, const QString& strRegion, QString& strText, QString& strType,
                         int& nWidth, int& nDecimals) const;
    virtual bool SetCell(int nRow, int nCol, const QString& strRegion, const QString& strText);
    // A body cell as it is shown, printed and exported; "" outside the rows.
    virtual QString CellText(int nRow, int nCol) const { return m_arrRows.value(nRow).value(nCol); }
    // A body cell read as a number (StrToDouble of its text here), for
    // totals and drawing.
    virtual double CellNumber(int nRow, int nCol) const;
    virtual void InsertRows(int n);
    virtual void MoveRows(int nTo, int nAfter, int nCount);
    virtual int GetTotalLabelColumn() const;

    // The first invariant (class comment) the document breaks; empty when it
    // keeps them all, and always in a release build.
    virtual QString checkInvariants() const;

    // What the views read.
    Database* Db() const { return m_pDb; }
    Database* ParamDb() const { return m_pParamDb; }
    CQkDocType* DocType() const { return m_pDocType; }
    int Module() const { return m_nModule; }
    int Flag() const { return m_nFlag; }
    const CQkDocEntry& Entry() const { return m_entry; }
    bool PageSum() const { return m_bPageSum; }
    // As UpdateReadOnly last found it.
    bool ReadOnly() const { return m_bReadOnly; }
    const CQkFormTemplate& Template() const { return m_template; }
    int ShownCols() const { return m_nShownCols; }
    int ExtraCells() const { return m_nExtraCells; }
    const QList<int>& ShownWidths() const { return m_arrShownWidth; }
    const QList<int>& ShownIndex() const { return m_arrShownIndex; }
    // Per template column.
    const QStringList& Types() const { return m_arrType; }
    const QStringList& Aligns() const { return m_arrAlign; }
    const QStringList& Formulas() const { return m_arrFormula; }
    const QList<int>& Kinds() const { return m_arrKind; }
    const QList<int>& Scales() const { return m_arrScale; }
    const QList<int>& TotalFlags() const { return m_arrTotals; }
    const QList<int>& MinDecimals() const { return m_arrMinDec; }
    const QList<int>& MaxDecimals() const { return m_arrMaxDec; }
    const QList<QStringList>& Rows() const { return m_arrRows; }
    const QStringList& RowMarks() const { return m_arrRowMarks; }
    const QList<QList<int>>& HeadCells() const { return m_arrHeadCells; }
    const QStringList& HeadMarks() const { return m_arrHeadMarks; }
    const QList<QList<int>>& FootCells() const { return m_arrFootCells; }

signals:
    // After every operation that changed the rows or their cells.
    void changed(const FormChange& change);

protected:
    // A change in progress: announces change when it ends, however the
    // operation returns. Edits within an edit or an operation are announced
    // once, as one change, when the outermost ends, with the outermost's
    // source.
    class Edit
    {
    public:
        Edit(CQkDoc& doc, const FormChange& change);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

    private:
        CQkDoc& m_doc;
        FormChange m_change;
    };

    // Modified by a change of the document's own, which no view's undo
    // takes back.
    void MarkModified();
    // The cells of a body row (the invariants' row width).
    virtual int RowCells() const { return m_nShownCols + m_nExtraCells; }
    bool DoFileSave();
    void ResolveFormulaReferences();
    // What a document type fills when it loads or computes its rows.
    QList<QStringList>& MutableRows() { return m_arrRows; }
    QStringList& MutableRowMarks() { return m_arrRowMarks; }
    void SetExtraCells(int nCells) { m_nExtraCells = nCells; }
    void SetFormNumber(int nForm) { m_entry.m_nForm = nForm; }

private:
    friend class CQkDocTestPeer;

    void clearModel();
    void buildShownColumns();
    void parseColumns();
    void buildNoteLines(bool bFoot);
    bool isNumberColumn(int nIndex) const;
    void announce(const FormChange& change);
    // The changes gathered since the outermost edit began, as one; nothing
    // when none was made.
    void announcePending();
    QString checkNoteLines(bool bFoot) const;
    void followEdits(const void* pSource, bool bModified);

    Database* m_pDb = nullptr;      // the open year data file
    Database* m_pParamDb = nullptr; // the parameters file
    CQkDocType* m_pDocType = nullptr;
    int m_nModule = 0;
    int m_nFlag = 0;
    CQkDocEntry m_entry;
    bool m_bPageSum = false;
    bool m_bOpen = false;
    bool m_bReadOnly = true;
    CQkFormTemplate m_template;
    int m_nShownCols = 0;
    int m_nExtraCells = 0;
    QList<int> m_arrShownWidth; // characters
    QList<int> m_arrShownIndex;
    QStringList m_arrType, m_arrAlign, m_arrFormula;
    QList<int> m_arrKind, m_arrScale, m_arrTotals;
    QList<int> m_arrEditWidth, m_arrMinDec, m_arrMaxDec;
    QList<QStringList> m_arrRows;
    QStringList m_arrRowMarks;        // one character per shown column
    QList<QList<int>> m_arrHeadCells; // per head line: note indexes
    QList<QStringList> m_arrHeadTexts;
    QStringList m_arrHeadMarks;
    QList<QList<int>> m_arrFootCells;
    QList<QStringList> m_arrFootTexts;
    QStringList m_arrFootMarks;

    int m_nEditDepth = 0;                // of the edits and operations under way
    const void* m_pEditSource = nullptr; // of the outermost edit or operation
    std::optional<FormChange> m_pending;
    // The view whose edits alone made the document modified; null when
    // unmodified or when anything else changed it too.
    const void* m_pModifiedBy = nullptr;
};
