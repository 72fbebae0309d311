#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>

// Reads a PDF that a test printed back through pdftotext, pdfinfo and
// pdftoppm (poppler-utils).

// The text of each page, in page order, laid out as printed.
inline QStringList PdfPages(const QString& strFile)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), strFile, QStringLiteral("-")});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(proc.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends the last page with a form feed too
    return pages;
}

// One word of a page with its box in points from the sheet's top-left corner.
struct PdfWord
{
    int nPage; // from 1
    double xMin, yMin, xMax, yMax;
    QString strText;
};

inline QList<PdfWord> PdfWords(const QString& strFile)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), strFile, QStringLiteral("-")});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return {};
    const QString strHtml = QString::fromUtf8(proc.readAllStandardOutput());
    static const QRegularExpression reItem(
        QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int nPage = 0;
    for (auto it = reItem.globalMatch(strHtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++nPage;
            continue;
        }
        words.append({nPage, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble(), m.captured(5)});
    }
    return words;
}

// The page size in points of every page ("595.276 x 841.89" for A4 portrait).
inline QList<QSizeF> PdfPageSizes(const QString& strFile)
{
    QProcess proc;
    proc.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("9999"), strFile});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return {};
    static const QRegularExpression reSize(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    QList<QSizeF> sizes;
    for (auto it = reSize.globalMatch(QString::fromUtf8(proc.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

// The document's title ("" when it has none).
inline QString PdfTitle(const QString& strFile)
{
    QProcess proc;
    proc.start(QStringLiteral("pdfinfo"), {strFile});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return {};
    static const QRegularExpression reTitle(QStringLiteral("^Title: +(.*)$"),
                                            QRegularExpression::MultilineOption);
    return reTitle.match(QString::fromUtf8(proc.readAllStandardOutput())).captured(1);
}

// Page nPage (from 1) rendered in grey at nDpi, written beside the PDF; a
// null image when it cannot be.
inline QImage PdfPageImage(const QString& strFile, int nPage, int nDpi)
{
    const QString strPage = QString::number(nPage);
    const QString strRoot = strFile + QStringLiteral("-page") + strPage;
    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-f"), strPage, QStringLiteral("-l"), strPage, QStringLiteral("-r"),
                QString::number(nDpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                QStringLiteral("-png"), strFile, strRoot});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return {};
    return QImage(strRoot + QStringLiteral(".png"));
}
