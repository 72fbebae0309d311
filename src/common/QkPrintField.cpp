/*
 * Keeps the position, font and text of one print field and converts it to and from a CSysCsTabRow,
 * whose value text holds six numbers and the font face. Load and LoadAll read rows through
 * FromRow, and Save writes through ToRow. FromRow resets the object first, so values missing from
 * a row fall back to the default cell font. m_strText is not part of the row and is empty after
 * loading.
 */
#include "common/QkPrintField.h"

#include "common/DefaultCellFont.h"
#include "common/ScanInts.h"
#include "common/SysCsTabRow.h"
#include "platform/Gbk.h"

CQkPrintField::CQkPrintField()
{
    Reset();
}

void CQkPrintField::Reset()
{
    const LogFont lf = GetDefaultCellFont();
    m_strName.clear();
    m_strText.clear();
    m_nNumber = 0;
    m_nX = 0;
    m_nY = 0;
    m_nHeight = lf.lfHeight;
    m_nWeight = lf.lfWeight;
    m_nItalic = lf.lfItalic;
    m_nUnderline = lf.lfUnderline;
    m_nCharsPerLine = 0;
    m_strFace = lf.lfFaceName;
}

// Width is counted in GBK bytes, a Chinese character taking two. There is at least one line, even
// for an empty text.
int CQkPrintField::SplitLines(QStringList& lines) const
{
    lines.clear();
    QByteArray rest = ToGbk(m_nNumber >= 1000 ? m_strName : m_strText);
    int nLen = m_nCharsPerLine;
    if (nLen <= 0)
        nLen = int(rest.size());
    // With a width of 1 a two-byte character would give a cut of 0 and the loop would not end.
    if (nLen <= 1)
        nLen = 2;
    while (rest.size() > nLen) {
        int nPos = 0;
        while (nPos < nLen)
            nPos += static_cast<unsigned char>(rest[nPos]) >= 0x80 ? 2 : 1;
        // A two-byte character that straddles the line end moves to the next line.
        const int nCut = nPos == nLen ? nLen : nLen - 1;
        lines.append(FromGbk(rest.left(nCut)));
        rest.remove(0, nCut);
    }
    lines.append(FromGbk(rest));
    return int(lines.size());
}

void CQkPrintField::FromRow(const CSysCsTabRow& row)
{
    Reset();
    m_nNumber = row.m_nCsN;
    m_strName = row.m_strCsNa;
    int nPacked = 0;
    int* values[] = {&m_nX, &m_nY, &m_nHeight, &m_nWeight, &m_nItalic, &nPacked};
    QString strRest = row.m_strCsVal;
    int nRead = 0;
    // Stops at the first number without a blank after it; the remaining fields keep their
    // defaults.
    for (int* pValue : values) {
        const qsizetype nBlank = strRest.indexOf(u' ');
        if (nBlank < 0)
            break;
        ScanInts(strRest.left(nBlank), pValue, 1);
        strRest = strRest.mid(nBlank + 1);
        qsizetype nStart = 0;
        while (nStart < strRest.size() && strRest[nStart].isSpace())
            ++nStart;
        strRest.remove(0, nStart);
        ++nRead;
    }
    // The face is all that follows the sixth number, so it may contain blanks itself.
    if (nRead == 6 && !strRest.isEmpty())
        m_strFace = strRest;
    // 401 means underline 1 and 40 characters per line; ToRow packs it the same way, so the
    // underline must stay one digit.
    m_nUnderline = nPacked % 10;
    m_nCharsPerLine = nPacked / 10;
}

void CQkPrintField::ToRow(CSysCsTabRow& row) const
{
    row.m_nCsN = m_nNumber;
    row.m_strCsNa = m_strName;
    row.m_strCsVal = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(m_nX)
                         .arg(m_nY)
                         .arg(m_nHeight)
                         .arg(m_nWeight)
                         .arg(m_nItalic)
                         .arg(m_nUnderline + 10 * m_nCharsPerLine)
                         .arg(m_strFace);
}

int CQkPrintField::Load(int nCs, int nNo, Database* pDb)
{
    CSysCsTabRow row;
    const int nResult = row.Read(nCs, nNo, &row, pDb);
    // Runs whatever Read returned, so the old fields are lost in any case.
    FromRow(row);
    return nResult;
}

// Appends to arr without clearing it, and the count returned includes earlier entries. This object
// serves as the work copy and ends up holding the last row taken.
int CQkPrintField::LoadAll(int nCs, QList<CQkPrintField>& arr, Database* pDb)
{
    CSysCsTabRowArray rows;
    CSysCsTabRow().ReadAll(nCs, &rows, pDb);
    for (const CSysCsTabRow& row : std::as_const(rows)) {
        if (row.m_nCsN <= 0)
            continue;
        FromRow(row);
        arr.append(*this);
    }
    return int(arr.size());
}

void CQkPrintField::Save(int nCs, Database* pDb) const
{
    CSysCsTabRow row;
    ToRow(row);
    // ToRow does not fill in m_nCs, so it is set here before the insert.
    row.m_nCs = nCs;
    CSysCsTabRow(pDb).Insert(row);
}
