/*
 * Routes ShowMessage into record() from construction to destruction, keeping texts and flags but
 * not captions.
 */
#include "platform/MessageRecorder.h"

MessageRecorder::MessageRecorder()
{
    m_previous = SetMessageHandler(
        [this](const QString& text, unsigned flags, const QString&) { return record(text, flags); });
}

MessageRecorder::~MessageRecorder()
{
    // Nested recorders must end in reverse order, or a dead one's handler comes back.
    SetMessageHandler(std::move(m_previous));
}

void MessageRecorder::clear()
{
    m_texts.clear();
    m_flags.clear();
    // Unused answers go too, so script new ones after clearing.
    m_answers.clear();
}

int MessageRecorder::record(const QString& text, unsigned flags)
{
    m_texts.append(text);
    m_flags.append(flags);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return DefaultMessageAnswer(flags);
}
