#include "platform/ui/FontsAside.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Text drawn in family at a size no other test uses, so that no font made
// before the settings changed is used again.
QImage drawn(const QString& family, const QString& text, QFont::HintingPreference hinting)
{
    QFont font(family);
    font.setPixelSize(23);
    font.setHintingPreference(hinting);
    QImage image(160, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

bool installed(const QString& family)
{
    QFont font(family);
    font.setPixelSize(23);
    return QFontInfo(font).family() == family;
}

} // namespace

// The system's settings draw WenQuanYi Micro Hei, the Chinese texts' font,
// unhinted and DejaVu Sans, the Latin one, hinted: the program draws both so.
TEST(FontsAside, FontsTheSettingsLeaveUnhintedAreDrawnUnhinted)
{
    LoadFontsAside().wait();
    AwaitFontSettings();
    const QString chinese = QStringLiteral("WenQuanYi Micro Hei"), latin = QStringLiteral("DejaVu Sans");
    if (!installed(chinese) || !installed(latin))
        GTEST_SKIP() << "the packaged fonts are missing";
    const QString text = QStringLiteral("工资数据 2024");
    EXPECT_EQ(drawn(chinese, text, QFont::PreferNoHinting),
              drawn(chinese, text, QFont::PreferDefaultHinting));
    EXPECT_NE(drawn(latin, text, QFont::PreferNoHinting), drawn(latin, text, QFont::PreferDefaultHinting));
}
