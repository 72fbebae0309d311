// The edit layer of the report document and the operations that replace
// whole layers.
#include "report/QkbbDoc.h"

#include "report/CellLayers.h"

bool CQkbbDoc::SetEditMode(int nMode)
{
    if (nEditMode == nMode)
        return false;
    // An edit, so that the caret lands on a character of the layer shown.
    const Edit edit(*this, {CQkbbChange::Layer, {}});
    nEditMode = nMode;
    return true;
}

bool CQkbbDoc::ReplaceLayers(int nShowLayer, const QList<QPair<int, QList<QByteArray>>>& layers,
                             int nUndoType)
{
    const Edit edit(*this, {CQkbbChange::Layout, {}});
    const CQkbbData before(m_data);
    nEditMode = nShowLayer;
    for (const auto& [nLayer, texts] : layers)
        CellLayers::SetLayerTexts(m_data, texts, nLayer);
    return PushBlockUndo(before, nUndoType);
}

void CQkbbDoc::ResetEditState()
{
    nEditMode = EDIT_MODE_MOTHER_TEXT;
    m_place.bIsChild = 0;
    m_data.varList.Clear();
    m_data.varList.m_nSoft = 3;
    m_data.varList.m_nNo = m_place.nNo;
    m_data.varList.m_nThird = 0;
    m_data.varList.SetDefaults();
    ResetChangeCounters();
}

void CQkbbDoc::ResetChangeCounters()
{
    arrChangeCount.fill(0);
    m_tools.bBold = m_tools.bItalic = m_tools.bUnderline = false;
    m_tools.nAlignH = m_tools.nAlignV = 0;
}
