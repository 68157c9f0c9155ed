/*
 * Loads the catalogue named after the language, "qtbase_fr" for "fr", into an application that
 * must already exist; English returns false, as nothing is loaded.
 */
#include "ui/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace ombrivote {

bool LoadQtTranslation(std::string_view language)
{
    if (language == "en" || !QCoreApplication::instance())
        return false;
    // installTranslator() takes no ownership; the application, as parent, deletes it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString name = QStringLiteral("qtbase_") + QString::fromUtf8(language.data(), qsizetype(language.size()));
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace ombrivote
