// The base document: binding, the column model from the template, the title,
// saving and closing.
#include "forms/QkDoc.h"

#include "common/QkString.h"
#include "forms/QkDocType.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"

#include <utility>

// The document starts unmodified with no edit under way. The connection ties m_pModifiedBy to the
// modified flag: however the flag falls to false (a save, or a view undoing back to the save), the
// remembered view is forgotten, so a later edit starts with a fresh owner.
CQkDoc::CQkDoc()
{
    connect(this, &Document::modifiedChanged, this, [this](bool bModified) {
        if (!bModified)
            m_pModifiedBy = nullptr;
    });
}

CQkDoc::~CQkDoc() = default;

bool CQkDoc::BeginOpen(CQkDocType* pType, const CQkDocEntry& entry, bool bOpen, bool bProperties,
                       Database* pDb, Database* pParamDb)
{
    // These fields come before BindDatabase, which builds the template key from m_nFlag and
    // m_entry.m_nForm and loads the parameters through m_pDocType. Without a type, module and flag
    // are 0.
    m_pDocType = pType;
    m_nModule = pType ? pType->m_nModule : 0;
    m_nFlag = pType ? pType->m_nFlag : 0;
    m_entry = entry;
    m_bOpen = bOpen;
    BindDatabase(pDb, pParamDb);
    // The properties of a template chosen as the document opens are those of
    // the one its answers choose.
    if ((!bProperties || (pType && pType->ChoosesTemplate(entry))) && !AskOpenParameters(bOpen))
        return false;
    // Runs after the questions because their answers may change m_entry.m_nForm (SetFormNumber);
    // LoadFormTemplate therefore sets the key again instead of relying on the one from
    // BindDatabase.
    LoadFormTemplate();
    return true;
}

CQkDoc::Edit::Edit(CQkDoc& doc, const FormChange& change) : m_doc(doc), m_change(change)
{
    // Only the outermost edit sets the source. An edit opened inside a view's operation keeps that
    // view as the source of the whole change.
    if (m_doc.m_nEditDepth++ == 0)
        m_doc.m_pEditSource = change.pSource;
}

CQkDoc::Edit::~Edit()
{
    // The depth drops before announce, which emits only at depth 0. An inner edit thus just merges
    // its change into m_pending, and the outermost one sends the sum.
    --m_doc.m_nEditDepth;
    m_doc.announce(m_change);
}

void CQkDoc::BeginOperation(const void* pSource)
{
    if (m_nEditDepth++ == 0)
        m_pEditSource = pSource;
}

// Closes one BeginOperation; the two must pair up, or the depth never returns to 0 and nothing is
// announced.
void CQkDoc::EndOperation(bool bModified)
{
    Q_ASSERT(m_nEditDepth > 0);
    // Copied before announcing, since a slot of changed() may begin an edit of its own and
    // overwrite m_pEditSource.
    const void* pSource = m_pEditSource;
    if (--m_nEditDepth == 0)
        announcePending();
    followEdits(pSource, bModified);
}

// Keeps the modified flag in step with one view's undo. If view A makes the first edit, A owns the
// modification and can undo it away. If view B edits as well, the owner becomes null, and A's
// return to its saved state leaves the document modified, since B's edit still stands.
void CQkDoc::followEdits(const void* pSource, bool bModified)
{
    if (bModified && !isModified()) {
        setModified(true);
        m_pModifiedBy = pSource;
    } else if (bModified && m_pModifiedBy != pSource) {
        m_pModifiedBy = nullptr;
    } else if (!bModified && isModified() && pSource && m_pModifiedBy == pSource) {
        setModified(false);
    }
}

void CQkDoc::MarkModified()
{
    setModified(true);
    // Cleared even if the document was modified already: with no owner, followEdits can no longer
    // reset the flag on a view's undo.
    m_pModifiedBy = nullptr;
}

void CQkDoc::announce(const FormChange& change)
{
    // Changes gather in m_pending until the depth is 0; a change made outside any edit goes out at
    // once.
    m_pending = m_pending ? FormChange::Merged(*m_pending, change) : change;
    if (m_nEditDepth == 0)
        announcePending();
}

void CQkDoc::announcePending()
{
    if (!m_pending)
        return;
    // m_pending is emptied before the signal, so a change made by a slot starts a new one instead
    // of merging into the change being sent.
    FormChange whole = *std::exchange(m_pending, std::nullopt);
    whole.pSource = m_pEditSource;
    // A change without a source is the document's own. No view can undo it, so none may keep the
    // ownership that lets it clear the modified flag.
    if (!whole.pSource)
        m_pModifiedBy = nullptr;
    // Checked before the signal, so that a debug build stops here rather than in a view reading a
    // broken model.
    Q_ASSERT_X(checkInvariants().isEmpty(), "CQkDoc::announce", qPrintable(checkInvariants()));
    emit changed(whole);
}

void CQkDoc::FillData()
{
    // Held for the whole function, so that loading, the empty row, the formulas and the scale
    // reach the views as one reload.
    const Edit edit(*this, FormChange::Reloaded());
    if (m_bOpen)
        LoadData();
    else
        InitNewData();
    // InitNewData already appends a row by default; this one serves a load that found nothing or
    // an override that added none.
    if (m_arrRows.isEmpty())
        AppendEmptyRow();
    if (m_bOpen) {
        CalculateRows();
        ApplyColumnScale();
    }
}

void CQkDoc::Reload()
{
    const Edit edit(*this, FormChange::Reloaded());
    LoadData();
    if (m_arrRows.isEmpty())
        AppendEmptyRow();
    CalculateRows();
    ApplyColumnScale();
}

QString CQkDoc::OpenLogNote() const
{
    return (m_bOpen ? QStringLiteral("打开文档：") : QStringLiteral("新建文档：")) + m_entry.m_strName;
}

void CQkDoc::BindDatabase(Database* pDb, Database* pParamDb)
{
    m_pDb = pDb;
    m_pParamDb = pParamDb;
    m_template.SetKey(m_pDb, m_nFlag, m_entry.m_nForm);
    // Reset before LoadParameters, so that an override of that hook can set its own count with
    // SetExtraCells.
    m_nExtraCells = 0;
    if (m_pDocType)
        m_pDocType->LoadParams(m_pParamDb, m_entry.m_nForm);
    LoadParameters();
}

// Empties everything built from the template, and the rows with it, but leaves m_template and
// m_nExtraCells alone. The builders only append, so they need this call first. It announces
// nothing.
void CQkDoc::clearModel()
{
    m_nShownCols = 0;
    m_arrShownWidth.clear();
    m_arrShownIndex.clear();
    for (QStringList* list :
         {&m_arrType, &m_arrAlign, &m_arrFormula, &m_arrRowMarks, &m_arrHeadMarks, &m_arrFootMarks})
        list->clear();
    for (QList<int>* list :
         {&m_arrKind, &m_arrScale, &m_arrTotals, &m_arrEditWidth, &m_arrMinDec, &m_arrMaxDec})
        list->clear();
    m_arrRows.clear();
    m_arrHeadCells.clear();
    m_arrHeadTexts.clear();
    m_arrFootCells.clear();
    m_arrFootTexts.clear();
}

bool CQkDoc::TemplateStillStored() const
{
    // A separate template object does the lookup, so the one in use stays untouched. The number
    // comes from the loaded template, not from the entry.
    CQkFormTemplate stored;
    stored.SetKey(m_pDb, m_nFlag, m_template.nForm);
    return stored.LoadHeader() == 1;
}

void CQkDoc::LoadFormTemplate()
{
    m_template.SetKey(m_pDb, m_nFlag, m_entry.m_nForm);
    // Drops the previous template's arrays at once, so that the return below for a template
    // without columns leaves an empty model.
    clearModel();
    const bool bFound = m_template.LoadHeader() == 1;
    if (bFound) {
        m_bPageSum = m_template.m_bPageSum;
        m_template.LoadColumns();
        m_template.LoadTopWords();
        m_template.LoadNotes();
        UpdateColumnUse(&m_template);
    } else {
        m_bPageSum = false;
        InitTemplateHeader(&m_template);
        CreateDefaultColumns(&m_template);
        CreateDefaultNotes(&m_template);
    }
    // The hook may still change the columns, so the model is built only after it, from what it
    // leaves behind.
    OnTemplateReady(&m_template);
    if (m_template.m_arrColumns.isEmpty())
        return;
    // Cleared again in case a hook has filled part of the model: the builders below append, and
    // leftovers would break the one element per column rule.
    clearModel();
    buildShownColumns();
    // Default header blocks need the final set of shown columns, which is why they are made here
    // and not with the default columns. Saving stores the defaults, so the next opening finds this
    // template.
    if (!bFound) {
        BuildDefaultTopWords(&m_template);
        m_template.Save();
    }
    OnTemplateLoaded(&m_template);
    parseColumns();
    // Needs parseColumns first, which fills m_arrFormula.
    ResolveFormulaReferences();
    buildNoteLines(false);
    buildNoteLines(true);
}

void CQkDoc::buildShownColumns()
{
    for (qsizetype i = 0; i < m_template.m_arrColumns.size(); ++i)
        if (m_template.m_arrColumns[i].IsShown()) {
            // nFact packs two widths: 1208 gives a shown width of 12 here and an edit width of 8
            // in parseColumns.
            m_arrShownWidth.append(m_template.m_arrColumns[i].nFact / 100);
            m_arrShownIndex.append(int(i));
        }
    m_nShownCols = int(m_arrShownIndex.size());
}

// Hidden columns get their elements too, so these arrays are indexed by template column. Go
// through m_arrShownIndex to reach them from a shown column.
void CQkDoc::parseColumns()
{
    for (const CQkFormColumn& column : std::as_const(m_template.m_arrColumns)) {
        QString caption, type, align, formula;
        int nKind = 0, nScale = 0, nTotals = 0;
        column.ParseDefinition(caption, type, align, nKind, formula, nScale, nTotals);
        m_arrType.append(type);
        m_arrAlign.append(align);
        m_arrKind.append(nKind);
        m_arrFormula.append(formula);
        m_arrScale.append(nScale);
        m_arrTotals.append(nTotals);
        m_arrEditWidth.append(column.nFact % 100);
        m_arrMaxDec.append(column.nMore);
        m_arrMinDec.append(column.nLess);
    }
}

void CQkDoc::buildNoteLines(bool bFoot)
{
    const int nLines = m_template.GetNextNoteRow(bFoot ? 1 : 0, true);
    QList<QList<int>>& cells = bFoot ? m_arrFootCells : m_arrHeadCells;
    QList<QStringList>& texts = bFoot ? m_arrFootTexts : m_arrHeadTexts;
    QStringList& marks = bFoot ? m_arrFootMarks : m_arrHeadMarks;
    for (int nLine = 0; nLine < nLines; ++nLine) {
        // A line without system notes still gets an empty entry, which keeps a line's position
        // equal to the nRow of its notes.
        cells.append(QList<int>());
        texts.append(QStringList());
        marks.append(QString());
        for (qsizetype i = 0; i < m_template.m_arrNotes.size(); ++i) {
            const CQkFormHeadNote& note = m_template.m_arrNotes[i];
            if (note.nRow == nLine && note.bIsTail == int(bFoot) && note.bIsSystem) {
                // Cells hold indexes into m_arrNotes, not copies, so adding or removing notes
                // later requires the lines to be rebuilt.
                cells.last().append(int(i));
                texts.last().append(QString());
                marks.last().append(u'0');
            }
        }
    }
}

// Sets the shown state in nType: for kind code 7, a use of 1 stores 107 and a use of 0 stores 7.
// Other answers leave the stored type, and a column with code 0 is not asked about.
int CQkDoc::UpdateColumnUse(CQkFormTemplate* pTemplate)
{
    for (int i = 0; i < pTemplate->m_arrColumns.size(); ++i) {
        CQkFormColumn& column = pTemplate->m_arrColumns[i];
        const int nCode = column.KindCode();
        if (nCode == 0)
            continue;
        const int nUse = GetColumnUse(pTemplate, i);
        if (nUse == 1)
            column.nType = nCode + 100;
        else if (nUse == 0)
            column.nType = nCode;
    }
    return int(pTemplate->m_arrColumns.size());
}

// Replaces the header blocks with one per shown column, each reaching over all nTopNum header
// rows. Block positions count from 1.
void CQkDoc::BuildDefaultTopWords(CQkFormTemplate* pTemplate)
{
    pTemplate->m_arrTopWords.clear();
    int nShown = 0;
    for (const CQkFormColumn& column : std::as_const(pTemplate->m_arrColumns))
        if (column.IsShown()) {
            ++nShown;
            CQkFormTopWord block;
            block.Set(nShown, 1, nShown, pTemplate->nTopNum, column.Caption());
            pTemplate->m_arrTopWords.append(block);
        }
}

void CQkDoc::AddTopWordGroup(CQkFormTemplate* pTemplate, const QList<int>& codes)
{
    for (int nCode : codes) {
        const int nShown = FindShownColumn(nCode, pTemplate);
        const int nIndex = FindColumn(nCode, pTemplate);
        // Codes that are absent or hidden get no block.
        if (nShown < 0 || nIndex < 0)
            continue;
        CQkFormTopWord block;
        block.Set(nShown + 1, 1, nShown + 1, pTemplate->nTopNum, pTemplate->m_arrColumns[nIndex].Caption());
        pTemplate->m_arrTopWords.append(block);
    }
}

// Gives the position among the shown columns, while FindColumn gives the template index. With
// codes 3, 5 (hidden) and 7, code 7 is at 1 here and at 2 there. The remainder by 100 lets 107 and
// 7 find the same column. Without pTemplate the document's own template is searched.
int CQkDoc::FindShownColumn(int nCode, const CQkFormTemplate* pTemplate) const
{
    const CQkFormTemplate& t = pTemplate ? *pTemplate : m_template;
    int nShown = 0;
    for (const CQkFormColumn& column : t.m_arrColumns) {
        if (!column.IsShown())
            continue;
        if (column.KindCode() == nCode % 100)
            return nShown;
        ++nShown;
    }
    return -1;
}

int CQkDoc::FindColumn(int nCode, const CQkFormTemplate* pTemplate) const
{
    const CQkFormTemplate& t = pTemplate ? *pTemplate : m_template;
    for (qsizetype i = 0; i < t.m_arrColumns.size(); ++i)
        if (t.m_arrColumns[i].KindCode() == nCode % 100)
            return int(i);
    return -1;
}

// Searches the head lines before the foot lines and takes the first match. The three results are
// written only when true is returned.
bool CQkDoc::FindNoteCell(const QString& sNote, int& nCell, int& nLine, bool& bFoot) const
{
    for (bool foot : {false, true}) {
        const QList<QList<int>>& lines = foot ? m_arrFootCells : m_arrHeadCells;
        for (qsizetype line = 0; line < lines.size(); ++line)
            for (qsizetype cell = 0; cell < lines[line].size(); ++cell)
                if (m_template.m_arrNotes.value(lines[line][cell]).sNote == sNote) {
                    nCell = int(cell);
                    nLine = int(line);
                    bFoot = foot;
                    return true;
                }
    }
    return false;
}

QString CQkDoc::TruncateTitle(const QString& strName)
{
    const QByteArray gbk = ToGbk(strName);
    if (gbk.size() <= 30)
        return strName;
    // Sixteen Chinese characters take 32 bytes and are cut to fourteen. With one ASCII letter
    // before fifteen of them (31 bytes), byte 28 is half a character and is dropped, leaving 27
    // bytes before the dots.
    return FromGbk(TrimBrokenDbcsTail(gbk.left(28))) + QStringLiteral("...");
}

// The argument is ignored: the title comes from the entry's name, whatever the caller passes.
void CQkDoc::setTitle(const QString&)
{
    Document::setTitle(TruncateTitle(m_entry.m_strName));
}

// Asks the IsReadOnly hook again and keeps the answer; ReadOnly() and HasUnsavedEdits use the kept
// one until the next call.
bool CQkDoc::UpdateReadOnly()
{
    m_bReadOnly = IsReadOnly();
    setReadOnly(m_bReadOnly);
    return m_bReadOnly;
}

bool CQkDoc::HasUnsavedEdits() const
{
    return isModified() && !m_bReadOnly;
}

bool CQkDoc::DoFileSave()
{
    // A refused save leaves the document modified, with its edits still counted as unsaved.
    if (!SaveData(false))
        return false;
    setModified(false);
    return true;
}

bool CQkDoc::save()
{
    return DoFileSave();
}

// True lets the caller go on, false holds it back. The NeedSave hook decides whether to ask, not
// isModified().
bool CQkDoc::saveModified()
{
    if (UpdateReadOnly())
        return true;
    QString strPrompt;
    if (!NeedSave(strPrompt))
        return true;
    if (strPrompt.isEmpty())
        strPrompt = QStringLiteral("当前文档已发生了变化，存盘吗？");
    const int nAnswer = ShowMessage(strPrompt, Msg::YesNoCancel | Msg::IconQuestion);
    if (nAnswer == Msg::IdCancel)
        return false;
    // "No" goes on without storing; "Yes" goes on only if the save succeeds.
    return nAnswer != Msg::IdYes || DoFileSave();
}

void CQkDoc::StoreParameters()
{
    if (m_pDocType)
        m_pDocType->SaveParams(m_pParamDb, m_entry.m_nForm);
}

void CQkDoc::closeDocument()
{
    try {
        StoreParameters();
    } catch (const DatabaseError&) {
        // Closing goes on: the parameters only preset the next opening.
    }
    Document::closeDocument();
}
