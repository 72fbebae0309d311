/*
 * Finds the pinyin initial of a character from its two GBK bytes: by range in kLevel1 for the
 * level-1 characters, by index in g_szPinyinLevel2 for level 2. GetPinyinInitials walks a text,
 * asks for one character at a time and keeps only real letters.
 */
#include "common/QkPinyin.h"

#include "common/PinyinTable.h"
#include "platform/Gbk.h"

namespace {

// Level-1 characters (area-position codes 1601..5589) are ordered by pinyin:
// each row gives the code of the first character of an initial.
struct Level1Start
{
    int nCode;
    char cInitial;
};
constexpr Level1Start kLevel1[] = {
    {1601, 'A'}, {1637, 'B'}, {1833, 'C'}, {2078, 'D'}, {2274, 'E'}, {2302, 'F'}, {2433, 'G'}, {2594, 'H'},
    {2787, 'J'}, {3106, 'K'}, {3212, 'L'}, {3472, 'M'}, {3635, 'N'}, {3722, 'O'}, {3730, 'P'}, {3858, 'Q'},
    {4027, 'R'}, {4086, 'S'}, {4390, 'T'}, {4558, 'W'}, {4684, 'X'}, {4925, 'Y'}, {5249, 'Z'},
};
constexpr int kLevel1Last = 5589;

} // namespace

QString GetPinyinInitial(const QString& strChar)
{
    if (strChar.isEmpty() || strChar[0].unicode() < 0x80)
        return {};
    const QByteArray gbk = ToGbk(strChar.left(strChar[0].isHighSurrogate() ? 2 : 1));
    if (gbk.size() != 2)
        return {};
    const int nLead = static_cast<unsigned char>(gbk[0]);
    const int nTrail = static_cast<unsigned char>(gbk[1]);
    // Bytes below 0xA1 lie outside GB2312, and a lower trail byte would make the table index below
    // wrong.
    if (nLead < 0xA1 || nTrail < 0xA1)
        return {};

    // Bytes B2 BF give 18 * 100 + 31 = 1831, which lies from 1637 up to 1833, so B.
    const int nCode = (nLead - 0xA0) * 100 + (nTrail - 0xA0);
    if (nCode >= kLevel1[0].nCode && nCode <= kLevel1Last) {
        char cInitial = kLevel1[0].cInitial;
        // The last row starting at or below nCode wins, so the rows must stay in ascending order.
        for (const Level1Start& row : kLevel1)
            if (row.nCode <= nCode)
                cInitial = row.cInitial;
        return QString(QChar::fromLatin1(cInitial));
    }
    // 32 lead bytes with 94 characters each: D8 A1 is index 0, F7 FE is 3007.
    if (nLead >= 0xD8 && nLead <= 0xF7 && nTrail <= 0xFE)
        return QString(QChar::fromLatin1(g_szPinyinLevel2[(nLead - 0xD8) * 94 + (nTrail - 0xA1)]));
    return {};
}

QString GetPinyinInitials(const QString& str)
{
    QString result;
    for (qsizetype i = 0; i < str.size(); ++i) {
        const QChar ch = str[i];
        if (ch.unicode() < 0x80) {
            result += ch;
            continue;
        }
        const qsizetype nWidth = ch.isHighSurrogate() && i + 1 < str.size() ? 2 : 1;
        const QString strInitial = GetPinyinInitial(str.mid(i, nWidth));
        if (strInitial.size() == 1 && strInitial[0] >= u'A' && strInitial[0] <= u'Z')
            result += strInitial;
        // The loop adds the other step, so a surrogate pair is passed as one character.
        i += nWidth - 1;
    }
    return result;
}
