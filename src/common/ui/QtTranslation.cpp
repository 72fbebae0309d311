#include "common/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {
// The texts of Qt's file dialogs that Qt's own Chinese translation lacks: the
// type column names a folder through the icon provider, whose context the
// translation does not have.
class QtTranslationGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* pszContext, const char* pszSource, const char*, int) const override
    {
        struct Gap
        {
            const char* pszSource;
            const char* pszText;
        };
        static constexpr Gap kGaps[] = {
            {"Folder", "文件夹"}, {"File Folder", "文件夹"}, {"Shortcut", "快捷方式"},
            {"Drive", "驱动器"},  {"Unknown", "未知"},
        };
        if (qstrcmp(pszContext, "QAbstractFileIconProvider") != 0)
            return {};
        for (const Gap& gap : kGaps)
            if (qstrcmp(pszSource, gap.pszSource) == 0)
                return QString::fromUtf8(gap.pszText);
        return {};
    }
    bool isEmpty() const override { return false; }
};
} // namespace

QTranslator* InstallQtTranslation(QCoreApplication* pApp)
{
    auto pTranslator = std::make_unique<QTranslator>(pApp);
    if (!pTranslator->load(QStringLiteral("qtbase_zh_CN"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(pTranslator.get()))
        return nullptr;
    auto pGaps = std::make_unique<QtTranslationGaps>(pTranslator.get());
    if (QCoreApplication::installTranslator(pGaps.get()))
        pGaps.release();
    return pTranslator.release();
}
