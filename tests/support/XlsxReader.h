#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// Reads back what a test needs of a written .xlsx: the first sheet's cells
// (value, kind, style), its merges and column widths, and the styles' number
// formats, alignments, fonts and borders. The parts come out of the zip
// through unzip (scripts/deps.sh).
class XlsxReader
{
public:
    struct Cell
    {
        QString strKind;  // "s" text, "n" number, "f" formula, "" blank
        QString strValue; // the text, or the number as written
        int nStyle = 0;
    };
    struct Style
    {
        QString strNumberFormat;
        QString strHAlign, strVAlign;
        QString strFont;
        double dSize = 0;
        QString strLeft, strTop, strRight, strBottom; // "thin", "thick", "" ...
    };

    explicit XlsxReader(const QString& strPath, const QString& strSheet = QStringLiteral("sheet1"))
    {
        readStrings(part(strPath, "xl/sharedStrings.xml")); // missing when no cell holds text
        readStyles(part(strPath, "xl/styles.xml"));
        const QByteArray sheet = part(strPath, "xl/worksheets/" + strSheet + ".xml");
        m_bOk = !sheet.isEmpty();
        readSheet(sheet);
    }

    bool ok() const { return m_bOk; }
    bool has(const QString& ref) const { return m_cells.contains(ref); }
    Cell cell(const QString& ref) const { return m_cells.value(ref); }
    QString text(const QString& ref) const { return cell(ref).strValue; }
    Style style(const QString& ref) const { return m_styles.value(cell(ref).nStyle); }
    QStringList merges() const { return m_merges; }
    // As stored: the width in characters plus the cell padding (about 0.71).
    double columnWidth(int nCol) const { return m_widths.value(nCol + 1, -1); } // 0-based column
    // The refs of all cells of a row (1-based), in order.
    QStringList row(int nRow) const
    {
        QStringList refs;
        for (const QString& ref : m_order)
            if (rowOf(ref) == nRow)
                refs << ref;
        return refs;
    }
    int lastRow() const
    {
        int n = 0;
        for (const QString& ref : m_order)
            n = std::max(n, rowOf(ref));
        return n;
    }

private:
    static int rowOf(const QString& ref)
    {
        qsizetype i = 0;
        while (i < ref.size() && ref[i].isLetter())
            ++i;
        return ref.mid(i).toInt();
    }

    static QByteArray part(const QString& strPath, const QString& strPart)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), strPath, strPart});
        unzip.waitForFinished();
        return unzip.readAllStandardOutput();
    }

    void readStrings(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        QString current;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == u"t" && inSi) {
                current += r.readElementText();
            } else if (r.isEndElement() && r.name() == u"si") {
                inSi = false;
                m_strings << current;
            }
        }
    }

    void readStyles(const QByteArray& xml)
    {
        QMap<int, QString> formats{{0, "General"}, {1, "0"},        {2, "0.00"},
                                   {3, "#,##0"},   {4, "#,##0.00"}, {49, "@"}};
        QList<std::pair<QString, double>> fonts;
        QList<QStringList> borders;
        QXmlStreamReader r(xml);
        QString section;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            const auto a = r.attributes();
            const QString name = r.name().toString();
            if (name == "numFmt")
                formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
            else if (name == "fonts" || name == "borders" || name == "cellXfs" || name == "cellStyleXfs")
                section = name;
            else if (section == "fonts" && name == "font")
                fonts.append(std::pair<QString, double>());
            else if (section == "fonts" && name == "sz")
                fonts.back().second = a.value("val").toDouble();
            else if (section == "fonts" && name == "name")
                fonts.back().first = a.value("val").toString();
            else if (section == "borders" && name == "border")
                borders.append(QStringList(4));
            else if (section == "borders" &&
                     (name == "left" || name == "top" || name == "right" || name == "bottom"))
                borders.back()[QStringList{"left", "top", "right", "bottom"}.indexOf(name)] =
                    a.value("style").toString();
            else if (section == "cellXfs" && name == "xf") {
                Style s;
                s.strNumberFormat = formats.value(a.value("numFmtId").toInt());
                const int font = a.value("fontId").toInt();
                if (font < fonts.size())
                    std::tie(s.strFont, s.dSize) = fonts[font];
                const int border = a.value("borderId").toInt();
                if (border < borders.size()) {
                    s.strLeft = borders[border][0];
                    s.strTop = borders[border][1];
                    s.strRight = borders[border][2];
                    s.strBottom = borders[border][3];
                }
                m_styles.append(s);
            } else if (section == "cellXfs" && name == "alignment") {
                m_styles.back().strHAlign = a.value("horizontal").toString();
                m_styles.back().strVAlign = a.value("vertical").toString();
            }
        }
    }

    void readSheet(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        QString ref;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            const auto a = r.attributes();
            if (r.name() == u"c") {
                ref = a.value("r").toString();
                Cell c;
                c.strKind = a.value("t").toString();
                c.nStyle = a.value("s").toInt();
                m_cells[ref] = c;
                m_order << ref;
            } else if (r.name() == u"v" && m_cells[ref].strKind != "f") {
                Cell& c = m_cells[ref];
                c.strValue = r.readElementText();
                if (c.strKind == "s")
                    c.strValue = m_strings.value(c.strValue.toInt());
                else if (c.strKind.isEmpty())
                    c.strKind = "n";
            } else if (r.name() == u"f") {
                m_cells[ref].strKind = "f";
                m_cells[ref].strValue = r.readElementText();
            } else if (r.name() == u"mergeCell") {
                m_merges << a.value("ref").toString();
            } else if (r.name() == u"col") {
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    m_widths[c] = a.value("width").toDouble();
            }
        }
    }

    bool m_bOk = false;
    QStringList m_strings;
    QList<Style> m_styles;
    QMap<QString, Cell> m_cells;
    QStringList m_order;
    QStringList m_merges;
    QMap<int, double> m_widths; // 1-based column
};
