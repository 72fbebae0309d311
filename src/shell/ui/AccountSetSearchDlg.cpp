/*
 * Searches folders for account sets on the GUI thread and turns a folder and a year picked from
 * the results into the path of a year file. OnSearch walks its roots through CAccountSetSearch,
 * whose callbacks land in OnFolderEntered and the folder list. OnFolderEntered pumps the event
 * loop, so clicks and timer ticks are handled in the middle of the walk. m_bSearching and m_bStop
 * keep those nested calls apart: the first blocks a second search and an open, the second asks the
 * walk to end.
 */
#include "shell/ui/AccountSetSearchDlg.h"

#include "common/QkLogTask.h"
#include "common/ui/FolderBrowseDlg.h"
#include "common/ui/QkEdit.h"
#include "common/ui/ResourceIcon.h"
#include "platform/PathCase.h"
#include "shell/AccountSetSearch.h"
#include "shell/QkApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CAccountSetSearchDlg::CAccountSetSearchDlg(CQkApp& app, bool bOpenAllowed, QWidget* pParent)
    : CQkDlg(808, pParent), m_app(app), m_bOpenAllowed(bOpenAllowed), m_pLocation(new CQkEdit(this)),
      m_pAnimation(new QLabel(this)), m_pBrowse(new QPushButton(QStringLiteral("浏览..."), this)),
      m_pSearch(new QPushButton(QStringLiteral("搜索"), this)), m_pFolders(new QListWidget(this)),
      m_pYears(new QListWidget(this)), m_pOpen(new QPushButton(QStringLiteral("打开"), this)),
      m_pCancel(new QPushButton(QStringLiteral("取消"), this)), m_pTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("建立新账套"));
    // "/" separates the folders of a location here, so it may be typed.
    m_pLocation->SetInputType(QStringLiteral("STRING NOT *?\"><|"));
    m_pLocation->setMaxLength(260);
    m_pAnimation->setFixedSize(47, 47);
    m_pOpen->setEnabled(m_bOpenAllowed);

    auto* pLabel = new QLabel(QStringLiteral("&N.搜索位置："), this);
    pLabel->setBuddy(m_pLocation);
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(pLabel, 0, 0);
    pGrid->addWidget(m_pLocation, 0, 1);
    pGrid->addWidget(m_pBrowse, 0, 2);
    pGrid->addWidget(m_pSearch, 0, 3);
    pGrid->addWidget(m_pAnimation, 1, 1, Qt::AlignLeft);
    auto* pLists = new QHBoxLayout;
    pLists->addWidget(m_pFolders, 3);
    pLists->addWidget(m_pYears, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pOpen);
    pButtons->addWidget(m_pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pLists, 1);
    pLayout->addLayout(pButtons);

    connect(m_pBrowse, &QPushButton::clicked, this, &CAccountSetSearchDlg::OnBrowse);
    connect(m_pSearch, &QPushButton::clicked, this, &CAccountSetSearchDlg::OnSearch);
    connect(m_pFolders, &QListWidget::itemSelectionChanged, this, &CAccountSetSearchDlg::OnFolderSelected);
    connect(m_pYears, &QListWidget::itemDoubleClicked, this, &CAccountSetSearchDlg::OnOpen);
    connect(m_pOpen, &QPushButton::clicked, this, &CAccountSetSearchDlg::OnOpen);
    connect(m_pCancel, &QPushButton::clicked, this, &CAccountSetSearchDlg::reject);
    connect(m_pTimer, &QTimer::timeout, this, &CAccountSetSearchDlg::OnTimer);
}

void CAccountSetSearchDlg::OnBrowse()
{
    CFolderBrowseDlg dlg(m_pLocation->text(), this);
    if (dlg.exec() == QDialog::Accepted)
        m_pLocation->setText(dlg.GetFolder());
}

// The one switch between searching and idle. OnSearch calls it in pairs, and 打开 comes back only if
// bOpenAllowed was given.
void CAccountSetSearchDlg::setSearching(bool bSearching)
{
    m_bSearching = bSearching;
    m_pSearch->setEnabled(!bSearching);
    m_pBrowse->setEnabled(!bSearching);
    m_pOpen->setEnabled(!bSearching && m_bOpenAllowed);
    m_pLocation->setReadOnly(bSearching);
    // The lists fill as the search goes and are picked from after it.
    m_pFolders->setEnabled(!bSearching);
    m_pYears->setEnabled(!bSearching);
    if (bSearching)
        m_pTimer->start(5000);
    else
        m_pTimer->stop();
}

void CAccountSetSearchDlg::OnSearch()
{
    // The walk pumps events, so another call can arrive while this one is still running; it would
    // clear the lists being filled.
    if (m_bSearching)
        return;
    // Kept because OnFolderEntered overwrites the edit with each folder entered; the text is put
    // back after the walk.
    m_strLocation = m_pLocation->text();
    m_bStop = false;
    setSearching(true);
    m_pFolders->clear();
    m_pYears->clear();

    const CAccountSetSearch search(m_app.DataExt());
    const QStringList roots =
        m_strLocation.isEmpty() ? CAccountSetSearch::SearchRoots() : QStringList{m_strLocation};
    for (const QString& root : roots) {
        // m_bStop stays set until the next search, so a stop during one root also skips the roots
        // after it.
        if (!OnFolderEntered(root))
            break;
        search.Search(
            root, [this](const QString& strFolder) { return OnFolderEntered(strFolder); },
            [this](const QString& strFolder) {
                // A folder reported twice, as when roots overlap, is listed once.
                if (m_pFolders->findItems(strFolder, Qt::MatchExactly).isEmpty())
                    m_pFolders->addItem(strFolder);
            });
    }

    m_pLocation->setText(m_strLocation);
    setSearching(false);

    // The open account set is preselected if it was found. cleanPath drops a trailing slash, which
    // would defeat the exact match.
    const QString current = QDir::cleanPath(m_app.YearFile().GetFolder());
    const QList<QListWidgetItem*> hits = m_pFolders->findItems(current, Qt::MatchExactly);
    if (current.isEmpty() || hits.isEmpty())
        return;
    // Selecting the folder runs OnFolderSelected at once, which fills m_pYears; the year can be
    // looked up only after that.
    m_pFolders->setCurrentItem(hits.first());
    const QList<QListWidgetItem*> years =
        m_pYears->findItems(QString::number(m_app.YearFile().GetYear()), Qt::MatchExactly);
    if (years.isEmpty())
        return;
    m_pYears->setCurrentItem(years.first());
    CQkLogTask(4, QStringLiteral("搜索账套"));
}

// Returns false to end the walk. The events must be processed before m_bStop is read: a click on
// 取消 reaches reject() there and sets it.
bool CAccountSetSearchDlg::OnFolderEntered(const QString& strFolder)
{
    m_pLocation->setText(strFolder);
    OnTimer();
    QCoreApplication::processEvents();
    return !m_bStop;
}

// Called by the timer and for each folder entered. The picture changes on every fifth tick: ticks
// 0, 5, 10 and 15 show 405, 406, 407 and 405 again. 100 is a multiple of 5, so the wrap from 99 to
// 0 keeps the pace.
void CAccountSetSearchDlg::OnTimer()
{
    if (m_nTick % 5 == 0) {
        m_pAnimation->setPixmap(ResourceIcon(405 + m_nFrame).pixmap(47, 47));
        m_nFrame = (m_nFrame + 1) % 3;
    }
    m_nTick = (m_nTick + 1) % 100;
}

void CAccountSetSearchDlg::OnFolderSelected()
{
    // An item can stay current after it is deselected, so both are checked.
    const QListWidgetItem* pItem = m_pFolders->currentItem();
    if (!pItem || !pItem->isSelected())
        return;
    m_pLocation->setText(pItem->text());
    ListYears(pItem->text());
}

void CAccountSetSearchDlg::ListYears(const QString& strFolder)
{
    m_pYears->clear();
    m_pYears->addItems(CAccountSetSearch(m_app.DataExt()).ListYears(strFolder));
    if (m_pYears->count() > 0)
        m_pYears->setCurrentRow(m_pYears->count() - 1);
}

void CAccountSetSearchDlg::OnOpen()
{
    const QListWidgetItem* pFolder = m_pFolders->currentItem();
    const QListWidgetItem* pYear = m_pYears->currentItem();
    if (m_bSearching)
        return;
    if (!m_bOpenAllowed || !pFolder || !pYear || !pFolder->isSelected() || !pYear->isSelected()) {
        m_strResult.clear();
        return;
    }
    // Folder "/a/b", year "2024" and extension "x" give "/a/b/2024.x"; DataExt() therefore carries
    // no dot.
    m_strResult =
        ResolvePathCase(QDir(pFolder->text()).filePath(pYear->text() + QLatin1Char('.') + m_app.DataExt()));
    m_strLocation = m_pLocation->text();
    accept();
}

void CAccountSetSearchDlg::reject()
{
    // 取消 during a search stops it; the dialog stays.
    if (m_bSearching) {
        // Only a request: OnSearch is still on the stack and needs the dialog's widgets until the
        // walk has returned.
        m_bStop = true;
        return;
    }
    CQkDlg::reject();
}
