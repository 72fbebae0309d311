#include "shell/ui/QkDataTypeUi.h"

#include "shell/QkDataType.h"
#include "shell/QkModuleContext.h"
#include "shell/ui/QkMainFrm.h"

CQkDataTypeUi::CQkDataTypeUi(CQkDataType& type) : m_type(type) {}

CQkDataTypeUi::~CQkDataTypeUi() = default;

void CQkDataTypeUi::Attach(CQkMainFrm& frame, CQkModuleContext& context)
{
    Q_ASSERT(!m_pFrame);
    m_pFrame = &frame;
    m_pContext = &context;
    RegisterDocTemplates(frame);
}

void CQkDataTypeUi::addModuleCommand(int nId, const QString& strRight, std::function<void()> handler)
{
    addCommand(nId, std::move(handler));
    addUpdate(nId, [this, strRight](CommandState& state) {
        state.enabled =
            m_pContext && m_pContext->HasModuleRight(m_type.m_nType, strRight) && !m_pFrame->IsDocumentOpen();
    });
}
