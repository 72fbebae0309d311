#include "platform/ui/FontsAside.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

std::future<void> LoadFontsAside()
{
    return std::async(std::launch::async, [] {
        QFontDatabase::families();
        // The fallbacks of the scripts the first texts use, which every
        // thread's fonts share: Chinese, and the common script of a line's
        // height.
        const QFontMetrics metrics(QGuiApplication::font());
        metrics.horizontalAdvance(QStringLiteral("操作数字"));
        metrics.height();
    });
}
