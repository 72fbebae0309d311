#include "report/QkbbDoc.h"

#include "common/BakStream.h"
#include "common/DbAccess.h"
#include "common/QkPathName.h"
#include "common/QkString.h"
#include "platform/DatabaseError.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "report/BbCatalogEntry.h"
#include "report/BbCommandIds.h"
#include "report/ReportFileSet.h"

#include <QFileInfo>

namespace {
// The content with every cell's part 3 emptied: what a mother file holds.
CQkbbData withoutChildTexts(const CQkbbData& data)
{
    CQkbbData mother(data);
    mother.varList = data.varList;
    for (QByteArray& cell : mother.arrCellText)
        CQkbbDoc::SetLayerPart(cell, QByteArray(), EDIT_MODE_CHILD_TEXT);
    return mother;
}

void copyWithVariables(CQkbbData& target, const CQkbbData& source)
{
    target = source;
    target.varList = source.varList;
}
} // namespace

CQkbbDoc::CQkbbDoc(QObject* pParent) : Document(pParent)
{
    for (const int nStorage : {0, 1}) {
        const int nId = nStorage ? BbCmd::SaveFormatDatabase : BbCmd::SaveFormatFile;
        addCommand(nId, [this, nStorage] { SetStorage(nStorage); });
        addUpdate(nId, [this, nStorage](CommandState& state) {
            state.enabled = true;
            state.checked = bSaveToDatabase == nStorage;
        });
    }
}

void CQkbbDoc::SetHosts(Hosts hosts)
{
    m_askPassword = std::move(hosts.askPassword);
    m_askNumber = std::move(hosts.askNumber);
    m_askFileName = std::move(hosts.askFileName);
    m_reportSaved = std::move(hosts.reportSaved);
    m_children.SetHosts(
        {std::move(hosts.otherDocuments), std::move(hosts.beginWait), std::move(hosts.showStatus)});
}

// The next save goes to the other storage, asking a number or a file name
// when the report has none there yet.
void CQkbbDoc::SetStorage(int nStorage)
{
    if (bSaveToDatabase != nStorage)
        m_bSavedElsewhere = true;
    bSaveToDatabase = nStorage;
    setPathName(QString());
    setModified(isModified());
}

void CQkbbDoc::SetSource(Database* pDb, int nStorage, int nReportNo, const QString& strSubNo,
                         bool bOpenReadOnly)
{
    m_pDb = pDb;
    bSaveToDatabase = nStorage;
    nNo = nReportNo;
    sSubNo = strSubNo;
    bReadOnly = bOpenReadOnly;
    setReadOnly(bOpenReadOnly);
}

CQkbbPlace CQkbbDoc::Place() const
{
    return {bSaveToDatabase, nNo, sSubNo, strFilePath, strChildPath, bIsChild};
}

void CQkbbDoc::SetPlace(const CQkbbPlace& place)
{
    if (place == Place())
        return;
    bSaveToDatabase = place.bSaveToDatabase;
    nNo = place.nNo;
    sSubNo = place.sSubNo;
    strFilePath = place.strFilePath;
    strChildPath = place.strChildPath;
    bIsChild = place.bIsChild;
    m_stored.ForgetFiles();
    m_stored.ForgetCounts();
}

bool CQkbbDoc::onNewDocument()
{
    strFilePath.clear();
    strChildPath.clear();
    m_stored.ForgetFiles();
    ResetEditState();
    copyWithVariables(m_dataSaved, m_data);
    return true;
}

bool CQkbbDoc::onOpenDocument(const QString& strPath)
{
    const bool bOk = bSaveToDatabase ? OpenFromDatabase() : OpenFromFile(strPath);
    if (bOk)
        copyWithVariables(m_dataSaved, m_data);
    setReadOnly(bReadOnly);
    return bOk;
}

bool CQkbbDoc::AskPassword(const QString& strName, const QString& strStored) const
{
    return m_askPassword && m_askPassword(strName, strStored);
}

bool CQkbbDoc::OpenFromDatabase()
{
    bIsChild = !sSubNo.isEmpty();
    nEditMode = bIsChild ? EDIT_MODE_CHILD_TEXT : EDIT_MODE_MOTHER_TEXT;
    try {
        if (!m_pDb)
            return false;
        Transaction reading(*m_pDb);
        if (!m_data.LoadFromDatabase(nNo, sSubNo, false, m_pDb))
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

bool CQkbbDoc::OpenFromFile(const QString& strName)
{
    const QString ext = GetPathExt(strName).toUpper();
    if (ext == QLatin1String("BSJ")) {
        strFilePath = m_data.util.FindMotherFile(strName);
        strChildPath = strName;
        if (strFilePath.isEmpty()) {
            ShowMessage(strChildPath + QStringLiteral("\n\n无母表文件!"));
            return false;
        }
        bIsChild = 1;
        nEditMode = EDIT_MODE_CHILD_TEXT;
    } else if (ext == QLatin1String("QRX")) {
        strFilePath = strName;
        bIsChild = 0;
        nEditMode = EDIT_MODE_MOTHER_TEXT;
    } else {
        ShowMessage(strName + QStringLiteral("\n\n该文件名无效!"));
        return false;
    }
    if (!ReportFileLock(strFilePath).isHeld()) {
        ShowMessage(ReportFileSet::Message(ReportFileSet::Busy));
        return false;
    }
    if (!bIsChild && !QFileInfo::exists(strFilePath)) {
        ResetEditState();
        m_stored.FoundFiles({}, {});
        return true;
    }
    CQkbbData header;
    if (!header.ReadFile(strFilePath, true))
        return false;
    const QString& strStored = bReadOnly ? header.sReadPsd : header.sWritePsd;
    if (!strStored.isEmpty() && !AskPassword(strFilePath, strStored))
        return false;
    CQkbbData child;
    QByteArray motherDigest, childDigest;
    if (!ReadReportFiles(child, motherDigest, childDigest))
        return false;
    ResetChangeCounters();
    if (child.nRowNum != 0 && !MergeChildFile(child)) {
        m_stored.ForgetFiles();
        return false;
    }
    m_stored.FoundFiles(motherDigest, childDigest);
    return true;
}

// The mother and the child file read as one set, under its lock; the prompts
// come after, with the lock released.
bool CQkbbDoc::ReadReportFiles(CQkbbData& child, QByteArray& motherDigest, QByteArray& childDigest)
{
    const ReportFileLock lock(strFilePath);
    if (!lock.isHeld()) {
        ShowMessage(ReportFileSet::Message(ReportFileSet::Busy));
        return false;
    }
    if (!m_data.ReadFile(strFilePath, false, &motherDigest))
        return false;
    return !bIsChild || !QFileInfo::exists(strChildPath) || child.ReadFile(strChildPath, false, &childDigest);
}

// A child file not saved yet opens with the mother's content; read-only stays
// as asked, so that the mother file is never written from such a document.
bool CQkbbDoc::MergeChildFile(const CQkbbData& child)
{
    if (child.nColNum != m_data.nColNum || child.nRowNum != m_data.nRowNum) {
        const QString text =
            strFilePath + QStringLiteral(":%1栏,%2行\n").arg(m_data.nColNum).arg(m_data.nRowNum) +
            strChildPath + QStringLiteral(":%1栏,%2行\n\n").arg(child.nColNum).arg(child.nRowNum) +
            QStringLiteral("该表和母表的栏、行数目不相等,打开吗?");
        if (ShowMessage(text, Msg::YesNo) != Msg::IdYes)
            return false;
    }
    const int nCols = qMin(child.nColNum, m_data.nColNum);
    const int nRows = qMin(child.nRowNum, m_data.nRowNum);
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            SetLayerPart(m_data.arrCellText[c + r * m_data.nColNum], child.arrCellText[c + r * child.nColNum],
                         EDIT_MODE_CHILD_TEXT);
    return true;
}

bool CQkbbDoc::IsNeverSaved() const
{
    return bSaveToDatabase ? nNo < 0 : strFilePath.isEmpty();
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
    if (bSaveToDatabase) {
        const QString strSub = bIsChild ? QStringLiteral("\\") + sSubNo : QString();
        return QStringLiteral("当前报表：\n\n  (%1)%2%3\n\n    ")
                   .arg(QString::number(nNo), m_data.sNa, strSub) +
               strChanged;
    }
    if (m_children.Pending().isEmpty() && bIsChild)
        return QStringLiteral("当前报表：\n\n  %1\n  %2\n\n    ").arg(strFilePath, strChildPath) + strChanged;
    return QStringLiteral("当前报表：\n\n  %1\n\n    ").arg(strFilePath) + strChanged;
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
    if (bSaveToDatabase) {
        int nCount = 0;
        try {
            nCount = m_pDb ? QueryScalarInt(m_pDb, QStringLiteral("Select Count(*) From bbInfo Where nNo=?"),
                                            {nNo})
                           : 0;
        } catch (const DatabaseError& e) {
            ShowMessage(e.message());
            return false;
        }
        return SaveReport(QString(), nCount > 0 ? nNo : -1);
    }
    if (!bIsChild) {
        const QFileInfo info(strFilePath);
        if (strFilePath.isEmpty() || !info.exists() || !info.isWritable())
            return SaveReport(QString(), -1);
    }
    return SaveReport(strFilePath, -1);
}

bool CQkbbDoc::SaveReport(const QString& strPath, int nNewNo)
{
    return bSaveToDatabase ? SaveToDatabaseNow(nNewNo) : SaveToFilesNow(strPath);
}

bool CQkbbDoc::SaveToDatabaseNow(int nNewNo)
{
    // A saved copy written to report files says nothing of the data file.
    bSavedCopyValid = m_bSavedElsewhere ? 0 : 1;
    if (nNewNo >= 0 && nNewNo == nNo && !m_children.Pending().isEmpty())
        return SaveWithChildren();
    if (nNewNo < 0) {
        CBbCatalogEntry mother, child;
        if (!m_askNumber || !m_askNumber(bIsChild, mother, child))
            return false;
        m_data.sNa = mother.sNa;
        m_data.srptNo = mother.srptNo;
        nNo = mother.nNo;
        if (bIsChild) {
            sSubNo = child.sSubNo;
            m_data.sTableName = child.sNa;
        }
        bSavedCopyValid = 0;
        m_stored.ForgetCounts();
    } else {
        nNo = nNewNo;
    }
    try {
        if (!m_pDb)
            return false;
        Transaction transaction(*m_pDb);
        if (!StoredPartsUnchanged(!bSavedCopyValid || m_data.MotherDiffersFrom(&m_dataSaved)) ||
            !m_data.SaveChangedToDatabase(&m_dataSaved, bSavedCopyValid, nNo, sSubNo, m_pDb))
            return false;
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

void CQkbbDoc::KeepStoredCounts()
{
    m_stored.ReadCounts(m_pDb, nNo, sSubNo, bIsChild);
}

bool CQkbbDoc::StoredPartsUnchanged(bool bWritesMother) const
{
    const bool bSame = m_stored.CountsUnchanged(m_pDb, nNo, sSubNo, bIsChild, bWritesMother);
    if (!bSame)
        ShowMessage(ReportFileSet::Message(ReportFileSet::Changed));
    return bSame;
}

void CQkbbDoc::FinishDatabaseSave()
{
    if (m_reportSaved) {
        QStringList path{QString::number(nNo)};
        if (!sSubNo.isEmpty())
            path += sSubNo.split(u'\\');
        m_reportSaved(path);
    }
    arrChangeCount.fill(0);
    m_children.Clear();
    setPathName(QString());
}

void CQkbbDoc::AfterSave()
{
    copyWithVariables(m_dataSaved, m_data);
    bSavedCopyValid = 1;
    m_bSavedElsewhere = false;
    setModified(isModified());
}

bool CQkbbDoc::SaveToFilesNow(const QString& strPath)
{
    if (!strPath.isEmpty() && strPath == strFilePath && !m_children.Pending().isEmpty())
        return SaveWithChildren();
    if (strPath.isEmpty()) {
        const QString strChosen = m_askFileName ? m_askFileName(strFilePath) : QString();
        if (strChosen.isEmpty())
            return false;
        strFilePath = strChosen;
        nEditMode = EDIT_MODE_MOTHER_TEXT;
        bIsChild = 0;
        m_stored.ForgetFiles();
    }
    ReportFileSet set(strFilePath);
    if (!WriteReportFiles(set))
        return false;
    AfterSave();
    return true;
}

bool CQkbbDoc::MotherHasSameShape() const
{
    CQkbbData mother;
    return mother.ReadFile(strFilePath, false) && mother.nRowNum == m_data.nRowNum &&
           mother.nColNum == m_data.nColNum;
}

bool CQkbbDoc::MotherDiffersFromSaved() const
{
    return withoutChildTexts(m_data).FileImage(strFilePath) !=
           withoutChildTexts(m_dataSaved).FileImage(strFilePath);
}

// The report's own files join the set, which is written as one. A set
// changed by another program since it was read, or a failed write, keeps the
// document modified with its pending changes, after the message.
bool CQkbbDoc::WriteReportFiles(ReportFileSet& set)
{
    if (bReadOnly)
        return true;
    QByteArray childImage, motherImage;
    if (bIsChild) {
        CQkbbData child;
        child.nColNum = m_data.nColNum;
        child.nRowNum = m_data.nRowNum;
        child.arrCellText.reserve(m_data.CellCount());
        for (const QByteArray& cell : std::as_const(m_data.arrCellText))
            child.arrCellText.append(CQkbbData::GetCellPart(cell, EDIT_MODE_CHILD_TEXT));
        childImage = child.FileImage(strChildPath);
        set.Add(strChildPath, childImage);
        m_stored.ExpectFile(set, strChildPath, true);
    }
    if (!bIsChild || m_bSavedElsewhere || MotherDiffersFromSaved()) {
        motherImage = withoutChildTexts(m_data).FileImage(strFilePath);
        set.Add(strFilePath, motherImage);
        m_stored.ExpectFile(set, strFilePath, false);
    }
    ReportFileSet::Result result = ReportFileSet::Saved;
    // A child alone may be saved over a mother changed meanwhile, not over
    // one with other rows or columns: its cells would land in other places.
    if (motherImage.isNull() && m_stored.KnowsFiles() && !MotherHasSameShape())
        result = ReportFileSet::Changed;
    if (result == ReportFileSet::Saved)
        result = set.Commit();
    if (result != ReportFileSet::Saved) {
        ShowMessage(ReportFileSet::Message(result));
        return false;
    }
    m_stored.WroteFiles(motherImage, childImage);
    setPathName(QString());
    arrChangeCount.fill(0);
    m_children.Clear();
    return true;
}

void CQkbbDoc::NoteChangeWithoutUndo()
{
    ++arrChangeCount[8];
    setModified(isModified());
}

void CQkbbDoc::setPathName(const QString&)
{
    if (bSaveToDatabase) {
        QString strName = QStringLiteral("新报表");
        if (nNo >= 0)
            strName = bIsChild ? QStringLiteral("(%1)%2\\%3").arg(QString::number(nNo), m_data.sNa, sSubNo)
                               : QStringLiteral("(%1)%2").arg(QString::number(nNo), m_data.sNa);
        Document::setPathName(QString());
        setTitle(strName);
        return;
    }
    const QString strPath = bIsChild ? strChildPath : strFilePath;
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

CQkbbDoc::CellFrame CQkbbDoc::GetCellFrame(int nCol, int nRow) const
{
    CellFrame frame;
    const CQkbbData& d = m_data;
    const int nCell = nCol + nRow * d.nColNum;
    const int g = nCol + nRow * (d.nColNum + 1);
    auto line = [&](int nPoint, bool bSecond, bool bColour) {
        const QList<BbPair>& arr = bColour ? d.arrLineColor : d.arrLineStyle;
        if (nPoint < 0 || nPoint >= arr.size())
            return bColour ? 0xC0C0C0 : 1;
        return bSecond ? arr[nPoint].second : arr[nPoint].first;
    };
    const int points[4] = {g, g, g + 1, g + d.nColNum + 1};
    const bool second[4] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        frame.lineStyle[i] = line(points[i], second[i], false);
        frame.lineColor[i] = line(points[i], second[i], true);
    }
    frame.nBackColor = d.arrBackColor.value(nCell, 0xFFFFFF);
    frame.align = d.arrAlign.value(nCell);
    frame.spanFrom = d.arrSpanFrom.value(nCell);
    frame.spanTo = d.arrSpanTo.value(nCell);
    return frame;
}
