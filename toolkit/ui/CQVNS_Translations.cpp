/*
 * Keeps at most one Qt translator installed for the program and swaps it when the language
 * changes. Needs a running QCoreApplication.
 */
#include "toolkit/ui/CQVNS_Translations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstring>
#include <memory>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

namespace {
std::unique_ptr<QTranslator>& Installed()
{
    // Qt does not take ownership of an installed translator, so it must be kept alive here.
    static std::unique_ptr<QTranslator> s_Translator;
    return s_Translator;
}

void RemoveInstalled()
{
    if (Installed() && QCoreApplication::instance())
        QCoreApplication::removeTranslator(Installed().get());
    Installed().reset();
}
} // namespace

bool QV_LoadTranslations(const char* pFolder, const char* pLanguage)
{
    if (!QCoreApplication::instance())
        return false;
    if (!pLanguage || !*pLanguage || std::strcmp(pLanguage, "en") == 0) {
        RemoveInstalled();
        return true;
    }
    // Language codes name files: nothing that could lead out of the folder.
    for (const char* p = pLanguage; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == '.')
            return false;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("mivora_") + QString::fromUtf8(pLanguage);
    // The new file is loaded before the old translator is removed, so a failure leaves the current
    // language in place. Qt adds the .qm ending and tries shorter names, so pt_BR can fall back to
    // pt.
    if (!pFolder || !translator->load(name, QString::fromUtf8(pFolder)))
        return false;
    RemoveInstalled();
    QCoreApplication::installTranslator(translator.get());
    Installed() = std::move(translator);
    return true;
}

bool QV_LoadLanguageTranslations()
{
    CQV_Path bundle;
    if (!QV_GetBundlePath(&bundle))
        return false;
    std::string folder = bundle.GetPathString();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    folder += "translations";
    // A null language from the bundle selects the built-in English.
    return QV_LoadTranslations(folder.c_str(), QV_GetLanguageBundle());
}
