#include "report/QkbbDoc.h"

#include "common/DbAccess.h"
#include "common/QkPathName.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"
#include "report/ReportFileSet.h"
#include "report/ReportSaveCount.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {
// The .BSJ beside the mother file: F/T.BSJ.
QString besideChildFile(const QString& strMother)
{
    return GetPathFolder(strMother) + u'/' + GetPathTitle(strMother) + QStringLiteral(".BSJ");
}

QString motherFolder(const QString& strMother)
{
    return GetPathFolder(strMother) + u'/' + GetPathTitle(strMother);
}

// Each row of nWidth strings with nCount empty ones inserted at nAt, or
// -nCount removed there; built anew rather than moving the tail per row.
QList<QByteArray> withColumns(const QList<QByteArray>& cells, int nWidth, int nRows, int nAt, int nCount)
{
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

// The pending changes reach every child before the mother is written. A child
// that cannot be changed stops the save with nothing written: in the data
// file the children and the mother are one transaction, in files one set
// (ReportFileSet), its children read under the set's lock.
bool CQkbbDoc::SaveWithChildren()
{
    bool bChildren = false;
    try {
        bChildren =
            bSaveToDatabase
                ? m_pDb && QueryScalarInt(m_pDb, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=?"),
                                          {nNo}) > 0
                : exists(besideChildFile(strFilePath)) || m_data.util.FindChildFile(strFilePath);
    } catch (const DatabaseError& e) {
        ShowMessage(e.message());
        return false;
    }
    const std::shared_ptr<void> wait = bChildren && m_hosts.beginWait ? m_hosts.beginWait() : nullptr;
    // The status bar names each child while it is changed, and nothing after.
    const auto statusDone = qScopeGuard([this, bChildren] {
        if (bChildren && m_hosts.showStatus)
            m_hosts.showStatus(QString());
    });
    if (bChildren && FindOpenChildren())
        return false;
    if (bSaveToDatabase) {
        try {
            Transaction transaction(*m_pDb);
            if (!StoredPartsUnchanged(true) || (bChildren && !UpdateDatabaseChildren()))
                return false;
            if (!m_data.SaveChangedToDatabase(&m_dataSaved, false, nNo, sSubNo, m_pDb))
                return false;
            // The cells of every child table have moved: what a program holds of any is out of date.
            ReportSaveCount::RaiseAll(m_pDb, nNo);
            KeepStoredCounts();
            transaction.commit();
        } catch (const DatabaseError& e) {
            ShowMessage(e.message());
            return false;
        }
        FinishDatabaseSave();
        AfterSave();
        return true;
    }
    ReportFileSet set(strFilePath);
    QList<QPair<QString, CQkbbData>> children;
    if (bChildren) {
        const QString strBeside = besideChildFile(strFilePath);
        if (exists(strBeside) && !UpdateChildFile(strBeside, children))
            return false;
        if (!UpdateChildFolder(motherFolder(strFilePath), QStringLiteral("*.BSJ"), children))
            return false;
    }
    for (const auto& [strPath, child] : std::as_const(children))
        set.Add(strPath, child.FileImage(strPath));
    if (!WriteReportFiles(set))
        return false;
    AfterSave();
    return true;
}

bool CQkbbDoc::FindOpenChildren()
{
    QString strList;
    const QList<const CQkbbDoc*> others =
        m_hosts.otherDocuments ? m_hosts.otherDocuments() : QList<const CQkbbDoc*>();
    for (const CQkbbDoc* p : others) {
        if (p == this || p->bSaveToDatabase != bSaveToDatabase)
            continue;
        if (bSaveToDatabase ? p->nNo == -1 || p->nNo != nNo
                            : p->strFilePath.isEmpty() || p->strFilePath != strFilePath)
            continue;
        QString strName;
        if (bSaveToDatabase)
            strName = p->bIsChild
                          ? QStringLiteral("(%1)%2/%3").arg(QString::number(p->nNo), p->m_data.sNa, p->sSubNo)
                          : QStringLiteral("(%1)%2").arg(QString::number(p->nNo), p->m_data.sNa);
        else
            strName = p->bIsChild ? p->strChildPath : p->strFilePath;
        strList += QStringLiteral("\n    ") + strName;
    }
    if (strList.isEmpty())
        return false;
    ShowMessage(QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n") + strList,
                Msg::IconError);
    return true;
}

// False after the child's message when a child does not fit the changes;
// database errors throw.
bool CQkbbDoc::UpdateDatabaseChildren()
{
    CQkbbData child;
    if (!child.LoadFromDatabase(nNo, QString(), true, m_pDb))
        return true;
    const int nRows = child.nRowNum, nCols = child.nColNum;
    QStringList subs;
    Statement st = m_pDb->prepare(
        QStringLiteral("Select Distinct rtrim(sSubNo) From bbInfo6 Where nNo=? Order By rtrim(sSubNo)"));
    st.bind(1, nNo);
    while (st.step())
        subs.append(st.textValue(0));
    for (const QString& sub : std::as_const(subs)) {
        child.nRowNum = nRows;
        child.nColNum = nCols;
        child.ReadBbInfo6(nNo, sub, true, m_pDb);
        if (!ApplyStructureChanges(QStringLiteral("(%1)%2/%3").arg(QString::number(nNo), m_data.sNa, sub),
                                   child))
            return false;
        child.WriteBbInfo6(nNo, sub, true, m_pDb);
    }
    return true;
}

bool CQkbbDoc::UpdateChildFile(const QString& strPath, QList<QPair<QString, CQkbbData>>& children)
{
    CQkbbData child;
    if (!child.ReadFile(strPath, false)) {
        ShowStructureError(strPath, -1);
        return false;
    }
    if (!ApplyStructureChanges(strPath, child))
        return false;
    children.append({strPath, child});
    return true;
}

// Symbolic links are not followed, so that a link loop cannot hold the walk.
bool CQkbbDoc::UpdateChildFolder(const QString& strFolder, const QString& strPattern,
                                 QList<QPair<QString, CQkbbData>>& children)
{
    for (const QChar c : QStringLiteral(" #%;/\\"))
        if (strPattern.contains(c))
            return true;
    QString folder = QString(strFolder).replace(u'\\', u'/');
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QDir dir(ResolvePathCase(folder));
    if (!dir.exists())
        return true;
    const QFileInfoList files = dir.entryInfoList({strPattern}, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                                                  QDir::Name | QDir::IgnoreCase);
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

bool CQkbbDoc::ApplyStructureChanges(const QString& strName, CQkbbData& child)
{
    if (m_hosts.showStatus)
        m_hosts.showStatus(QStringLiteral("处理:") + strName);
    auto fail = [&](int nCode) {
        ShowStructureError(strName, nCode);
        return false;
    };
    for (StructureChange ch : std::as_const(arrStructureChanges)) {
        const int g = child.nColNum, h = child.nRowNum;
        if ((ch.nColCount > 0 && ch.nRowCount < 0) || (ch.nColCount < 0 && ch.nRowCount > 0))
            return fail(-2);
        if (ch.nCol < 0 || ch.nRow < 0)
            return fail(-3);
        const bool bDelete = ch.nColCount + ch.nRowCount < 0;
        if (bDelete) {
            ch.nColCount = -ch.nColCount;
            ch.nRowCount = -ch.nRowCount;
        }
        if (ch.nCol > g || ch.nRow > h)
            return fail(-3);
        if (bDelete && ch.nCol == g && ch.nRow == h)
            return fail(-3);
        if (bDelete && (ch.nCol + ch.nColCount > g || ch.nRow + ch.nRowCount > h))
            return fail(-4);
        child.arrCellText.resize(child.CellCount());
        if (ch.nRowCount > 0) {
            const qsizetype nAt = qsizetype(g) * ch.nRow, nCount = qsizetype(g) * ch.nRowCount;
            if (bDelete)
                child.arrCellText.remove(nAt, nCount);
            else
                child.arrCellText.insert(nAt, nCount, QByteArray());
            child.nRowNum += bDelete ? -ch.nRowCount : ch.nRowCount;
        }
        if (ch.nColCount > 0) {
            const int nOld = child.nColNum;
            child.nColNum += bDelete ? -ch.nColCount : ch.nColCount;
            child.arrCellText = withColumns(child.arrCellText, nOld, child.nRowNum, ch.nCol,
                                            bDelete ? -ch.nColCount : ch.nColCount);
        }
    }
    if (child.nColNum != m_data.nColNum || child.nRowNum != m_data.nRowNum)
        return fail(-5);
    return true;
}

void CQkbbDoc::ShowStructureError(const QString& strName, int nCode)
{
    static const char16_t* const texts[] = {
        u"\n\n无法读出该表的数据！",
        u"\n\n行栏增减数目不合理，修改失败！",
        u"\n\n行、栏起始坐标不合理，修改失败！",
        u"\n\n删除区域过大，修改失败！",
        u"\n\n该表和母表的栏、行数目不相等，修改失败！",
    };
    if (nCode <= -1 && nCode >= -5)
        ShowMessage(strName + QString::fromUtf16(texts[-nCode - 1]), Msg::IconError);
}
