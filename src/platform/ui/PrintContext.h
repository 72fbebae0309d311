#pragma once

#include <QPainter>

class QPaintDevice;
class QPrinter;

// A painter on a device together with the metrics that printing code asks of
// a printer: resolution, printable area and physical page. On a printer the
// origin is the printable area's corner and the unit one device pixel, as on
// a printer's device context; SetTenthMmMapping switches to 0.1 mm so that
// one paint routine serves screen, printer and preview. A PDF file is written
// beside its name and put in place only when the whole document is in it.
class PrintContext
{
public:
    explicit PrintContext(QPrinter* pPrinter); // a printing context
    explicit PrintContext(QPaintDevice* pDevice);
    PrintContext(const PrintContext&) = delete;
    PrintContext& operator=(const PrintContext&) = delete;
    ~PrintContext();

    bool IsPrinting() const { return m_pPrinter != nullptr; }
    QPrinter* Printer() const { return m_pPrinter; }
    QPainter& Painter() { return m_painter; }

    // Starts drawing; on a printer this starts the document. False when the
    // device refuses (the file cannot be written, the printer is gone).
    bool Begin();
    // Ends the current page and starts the next one; false when the printer refuses.
    bool NewPage();
    // Ends the document; false when it could not be finished (a PDF file then
    // keeps what it held before).
    bool End();
    // Discards the document begun (spooled pages are dropped, a PDF file
    // keeps what it held before).
    void Abort();

    int DpiX() const;            // dots per inch across
    int DpiY() const;            // dots per inch down
    int HorzRes() const;         // printable width, pixels
    int VertRes() const;         // printable height, pixels
    int HorzSizeMm() const;      // printable width, mm
    int VertSizeMm() const;      // printable height, mm
    int PhysicalWidth() const;   // whole sheet, pixels
    int PhysicalHeight() const;  // whole sheet, pixels
    int PhysicalOffsetX() const; // unprintable left edge, pixels
    int PhysicalOffsetY() const; // unprintable top edge, pixels

    // One logical unit becomes 0.1 mm, the origin staying at the printable
    // area's corner.
    void SetTenthMmMapping();
    // Back to device pixels.
    void SetDeviceMapping();

private:
    bool printsToPdfFile() const;
    bool startPartFile();
    bool finishPartFile(bool bWhole);

    QPaintDevice* m_pDevice;
    QPrinter* m_pPrinter;
    QPainter m_painter;
    QString m_strTarget; // the PDF file named, while the pages go to m_strPart
    QString m_strPart;   // beside m_strTarget; empty unless a PDF file is begun
};
