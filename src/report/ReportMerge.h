#pragma once

#include "report/BbUndoRecord.h"
#include "report/QkbbData.h"

#include <QList>
#include <QSet>
#include <QString>

// What another window of the program saved of a report, taken into a
// document of the same report that has edits of its own: a three-way merge
// of base (the document's saved copy, as the store held it before that save)
// and theirs (what the other window wrote) into the document's content.
//
// A report is merged unit by unit: a cell's layer, a row height, a column
// width, a grid point's line style or colour, a cell's background or number
// format, and, whole, the name, the report number, the passwords, the page
// setup, the zoom, the summary program, the variables and the alignment with
// the spans (which hang together across cells). A unit theirs changed goes
// into the content where it still holds base's value; where the content holds
// a third value it stays and the unit is a conflict. Units that hang on the
// grid conflict when the content's grid is not base's, and every unit does
// when theirs has another grid. The mother's units are merged when the other
// window wrote the mother, the child layer when it wrote the same child table.
//
// The merge keeps references to base and theirs: both must outlive it.
class ReportMerge
{
public:
    struct Unit
    {
        int nKind = 0;
        int nIndex = 0;
        friend bool operator==(const Unit&, const Unit&) = default;
    };

    ReportMerge(const CQkbbData& base, const CQkbbData& theirs, bool bMother, bool bChild);

    // Takes the units theirs changed into target where it holds base's
    // value; returns those where it holds another.
    QList<Unit> TakeInto(CQkbbData& target) const;
    // The same for the values an undo or redo record of target's grid puts
    // back, so that undoing an edit does not undo the other window's too.
    void TakeInto(BbUndoRecord& record, int nColNum) const;
    // Gives saved what the store now holds of the parts merged.
    void Rebase(CQkbbData& saved) const;

    // Whether a and b differ in unit; a unit of the grid differs between grids that differ.
    static bool Differ(const CQkbbData& a, const CQkbbData& b, const Unit& unit);
    // The unit for the operator, as "单元格B3的审核公式"; nColNum is the grid's.
    static QString Name(const Unit& unit, int nColNum);

private:
    bool Changed(int nKind, int nIndex) const;
    void TakeIntoCell(QByteArray& cell, int nCell) const;
    void TakeIntoBlock(BbUndoRecord& record, int nColNum) const;
    void TakeIntoLayout(BbUndoRecord& record, int nColNum) const;
    // One value of a layout record of type nType.
    void TakeIntoValue(int nType, BbLayoutValue& v, int nColNum) const;

    const CQkbbData& m_base;
    const CQkbbData& m_theirs;
    bool m_bChild;
    QList<Unit> m_changed;
    QSet<quint64> m_changedKeys;
};
