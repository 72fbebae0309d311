/*
 * Moves text to and from the system clipboard, as plain text or as UTF-8 bytes under a MIME type
 * built from the format number. Writing, reading and the format query all pass that number on as
 * decimal text, 512 as "512", so they must agree on it.
 */
#include "common/ui/QkClipboard.h"

#include "platform/ClipboardText.h"
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// The MIME type that stands for one of the program's private formats.
QString privateMimeType(int nFormat)
{
    return PrivateClipboardType(QString::number(nFormat));
}

// Null without a GUI application object, as in a console program; callers then report failure.
QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}
} // namespace

bool SetClipboardText(const QString& text, int nFormat)
{
    QClipboard* board = clipboard();
    if (!board)
        return false;
    auto* data = new QMimeData;
    if (nFormat == kClipText)
        data->setText(text);
    else
        data->setData(privateMimeType(nFormat), text.toUtf8());
    // The clipboard takes ownership of data, and its former contents in other formats are replaced
    // too.
    board->setMimeData(data);
    return true;
}

bool GetClipboardText(QString& text, int nFormat)
{
    text.clear();
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return false;
    if (nFormat == kClipText) {
        if (!data->hasText())
            return false;
        text = data->text();
        return true;
    }
    // Empty text stored under the format still counts as found and gives true.
    const QString type = privateMimeType(nFormat);
    if (!data->hasFormat(type))
        return false;
    text = QString::fromUtf8(data->data(type));
    return true;
}

bool ClipboardHasFormat(int nFormat)
{
    return nFormat == kClipText ? ClipboardHasText() : ClipboardHasPrivate(QString::number(nFormat));
}
