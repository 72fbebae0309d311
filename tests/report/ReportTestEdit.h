#pragma once

#include "report/QkbbDoc.h"

// How a test sets up a state of a report document that no operation reaches
// (a grid built by hand, a selection past the grid, a record of a chosen
// payload), as the document's own operations make their changes.
class CQkbbDocTestAccess
{
public:
    // One announced edit of the document, giving its content to change.
    class Edit
    {
    public:
        explicit Edit(CQkbbDoc& doc, const CQkbbChange& change = {}) : m_doc(doc), m_edit(doc, change) {}
        CQkbbData& Data() const { return m_doc.m_data; }

    private:
        CQkbbDoc& m_doc;
        const CQkbbDoc::Edit m_edit;
    };

    // The document as just loaded: nothing to undo or redo, no change counted.
    static void Loaded(CQkbbDoc& doc)
    {
        doc.m_undo.Clear();
        doc.ResetChangeCounters();
    }

    // A change made through an Edit counted as one without an undo record,
    // so that the document is modified.
    static void NoteChange(CQkbbDoc& doc) { doc.NoteChangeWithoutUndo(); }

    // Files record as an operation of the document files it.
    static void PushUndo(CQkbbDoc& doc, const BbUndoRecord& record, bool bTakeCell)
    {
        doc.PushUndo(record, bTakeCell, true, true);
    }
};

using TestEdit = CQkbbDocTestAccess::Edit;
