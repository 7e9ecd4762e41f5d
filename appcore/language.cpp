/*
 * Keeps the interface language as process-wide state: g_current records the language applied last,
 * and the two translators below stay owned here while they are installed in QCoreApplication.
 * applyLanguage removes both before installing new ones, so switching languages never stacks
 * translators. Russian needs only qtbase's file, because the source texts are already Russian. The
 * same "ru"/"en" code ties together the settings store, qtbase's file names and --lang parsing.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <memory>

namespace {
const char kLanguageKey[] = "Settings/Language";
const QString kDefaultTranslation = QStringLiteral(":/i18n/vesksaveeditor_en.qm");

// Russian until applyLanguage runs, because the source texts show with no translator installed.
Language g_current = Language::Russian;
QString g_translationFile = kDefaultTranslation;
// Held here so that the next applyLanguage can find them and take them out of QCoreApplication
// before replacing them.
std::unique_ptr<QTranslator> g_programTranslator;
std::unique_ptr<QTranslator> g_qtTranslator;

void removeTranslator(std::unique_ptr<QTranslator>& translator)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
}
}  // namespace

QString languageCode(Language language)
{
    return language == Language::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}

std::optional<Language> languageFromCode(const QString& code)
{
    if (code == QLatin1String("ru"))
        return Language::Russian;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

Language languageOfLocale(const QString& localeName)
{
    return localeName.startsWith(QLatin1String("ru"), Qt::CaseInsensitive) ? Language::Russian : Language::English;
}

Language systemLanguage()
{
    // An empty value counts as unset and the next variable is read; for example, LC_ALL empty and
    // LANG "ru_RU.UTF-8" gives Russian.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return languageOfLocale(value);
    }
    return languageOfLocale(QLocale::system().name());
}

std::optional<Language> storedLanguage()
{
    // A missing key reads as an empty string, which languageFromCode, like any code other than
    // "ru" or "en", turns into nullopt.
    return languageFromCode(QSettings().value(QLatin1String(kLanguageKey)).toString());
}

void storeLanguage(Language language)
{
    QSettings().setValue(QLatin1String(kLanguageKey), languageCode(language));
}

bool applyLanguage(Language language)
{
    // Both are removed before anything loads, so a failed load below still leaves no translator of
    // the previous language and the source texts show.
    removeTranslator(g_programTranslator);
    removeTranslator(g_qtTranslator);
    g_current = language;

    // Qt's own texts (buttons, file dialogs); a missing file leaves them in English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QLatin1String("qtbase_") + languageCode(language),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        g_qtTranslator = std::move(qt);
    }
    // Russian is the source language, so it has no program translation to load.
    if (language == Language::Russian)
        return true;
    auto program = std::make_unique<QTranslator>();
    // On failure the local unique_ptr frees the unloaded translator and g_programTranslator stays
    // empty.
    if (!program->load(g_translationFile))
        return false;
    QCoreApplication::installTranslator(program.get());
    g_programTranslator = std::move(program);
    return true;
}

QLocale interfaceLocale()
{
    return currentLanguage() == Language::Russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                                  : QLocale(QLocale::English, QLocale::UnitedStates);
}

Language currentLanguage()
{
    return g_current;
}

void setTranslationFileForTesting(const QString& path)
{
    // An empty path restores the built-in resource.
    g_translationFile = path.isEmpty() ? kDefaultTranslation : path;
}

QString gameTerm(const char* russian)
{
    return QCoreApplication::translate("GameTerms", russian);
}

QString gameTermTooltip(const char* russian)
{
    const QString source = QString::fromUtf8(russian);
    const QString shown = gameTerm(russian);
    // Empty when the lookup gave back the source unchanged, that is, in Russian or for a term the
    // translation lacks; otherwise the Russian source, for example the translated name shown with
    // the game's Russian term as tooltip.
    return shown == source ? QString() : source;
}
