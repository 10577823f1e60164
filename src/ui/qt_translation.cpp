/*
 * Loads Qt's base catalogue and installs it; until the application becomes its parent the
 * unique_ptr owns the translator and frees it if loading fails.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace form {

bool installQtChinese(QCoreApplication& application)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator->setParent(&application);
    QCoreApplication::installTranslator(translator.release());
    return true;
}

}  // namespace form
