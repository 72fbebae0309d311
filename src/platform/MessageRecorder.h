#pragma once

#include "platform/Message.h"

#include <QList>
#include <QStringList>

// Captures every message shown while it lives and answers with scripted
// buttons, in order; once the script is used up it answers the default button.
// Lets a test assert the exact text and walk every branch of a dialogue.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void answer(QList<int> buttons) { m_answers = std::move(buttons); }
    const QStringList& texts() const { return m_texts; }
    const QList<unsigned>& flags() const { return m_flags; }
    QString last() const { return m_texts.isEmpty() ? QString() : m_texts.last(); }
    void clear();

private:
    int record(const QString& text, unsigned flags);

    QStringList m_texts;
    QList<unsigned> m_flags;
    QList<int> m_answers;
    MessageHandler m_previous;
};
