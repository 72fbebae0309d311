#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The program's one way to tell the operator something or ask a question, in
// the place of AfxMessageBox. Flags and results keep the Windows values so that
// callers read as the dialogue they stand for.
namespace Msg {
enum Flags : unsigned
{
    Ok = 0x0,
    OkCancel = 0x1,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    IconError = 0x10,
    IconQuestion = 0x20,
    IconWarning = 0x30,
    IconInformation = 0x40,
    DefButton2 = 0x100,
    DefButton3 = 0x200,
};
enum Result : int
{
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};
} // namespace Msg

// Shows text with the given flags and returns the button pressed (Msg::Result).
// Without an installed handler (no window system yet) the text goes to stderr
// and the default button is answered.
int ShowMessage(const QString& strText, unsigned nFlags = Msg::IconError, const QString& strCaption = {});

// Refusals in one error box, a line each in order: the first
// kShownRefusals, then their count. A paste of thousands can refuse
// thousands, and a box each held the clerk for as many clicks. Nothing for
// none.
inline constexpr qsizetype kShownRefusals = 20;
void ShowRefusals(const QStringList& texts);

using MessageHandler = std::function<int(const QString& text, unsigned flags, const QString& caption)>;

// Replaces the handler; returns the previous one. The widget layer installs a
// QMessageBox handler at start-up; tests install a MessageRecorder.
MessageHandler SetMessageHandler(MessageHandler handler);

// While one lives, a box that only tells (its one button OK) waits until the
// outermost one goes, and is shown then; a question is shown at once. Work
// holding a lock that other programs wait for keeps its messages back so.
class HeldMessages
{
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
};

// The answer a box gives when nobody is asked: its default button.
int DefaultMessageAnswer(unsigned nFlags);
