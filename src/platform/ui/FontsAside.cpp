#include "platform/ui/FontsAside.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

std::future<void> LoadFontsAside()
{
    return std::async(std::launch::async, [] {
        QFontDatabase::families();
        QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("操作数字"));
    });
}
