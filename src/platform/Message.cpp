#include "platform/Message.h"

#include <QList>

#include <cstdio>
#include <utility>

namespace {
MessageHandler& currentHandler()
{
    static MessageHandler handler;
    return handler;
}

struct Held
{
    QString text;
    unsigned flags;
    QString caption;
};

int g_nHolding = 0;

QList<Held>& heldMessages()
{
    static QList<Held> held;
    return held;
}
} // namespace

HeldMessages::HeldMessages()
{
    ++g_nHolding;
}

HeldMessages::~HeldMessages()
{
    if (--g_nHolding > 0)
        return;
    const QList<Held> held = std::exchange(heldMessages(), {});
    for (const Held& message : held)
        ShowMessage(message.text, message.flags, message.caption);
}

int DefaultMessageAnswer(unsigned nFlags)
{
    const unsigned buttons = nFlags & 0xF;
    const unsigned defButton = (nFlags >> 8) & 0xF;
    switch (buttons) {
    case Msg::OkCancel:
        return defButton == 1 ? Msg::IdCancel : Msg::IdOk;
    case Msg::YesNoCancel:
        return defButton == 2 ? Msg::IdCancel : defButton == 1 ? Msg::IdNo : Msg::IdYes;
    case Msg::YesNo:
        return defButton == 1 ? Msg::IdNo : Msg::IdYes;
    default:
        return Msg::IdOk;
    }
}

namespace {
// A refusal on one line: line breaks, other controls and direction marks in
// a name from elsewhere made the box taller than the screen, or read its
// reason backwards.
QString oneLine(QString text)
{
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            c = u' ';
    }
    return text;
}
} // namespace

void ShowRefusals(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    QStringList lines;
    for (const QString& text : texts.first(std::min(texts.size(), kShownRefusals)))
        lines.append(oneLine(text));
    if (texts.size() > kShownRefusals)
        lines.append(QStringLiteral("……另有%1项被拒绝。").arg(texts.size() - kShownRefusals));
    ShowMessage(lines.join(u'\n'), Msg::IconError);
}

// A copy runs: a handler may put another one in its place while it shows
// the message (the please-wait box does).
int ShowMessage(const QString& strText, unsigned nFlags, const QString& strCaption)
{
    if (g_nHolding > 0 && (nFlags & 0xF) == Msg::Ok) {
        heldMessages().append({strText, nFlags, strCaption});
        return Msg::IdOk;
    }
    if (const MessageHandler handler = currentHandler())
        return handler(strText, nFlags, strCaption);
    std::fprintf(stderr, "%s\n", strText.toUtf8().constData());
    return DefaultMessageAnswer(nFlags);
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}
