#include "ui/qt/qt_translation.h"

#include <string>

#include <QCoreApplication>

#include "ui/framework/translation.h"

namespace ombrivote {

namespace {

std::string QtTranslate(std::string_view context, std::string_view text)
{
    const std::string contextText(context);
    const std::string sourceText(text);
    return QCoreApplication::translate(contextText.c_str(), sourceText.c_str()).toStdString();
}

}  // namespace

void InstallQtTranslation()
{
    InstallTranslation(QtTranslate);
}

}  // namespace ombrivote
