/*
 * Transfers reports between the current data file and a report data file; CBbExchange does the
 * work, and the dialog ties together the tree, the list, the path and the unit name. On import,
 * browsing opens the file and fills the list, and each later change of rows, targets or unit name
 * rebuilds the preview in the tree. On export, reports opened in the tree are added to the list.
 * CheckOK runs the transfer and leaves the dialog open, and reject closes the opened data file.
 */
#include "report/ui/BbExchangeDlg.h"

#include "common/ui/QkEdit.h"
#include "common/ui/WaitBox.h"
#include "platform/Message.h"
#include "platform/ui/FileTypeNames.h"
#include "report/ui/BbExChangeTree.h"
#include "report/ui/BbExchangeList.h"
#include "report/ui/BbPasswordDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Returns an empty string on Cancel. Opening requires an existing file, while saving accepts a new
// name.
QString ChooseFile(QWidget* pParent, bool bOpen, const QString& strStart)
{
    QFileDialog dlg(pParent, QString(), strStart, QStringLiteral("报表数据文件(*.bbdata)"));
    UseProgramFileDialog(&dlg);
    dlg.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
}
} // namespace

CBbExchangeDlg::CBbExchangeDlg(const Setup& setup, QWidget* pParent)
    : CQkDlg(794, pParent), m_bImport(setup.bImport),
      m_exchange(setup.pDb, setup.pParams, setup.identity, setup.createTables), m_pPath(new QLineEdit(this)),
      m_pUnit(new CQkEdit(this)), m_pTree(new CBbExChangeTree(!setup.bImport, setup.operatorNo, this)),
      m_pList(new CBbExchangeList(!setup.bImport, this))
{
    setWindowTitle(m_bImport ? QStringLiteral("载入报表") : QStringLiteral("导出报表"));
    // Both callbacks are public members with the real dialogs as defaults, so a caller can replace
    // them after construction.
    m_chooseFile = [this](bool bOpen, const QString& strStart) { return ChooseFile(this, bOpen, strStart); };
    m_askPassword = [this](const QString& strName, const QStringList& accepted) {
        return CBbPasswordDlg(strName, accepted, this).exec() == QDialog::Accepted;
    };
    m_pPath->setObjectName(QStringLiteral("1045"));
    m_pPath->setReadOnly(true);
    m_pUnit->setObjectName(QStringLiteral("1046"));
    m_pUnit->SetInputType(QStringLiteral("MDBSTRING"), 40);
    // On export the stored unit name goes before the login unit. On import the field starts empty
    // and is filled when a file is opened.
    if (!m_bImport) {
        const QString strStored = m_exchange.StoredUnit();
        m_pUnit->setText(strStored.isEmpty() ? setup.strLoginUnit : strStored);
    }
    // Set before textChanged is connected, so the initial text causes no refill.
    m_strUnitShown = m_pUnit->text();
    auto* pBrowse = new QPushButton(QStringLiteral("&B"), this);
    pBrowse->setObjectName(QStringLiteral("1096"));
    // Otherwise Qt could make this button, the first one created, the default that Enter presses.
    pBrowse->setAutoDefault(false);
    auto* pOk = new QPushButton(m_bImport ? QStringLiteral("&S.载入") : QStringLiteral("&S.导出"), this);
    pOk->setObjectName(QStringLiteral("1"));
    auto* pClose = new QPushButton(QStringLiteral("&X.关闭"), this);
    pClose->setObjectName(QStringLiteral("2"));
    connect(pBrowse, &QPushButton::clicked, this, &CBbExchangeDlg::OnBrowse);
    connect(pOk, &QPushButton::clicked, this, &CBbExchangeDlg::accept);
    connect(pClose, &QPushButton::clicked, this, &CBbExchangeDlg::reject);
    connect(m_pUnit, &QLineEdit::textChanged, this, &CBbExchangeDlg::OnUnitChanged);

    m_pList->Initialize();
    m_pTree->CreateInBox(setup.pDb);
    m_pTree->setObjectName(QStringLiteral("1094"));
    m_pTree->m_addReport = [this](int nNo, const QString& sSubNo) { AddReport(nNo, sSubNo); };
    // Has to be set before the Refill below, or an import tree would be filled like an export
    // tree.
    m_pTree->m_buildPlan = [this] { return m_exchange.BuildImportPlan(m_pList->Rows(), Unit()); };
    // Tree and list select each other's item by key. This does not go round in circles, since each
    // SelectKey leaves an item alone that is already selected.
    m_pTree->m_selected = [this](const QString& strKey) { m_pList->SelectKey(strKey); };
    m_pList->m_selected = [this](const QString& strKey) { m_pTree->SelectKey(strKey); };
    m_pList->m_rowsChanged = [this] { RefreshImport(); };
    m_pList->m_targetChanged = [this](int nItem) {
        // The refill replaces the tree's items, so the edited row is selected again afterwards, by
        // its new target number in column 0.
        RefreshImport();
        if (m_bImport)
            m_pTree->SelectKey(m_pList->GetItemText(nItem, 0));
    };
    m_pTree->Refill();

    auto* pGrid = new QGridLayout(this);
    auto* pPathLabel = new QLabel(QStringLiteral("&K.备份件："), this);
    pPathLabel->setBuddy(m_pPath);
    auto* pUnitLabel = new QLabel(QStringLiteral("&R.上报单位："), this);
    pUnitLabel->setBuddy(m_pUnit);
    pGrid->addWidget(pPathLabel, 0, 0);
    pGrid->addWidget(m_pPath, 0, 1);
    pGrid->addWidget(pBrowse, 0, 2);
    pGrid->addWidget(pUnitLabel, 1, 0);
    pGrid->addWidget(m_pUnit, 1, 1, 1, 2);
    auto* pLists = new QHBoxLayout;
    pLists->addWidget(m_pTree, 1);
    pLists->addWidget(m_pList, 2);
    pGrid->addLayout(pLists, 2, 0, 1, 3);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pClose);
    pGrid->addLayout(pButtons, 3, 0, 1, 3);
}

QString CBbExchangeDlg::Path() const
{
    return m_pPath->text();
}

QString CBbExchangeDlg::Unit() const
{
    return m_pUnit->text();
}

void CBbExchangeDlg::OnBrowse()
{
    const int nMode = m_bImport ? 1 : 0;
    // The starting path is the one shown, else the one stored for this mode, else a default made
    // from the unit name.
    QString strPath = Path();
    if (strPath.isEmpty())
        strPath = m_exchange.StoredPath(nMode);
    if (strPath.isEmpty())
        strPath = CBbExchange::DefaultPath(Unit());
    strPath = m_chooseFile ? m_chooseFile(m_bImport, strPath) : QString();
    if (strPath.isEmpty())
        return;
    if (m_bImport) {
        QList<BbExchangeRow> rows;
        QString strUnit = Unit();
        bool bOpened = false;
        {
            // The inner scope takes the wait box away as soon as the attempt to open the file is
            // over.
            CWaitBox wait;
            bOpened = m_exchange.OpenDataFile(strPath, rows, strUnit);
        }
        // After a failed open the list, the unit name, the shown path and the stored path stay as
        // they were.
        if (!bOpened)
            return;
        m_pList->SetRows(rows);
        // Blocks textChanged, which would refill the tree once more; RefreshImport does it below,
        // and m_strUnitShown is therefore set by hand.
        const QSignalBlocker block(m_pUnit);
        m_pUnit->setText(strUnit);
        m_strUnitShown = strUnit;
        RefreshImport();
    }
    // An import gets here only with an opened file. For an export the path is merely noted, and
    // CheckOK writes the file.
    m_exchange.StorePath(nMode, strPath);
    m_pPath->setText(strPath);
    // Said once the dialog shows the file it names.
    if (m_bImport)
        ShowMessage(QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！").arg(strPath),
                    Msg::IconInformation);
}

void CBbExchangeDlg::AddReport(int nNo, const QString& sSubNo)
{
    BbExchangeRow row;
    // Adds nothing if no export row can be made; the list itself turns down a report it already
    // holds.
    if (!m_bImport && m_exchange.MakeExportRow(nNo, sSubNo, row))
        m_pList->AddRow(row);
}

void CBbExchangeDlg::RefreshImport()
{
    if (!m_bImport)
        return;
    // The icons depend on the data file's catalogue, which an import changes, so it is fetched
    // anew each time.
    m_pList->UpdateImages(m_exchange.CurrentCatalogue());
    m_pTree->Refill();
}

void CBbExchangeDlg::OnUnitChanged()
{
    // Only the tree is refilled for a new unit name, as the list's icons are worked out from rows
    // and catalogue alone.
    if (!m_bImport || Unit() == m_strUnitShown)
        return;
    m_strUnitShown = Unit();
    m_pTree->Refill();
}

// Thousands of cells take many seconds either way: the work runs under the
// please-wait box, which steps aside for a password asked meanwhile.
bool CBbExchangeDlg::CheckOK()
{
    if (m_bImport && Path().isEmpty()) {
        ShowMessage(QStringLiteral("未指定备份件！"), Msg::IconError);
        return false;
    }
    CWaitBox wait;
    // The callback holds wait by reference and is valid only during this call. Without
    // m_askPassword the answer is false, as if no password had been given.
    const CBbExchange::PasswordPrompt askPassword = [this, &wait](const QString& strName,
                                                                  const QStringList& accepted) {
        wait.Hide();
        const bool bGiven = m_askPassword && m_askPassword(strName, accepted);
        wait.Show();
        return bGiven;
    };
    if (!m_bImport)
        m_exchange.ExportReports(m_pList->Rows(), Unit(), Path(), askPassword);
    else if (m_exchange.ImportReports(m_pList->Rows(), Unit(), askPassword))
        RefreshImport();
    // False even after a successful transfer, so the dialog stays open for the next one.
    return false;
}

// The Close button ends here, as does Escape by Qt's default, so the data file is closed on both
// ways out.
void CBbExchangeDlg::reject()
{
    m_exchange.CloseDataFile();
    CQkDlg::reject();
}
