#include "platform/ui/Clipboard.h"

#include "platform/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <optional>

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

// Whether the clipboard holds text, as last asked. On X11 the question is a
// round trip to the clipboard's owner, and the tool bars ask it four times a
// second while the program is idle. The answer is asked again once the
// clipboard changes, or the clerk comes back from another program.
bool ClipboardHasText()
{
    QClipboard* pBoard = clipboard();
    if (!pBoard)
        return false;
    static QPointer<QClipboard> s_pWatched;
    static std::optional<bool> s_hasText;
    if (s_pWatched != pBoard) {
        s_pWatched = pBoard;
        s_hasText.reset();
        QObject::connect(pBoard, &QClipboard::changed, pBoard, [](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                s_hasText.reset();
        });
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, pBoard,
                         [] { s_hasText.reset(); });
    }
    if (!s_hasText) {
        const QMimeData* pData = pBoard->mimeData();
        s_hasText = pData && pData->hasText();
    }
    return *s_hasText;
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
    const QMimeData* pData = clipboardData();
    return pData && pData->hasFormat(PrivateClipboardType(strKind));
}
