/*
 * Turns the log task of the attached document into the words of a page note, picked by the note's
 * own label.
 */
#include "forms/ui/QkLogView.h"

#include "forms/ui/QkLogDoc.h"

#include <cstdlib>

namespace {
// Cuts the time out of a digit string: "20240305142530" gives 14:25:30.
QString timeText(const QString& t)
{
    return t.mid(8, 2) + u':' + t.mid(10, 2) + u':' + t.mid(12, 2);
}
} // namespace

void CQkLogView::ResolveNoteText(CQkFormHeadNote& note)
{
    // With another kind of document, or none, the note keeps its words.
    auto* pDoc = qobject_cast<CQkLogDoc*>(document());
    if (!pDoc)
        return;
    const CQkLogTask& task = pDoc->Task();
    if (note.sNote == u"任务号")
        note.sWords = QString::number(task.nTask);
    else if (note.sNote == u"线程号")
        note.sWords = QString::number(-task.nThreadID);
    else if (note.sNote == u"机器名")
        note.sWords = task.sComputer;
    else if (note.sNote == u"用户名")
        note.sWords = task.sUser;
    else if (note.sNote == u"操作时间")
        note.sWords = task.sT1.mid(0, 4) + u'年' + task.sT1.mid(4, 2) + u'月' + task.sT1.mid(6, 2) + u'日' +
                      timeText(task.sT1) + u'至' +
                      (task.sT2 > task.sT1 ? timeText(task.sT2) : QStringLiteral(" ?"));
}
