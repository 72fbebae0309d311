// The report's own settings changed as a whole: passwords, page, variables,
// names and the summary program.
#include "report/BbPageSetupRules.h"
#include "report/QkbbDoc.h"

bool CQkbbDoc::SetPasswords(const QString& strRead, const QString& strWrite)
{
    // Equal passwords return before the Edit exists, because a Settings edit announces itself even
    // when nothing differs.
    if (strRead == m_data.sReadPsd && strWrite == m_data.sWritePsd)
        return false;
    const Edit edit(*this, {CQkbbChange::Settings, {}});
    m_data.sReadPsd = strRead;
    m_data.sWritePsd = strWrite;
    NoteChangeWithoutUndo();
    return true;
}

void CQkbbDoc::ApplyPageSetup(const BbPageValues& values)
{
    const Edit edit(*this, {CQkbbChange::Layout, {}});
    CBbPageSetupRules::ToReport(values, m_data);
    NoteChangeWithoutUndo();
}

bool CQkbbDoc::SetVariables(const CQkVarList& vars)
{
    // Compared before the Edit, so that setting the same variables again announces nothing.
    if (vars == m_data.varList)
        return false;
    const Edit edit(*this, {CQkbbChange::Settings, {}});
    m_data.varList = vars;
    NoteChangeWithoutUndo();
    return true;
}

void CQkbbDoc::NameReport(const QString& strName, const QString& strNumber)
{
    const Edit edit(*this, {CQkbbChange::Settings, {}});
    m_data.sTableName = strName;
    m_data.srptNo = strNumber;
}

void CQkbbDoc::SetSumProgram(const QByteArray& program)
{
    const Edit edit(*this, {CQkbbChange::Settings, {}});
    arrChangeCount[9] = 1;
    m_data.sSumProgram = program;
}

void CQkbbDoc::ClampScales()
{
    const Edit edit(*this, {CQkbbChange::Settings, {}});
    const int nZoom = m_data.nScrFact;
    m_data.ClampScales();
    // A changed zoom alters cell sizes in pixels. This call runs inside the Edit, so the Layout
    // change is held as pending; the destructor merges it with Settings into one Layout
    // announcement and first makes sure the current cell is still shown.
    if (m_data.nScrFact != nZoom)
        Announce({CQkbbChange::Layout, {}});
}
