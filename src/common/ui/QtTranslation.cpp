#include "common/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

QTranslator* InstallQtTranslation(QCoreApplication* pApp)
{
    auto pTranslator = std::make_unique<QTranslator>(pApp);
    if (!pTranslator->load(QStringLiteral("qtbase_zh_CN"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(pTranslator.get()))
        return nullptr;
    return pTranslator.release();
}
