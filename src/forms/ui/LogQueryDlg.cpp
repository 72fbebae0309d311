/*
 * Lets the user filter the operation log and pick or delete tasks in it. The boxes are filled from
 * the calendar, the log database and the host, then set from the query handed in. After that each
 * choice in a box goes through onFilterChanged, which copies the boxes into m_query and calls
 * Refresh to read the tasks again. Order matters in the filling: the days depend on the year and
 * month, the operations on the module.
 */
#include "forms/ui/LogQueryDlg.h"

#include "common/QkLogHost.h"
#include "forms/ui/LogTaskList.h"
#include "platform/DatabaseError.h"
#include "platform/ui/DropDownList.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kLogQueryIDD = 859;

// Pads to the two digits that month and day have in the query's date, so 3 becomes "03" and
// selectText can find it.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// A text that is not in the list selects the first row, which is the blank one in the boxes that
// have it.
void selectText(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(std::max(0, box->findText(text)));
}
} // namespace

CLogQueryDlg::CLogQueryDlg(const LogQuery& query, int nTask, int nRunningTask, CQkLogHost& host,
                           QWidget* pParent)
    : CQkDlg(kLogQueryIDD, pParent), m_query(query), m_nTask(nTask), m_nRunning(nRunningTask), m_host(host),
      m_pLogDb(host.GetLogDatabase())
{
    setWindowTitle(QStringLiteral("操作日志"));
    m_bEnterMovesFocus = false;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_pYear = addCombo(QStringLiteral("年"), 1065);
    m_pMonth = addCombo(QStringLiteral("月"), 1001);
    m_pDay = addCombo(QStringLiteral("日"), 1066);
    m_pComputer = addCombo(QStringLiteral("机器名:"), 1067);
    m_pOperator = addCombo(QStringLiteral("操 作 员："), 1068);
    m_pModule = addCombo(QStringLiteral("软件模块："), 1070);
    m_pOperation = addCombo(QStringLiteral("操作模块："), 1069);
    for (QComboBox* box : {m_pYear, m_pMonth, m_pDay, m_pComputer, m_pOperator, m_pModule, m_pOperation})
        form->addRow(box->property("label").toString(), box);
    // Thirty years are offered: in 2024, from 2004 to 2033.
    const int nYear = QDate::currentDate().year();
    for (int y = nYear - 20; y <= nYear + 9; ++y)
        m_pYear->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m)
        m_pMonth->addItem(twoDigits(m));
    QStringList computers, operators;
    CQkLogTask::ReadComputers(&computers, m_pLogDb);
    CQkLogTask::ReadOperatorLabels(&operators, m_pLogDb);
    m_pComputer->addItems(QStringList{QString()} + computers);
    m_pOperator->addItems(QStringList{QString()} + operators);
    fillModules();
    // The date is one string of digits: "20240315" gives year 2024, month 03 and, in fillDays, day
    // 15. Year and month must be selected before fillDays, which reads both boxes.
    selectText(m_pYear, m_query.m_strDate.left(4));
    selectText(m_pMonth, m_query.m_strDate.mid(4, 2));
    selectText(m_pComputer, m_query.m_strComputer);
    selectText(m_pOperator, m_query.m_strOperator);
    fillDays();
    fillOperations();
    // A remembered filter the lists no longer hold shows blank, and the
    // query filters by what the boxes show.
    m_query.m_strComputer = m_pComputer->currentText();
    m_query.m_strOperator = m_pOperator->currentText();
    m_query.m_strOperation = m_pOperation->currentText();

    m_pList = new CLogTaskList(this);
    m_pList->m_onOpen = [this] { accept(); };
    m_pList->m_onDelete = [this] { DeleteSelected(); };
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("打开(&S)"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("关闭(&X)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLogQueryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLogQueryDlg::reject);
    layout->addWidget(buttons);
    // The activated signal comes only from a choice by the user, so refilling or selecting in code
    // does not start another query.
    for (QComboBox* box : {m_pYear, m_pMonth, m_pDay, m_pComputer, m_pOperator, m_pModule, m_pOperation})
        connect(box, &QComboBox::activated, this, &CLogQueryDlg::onFilterChanged);
    Refresh();
    // The task can be selected only after Refresh has put the rows into the list.
    m_pList->SelectTask(nTask);
}

QComboBox* CLogQueryDlg::addCombo(const QString& strLabel, int nId)
{
    QComboBox* box = DropDownList::Extended(this);
    box->setObjectName(QString::number(nId));
    box->setProperty("label", strLabel);
    return box;
}

void CLogQueryDlg::fillModules()
{
    m_pModule->addItem(QStringLiteral("0 公共事务"));
    QList<int> numbers;
    QStringList labels;
    m_host.GetLogModules(&numbers, &labels);
    for (int i = 0; i < numbers.size(); ++i)
        m_pModule->addItem(QString::number(numbers[i]) + u' ' + labels.value(i));
    // The space belongs to the search text: "1 " finds module 1 but not "12 ...". An unknown
    // module falls back to the first row, 0.
    m_pModule->setCurrentIndex(
        std::max(0, m_pModule->findText(QString::number(m_query.m_nModule) + u' ', Qt::MatchStartsWith)));
}

void CLogQueryDlg::fillDays()
{
    m_pDay->clear();
    m_pDay->addItem(QString());
    // The count follows the calendar, so February has 29 days in 2024 and 28 in 2023. A date
    // without a day, or with one this month lacks, selects the blank row.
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
    m_host.GetModuleLogOperations(m_query.m_nModule, &codes, &names);
    // The label starts with module times 100 plus code: module 3, code 7 gives 307.
    for (int i = 0; i < codes.size(); ++i)
        m_pOperation->addItem(QString::number(m_query.m_nModule * 100 + codes[i]) + u' ' + names.value(i));
    selectText(m_pOperation, m_query.m_strOperation);
}

void CLogQueryDlg::onFilterChanged()
{
    // Year and month go in first, because the day is then put behind the first six digits:
    // "202403" and "15" make "20240315", and a blank day leaves "202403".
    m_query.SetYearMonth(m_pYear->currentText().toInt(), m_pMonth->currentText().toInt());
    if (sender() == m_pDay)
        m_query.m_strDate = m_query.m_strDate.left(6) + m_pDay->currentText();
    else if (sender() == m_pYear || sender() == m_pMonth)
        fillDays();
    m_query.m_strComputer = m_pComputer->currentText();
    m_query.m_strOperator = m_pOperator->currentText();
    if (sender() == m_pModule) {
        // The module number is the label's first word. It must be set before fillOperations, which
        // asks the host for that module's operations.
        m_query.SetModule(m_pModule->currentText().section(u' ', 0, 0).toInt());
        fillOperations();
    } else {
        m_query.m_strOperation = m_pOperation->currentText();
    }
    Refresh();
}

QList<int> CLogQueryDlg::SelectedTasks() const
{
    return m_pList->SelectedTasks();
}

void CLogQueryDlg::Refresh()
{
    CQkLogTaskArray tasks;
    // A database error is turned into the log's own read failure and passed on to the caller; the
    // list then keeps its previous rows, as SetTasks is not reached.
    try {
        tasks = m_query.Tasks(m_pLogDb);
    } catch (const DatabaseError& e) {
        throw CQkLogTask::ReadFailure(e, m_pLogDb);
    }
    m_pList->SetTasks(tasks);
    m_pList->setFocus();
}

void CLogQueryDlg::DeleteSelected()
{
    const QList<int> tasks = SelectedTasks();
    if (tasks.isEmpty())
        return;
    // The position is noted before the delete because Refresh replaces the rows. Afterwards the
    // same position holds the task that moved up, so with row 4 deleted the former row 5 is
    // selected. When the end of the list was deleted, no row is selected here.
    const int nFirst = m_pList->GetFirstSelectedItem();
    if (LogQuery::DeleteTasks(tasks, m_nRunning, m_pLogDb).isEmpty())
        return;
    Refresh();
    if (nFirst < m_pList->GetItemCount())
        m_pList->SelectTask(m_pList->GetItemText(nFirst, 0).toInt());
}

bool CLogQueryDlg::CheckOK()
{
    // Exactly one task can be opened; with none or several selected the check fails and m_nTask
    // keeps its value.
    const QList<int> tasks = SelectedTasks();
    if (tasks.size() != 1)
        return false;
    m_nTask = tasks.front();
    return true;
}
