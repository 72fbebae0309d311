/*
 * Carries the mother report's pending insertions and deletions of rows and columns over to its
 * child reports, in the database or in files. UpdateDatabase and UpdateFiles find the children and
 * hand each to Apply, which replays m_pending in order and then demands the mother's present size.
 * Database children are written back at once, while changed file children are only collected in a
 * list for the caller. The first child that fails shows a message and ends the work with false.
 */
#include "report/QkbbChildren.h"

#include "common/DbAccess.h"
#include "common/QkPathName.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "platform/Statement.h"
#include "report/QkbbDoc.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The .BSJ beside the mother file: F/T.BSJ.
QString besideChildFile(const QString& strMother)
{
    return GetPathFolder(strMother) + u'/' + GetPathTitle(strMother) + QStringLiteral(".BSJ");
}

// A mother T in folder F has further children in the folder F/T, which UpdateFiles searches with
// its subfolders.
QString motherFolder(const QString& strMother)
{
    return GetPathFolder(strMother) + u'/' + GetPathTitle(strMother);
}

// Each row of nWidth strings with nCount empty ones inserted at nAt, or
// -nCount removed there; built anew rather than moving the tail per row.
QList<QByteArray> withColumns(const QList<QByteArray>& cells, int nWidth, int nRows, int nAt, int nCount)
{
    // With width 4, nAt 1 and nCount -2, each row keeps column 0, skips two and takes column 3.
    // nAt plus the removed columns must not exceed nWidth: a length of -1 would make mid() run to
    // the end of the list. Apply checks this first.
    QList<QByteArray> out;
    for (int r = 0; r < nRows; ++r) {
        const qsizetype nRow = qsizetype(r) * nWidth;
        out.append(cells.mid(nRow, nAt));
        if (nCount > 0)
            out.insert(out.size(), nCount, QByteArray());
        const int nSkip = nCount < 0 ? -nCount : 0;
        out.append(cells.mid(nRow + nAt + nSkip, nWidth - nAt - nSkip));
    }
    return out;
}

bool exists(const QString& strPath)
{
    return QFileInfo::exists(ResolvePathCase(QString(strPath).replace(u'\\', u'/')));
}
} // namespace

void CQkbbChildren::Withdraw(const StructureChange& change)
{
    // A change that is still the last one pending is simply dropped. Otherwise its opposite is
    // queued: withdrawing an insertion of 2 columns adds an entry with -2 at the same place.
    if (!m_pending.isEmpty() && m_pending.last() == change)
        m_pending.removeLast();
    else
        m_pending.append({change.nCol, change.nRow, -change.nColCount, -change.nRowCount});
}

bool CQkbbChildren::Exist() const
{
    if (m_mother.SavesToDatabase())
        return m_mother.DataFile() &&
               QueryScalarInt(m_mother.DataFile(), QStringLiteral("Select Count(*) From bbInfo6 Where nNo=?"),
                              {m_mother.ReportNo()}) > 0;
    return exists(besideChildFile(m_mother.FilePath())) ||
           m_mother.Data().util.FindChildFile(m_mother.FilePath());
}

// The status bar names each child while it is changed, and nothing after.
std::shared_ptr<void> CQkbbChildren::BeginWork() const
{
    const std::shared_ptr<void> wait = m_hosts.beginWait ? m_hosts.beginWait() : nullptr;
    // The pointer itself is null, but its deleter still runs when the last copy goes, and that
    // clears the status bar. The deleter also holds wait, so the wait state lasts as long as the
    // returned object, which the caller must therefore keep.
    return std::shared_ptr<void>(nullptr, [wait, showStatus = m_hosts.showStatus](void*) {
        if (showStatus)
            showStatus(QString());
    });
}

bool CQkbbChildren::FindOpen() const
{
    QString strList;
    for (const CQkbbDoc* p : m_mother.OtherWindows())
        strList += QStringLiteral("\n    ") + p->WindowListName();
    if (strList.isEmpty())
        return false;
    ShowMessage(QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n") + strList,
                Msg::IconError);
    return true;
}

bool CQkbbChildren::UpdateDatabase() const
{
    Database* pDb = m_mother.DataFile();
    const int nNo = m_mother.ReportNo();
    CQkbbData child;
    // A report that does not load counts as success, with no child touched.
    if (!child.LoadFromDatabase(nNo, QString(), true, pDb))
        return true;
    // The stored size is the one the pending changes start from. This has to run before the mother
    // is stored with a new size, or Apply would count the changes twice and fail the final
    // comparison.
    const int nRows = child.nRowNum, nCols = child.nColNum;
    QStringList subs;
    Statement st = pDb->prepare(
        QStringLiteral("Select Distinct rtrim(sSubNo) From bbInfo6 Where nNo=? Order By rtrim(sSubNo)"));
    st.bind(1, nNo);
    // The names are read to the end before the loop below writes to the same table.
    while (st.step())
        subs.append(st.textValue(0));
    for (const QString& sub : std::as_const(subs)) {
        // One object serves all children, and Apply changes its size, so each child starts again
        // from the stored one.
        child.nRowNum = nRows;
        child.nColNum = nCols;
        child.ReadBbInfo6(nNo, sub, true, pDb);
        if (!Apply(QStringLiteral("(%1)%2/%3").arg(QString::number(nNo), m_mother.Data().sNa, sub), child))
            return false;
        // Children before a failing one have already been written when false is returned.
        child.WriteBbInfo6(nNo, sub, true, pDb);
    }
    return true;
}

bool CQkbbChildren::UpdateFiles(QList<QPair<QString, CQkbbData>>& children) const
{
    // The file beside the mother is taken first, then the folder tree; on failure the list may
    // hold the children handled so far.
    const QString strBeside = besideChildFile(m_mother.FilePath());
    if (exists(strBeside) && !UpdateChildFile(strBeside, children))
        return false;
    return UpdateChildFolder(motherFolder(m_mother.FilePath()), QStringLiteral("*.BSJ"), children);
}

bool CQkbbChildren::UpdateChildFile(const QString& strPath, QList<QPair<QString, CQkbbData>>& children) const
{
    CQkbbData child;
    if (!child.ReadFile(strPath, false)) {
        ShowStructureError(strPath, -1);
        return false;
    }
    if (!Apply(strPath, child))
        return false;
    children.append({strPath, child});
    return true;
}

// Symbolic links are not followed, so that a link loop cannot hold the walk.
bool CQkbbChildren::UpdateChildFolder(const QString& strFolder, const QString& strPattern,
                                      QList<QPair<QString, CQkbbData>>& children) const
{
    // A pattern with one of these characters selects no files and is not an error.
    for (const QChar c : QStringLiteral(" #%;/\\"))
        if (strPattern.contains(c))
            return true;
    QString folder = QString(strFolder).replace(u'\\', u'/');
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QDir dir(ResolvePathCase(folder));
    // A mother without a child folder is normal, so this is success.
    if (!dir.exists())
        return true;
    const QFileInfoList files = dir.entryInfoList({strPattern}, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                                                  QDir::Name | QDir::IgnoreCase);
    // The files of a folder come before its subfolders, both sorted by name, so the order of the
    // work is predictable.
    for (const QFileInfo& file : files)
        if (!UpdateChildFile(file.filePath(), children))
            return false;
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& sub : folders)
        if (!UpdateChildFolder(sub.filePath(), strPattern, children))
            return false;
    return true;
}

bool CQkbbChildren::Apply(const QString& strName, CQkbbData& child) const
{
    if (m_hosts.showStatus)
        m_hosts.showStatus(QStringLiteral("处理:") + strName);
    auto fail = [&](int nCode) {
        ShowStructureError(strName, nCode);
        return false;
    };
    // Each entry is copied, because the signs are flipped below and m_pending must stay as it is
    // for the next child.
    for (StructureChange ch : std::as_const(m_pending)) {
        const int g = child.nColNum, h = child.nRowNum;
        if ((ch.nColCount > 0 && ch.nRowCount < 0) || (ch.nColCount < 0 && ch.nRowCount > 0))
            return fail(-2);
        if (ch.nCol < 0 || ch.nRow < 0)
            return fail(-3);
        // Mixed signs were refused above, so the sign of the sum tells deletion from insertion;
        // both counts are positive from here on.
        const bool bDelete = ch.nColCount + ch.nRowCount < 0;
        if (bDelete) {
            ch.nColCount = -ch.nColCount;
            ch.nRowCount = -ch.nRowCount;
        }
        // A position equal to the size is allowed, as it inserts behind the last column or row.
        if (ch.nCol > g || ch.nRow > h)
            return fail(-3);
        if (bDelete && ch.nCol == g && ch.nRow == h)
            return fail(-3);
        if (bDelete && (ch.nCol + ch.nColCount > g || ch.nRow + ch.nRowCount > h))
            return fail(-4);
        // The list may be shorter than the grid; the offsets below need every cell present.
        child.arrCellText.resize(child.CellCount());
        if (ch.nRowCount > 0) {
            // Cells lie row by row: in 4 columns, one row at row 2 covers 4 entries from index 8.
            const qsizetype nAt = qsizetype(g) * ch.nRow, nCount = qsizetype(g) * ch.nRowCount;
            if (bDelete)
                child.arrCellText.remove(nAt, nCount);
            else
                child.arrCellText.insert(nAt, nCount, QByteArray());
            child.nRowNum += bDelete ? -ch.nRowCount : ch.nRowCount;
        }
        if (ch.nColCount > 0) {
            // The width from before the change is needed to cut the old rows, while the row count
            // already includes the row step above.
            const int nOld = child.nColNum;
            child.nColNum += bDelete ? -ch.nColCount : ch.nColCount;
            child.arrCellText = withColumns(child.arrCellText, nOld, child.nRowNum, ch.nCol,
                                            bDelete ? -ch.nColCount : ch.nColCount);
        }
    }
    // Catches a child whose size had already drifted from the mother's, even if each single step
    // was possible.
    if (child.nColNum != m_mother.Data().nColNum || child.nRowNum != m_mother.Data().nRowNum)
        return fail(-5);
    return true;
}

void CQkbbChildren::ShowStructureError(const QString& strName, int nCode)
{
    // Ordered by code: -1 picks the first text and -5 the last, so a new code needs its text here
    // and a wider range in the test below.
    static const char16_t* const texts[] = {
        u"\n\n无法读出该表的数据！",
        u"\n\n行栏增减数目不合理，修改失败！",
        u"\n\n行、栏起始坐标不合理，修改失败！",
        u"\n\n删除区域过大，修改失败！",
        u"\n\n该表和母表的栏、行数目不相等，修改失败！",
    };
    // One child that cannot follow stops the whole save, and the text names only the child.
    if (nCode <= -1 && nCode >= -5)
        ShowMessage(strName + QString::fromUtf16(texts[-nCode - 1]) + QStringLiteral("\n\n报表未存盘。"),
                    Msg::IconError);
}
