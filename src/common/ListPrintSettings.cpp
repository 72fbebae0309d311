#include "common/ListPrintSettings.h"

#include "common/DefaultCellFont.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "common/SysCsTabRow.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <utility>

// Stored form: rows of SysCsTab with Cs 9002, CsN the print id, CsNa a key
// number and CsVal the value as text.
//
//   key               value
//   0..3              row heights of title, header, footer, body
//   10, 11, 12        title, header and footer texts
//   20..23            margins left, top, right, bottom
//   30, 31            paper width and length of the portrait sheet
//   40..43            text colours of title, header, footer, body
//   50                orientation (1 landscape)
//   100 * (f + 1) + m member m of font f (f in region order): 0 height,
//                     1 width, 2 escapement, 3 orientation, 4 weight,
//                     5 italic, 6 underline, 7 strike-out, 8 character set,
//                     9 output precision, 10 clip precision, 11 quality,
//                     12 pitch and family, 13 face name
//
// Only the texts are always written; any other key only when its value
// differs from the default, so that loading yields the same values.
namespace {
const int kFontMembers = 14;
const int kFaceMember = 13;

int* fontMember(LogFont& lf, int m)
{
    int* members[kFaceMember] = {
        &lf.lfHeight,        &lf.lfWidth,     &lf.lfEscapement,    &lf.lfOrientation, &lf.lfWeight,
        &lf.lfItalic,        &lf.lfUnderline, &lf.lfStrikeOut,     &lf.lfCharSet,     &lf.lfOutPrecision,
        &lf.lfClipPrecision, &lf.lfQuality,   &lf.lfPitchAndFamily};
    return members[m];
}

// The numeric member of the settings that key stands for; nullptr for a
// text key or a key outside the table.
int* numberForKey(CListPrintSettings& s, int nKey)
{
    if (nKey >= 0 && nKey <= 3)
        return &s.m_nRowHeights[nKey];
    if (nKey >= 20 && nKey <= 23)
        return &s.m_nMargins[nKey - 20];
    if (nKey == 30)
        return &s.m_nPaperWidth;
    if (nKey == 31)
        return &s.m_nPaperLength;
    if (nKey >= 40 && nKey <= 43)
        return &s.m_crColors[nKey - 40];
    if (nKey == 50)
        return &s.m_nLandscape;
    const int f = nKey / 100 - 1;
    const int m = nKey % 100;
    if (f >= 0 && f < 4 && m < kFaceMember)
        return fontMember(s.m_lfFonts[f], m);
    return nullptr;
}

QString* textForKey(CListPrintSettings& s, int nKey)
{
    switch (nKey) {
    case 10:
        return &s.m_strTitle;
    case 11:
        return &s.m_strHeader;
    case 12:
        return &s.m_strFooter;
    }
    const int f = nKey / 100 - 1;
    if (f >= 0 && f < 4 && nKey % 100 == kFaceMember)
        return &s.m_lfFonts[f].lfFaceName;
    return nullptr;
}

// Every key of the table, texts and numbers, in the order they are written.
QList<int> allKeys()
{
    QList<int> keys = {10, 11, 12, 0, 1, 2, 3, 20, 21, 22, 23, 30, 31, 40, 41, 42, 43, 50};
    for (int f = 0; f < 4; ++f)
        for (int m = 0; m < kFontMembers; ++m)
            keys.append(100 * (f + 1) + m);
    return keys;
}
} // namespace

CListPrintSettings::CListPrintSettings()
    : m_strFooter(QStringLiteral("   第 %0/%1 页")), m_nPaperWidth(2100), m_nPaperLength(2970),
      m_nLandscape(0), m_nPrintId(0)
{
    for (int i = 0; i < 4; ++i) {
        m_lfFonts[i] = GetDefaultCellFont();
        m_crColors[i] = 0;
        m_nRowHeights[i] = 80;
        m_nMargins[i] = 200;
    }
    m_lfFonts[Title].lfHeight = 22;
    m_lfFonts[Title].lfFaceName = QStringLiteral("黑体");
    m_lfFonts[Header].lfFaceName = QStringLiteral("楷体_GB2312");
    m_lfFonts[Footer].lfFaceName = QStringLiteral("楷体_GB2312");
    m_nRowHeights[Title] = 120;
}

bool CListPrintSettings::Load(Database* pDb)
{
    if (pDb == nullptr || !pDb->isOpen())
        return false;
    try {
        Statement stmt =
            pDb->prepare(QStringLiteral("Select Val(CsNA),RTrim(CsVal) From SysCsTab Where Cs=? And CsN=?"));
        stmt.bind(1, CS_LIST_PRINT);
        stmt.bind(2, m_nPrintId);
        while (stmt.step()) {
            const int nKey = int(stmt.doubleValue(0));
            const QString strValue = stmt.textValue(1);
            if (int* pNumber = numberForKey(*this, nKey))
                *pNumber = StrToIntDef(strValue, 0);
            else if (QString* pText = textForKey(*this, nKey))
                *pText = nKey >= 100 ? LeftGbkBytes(strValue, 31) : strValue;
        }
    } catch (const DatabaseError&) {
        return false;
    }
    if (m_nLandscape != 0)
        std::swap(m_nPaperWidth, m_nPaperLength);
    return true;
}

void CListPrintSettings::Save(Database* pDb) const
{
    Q_ASSERT(pDb);
    CListPrintSettings self = *this;
    CListPrintSettings defaults;
    Transaction transaction(*pDb);
    pDb->execute(QStringLiteral("Delete From SysCsTab Where Cs=? And CsN=?"), {CS_LIST_PRINT, m_nPrintId});
    const QString strInsert = QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNA,CsVal) Values(?,?,?,?)");
    for (int nKey : allKeys()) {
        QString strValue;
        if (const QString* pText = textForKey(self, nKey)) {
            if (nKey >= 100 && *pText == *textForKey(defaults, nKey))
                continue;
            strValue = *pText;
        } else {
            const int nValue = *numberForKey(self, nKey);
            if (nValue == *numberForKey(defaults, nKey))
                continue;
            strValue = QString::number(nValue);
        }
        pDb->execute(strInsert, {CS_LIST_PRINT, m_nPrintId, QString::number(nKey), strValue});
    }
    transaction.commit();
}
