#include "report/QkbbDoc.h"

#include "common/BakStream.h"
#include "common/DbAccess.h"
#include "common/QkPathName.h"
#include "common/QkString.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "platform/Transaction.h"
#include "report/BbCatalogEntry.h"
#include "report/BbCommandIds.h"
#include "report/CellLayers.h"
#include "report/ReportFileSet.h"
#include "report/ReportSaveCount.h"

#include <QFileInfo>

namespace {
// The content with every cell's part 3 emptied: what a mother file holds.
CQkbbData withoutChildTexts(const CQkbbData& data)
{
    CQkbbData mother;
    mother.AssignWithVariables(data);
    for (QByteArray& cell : mother.arrCellText)
        CellLayers::SetLayerPart(cell, QByteArray(), EDIT_MODE_CHILD_TEXT);
    return mother;
}

// The nearest table above child table sSubNo of report nNo that the
// catalogue holds; "" for the mother. Database errors throw.
QString standingParent(Database* pDb, int nNo, const QString& sSubNo)
{
    QString parent = sSubNo.section(u'\\', 0, -2);
    while (!parent.isEmpty() && ReportSaveCount::Read(pDb, nNo, parent) == ReportSaveCount::kNoRow)
        parent = parent.section(u'\\', 0, -2);
    return parent;
}

// Whether the mother file strPath (read under the set's lock) has data's counts.
bool motherHasSameShape(const QString& strPath, const CQkbbData& data)
{
    CQkbbData mother;
    return mother.ReadFile(strPath, false) && mother.nRowNum == data.nRowNum &&
           mother.nColNum == data.nColNum;
}

// Whether the mother file strPath written from data differs from one written from saved.
bool motherDiffers(const QString& strPath, const CQkbbData& data, const CQkbbData& saved)
{
    // Where the window's cursor and selection stand is no change of the mother:
    // a child window that moved them writes its child file alone.
    CQkbbData moved = withoutChildTexts(data);
    moved.nCurCol = saved.nCurCol;
    moved.nCurRow = saved.nCurRow;
    moved.nTextScroll = saved.nTextScroll;
    moved.nCaretPos = saved.nCaretPos;
    moved.nSelMode = saved.nSelMode;
    moved.nSelStart = saved.nSelStart;
    moved.nSelEnd = saved.nSelEnd;
    moved.rectSel = saved.rectSel;
    moved.arrRanges = saved.arrRanges;
    return moved.FileImage(strPath) != withoutChildTexts(saved).FileImage(strPath);
}

// Whether the mother file strPath (read under the set's lock) is other than
// the one saved was read from, where the window's cursor stands aside.
bool storedMotherChanged(const QString& strPath, const CQkbbData& saved)
{
    CQkbbData stored;
    return !stored.ReadFile(strPath, false) || motherDiffers(strPath, stored, saved);
}
} // namespace

CQkbbDoc::CQkbbDoc(QObject* pParent) : Document(pParent)
{
    for (const int nStorage : {0, 1}) {
        const int nId = nStorage ? BbCmd::SaveFormatDatabase : BbCmd::SaveFormatFile;
        addCommand(nId, [this, nStorage] { SetStorage(nStorage); });
        addUpdate(nId, [this, nStorage](CommandState& state) {
            state.enabled = true;
            state.checked = m_place.bSaveToDatabase == nStorage;
        });
    }
}

void CQkbbDoc::SetHosts(Hosts hosts)
{
    m_hosts = std::move(hosts);
    m_children.SetHosts({m_hosts.beginWait, m_hosts.showStatus});
}

// The next save goes to the other storage, asking a number or a file name
// when the report has none there yet.
void CQkbbDoc::SetStorage(int nStorage)
{
    if (m_place.bSaveToDatabase != nStorage) {
        m_bSavedElsewhere = true;
        m_conflicts.clear();
    }
    m_place.bSaveToDatabase = nStorage;
    setPathName(QString());
    modifiedMayHaveChanged();
}

void CQkbbDoc::SetSource(Database* pDb, int nStorage, int nReportNo, const QString& strSubNo,
                         bool bOpenReadOnly)
{
    m_pDb = pDb;
    m_place.bSaveToDatabase = nStorage;
    m_place.nNo = nReportNo;
    m_place.sSubNo = strSubNo;
    bReadOnly = bOpenReadOnly;
    setReadOnly(bOpenReadOnly);
}

void CQkbbDoc::SetPlace(const CQkbbPlace& place)
{
    if (place == m_place)
        return;
    m_place = place;
    ForgetStored();
}

void CQkbbDoc::ForgetStored()
{
    m_stored.ForgetFiles();
    m_stored.ForgetCounts();
    m_conflicts.clear();
}

bool CQkbbDoc::onNewDocument()
{
    m_place.strFilePath.clear();
    m_place.strChildPath.clear();
    ForgetStored();
    ResetEditState();
    m_dataSaved.AssignWithVariables(m_data);
    return true;
}

bool CQkbbDoc::onOpenDocument(const QString& strPath)
{
    const bool bOk = m_place.bSaveToDatabase ? OpenFromDatabase() : OpenFromFile(strPath);
    if (bOk)
        m_dataSaved.AssignWithVariables(m_data);
    setReadOnly(bReadOnly);
    return bOk;
}

bool CQkbbDoc::AskPassword(const QString& strName, const QString& strStored) const
{
    return m_hosts.askPassword && m_hosts.askPassword(strName, strStored);
}

bool CQkbbDoc::OpenFromDatabase()
{
    m_place.bIsChild = !m_place.sSubNo.isEmpty();
    nEditMode = m_place.bIsChild ? EDIT_MODE_CHILD_TEXT : EDIT_MODE_MOTHER_TEXT;
    try {
        if (!m_pDb)
            return false;
        Transaction reading(*m_pDb);
        if (!m_data.LoadFromDatabase(m_place.nNo, m_place.sSubNo, false, m_pDb))
            return false;
        KeepStoredCounts();
        reading.commit();
    } catch (const DatabaseError& e) {
        ShowMessage(e.message());
        return false;
    }
    if (!bReadOnly && !m_data.sWritePsd.isEmpty()) {
        if (!AskPassword(m_data.sNa, m_data.sWritePsd)) {
            if (ShowMessage(QStringLiteral("你想以只读方式打开此报表吗？"), Msg::YesNo | Msg::IconQuestion) !=
                Msg::IdYes)
                return false;
            bReadOnly = 1;
            if (!m_data.sReadPsd.isEmpty() && !AskPassword(m_data.sNa, m_data.sReadPsd))
                return false;
        }
    } else if (bReadOnly && !m_data.sReadPsd.isEmpty() && !AskPassword(m_data.sNa, m_data.sReadPsd)) {
        return false;
    }
    ResetChangeCounters();
    return true;
}

bool CQkbbDoc::OpenFromFile(const QString& strTyped)
{
    // "m.qrx" opens the report kept as "M.QRX", not a new empty one beside it.
    const QString strName = ResolvePathCase(strTyped);
    const QString ext = GetPathExt(strName).toUpper();
    if (ext == QLatin1String("BSJ")) {
        m_place.strFilePath = m_data.util.FindMotherFile(strName);
        m_place.strChildPath = strName;
        if (m_place.strFilePath.isEmpty()) {
            ShowMessage(m_place.strChildPath + QStringLiteral("\n\n无母表文件!"));
            return false;
        }
        m_place.bIsChild = 1;
        nEditMode = EDIT_MODE_CHILD_TEXT;
    } else if (ext == QLatin1String("QRX")) {
        m_place.strFilePath = strName;
        m_place.bIsChild = 0;
        nEditMode = EDIT_MODE_MOTHER_TEXT;
    } else {
        ShowMessage(strName + QStringLiteral("\n\n该文件名无效!"));
        return false;
    }
    if (!ReportFileLock(m_place.strFilePath).isHeld()) {
        ShowMessage(ReportFileSet::Message(ReportFileSet::Busy));
        return false;
    }
    if (!m_place.bIsChild && !QFileInfo::exists(m_place.strFilePath)) {
        ResetEditState();
        m_stored.FoundFiles({}, {});
        return true;
    }
    CQkbbData header;
    if (!header.ReadFile(m_place.strFilePath, true))
        return false;
    const QString& strStored = bReadOnly ? header.sReadPsd : header.sWritePsd;
    if (!strStored.isEmpty() && !AskPassword(m_place.strFilePath, strStored))
        return false;
    CQkbbData child;
    QByteArray motherDigest, childDigest;
    if (!ReadReportFiles(child, motherDigest, childDigest))
        return false;
    ResetChangeCounters();
    if (m_place.bIsChild && childDigest.isEmpty())
        OpenUnsavedChildWritable();
    else if (child.nRowNum != 0 && !MergeChildFile(child)) {
        m_stored.ForgetFiles();
        return false;
    }
    m_stored.FoundFiles(motherDigest, childDigest);
    return true;
}

// A child table whose file is not saved yet opens with the mother's content
// and for editing, even when read-only was asked; but a report with a write
// password asks that first, and stays read-only when it is refused. Its
// first save writes the child file, and finds it changed when another
// window has made it meanwhile.
void CQkbbDoc::OpenUnsavedChildWritable()
{
    if (bReadOnly && (m_data.sWritePsd.isEmpty() || AskPassword(m_place.strFilePath, m_data.sWritePsd)))
        bReadOnly = 0;
}

// The mother and the child file read as one set, under its lock; the prompts
// come after, with the lock released.
bool CQkbbDoc::ReadReportFiles(CQkbbData& child, QByteArray& motherDigest, QByteArray& childDigest)
{
    const ReportFileLock lock(m_place.strFilePath);
    if (!lock.isHeld()) {
        ShowMessage(ReportFileSet::Message(ReportFileSet::Busy));
        return false;
    }
    if (!m_data.ReadFile(m_place.strFilePath, false, &motherDigest))
        return false;
    return !m_place.bIsChild || !QFileInfo::exists(m_place.strChildPath) ||
           child.ReadFile(m_place.strChildPath, false, &childDigest);
}

// The child file's texts become the child layer of the mother's cells.
bool CQkbbDoc::MergeChildFile(const CQkbbData& child)
{
    if (child.nColNum != m_data.nColNum || child.nRowNum != m_data.nRowNum) {
        const QString text =
            m_place.strFilePath + QStringLiteral(":%1栏,%2行\n").arg(m_data.nColNum).arg(m_data.nRowNum) +
            m_place.strChildPath + QStringLiteral(":%1栏,%2行\n\n").arg(child.nColNum).arg(child.nRowNum) +
            QStringLiteral("该表和母表的栏、行数目不相等,打开吗?");
        if (ShowMessage(text, Msg::YesNo) != Msg::IdYes)
            return false;
    }
    const int nCols = qMin(child.nColNum, m_data.nColNum);
    const int nRows = qMin(child.nRowNum, m_data.nRowNum);
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            CellLayers::SetLayerPart(m_data.arrCellText[c + r * m_data.nColNum],
                                     child.arrCellText[c + r * child.nColNum], EDIT_MODE_CHILD_TEXT);
    return true;
}

bool CQkbbDoc::IsNeverSaved() const
{
    return m_place.bSaveToDatabase ? m_place.nNo < 0 : m_place.strFilePath.isEmpty();
}

bool CQkbbDoc::isModified() const
{
    if (m_data.nColNum <= 0 || m_data.nRowNum <= 0 || bReadOnly)
        return false;
    if (IsNeverSaved() || !m_children.Pending().isEmpty())
        return true;
    return std::any_of(arrChangeCount.begin(), arrChangeCount.end(), [](int n) { return n != 0; });
}

QString CQkbbDoc::savePrompt() const
{
    if (IsNeverSaved())
        return QStringLiteral("新建报表存盘吗？");
    const QString strChanged = m_children.Pending().isEmpty() ? QStringLiteral("已被改变，存盘吗？")
                                                              : QStringLiteral("的行栏数已被改变，存盘吗？");
    if (m_place.bSaveToDatabase) {
        const QString strSub = m_place.bIsChild ? QStringLiteral("\\") + m_place.sSubNo : QString();
        return QStringLiteral("当前报表：\n\n  (%1)%2%3\n\n    ")
                   .arg(QString::number(m_place.nNo), m_data.sNa, strSub) +
               strChanged;
    }
    if (m_children.Pending().isEmpty() && m_place.bIsChild)
        return QStringLiteral("当前报表：\n\n  %1\n  %2\n\n    ")
                   .arg(m_place.strFilePath, m_place.strChildPath) +
               strChanged;
    return QStringLiteral("当前报表：\n\n  %1\n\n    ").arg(m_place.strFilePath) + strChanged;
}

bool CQkbbDoc::saveModified()
{
    if (!isModified())
        return true;
    switch (ShowMessage(savePrompt(), Msg::YesNoCancel)) {
    case Msg::IdCancel:
        return false;
    case Msg::IdYes:
        return DoFileSave();
    default:
        return true;
    }
}

bool CQkbbDoc::save()
{
    return DoFileSave();
}

bool CQkbbDoc::DoFileSave()
{
    if (m_place.bSaveToDatabase) {
        int nCount = 0;
        try {
            nCount = m_pDb ? QueryScalarInt(m_pDb, QStringLiteral("Select Count(*) From bbInfo Where nNo=?"),
                                            {m_place.nNo})
                           : 0;
        } catch (const DatabaseError& e) {
            ShowMessage(e.message());
            return false;
        }
        return SaveReport(QString(), nCount > 0 ? m_place.nNo : -1);
    }
    if (!m_place.bIsChild) {
        const QFileInfo info(m_place.strFilePath);
        if (m_place.strFilePath.isEmpty() || !info.exists() || !info.isWritable())
            return SaveReport(QString(), -1);
    }
    return SaveReport(m_place.strFilePath, -1);
}

bool CQkbbDoc::SaveReport(const QString& strPath, int nNewNo)
{
    return m_place.bSaveToDatabase ? SaveToDatabaseNow(nNewNo) : SaveToFilesNow(strPath);
}

bool CQkbbDoc::SaveToDatabaseNow(int nNewNo)
{
    // A saved copy written to report files says nothing of the data file.
    bSavedCopyValid = m_bSavedElsewhere ? 0 : 1;
    if (nNewNo >= 0 && nNewNo == m_place.nNo && !m_children.Pending().isEmpty())
        return SaveWithChildren();
    const int nOldNo = m_place.nNo;
    // A new report, alone or with its child table, takes a number of its own.
    const bool bNewReport = nNewNo < 0;
    if (nNewNo < 0) {
        CBbCatalogEntry mother, child;
        if (!m_hosts.askNumber || !m_hosts.askNumber(m_place.bIsChild, mother, child))
            return false;
        const Edit naming(*this, {CQkbbChange::Settings, {}});
        m_data.sNa = mother.sNa;
        m_data.srptNo = mother.srptNo;
        m_place.nNo = mother.nNo;
        if (m_place.bIsChild) {
            m_place.sSubNo = child.sSubNo;
            m_data.sTableName = child.sNa;
        }
        bSavedCopyValid = 0;
        ForgetStored();
    } else {
        m_place.nNo = nNewNo;
        if (m_place.bIsChild && m_bChildPathTaken && !askChildPathAgain())
            return false;
    }
    if (!ConfirmOverOtherWindows())
        return false;
    SaveNote note;
    // A refusal is told once the write has ended: standing within it, its
    // message would keep every other program from the file.
    QString strRefusal;
    try {
        if (!m_pDb)
            return false;
        // So is a refusal of the write itself (a text too long for its column).
        const HeldMessages held;
        Transaction transaction(*m_pDb);
        const bool bWritesMother = !bSavedCopyValid || m_data.MotherDiffersFrom(&m_dataSaved);
        note.before.ReadCounts(m_pDb, m_place.nNo, m_place.sSubNo, m_place.bIsChild);
        // The number was free when the clerk chose it; another program may
        // have saved a report under it since.
        if (bNewReport && QueryScalarInt(m_pDb, QStringLiteral("Select Count(*) From bbInfo Where nNo=?"),
                                         {m_place.nNo}) > 0) {
            m_place.nNo = nOldNo;
            strRefusal = QStringLiteral("该报表已存在！");
        } else if (m_place.bIsChild && m_stored.ChildMadeSince(note.before)) {
            // Two windows proposed one path for a new child table; the next
            // save asks for another, as a new report's number is asked again.
            m_bChildPathTaken = true;
            strRefusal = QStringLiteral("该子表已存在！");
        } else if (m_place.bIsChild && m_stored.ChildGoneSince(note.before) &&
                   standingParent(m_pDb, m_place.nNo, m_place.sSubNo) !=
                       m_place.sSubNo.section(u'\\', 0, -2)) {
            // Written anew at its path, the table would hang below no table
            // the tree shows: the next save asks for a path below one that stands.
            m_bChildPathTaken = true;
            strRefusal = QStringLiteral("上级子表已被其他用户修改或删除！");
        } else if (!StoredPartsUnchanged(note.before, bWritesMother) ||
                   // A child table not in the catalogue has no count another
                   // program's structure change raised: it goes only over the
                   // mother it was read from, or its cells could land in
                   // other rows or columns.
                   (m_place.bIsChild && !bWritesMother &&
                    m_stored.NewChildOverMotherSavedSince(note.before))) {
            strRefusal = ReportFileSet::Message(ReportFileSet::Changed);
        } else if (!m_data.SaveChangedToDatabase(&m_dataSaved, bSavedCopyValid, m_place.nNo, m_place.sSubNo,
                                                 m_pDb)) {
            return false;
        } else {
            // The mother's count only when written: adopting another program's
            // would let this window's older mother through at its next save.
            m_stored.ReadCounts(m_pDb, m_place.nNo, m_place.sSubNo, m_place.bIsChild, bWritesMother);
            transaction.commit();
            note.nWritten = (bWritesMother ? CQkbbStoredState::Mother : 0) |
                            (m_place.bIsChild ? CQkbbStoredState::Child : 0);
        }
    } catch (const DatabaseError& e) {
        ShowMessage(e.message());
        return false;
    }
    if (!strRefusal.isEmpty()) {
        ShowMessage(strRefusal);
        return false;
    }
    FinishDatabaseSave();
    AfterSave();
    TellOtherWindows(note);
    return true;
}

void CQkbbDoc::KeepStoredCounts()
{
    m_stored.ReadCounts(m_pDb, m_place.nNo, m_place.sSubNo, m_place.bIsChild);
}

// A child table another program deleted (or renamed) since is written anew
// whole: nothing of anybody else's stands at its path to be replaced.
bool CQkbbDoc::StoredPartsUnchanged(const CQkbbStoredState& found, bool bWritesMother) const
{
    return m_stored.CountsAgree(found, bWritesMother, m_place.bIsChild && !m_stored.ChildGoneSince(found));
}

bool CQkbbDoc::askChildPathAgain()
{
    CBbCatalogEntry child;
    QString strParent;
    try {
        strParent = standingParent(m_pDb, m_place.nNo, m_place.sSubNo);
    } catch (const DatabaseError& e) {
        ShowMessage(e.message());
        return false;
    }
    if (!m_hosts.askChildPath || !m_hosts.askChildPath(m_place.nNo, strParent, child))
        return false;
    m_place.sSubNo = child.sSubNo;
    NameReport(child.sNa, child.srptNo);
    m_stored.ExpectNoChild();
    m_bChildPathTaken = false;
    return true;
}

void CQkbbDoc::FinishDatabaseSave()
{
    if (m_hosts.reportSaved) {
        QStringList path{QString::number(m_place.nNo)};
        if (!m_place.sSubNo.isEmpty())
            path += m_place.sSubNo.split(u'\\');
        m_hosts.reportSaved(path);
    }
    arrChangeCount.fill(0);
    m_children.Clear();
    setPathName(QString());
}

void CQkbbDoc::AfterSave()
{
    m_dataSaved.AssignWithVariables(m_data);
    bSavedCopyValid = 1;
    m_bSavedElsewhere = false;
    m_conflicts.clear();
    modifiedMayHaveChanged();
}

bool CQkbbDoc::SaveToFilesNow(const QString& strPath)
{
    if (!strPath.isEmpty() && strPath == m_place.strFilePath && !m_children.Pending().isEmpty())
        return SaveWithChildren();
    if (strPath.isEmpty()) {
        const QString strChosen = m_hosts.askFileName ? m_hosts.askFileName(m_place.strFilePath) : QString();
        if (strChosen.isEmpty())
            return false;
        m_place.strFilePath = strChosen;
        nEditMode = EDIT_MODE_MOTHER_TEXT;
        m_place.bIsChild = 0;
        ForgetStored();
    }
    if (!ConfirmOverOtherWindows())
        return false;
    ReportFileSet set(m_place.strFilePath);
    SaveNote note;
    if (!WriteReportFiles(set, note))
        return false;
    AfterSave();
    TellOtherWindows(note);
    return true;
}

// The report's own files join the set, which is written as one. A set
// changed by another program since it was read, or a failed write, keeps the
// document modified with its pending changes, after the message.
bool CQkbbDoc::WriteReportFiles(ReportFileSet& set, SaveNote& note)
{
    if (bReadOnly)
        return true;
    QByteArray childImage, motherImage;
    const bool bChildNew = m_place.bIsChild && ReportFileSet::FileDigest(m_place.strChildPath).isNull();
    if (m_place.bIsChild) {
        CQkbbData child;
        child.nColNum = m_data.nColNum;
        child.nRowNum = m_data.nRowNum;
        child.arrCellText.reserve(m_data.CellCount());
        for (const QByteArray& cell : std::as_const(m_data.arrCellText))
            child.arrCellText.append(CQkbbData::GetCellPart(cell, EDIT_MODE_CHILD_TEXT));
        childImage = child.FileImage(m_place.strChildPath);
        set.Add(m_place.strChildPath, childImage);
        // A child file another program deleted since is written anew whole:
        // nothing of anybody else's stands at its path to be replaced.
        if (!bChildNew)
            m_stored.ExpectFile(set, m_place.strChildPath, true);
    }
    // A mother file another program deleted since is written anew from the
    // window, as a deleted child file is.
    const bool bMotherGone = ReportFileSet::FileDigest(m_place.strFilePath).isNull();
    if (!m_place.bIsChild || m_bSavedElsewhere || bMotherGone ||
        motherDiffers(m_place.strFilePath, m_data, m_dataSaved)) {
        motherImage = withoutChildTexts(m_data).FileImage(m_place.strFilePath);
        set.Add(m_place.strFilePath, motherImage);
        if (!bMotherGone)
            m_stored.ExpectFile(set, m_place.strFilePath, false);
    }
    ReportFileSet::Result result = ReportFileSet::Saved;
    // A child alone may be saved over a mother changed meanwhile, not over
    // one with other rows or columns: its cells would land in other places.
    // A child file not made yet is no file another program's structure
    // change rewrote: it goes only over the mother it was read from.
    if (motherImage.isNull() && m_stored.KnowsFiles() &&
        (!motherHasSameShape(m_place.strFilePath, m_data) ||
         (bChildNew && storedMotherChanged(m_place.strFilePath, m_dataSaved))))
        result = ReportFileSet::Changed;
    // Read under the set's lock, for the other windows to compare.
    if (result == ReportFileSet::Saved && !OtherWindows().isEmpty())
        note.before.FoundFiles(ReportFileSet::FileDigest(m_place.strFilePath),
                               m_place.bIsChild ? ReportFileSet::FileDigest(m_place.strChildPath)
                                                : QByteArray());
    if (result == ReportFileSet::Saved)
        result = set.Commit();
    if (result != ReportFileSet::Saved) {
        ShowMessage(set.ResultText(result));
        return false;
    }
    m_stored.WroteFiles(motherImage, childImage);
    note.nWritten = (motherImage.isNull() ? 0 : CQkbbStoredState::Mother) |
                    (childImage.isNull() ? 0 : CQkbbStoredState::Child);
    setPathName(QString());
    arrChangeCount.fill(0);
    m_children.Clear();
    return true;
}

void CQkbbDoc::NoteChangeWithoutUndo()
{
    ++arrChangeCount[8];
}

void CQkbbDoc::setPathName(const QString&)
{
    if (m_place.bSaveToDatabase) {
        QString strName = QStringLiteral("新报表");
        if (m_place.nNo >= 0)
            strName = m_place.bIsChild
                          ? QStringLiteral("(%1)%2\\%3")
                                .arg(QString::number(m_place.nNo), m_data.sNa, m_place.sSubNo)
                          : QStringLiteral("(%1)%2").arg(QString::number(m_place.nNo), m_data.sNa);
        Document::setPathName(QString());
        setTitle(strName);
        return;
    }
    const QString strPath = m_place.bIsChild ? m_place.strChildPath : m_place.strFilePath;
    if (strPath.isEmpty()) {
        Document::setPathName(QString());
        setTitle(QStringLiteral("新报表文件"));
    } else {
        Document::setPathName(strPath);
    }
}

void CQkbbDoc::setTitle(const QString& strTitle)
{
    const QByteArray gbk = ToGbk(strTitle);
    if (gbk.size() <= 30)
        Document::setTitle(strTitle);
    else
        Document::setTitle(FromGbk(TrimBrokenDbcsTail(gbk.left(28))) + QStringLiteral("..."));
}
