#include "platform/ui/Clipboard.h"

#include "platform/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QPointer>

namespace {
QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

const QMimeData* clipboardData()
{
    QClipboard* pBoard = clipboard();
    return pBoard ? pBoard->mimeData() : nullptr;
}
} // namespace

void SetClipboardTable(const QList<QStringList>& rows)
{
    if (QClipboard* pBoard = clipboard())
        pBoard->setText(JoinTableText(rows));
}

QList<QStringList> ClipboardTable()
{
    const QMimeData* pData = clipboardData();
    return pData && pData->hasText() ? SplitTableText(pData->text()) : QList<QStringList>();
}

namespace {
// What the clipboard holds, as last asked: "" stands for text, any other key
// for a MIME type. On X11 each question is a round trip to the clipboard's
// owner, and the tool bars ask four times a second while the program is
// idle. The answers are asked again once the clipboard changes, or the clerk
// comes back from another program.
bool ClipboardHolds(const QString& strType)
{
    QClipboard* pBoard = clipboard();
    if (!pBoard)
        return false;
    static QPointer<QClipboard> s_pWatched;
    static QHash<QString, bool> s_answers;
    if (s_pWatched != pBoard) {
        s_pWatched = pBoard;
        s_answers.clear();
        QObject::connect(pBoard, &QClipboard::changed, pBoard, [](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                s_answers.clear();
        });
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, pBoard,
                         [] { s_answers.clear(); });
    }
    const auto it = s_answers.constFind(strType);
    if (it != s_answers.cend())
        return *it;
    const QMimeData* pData = pBoard->mimeData();
    const bool bHolds = pData && (strType.isEmpty() ? pData->hasText() : pData->hasFormat(strType));
    s_answers.insert(strType, bHolds);
    return bHolds;
}
} // namespace

bool ClipboardHasText()
{
    return ClipboardHolds(QString());
}

void SetClipboardPrivate(const QString& strKind, const QByteArray& data)
{
    QClipboard* pBoard = clipboard();
    if (!pBoard)
        return;
    auto* pData = new QMimeData;
    pData->setData(PrivateClipboardType(strKind), data);
    pBoard->setMimeData(pData);
}

QByteArray ClipboardPrivate(const QString& strKind)
{
    const QMimeData* pData = clipboardData();
    return pData ? pData->data(PrivateClipboardType(strKind)) : QByteArray();
}

bool ClipboardHasPrivate(const QString& strKind)
{
    return ClipboardHolds(PrivateClipboardType(strKind));
}
