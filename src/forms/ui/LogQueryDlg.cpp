#include "forms/ui/LogQueryDlg.h"

#include "common/QkLogHost.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kLogQueryIDD = 859;

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

void selectText(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(std::max(0, box->findText(text)));
}
} // namespace

CLogQueryDlg::CLogQueryDlg(const LogQuery& query, int nTask, int nRunningTask, Database* pLogDb,
                           QWidget* pParent)
    : CQkDlg(kLogQueryIDD, pParent), m_query(query), m_nTask(nTask), m_nRunning(nRunningTask),
      m_pLogDb(pLogDb)
{
    setWindowTitle(QStringLiteral("操作日志"));
    m_bEnterMovesFocus = false;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_pYear = addCombo(QStringLiteral("年"));
    m_pMonth = addCombo(QStringLiteral("月"));
    m_pDay = addCombo(QStringLiteral("日"));
    m_pComputer = addCombo(QStringLiteral("机器名:"));
    m_pOperator = addCombo(QStringLiteral("操 作 员："));
    m_pModule = addCombo(QStringLiteral("软件模块："));
    m_pOperation = addCombo(QStringLiteral("操作模块："));
    for (QComboBox* box : {m_pYear, m_pMonth, m_pDay, m_pComputer, m_pOperator, m_pModule, m_pOperation})
        form->addRow(box->property("label").toString(), box);
    const int nYear = QDate::currentDate().year();
    for (int y = nYear - 20; y <= nYear + 9; ++y)
        m_pYear->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m)
        m_pMonth->addItem(twoDigits(m));
    QStringList computers, operators;
    CQkLogTask::ReadComputers(&computers, pLogDb);
    CQkLogTask::ReadOperatorLabels(&operators, pLogDb);
    m_pComputer->addItems(QStringList{QString()} + computers);
    m_pOperator->addItems(QStringList{QString()} + operators);
    m_pModule->addItem(QStringLiteral("0 公共事务"));
    selectText(m_pYear, m_query.m_strDate.left(4));
    selectText(m_pMonth, m_query.m_strDate.mid(4, 2));
    selectText(m_pComputer, m_query.m_strComputer);
    selectText(m_pOperator, m_query.m_strOperator);
    fillDays();
    fillOperations();

    m_pList = new QTreeWidget(this);
    m_pList->setHeaderLabels({QStringLiteral("任务号"), QStringLiteral("开始时间"), QStringLiteral("机器名"),
                              QStringLiteral("用户名")});
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setRootIsDecorated(false);
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("打开(&S)"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("关闭(&X)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLogQueryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLogQueryDlg::reject);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, &CLogQueryDlg::accept);
    layout->addWidget(buttons);
    for (QComboBox* box : {m_pYear, m_pMonth, m_pDay, m_pComputer, m_pOperator, m_pModule, m_pOperation})
        connect(box, &QComboBox::activated, this, &CLogQueryDlg::onFilterChanged);
    Refresh();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->text(0).toInt() == nTask)
            m_pList->topLevelItem(i)->setSelected(true);
}

QComboBox* CLogQueryDlg::addCombo(const QString& strLabel)
{
    auto* box = new QComboBox(this);
    box->setProperty("label", strLabel);
    return box;
}

void CLogQueryDlg::fillDays()
{
    m_pDay->clear();
    m_pDay->addItem(QString());
    const int nDays = QDate(m_pYear->currentText().toInt(), m_pMonth->currentText().toInt(), 1).daysInMonth();
    for (int d = 1; d <= nDays; ++d)
        m_pDay->addItem(twoDigits(d));
    selectText(m_pDay, m_query.m_strDate.mid(6, 2).trimmed());
}

void CLogQueryDlg::fillOperations()
{
    m_pOperation->clear();
    m_pOperation->addItem(QString());
    QList<int> codes;
    QStringList names;
    if (CQkLogHost* pHost = CQkLogTask::GetLogHost())
        pHost->GetModuleLogOperations(m_query.m_nModule, &codes, &names);
    for (int i = 0; i < codes.size(); ++i)
        m_pOperation->addItem(QString::number(m_query.m_nModule * 100 + codes[i]) + u' ' + names.value(i));
    selectText(m_pOperation, m_query.m_strOperation);
}

void CLogQueryDlg::onFilterChanged()
{
    m_query.SetYearMonth(m_pYear->currentText().toInt(), m_pMonth->currentText().toInt());
    if (sender() == m_pDay)
        m_query.m_strDate = m_query.m_strDate.left(6) + m_pDay->currentText();
    else if (sender() == m_pYear || sender() == m_pMonth)
        fillDays();
    m_query.m_strComputer = m_pComputer->currentText();
    m_query.m_strOperator = m_pOperator->currentText();
    if (sender() == m_pModule) {
        m_query.SetModule(m_pModule->currentText().section(u' ', 0, 0).toInt());
        fillOperations();
    } else {
        m_query.m_strOperation = m_pOperation->currentText();
    }
    Refresh();
}

QList<int> CLogQueryDlg::SelectedTasks() const
{
    QList<int> tasks;
    for (QTreeWidgetItem* item : m_pList->selectedItems())
        tasks.append(item->text(0).toInt());
    return tasks;
}

void CLogQueryDlg::Refresh()
{
    const QList<int> selected = SelectedTasks();
    m_pList->clear();
    for (const CQkLogTask& t : m_query.Tasks(m_pLogDb)) {
        const QString& s = t.sT1;
        auto* item =
            new QTreeWidgetItem(m_pList, {QString::number(t.nTask),
                                          s.mid(0, 4) + u'.' + s.mid(4, 2) + u'.' + s.mid(6, 2) + u' ' +
                                              s.mid(8, 2) + u':' + s.mid(10, 2) + u':' + s.mid(12, 2),
                                          t.sComputer, t.sUser});
        item->setSelected(selected.contains(t.nTask));
    }
}

void CLogQueryDlg::DeleteSelected()
{
    const QList<int> tasks = SelectedTasks();
    if (tasks.isEmpty())
        return;
    if (LogQuery::DeleteTasks(tasks, m_nRunning, m_pLogDb).isEmpty())
        return;
    Refresh();
}

bool CLogQueryDlg::CheckOK()
{
    const QList<int> tasks = SelectedTasks();
    if (tasks.size() != 1)
        return false;
    m_nTask = tasks.front();
    return true;
}

void CLogQueryDlg::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Delete) {
        DeleteSelected();
        return;
    }
    CQkDlg::keyPressEvent(pEvent);
}
