#pragma once

#include <QList>
#include <QString>

class CQkPageSet;

// One note item of a head or foot line.
struct FormNoteItem
{
    int nPosition = 0; // thousandths of the usable width, from the left margin
    int nWidth = 0;    // characters
};

struct FormMargins
{
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
};

// The layout of a form: six regions one under the other ("TOPIC", "HEAD",
// "FORMHEAD", "TEXT", "FORMFOOT", "FOOT"; "TAIL" is "FOOT"), the number of
// lines of each, the column widths and the note items of the head and foot
// lines. The grid's geometry and edit model read it; the view's InitLayout
// fills it.
class FormLayout
{
public:
    // First ClearLayout; rows at least 1, the other counts at least 0; every
    // head and foot line empty.
    void SetLayoutCounts(int nRows, int nFormHeadRows, int nFormFootRows, int nHeadLines, int nFootLines);
    // Nothing for an empty list.
    void SetColumnWidths(const QList<int>& widths);
    // Gives line nLine of "HEAD" or "FOOT"/"TAIL" its items; nothing for any
    // other region, a line outside the region or no items.
    void SetNoteLine(const QString& strRegion, int nLine, const QList<FormNoteItem>& items);
    // Empties the head and foot lines.
    void ClearLayout();
    // The sample form a view without a layout of its own shows.
    void SetSample();
    // The view takes the page settings' widths when they are one per column
    // (a width of 0 or less becoming 14), else gives them its own.
    void SyncColumnWidths(CQkPageSet& pageSet);

    // m_nCols for "TEXT", the items of a head or foot line, else 0.
    int GetCellCount(int nLine, const QString& strRegion) const;
    // The most items of a head line ("HEAD") or of a foot line (any other).
    int GetMaxNoteItems(const QString& strRegion) const;
    const QList<FormNoteItem>* NoteLine(const QString& strRegion, int nLine) const;

    FormMargins m_rcScreenMargins; // pixels
    bool m_bFullColumnLines = false;
    int m_nHeadLines = 0;
    int m_nFormHeadRows = 0;
    int m_nRows = 1; // at least 1
    int m_nFormFootRows = 0;
    int m_nFootLines = 0;
    int m_nCols = 0;
    QList<int> m_colWidths; // characters, one per column
    QList<QList<FormNoteItem>> m_headLines;
    QList<QList<FormNoteItem>> m_footLines;
};

// Region names.
namespace FormRegion {
inline const QString Topic = QStringLiteral("TOPIC");
inline const QString Head = QStringLiteral("HEAD");
inline const QString FormHead = QStringLiteral("FORMHEAD");
inline const QString Text = QStringLiteral("TEXT");
inline const QString FormFoot = QStringLiteral("FORMFOOT");
inline const QString Foot = QStringLiteral("FOOT");
inline const QString Tail = QStringLiteral("TAIL");
inline const QString OutClient = QStringLiteral("OUTCLIENT");

inline bool IsFoot(const QString& strRegion)
{
    return strRegion == Foot || strRegion == Tail;
}
} // namespace FormRegion
