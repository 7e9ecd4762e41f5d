#pragma once
// The interface language of the editor and the tool. The source texts are
// Russian; English comes from a translation compiled into the programs.
// Qt's own dialogs and buttons follow through qtbase's translation when the
// system has it.
#include <QLocale>
#include <QString>

#include <optional>

enum class Language { Russian, English };

// "ru" or "en".
QString languageCode(Language language);
// The language a --lang value names ("ru", "en"), nothing for anything else.
std::optional<Language> languageFromCode(const QString& code);
// Russian for a locale name starting with "ru" ("ru_RU.UTF-8"), else English.
Language languageOfLocale(const QString& localeName);
// The language the environment asks for: LC_ALL, then LC_MESSAGES, then LANG
// (the first one set and not empty), as gettext reads them; the system
// locale when none is set.
Language systemLanguage();

// The language chosen in the editor's menu and kept in the settings store
// (QSettings of the application; its identity must be set), if any.
std::optional<Language> storedLanguage();
void storeLanguage(Language language);

// Makes the language current: removes the translators of the previous one
// and installs the program's translation (English) and qtbase's for Qt's own
// texts. Needs a QCoreApplication. When the program's translation cannot be
// loaded, the source texts stay and false is returned; nothing else fails.
bool applyLanguage(Language language);
// The language applied last (Russian before any).
Language currentLanguage();
// How numbers and sizes are written in the current language ("4 512" and
// "113,6 КБ" in Russian, "4,512" and "113.6 KiB" in English), whatever the
// system's locale.
QLocale interfaceLocale();

// Where applyLanguage reads the program's translation; tests point it at a
// missing or damaged file.
void setTranslationFileForTesting(const QString& path);

// The game's own terms built into the program (attributes, skills, traits,
// abilities, districts, restrictions), marked for translation with
// QT_TRANSLATE_NOOP("GameTerms", ...): the name in the interface language,
// and the game's Russian term for a tooltip beside a translated name (empty
// while the interface speaks Russian), so that a player can match them with
// the game.
QString gameTerm(const char* russian);
QString gameTermTooltip(const char* russian);
