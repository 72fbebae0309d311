/*
 * Offers a text editor for an SQL script, with loading, saving and running of its text. Enter in
 * the editor and the run button both call accept, and CheckOK then hands the whole text to
 * RunMaintenanceSql together with two callbacks, one asking whether to commit and one reporting a
 * stop. Script files pass through SqlScriptText and SqlScriptBytes, which convert between the
 * file's bytes and the editor's text.
 */
#include "shell/ui/SqlMaintenanceDlg.h"

#include "platform/FileNameOfTitle.h"
#include "module/QkEnvironment.h"
#include "platform/FileReplace.h"
#include "platform/FileUse.h"
#include "platform/Message.h"
#include "shell/SqlMaintenance.h"
#include "shell/SqlScriptText.h"
#include "shell/ui/SqlRunBox.h"
#include "platform/ui/FileTypeNames.h"

#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kFilter = QStringLiteral("SQL语句(*.sql)");
// Wrapping a line costs time that grows with the square of its length: a
// generated script of one long line would hold the program for minutes.
constexpr qsizetype kLongestWrappedLine = 10'000;

// Length is counted in UTF-16 units without the line break: "ab\nabcd" gives 4, and an empty text
// gives 0.
qsizetype longestLine(const QString& text)
{
    qsizetype nLongest = 0;
    for (QStringView line : QStringView(text).tokenize(u'\n'))
        nLongest = std::max(nLongest, line.size());
    return nLongest;
}
} // namespace

CSqlMaintenanceDlg::CSqlMaintenanceDlg(CQkEnvironment& env, QWidget* pParent)
    : CQkDlg(795, pParent), m_env(env), m_pSql(new QPlainTextEdit(this))
{
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("SQL语言数据维护"));
    // The filter sees key presses before the editor does, which is what lets Enter run the script
    // instead of breaking the line.
    m_pSql->installEventFilter(this);
    auto* pLoad = new QPushButton(QStringLiteral("&R.读取SQL"), this);
    auto* pSave = new QPushButton(QStringLiteral("&W.保存SQL"), this);
    auto* pRun = new QPushButton(QStringLiteral("&E.执行SQL"), this);
    auto* pClose = new QPushButton(QStringLiteral("&X.关闭"), this);
    connect(pLoad, &QPushButton::clicked, this, &CSqlMaintenanceDlg::OnLoad);
    connect(pSave, &QPushButton::clicked, this, &CSqlMaintenanceDlg::OnSave);
    connect(pRun, &QPushButton::clicked, this, &QDialog::accept);
    connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* pButtons = new QHBoxLayout;
    for (QPushButton* pButton : {pLoad, pSave, pRun, pClose})
        pButtons->addWidget(pButton);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pSql, 1);
    pLayout->addLayout(pButtons);
}

bool CSqlMaintenanceDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pSql && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Both the main and the keypad Enter count. Only Ctrl is tested, so Shift+Enter runs the
        // text as well. Returning true consumes the key, so the editor adds no line break of its
        // own.
        if (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) {
            if (pKey->modifiers() & Qt::ControlModifier)
                m_pSql->insertPlainText(QStringLiteral("\n"));
            else
                accept();
            return true;
        }
    }
    return CQkDlg::eventFilter(pWatched, pEvent);
}

void CSqlMaintenanceDlg::OnLoad()
{
    QFileDialog dlg(this, QString(), QString(), kFilter);
    UseProgramFileDialog(&dlg);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("sql"));
    // The unit's name, turned into a file name, is proposed; OnSave proposes the same one, so a
    // script saved under it is found again here.
    dlg.selectFile(FileNameOfTitle(m_env.GetUnitName()));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        LoadFile(dlg.selectedFiles().first());
}

void CSqlMaintenanceDlg::OnSave()
{
    // With an empty editor there is nothing to save and no dialog appears.
    if (m_pSql->toPlainText().isEmpty())
        return;
    QFileDialog dlg(this, QString(), QString(), kFilter);
    UseProgramFileDialog(&dlg);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("sql"));
    dlg.selectFile(FileNameOfTitle(m_env.GetUnitName()));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        SaveFile(dlg.selectedFiles().first());
}

bool CSqlMaintenanceDlg::LoadFile(const QString& strPath)
{
    QFile file(strPath);
    // A file that cannot be opened leaves the editor's text as it was, and only the return value
    // tells of it.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = SqlScriptText(file.readAll());
    // The wrap mode is set before the text, so a very long line is never laid out wrapped. A
    // longest line of 10000 still wraps, one of 10001 turns wrapping off, and loading a script
    // with shorter lines turns it on again.
    m_pSql->setLineWrapMode(longestLine(text) > kLongestWrappedLine ? QPlainTextEdit::NoWrap
                                                                    : QPlainTextEdit::WidgetWidth);
    m_pSql->setPlainText(text);
    m_pSql->setFocus();
    return true;
}

bool CSqlMaintenanceDlg::SaveFile(const QString& strPath)
{
    if (!CheckFileNotInUse(strPath))
        return false;
    // QSaveFile collects the bytes in a temporary file and replaces the target only on commit, so
    // a write that fails halfway does not leave a truncated script.
    QSaveFile file(strPath);
    if (!OpenSaveFile(file))
        return false;
    const QByteArray bytes = SqlScriptBytes(m_pSql->toPlainText());
    QString strError;
    // The commit is tried only after all bytes are written. When the write itself fails strError
    // stays empty, and the message takes its reason from the file object instead.
    const bool bWritten = WriteWhole(file, bytes) && CommitSaveFile(file, &strError);
    if (!bWritten)
        ShowMessage(QStringLiteral("保存文档失败。\n") + strPath + u'\n' +
                        (strError.isEmpty() ? file.errorString() : strError),
                    Msg::IconError);
    m_pSql->setFocus();
    return bWritten;
}

bool CSqlMaintenanceDlg::CheckOK()
{
    QString error;
    bool bRun = false;
    {
        // The inner block bounds the run box's life: it outlasts both callbacks that refer to it
        // and is gone before an error message is shown.
        CSqlRunBox box(this);
        bRun = RunMaintenanceSql(
            m_env.GetDatabase(), m_pSql->toPlainText(),
            [&box] {
                // The box is hidden first so that it does not stand beside the question. Only Yes
                // returns true; any other answer declines the commit.
                box.hide();
                return ShowMessage(QStringLiteral("SQL语句处理完毕！提交吗？"),
                                   Msg::YesNo | Msg::IconQuestion) == Msg::IdYes;
            },
            &error, [&box] { return box.Stopped(); });
    }
    if (!bRun)
        ShowMessage(error, Msg::IconError);
    // The result is false even after a successful run, so that accept does not close the dialog
    // and the text stays at hand for the next run.
    return false;
}
