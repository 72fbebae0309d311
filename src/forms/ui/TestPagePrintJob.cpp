#include "forms/ui/TestPagePrintJob.h"

#include "platform/ui/PrintContext.h"

#include <algorithm>

namespace {
constexpr int kStep = 50;
constexpr int kRight = 1950;
constexpr int kBottom = 2350;
constexpr int kLabelStep = 200;
constexpr int kLastDownLabel = 2400;
constexpr int kLastAcrossLabel = 2000;
constexpr int kMaxLabelHeight = 60;

// Text with its top-left corner at (x, y), as a printer's text output places it.
void drawTextAt(QPainter& painter, int x, int y, const QString& strText)
{
    painter.drawText(x, y + painter.fontMetrics().ascent(), strText);
}
} // namespace

void CTestPagePrintJob::OnPrint(PrintContext* pDC, PrintInfo*)
{
    QPainter& painter = pDC->Painter();
    painter.save();
    pDC->SetDeviceMapping();
    painter.setBrush(Qt::NoBrush);
    // 8 points, but small enough that labels 200 units apart never run into
    // each other on a printer of high resolution.
    QFont font = painter.font();
    font.setPixelSize(std::max(1, std::min(pDC->DpiY() * 8 / 72, kMaxLabelHeight)));
    painter.setFont(font);
    // Squares of 51 units whose edges overlap their neighbours'.
    for (int x = kStep; x <= kRight; x += kStep)
        for (int y = kStep; y <= kBottom; y += kStep)
            painter.drawRect(x, y, kStep, kStep);
    for (int n = kLabelStep; n <= kLastDownLabel; n += kLabelStep)
        drawTextAt(painter, 0, n - 10, QString::number(n));
    for (int n = kLabelStep; n <= kLastAcrossLabel; n += kLabelStep)
        drawTextAt(painter, n - 20, 20, QString::number(n));
    painter.restore();
}
