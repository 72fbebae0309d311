#include "platform/ui/Clipboard.h"

#include "platform/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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

bool ClipboardHasText()
{
    const QMimeData* pData = clipboardData();
    return pData && pData->hasText();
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
