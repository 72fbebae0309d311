/*
 * Checks that picture ids lead to icons that can be drawn, and how these depend on the icon theme
 * in force. An icon object alone proves little, so drawn renders it to an image, which is null
 * when there is no picture. The theme is a setting of the whole process; ThemeScope changes it for
 * one block and puts the old name back, so the tests do not affect each other through it.
 */
#include "common/ui/ResourceIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage drawn(const QIcon& icon, int nSize)
{
    return icon.pixmap(nSize, nSize).toImage();
}

// Turns to another icon theme for the life of the object.
class ThemeScope
{
public:
    // The old name is saved in the initialiser, before the body replaces it.
    explicit ThemeScope(const QString& strTheme) : m_strSaved(QIcon::themeName())
    {
        QIcon::setThemeName(strTheme);
    }
    ~ThemeScope() { QIcon::setThemeName(m_strSaved); }

private:
    QString m_strSaved;
};

} // namespace

// Every icon and picture id that the code and the program's documents use.
TEST(ResourceIcon, EveryIdInUseHasAPicture)
{
    // The use is only text for the failure message. An id that the program starts to use needs a
    // row here to be covered.
    const struct
    {
        int nId;
        const char* pszUse;
    } cases[] = {
        {128, "every dialog"},
        {129, "year file in the account-set tree"},
        {130, "operation log"},
        {304, "report module"},
        {313, "payroll module"},
        {405, "search animation 1"},
        {406, "search animation 2"},
        {407, "search animation 3"},
        {409, "pages down first"},
        {410, "pages across first"},
        {412, "form template page"},
        {600, "closed folder, format, department"},
        {601, "open folder"},
        {605, "salary table editing"},
        {606, "root of the account sets"},
        {609, "business months"},
        {610, "password"},
        {611, "employee"},
        {612, "transfer item without data"},
        {613, "transfer item with data"},
        {614, "operator"},
        {615, "right"},
        {616, "salary query, item"},
        {620, "month"},
        {621, "variable"},
        {622, "print field"},
        {625, "child table"},
        {626, "column, pay slip"},
        {627, "head word"},
        {628, "head note"},
        {632, "individual annual salary table"},
        {642, "salary summary"},
        {686, "page fonts"},
        {700, "check passed"},
        {701, "check failed"},
        {702, "check in error"},
        {703, "not checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nId << " " << c.pszUse);
        const QIcon icon = ResourceIcon(c.nId);
        // Both sizes are drawn, since a picture could be present at one of them and missing at the
        // other.
        EXPECT_FALSE(drawn(icon, 16).isNull());
        EXPECT_FALSE(drawn(icon, 32).isNull());
    }
    // An unknown id gives a null icon rather than some substitute picture.
    EXPECT_TRUE(ResourceIcon(1).isNull()) << "an id the program does not have";
}

TEST(ResourceIcon, CheckMarksDifferFromEachOther)
{
    // The condition i < j takes each pair once and never compares an id with itself, so four ids
    // give six comparisons.
    const int ids[] = {700, 701, 702, 703};
    for (int i : ids)
        for (int j : ids)
            if (i < j) {
                SCOPED_TRACE(testing::Message() << i << " " << j);
                // Compares the drawn pixels, so two ids that lead to the same picture fail even
                // though their icon objects are separate.
                EXPECT_NE(drawn(ResourceIcon(i), 16), drawn(ResourceIcon(j), 16));
            }
}

// Standard icons come from the desktop's theme; a desktop without them
// (or without a theme) gets the packaged theme's.
TEST(ResourceIcon, StandardIconsFallBackToThePackagedTheme)
{
    const QIcon desktop = ResourceIcon(600);
    EXPECT_EQ(desktop.name(), "folder");
    // No theme of this name is expected to exist, so the second icon can only come from the
    // fallback. It is requested anew after the switch.
    ThemeScope scope("no-such-theme");
    const QIcon fallback = ResourceIcon(600);
    EXPECT_EQ(fallback.name(), "folder");
    EXPECT_FALSE(drawn(fallback, 16).isNull());
}

// Without a desktop Qt names no theme (offscreen) or only hicolor (X11): the
// packaged theme comes first. A desktop's own theme stays first.
TEST(ResourceIcon, PackagedThemeComesFirstWithoutADesktopTheme)
{
    const struct
    {
        const char* pszNamed;
        // An empty name and "hicolor" are both replaced by the packaged theme, while "breeze"
        // stays. In all three cases the packaged theme becomes the fallback, which covers icons
        // that the desktop's theme lacks.
        const char* pszUsed;
    } cases[] = {{"", kPackagedIconTheme}, {"hicolor", kPackagedIconTheme}, {"breeze", "breeze"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszNamed);
        // Created inside the loop, so each case starts from its own theme and not from what the
        // case before it left.
        ThemeScope scope(QString::fromLatin1(c.pszNamed));
        UsePackagedIconTheme();
        EXPECT_EQ(QIcon::themeName(), QLatin1String(c.pszUsed));
        EXPECT_EQ(QIcon::fallbackThemeName(), QLatin1String(kPackagedIconTheme));
    }
}
