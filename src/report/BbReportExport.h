#pragma once

#include "platform/LogFont.h"

#include <QByteArray>
#include <QString>

class CQkbbData;

// The text and Excel exports of a report (另存为). Each cell exports its
// export text: part 0 without its rich-text codes or, where that is blank,
// the part of the edit layer nLayer without codes. Both files are written
// through a temporary file that replaces the target only when complete, so
// a failure leaves an earlier file as it was.
class CBbReportExport
{
public:
    explicit CBbReportExport(const CQkbbData& data);

    // GBK bytes.
    QByteArray ExportCellText(int nCol, int nRow, int nLayer) const;
    // Tabs between cells, CR LF between rows, nothing after the last; GBK.
    // False with pError set on failure.
    bool ExportText(const QString& strPath, int nLayer, QString* pError = nullptr) const;
    // An .xlsx with the report's sizes, spans, lines, alignment, number
    // formats and fonts; a vertical span holds the texts the grid stacks in
    // it, one a line. False with pError set on failure.
    bool ExportExcel(const QString& strPath, int nLayer, QString* pError = nullptr) const;

    // The font and colour in force after the codes of text: at its first
    // visible character (nMaxBytes 0), or after nMaxBytes visible bytes.
    // pDefFont null: the report's default cell font; pDefColor null: black.
    void ParseFormattedText(const QByteArray& text, int nMaxBytes, LogFont& font, int& nColor,
                            const LogFont* pDefFont = nullptr, const int* pDefColor = nullptr) const;

    // The name the export proposes and logs: the report's, or "泓岳丰报表".
    QString ExportName() const;

private:
    // A cell's export text as the grid shows it: a number rounded to its
    // format, where a zero shows as nothing; any other text trimmed.
    QString GridText(int nCol, int nRow, int nLayer) const;
    // The export text of a number cell as the grid shows it: rounded and
    // with the decimals of its format; any other text as it stands.
    QString ShownNumber(int nCol, int nRow, int nLayer) const;
    // The texts the grid stacks in a vertical span of nRows from (nCol,
    // nRow), one a line; null where it shows the first row's text alone.
    QString StackedText(int nCol, int nRow, int nRows, int nLayer) const;

    const CQkbbData& m_data;
};
