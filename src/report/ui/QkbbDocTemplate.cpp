/*
 * Opens reports as documents in windows of their own and connects each document with the dialogs
 * it may need. OpenReportDocument first looks for an open document of the same report; failing
 * that, it creates one, lets Prepare fill in its callbacks, sets its source, makes the frame and
 * only then loads. A load that is refused or throws closes the document again. The database is
 * fetched through m_database at each open and not kept by the template.
 */
#include "report/ui/QkbbDocTemplate.h"

#include "common/ui/WaitBox.h"
#include "platform/FileUse.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/FileTypeNames.h"
#include "report/BbCatalogEntry.h"
#include "report/QkbbDoc.h"
#include "report/ui/BbPasswordDlg.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/QkbbView.h"
#include "report/ui/ReportSaveDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QScopeGuard>

// The base class gets factories for document, view and frame; OpenReportDocument relies on the
// first making a CQkbbDoc. The commands are declared here, once for the type and not per window.
CQkbbDocTemplate::CQkbbDocTemplate(std::function<Database*()> database, QObject* pParent)
    : DocumentTemplate(
          QStringLiteral("报表"), [] { return new CQkbbDoc; }, [] { return new CQkbbView; },
          [] { return new CQkbbChildFrm; }, pParent),
      m_database(std::move(database))
{
    CQkbbChildFrm::DeclareCommands(*this);
}

// Must run before the document loads, so that a callback needed during the load is already there.
// Main frame and database are captured as they are now and stay the same for this document's life.
void CQkbbDocTemplate::Prepare(CQkbbDoc* pDoc)
{
    QWidget* pParent = mainFrame();
    Database* pDb = m_database ? m_database() : nullptr;
    CQkbbDoc::Hosts hosts;
    hosts.askPassword = [pParent](const QString& strName, const QString& strStored) {
        CBbPasswordDlg dlg(strName, strStored, pParent);
        return dlg.exec() == QDialog::Accepted;
    };
    // Both entries are written only when the dialog is accepted, so after a cancel the caller's
    // values stand unchanged.
    hosts.askNumber = [pParent, pDb](bool bChild, CBbCatalogEntry& mother, CBbCatalogEntry& child) {
        CReportSaveDlg dlg(bChild ? CReportSaveDlg::MODE_NEW_MOTHER_AND_CHILD
                                  : CReportSaveDlg::MODE_SAVE_MOTHER,
                           -1, QString(), pDb, pParent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        mother = dlg.m_mother;
        child = dlg.m_child;
        return true;
    };
    hosts.askChildPath = [pParent, pDb](int nNo, const QString& strParentSubNo, CBbCatalogEntry& child) {
        CReportSaveDlg dlg(CReportSaveDlg::MODE_NEW_CHILD, nNo, strParentSubNo, pDb, pParent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        child = dlg.m_child;
        return true;
    };
    hosts.askFileName = [pParent](const QString& strStart) {
        QFileDialog dlg(pParent, QString(), strStart, QStringLiteral("泓岳丰报表文件(*.QRX)"));
        UseProgramFileDialog(&dlg);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // Completes a name typed without a suffix: "a" becomes "a.QRX".
        dlg.setDefaultSuffix(QStringLiteral("QRX"));
        const QString strPath = dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
        // An empty result means no file to write, whether the operator cancelled or
        // CheckFileNotInUse returned false. A cancelled prompt skips that check.
        return strPath.isEmpty() || CheckFileNotInUse(strPath) ? strPath : QString();
    };
    // This copies the function: a handler assigned to m_reportSaved later does not reach documents
    // prepared before.
    hosts.reportSaved = m_reportSaved;
    // The list is gathered at each call, so it holds the reports open at that moment and not those
    // open now.
    hosts.otherDocuments = [this, pDoc] {
        QList<CQkbbDoc*> others;
        for (Document* p : documents())
            if (p != pDoc)
                if (auto* pReport = qobject_cast<CQkbbDoc*>(p))
                    others.append(pReport);
        return others;
    };
    // The box lasts as long as the document holds the returned pointer.
    hosts.beginWait = [] { return std::make_shared<CWaitBox>(); };
    // The window is looked up at each call: the text goes to the report window active then, and
    // nowhere when there is none.
    hosts.showStatus = [this](const QString& strText) {
        auto* pFrame =
            mainFrame() ? qobject_cast<CQkbbChildFrm*>(mainFrame()->mdiArea()->activeSubWindow()) : nullptr;
        if (auto* pPane = pFrame ? pFrame->findChild<QLabel*>(QStringLiteral("pane0")) : nullptr) {
            pPane->setText(strText);
            // Paints at once, so the text is seen even while a long job keeps the event loop
            // waiting.
            pPane->repaint();
        }
    };
    pDoc->SetHosts(std::move(hosts));
}

// The open document of the report the request names, null when none is.
CQkbbDoc* CQkbbDocTemplate::FindOpenReport(const OpenRequest& request) const
{
    // A request for a new report, such as storage 1 with number -1 or storage 0 with an empty
    // path, matches nothing, so each one opens another document.
    const bool bExisting = request.nStorage ? request.nNo >= 0 : !request.strPath.isEmpty();
    if (!bExisting)
        return nullptr;
    // Both sides are compared as absolute paths, so a relative name still finds its open file.
    const QString strPath = QFileInfo(request.strPath).absoluteFilePath();
    for (Document* p : documents()) {
        auto* pReport = qobject_cast<CQkbbDoc*>(p);
        // SavesToDatabase turned into 1 or 0 lines up with nStorage. A closing document is passed
        // over, since it is about to go.
        if (!pReport || pReport->isClosing() || int(pReport->SavesToDatabase()) != request.nStorage)
            continue;
        const QString strOpen = pReport->IsChild() ? pReport->ChildPath() : pReport->FilePath();
        // A window whose report another program renumbered or deleted shows
        // another report than the one now under its number.
        if (request.nStorage ? pReport->ReportNo() == request.nNo && pReport->SubNo() == request.sSubNo &&
                                   pReport->ShowsStoredReport()
                             : !strOpen.isEmpty() && QFileInfo(strOpen).absoluteFilePath() == strPath)
            return pReport;
    }
    return nullptr;
}

QStringList CQkbbDocTemplate::OpenTableNames(int nNo, const QString& sSubNo) const
{
    QStringList names;
    for (Document* p : documents()) {
        auto* pReport = qobject_cast<CQkbbDoc*>(p);
        if (!pReport || pReport->isClosing() || !pReport->SavesToDatabase() || pReport->ReportNo() != nNo)
            continue;
        // The added backslash keeps the match to whole levels: for "1" the table "1\3" counts, but
        // "12" does not.
        if (sSubNo.isEmpty() || pReport->SubNo() == sSubNo || pReport->SubNo().startsWith(sSubNo + u'\\'))
            names.append(pReport->WindowListName());
    }
    return names;
}

CQkbbDoc* CQkbbDocTemplate::OpenReportDocument(const OpenRequest& request)
{
    // A report already open is brought to the front, not opened twice.
    if (CQkbbDoc* pOpen = FindOpenReport(request)) {
        // value(0) gives null for a document without a frame, which is then returned without
        // bringing anything forward.
        if (ChildFrame* pFrame = frames(pOpen).value(0))
            pFrame->activateFrame();
        return pOpen;
    }
    auto* pDoc = static_cast<CQkbbDoc*>(createDocument());
    Prepare(pDoc);
    // Set before the load, because openWaiting passes on only the path, not the database or the
    // number.
    pDoc->SetSource(m_database ? m_database() : nullptr, request.nStorage, request.nNo, request.sSubNo,
                    request.bReadOnly);
    ChildFrame* pFrame = createFrame(pDoc);
    const bool bExisting = request.nStorage ? request.nNo >= 0 : !request.strPath.isEmpty();
    try {
        if (!(bExisting ? openWaiting(pDoc, request.strPath) : pDoc->onNewDocument())) {
            pDoc->closeDocument();
            return nullptr;
        }
        pDoc->setPathName(request.strPath);
        // Counts the windows left when this one is destroyed; the main frame may already be gone
        // by then, hence the test.
        connect(pFrame, &QObject::destroyed, this, [this] {
            if (m_windowsChanged && mainFrame())
                m_windowsChanged(!mainFrame()->mdiArea()->subWindowList().isEmpty());
        });
        if (m_windowsChanged)
            m_windowsChanged(true);
        initialUpdateFrame(pFrame, request.bMakeVisible);
    } catch (...) {
        // A damaged file fails the open midway: no hidden window stays.
        pDoc->closeDocument();
        // The caller still gets the exception, after the document has been closed.
        throw;
    }
    return pDoc;
}

bool CQkbbDocTemplate::openWaiting(CQkbbDoc* pDoc, const QString& strPath)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, an exception included. Qt stacks override cursors, so
    // each one set needs exactly one restore.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    return pDoc->onOpenDocument(strPath);
}
