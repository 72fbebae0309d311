#include "platform/Message.h"

#include <cstdio>

namespace {
MessageHandler& currentHandler()
{
    static MessageHandler handler;
    return handler;
}
} // namespace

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

// A copy runs: a handler may put another one in its place while it shows
// the message (the please-wait box does).
int ShowMessage(const QString& strText, unsigned nFlags, const QString& strCaption)
{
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
