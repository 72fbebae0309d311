/*
 * Loads the Qt font database on a std::async thread and then adds the fontconfig rule, while a
 * shared future lets the main thread wait for both steps.
 */
#include "platform/ui/FontsAside.h"

#include <QFontDatabase>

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
    // Set before the thread starts, so a wait right after this function returns finds a valid
    // future.
    g_settingsMade = pMade->get_future().share();
    return std::async(std::launch::async, [pMade] {
        // Called only to make the database load; the list is dropped.
        QFontDatabase::families();
        FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kUnhintedFonts),
                                       FcTrue);
        pMade->set_value();
    });
}

void AwaitFontSettings()
{
    if (g_settingsMade.valid())
        g_settingsMade.wait();
}
