/*
 * Ties one module's data type to the main frame and adds module commands that are enabled only
 * with the right and no open document.
 */
#include "shell/ui/QkDataTypeUi.h"

#include "shell/QkApp.h"
#include "shell/QkDataType.h"
#include "shell/ui/QkMainFrm.h"

CQkDataTypeUi::CQkDataTypeUi(CQkDataType& type) : m_type(type) {}

CQkDataTypeUi::~CQkDataTypeUi() = default;

void CQkDataTypeUi::Attach(CQkMainFrm& frame)
{
    Q_ASSERT(!m_pFrame);
    m_pFrame = &frame;
    RegisterDocTemplates(frame);
}

void CQkDataTypeUi::addModuleCommand(int nId, const QString& strRight, std::function<void()> handler)
{
    addCommand(nId, std::move(handler));
    // Evaluated at update time, so a command added before Attach simply stays disabled until
    // m_pFrame is set.
    addUpdate(nId, [this, strRight](CommandState& state) {
        state.enabled = m_pFrame && m_pFrame->App().HasModuleRight(m_type.m_nType, strRight) &&
                        !m_pFrame->IsDocumentOpen();
    });
}
