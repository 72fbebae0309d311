#include "platform/ui/FontsAside.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {
// Fonts the settings leave unhinted get the hint style Qt reads.
constexpr char kUnhintedFonts[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="hinting"><bool>false</bool></test>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
  </match>
</fontconfig>)";

std::shared_future<void> g_settingsMade;
} // namespace

std::future<void> LoadFontsAside()
{
    auto pMade = std::make_shared<std::promise<void>>();
    g_settingsMade = pMade->get_future().share();
    return std::async(std::launch::async, [pMade] {
        QFontDatabase::families();
        FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kUnhintedFonts),
                                       FcTrue);
        pMade->set_value();
        // The fallbacks of the scripts the first texts use, which every
        // thread's fonts share: Chinese, and the common script of a line's
        // height.
        const QFontMetrics metrics(QGuiApplication::font());
        metrics.horizontalAdvance(QStringLiteral("操作数字"));
        metrics.height();
    });
}

void AwaitFontSettings()
{
    if (g_settingsMade.valid())
        g_settingsMade.wait();
}
