#pragma once

#include "platform/LogFont.h"

#include <QString>
#include <QStringList>

// What the font chooser knows apart from its widgets. It changes the font of
// a selection whose parts may differ, so every attribute may be left as it is
// (keep), and only what the operator set is reported, as a font and colour
// and as the rich-text codes (ESC + letter) the caller applies to each part:
//
//   O face   P size   Q colour   G/H bold on/off   A/B italic on/off
//   C/D underline on/off   E/F strike-out on/off
//
// Colours are Windows colour values, 0x00BBGGRR, as the settings store them.
class CFontChoice
{
public:
    enum Attribute
    {
        Bold = 0,
        Italic = 1,
        Underline = 2,
        StrikeOut = 3,
        AttributeCount = 4
    };
    enum State
    {
        On,
        Off,
        Keep
    };

    // strMixed holds the codes of what differs within the selection: those
    // attributes (and the colour, for ESC Q) start as kept.
    CFontChoice(const LogFont& lf, int crColor, const QString& strMixed);

    // The face names to offer for the font database's families, each once:
    // a family two foundries make is listed as "Name [foundry]" twice, a
    // name no other program knows.
    static QStringList FaceNames(const QStringList& families);

    bool IsMixed(char cCode) const;
    State GetState(int nAttribute) const { return m_nState[nAttribute]; }
    void SetState(int nAttribute, State state) { m_nState[nAttribute] = state; }

    // The face and the size ("%d" of the height) to select in the lists when
    // the dialog opens; empty when mixed.
    QString InitialFace() const;
    QString InitialSize() const;

    // The operator picked a face or a size in the lists. Picking a size also
    // counts as choosing the colour shown.
    void PickFace() { m_bFaceChosen = true; }
    void PickSize() { m_bSizeChosen = m_bColorChosen = true; }
    // The colour popup ended with OK: a colour, or keep (bHasColor false).
    void ChooseColor(bool bHasColor, int crColor);
    // On OK: the lists' selected texts, taken only where the operator picked.
    void TakeSelection(const QString& strFace, const QString& strSize);

    bool HasColor() const { return m_bHasColor; }
    // The colour of the sample: white while the colour is kept.
    int SampleColor() const { return m_bHasColor ? m_crColor : 0xFFFFFF; }
    int PreviewColor() const { return m_bHasColor ? m_crColor : m_crStart; }
    // The font of the preview: the starting font with the lists' selections
    // (each when not empty) and every attribute that is not kept.
    LogFont PreviewFont(const QString& strFace, const QString& strSize) const;

    // Applies the operator's choices to *plf and *pcr and lists them in
    // strCodes; nothing else of them changes.
    void GetChosenFont(LogFont* plf, int* pcr, QString& strCodes) const;

private:
    void applyStates(LogFont& lf, QString* pCodes) const;

    LogFont m_lf;       // the starting font
    QString m_strSize;  // picked size, empty when none
    QString m_strFace;  // picked face, empty when none
    QString m_strMixed; // codes of what differs within the selection
    int m_crColor = 0xFFFFFF;
    int m_crStart;
    bool m_bColorChosen = false;
    bool m_bFaceChosen = false;
    bool m_bSizeChosen = false;
    bool m_bHasColor = true; // false while the colour is kept
    State m_nState[AttributeCount];
};
