/*
 * Runs an action and turns a DatabaseError escaping it into false; exceptions of other types pass
 * through to the caller.
 */
#include "platform/ErrorBoundary.h"

#include "platform/DatabaseError.h"
#include "platform/Message.h"

namespace {
bool g_bShowing = false; // a boundary's error box is up
} // namespace

bool RunAtBoundary(const std::function<void()>& fn, bool bShow)
{
    try {
        fn();
        return true;
    } catch (const DatabaseError& error) {
        if (bShow && !g_bShowing) {
            g_bShowing = true;
            ShowMessage(error.message(), Msg::IconError);
            g_bShowing = false;
        }
        return false;
    }
}
