/*
 * Binds a module's widget side to the main frame and registers its settings commands, whose
 * enabling rule reads the frame and context that Attach stores.
 */
#include "module/ui/QkDataTypeUi.h"

#include "module/QkDataType.h"
#include "module/QkModuleContext.h"
#include "module/ui/QkModuleFrame.h"

CQkDataTypeUi::CQkDataTypeUi(CQkDataType& type) : m_type(type) {}

CQkDataTypeUi::~CQkDataTypeUi() = default;

void CQkDataTypeUi::Attach(CQkModuleFrame& frame, CQkModuleContext& context)
{
    Q_ASSERT(!m_pFrame);
    m_pFrame = &frame;
    m_pContext = &context;
    // Comes last so that an override can already use Frame() and Context().
    RegisterDocTemplates(frame);
}

void CQkDataTypeUi::addModuleCommand(int nId, const QString& strRight, std::function<void()> handler)
{
    addCommand(nId, std::move(handler));
    addUpdate(nId, [this, strRight](CommandState& state) {
        // Evaluated at each update, so a new login or an opened document takes effect. Before
        // Attach the null context ends the test first, leaving the command disabled and m_pFrame
        // untouched.
        state.enabled =
            m_pContext && m_pContext->HasModuleRight(m_type.m_nType, strRight) && !m_pFrame->IsDocumentOpen();
    });
}
