/*
 * Tracks which parts of a font the operator sets and turns them into a changed font plus the codes
 * to apply. The constructor derives the starting states from the font and the mixed codes; the
 * Pick functions and ChooseColor then raise flags. TakeSelection must follow the picks and precede
 * GetChosenFont, which reads the face and size it stored. PreviewFont takes the list texts
 * directly and so works at any time before that.
 */
#include "common/FontChoice.h"

#include "common/RichText.h"

#include <QRegularExpression>

namespace {

struct AttributeCodes
{
    char cOn;
    char cOff;
};
// Indexed by Attribute, so the rows must stay in the order of that enum.
constexpr AttributeCodes kCodes[CFontChoice::AttributeCount] = {
    {'G', 'H'}, {'A', 'B'}, {'C', 'D'}, {'E', 'F'}};

QString code(char cLetter)
{
    return QString(RICH_TEXT_ESC) + QChar::fromLatin1(cLetter);
}

bool isSet(const LogFont& lf, int nAttribute)
{
    switch (nAttribute) {
    case CFontChoice::Bold:
        // Exactly 700 counts as bold; any other weight starts as Off.
        return lf.lfWeight == 700;
    case CFontChoice::Italic:
        return lf.lfItalic != 0;
    case CFontChoice::Underline:
        return lf.lfUnderline != 0;
    default:
        return lf.lfStrikeOut != 0;
    }
}

void set(LogFont& lf, int nAttribute, bool bOn)
{
    switch (nAttribute) {
    case CFontChoice::Bold:
        lf.lfWeight = bOn ? 700 : 400;
        break;
    case CFontChoice::Italic:
        lf.lfItalic = bOn;
        break;
    case CFontChoice::Underline:
        lf.lfUnderline = bOn;
        break;
    default:
        lf.lfStrikeOut = bOn;
    }
}

} // namespace

CFontChoice::CFontChoice(const LogFont& lf, int crColor, const QString& strMixed)
    : m_lf(lf), m_strMixed(strMixed), m_crStart(crColor)
{
    // A mixed colour leaves m_crColor at its default white; only m_crStart keeps the colour passed
    // in.
    if (IsMixed('Q'))
        m_bHasColor = false;
    else
        m_crColor = crColor;
    for (int i = 0; i < AttributeCount; ++i) {
        // Either code of the pair is enough to mark the attribute as differing.
        if (IsMixed(kCodes[i].cOn) || IsMixed(kCodes[i].cOff))
            m_nState[i] = Keep;
        else
            m_nState[i] = isSet(lf, i) ? On : Off;
    }
}

bool CFontChoice::IsMixed(char cCode) const
{
    return m_strMixed.contains(code(cCode));
}

QStringList CFontChoice::FaceNames(const QStringList& families)
{
    // The suffix goes before duplicates are removed: "Song [A]" and "Song [B]" both become "Song"
    // and then count as one.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList names;
    for (const QString& family : families)
        names.append(QString(family).remove(foundry));
    names.removeDuplicates();
    return names;
}

QString CFontChoice::InitialFace() const
{
    return IsMixed('O') ? QString() : m_lf.lfFaceName;
}

QString CFontChoice::InitialSize() const
{
    // Page fonts keep their height negative, as a character height.
    return IsMixed('P') ? QString() : QString::number(qAbs(m_lf.lfHeight));
}

void CFontChoice::ChooseColor(bool bHasColor, int crColor)
{
    m_bHasColor = bHasColor;
    // Choosing to keep the colour does not reset m_bColorChosen, which is why GetChosenFont tests
    // both flags.
    if (bHasColor) {
        m_crColor = crColor;
        m_bColorChosen = true;
    }
}

void CFontChoice::TakeSelection(const QString& strFace, const QString& strSize)
{
    m_strFace = m_bFaceChosen ? strFace : QString();
    m_strSize = m_bSizeChosen ? strSize : QString();
}

void CFontChoice::applyStates(LogFont& lf, QString* pCodes) const
{
    for (int i = 0; i < AttributeCount; ++i) {
        if (m_nState[i] == Keep)
            continue;
        set(lf, i, m_nState[i] == On);
        if (pCodes)
            *pCodes += code(m_nState[i] == On ? kCodes[i].cOn : kCodes[i].cOff);
    }
}

LogFont CFontChoice::PreviewFont(const QString& strFace, const QString& strSize) const
{
    LogFont lf = m_lf;
    if (!strFace.isEmpty())
        lf.lfFaceName = strFace;
    if (!strSize.isEmpty())
        lf.lfHeight = strSize.toInt();
    // Comes after the size is taken, so a negative starting height is made positive too.
    lf.lfHeight = qAbs(lf.lfHeight);
    applyStates(lf, nullptr);
    return lf;
}

void CFontChoice::GetChosenFont(LogFont* plf, int* pcr, QString& strCodes) const
{
    Q_ASSERT(plf && pcr);
    strCodes.clear();
    if (!m_strFace.isEmpty()) {
        plf->lfFaceName = m_strFace;
        strCodes += code('O');
    }
    if (!m_strSize.isEmpty()) {
        // The list shows sizes without sign, so the starting font's sign is put back: with a start
        // of -14, a picked "18" becomes -18.
        plf->lfHeight = m_lf.lfHeight < 0 ? -m_strSize.toInt() : m_strSize.toInt();
        strCodes += code('P');
    }
    if (m_bColorChosen && m_bHasColor) {
        *pcr = m_crColor;
        strCodes += code('Q');
    }
    // Every state but Keep is reported, touched or not: an unmixed plain font adds the codes H, B,
    // D and F.
    applyStates(*plf, &strCodes);
}
