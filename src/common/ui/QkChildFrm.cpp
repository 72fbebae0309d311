/*
 * Handles the document window's context-help command by entering Qt's What's This mode.
 */
#include "common/ui/QkChildFrm.h"

#include "platform/CommandIds.h"

#include <QWhatsThis>

CQkChildFrm::CQkChildFrm(QWidget* pParent) : ChildFrame(pParent)
{
    addCommand(Cmd::ContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
}
