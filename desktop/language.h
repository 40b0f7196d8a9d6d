// The language a desktop program speaks. The program's texts are written in Russian in the code
// (tr()); every other language is a catalog built from translations/PROGRAM_CODE.ts and built
// into the program as :/i18n/PROGRAM_CODE.qm, so a new catalog made with Qt Linguist is a new
// language without a change to the code. Qt's own texts (file dialogs, message-box buttons) come
// from Qt's catalogs of the same language, when the system has them.
//
// Installing a language sends every widget a QEvent::LanguageChange; each window writes its
// texts again on it (changeEvent), so a switch takes effect at once in every open window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QMenuBar;

namespace desktop {

// A language is named by its code: "ru" (the texts in the code), "en", or that of any catalog.
inline const QString kRussian = QStringLiteral("ru");
inline const QString kEnglish = QStringLiteral("en");

// The menu title, the same in every language so that anyone finds it.
inline const QString kLanguageMenuTitle = QStringLiteral("Язык / Language");

// "ru" and the code of every catalog of `program` built into it, in that order.
QStringList AvailableLanguages(const QString& program);
// A language's name in that language: "Русский", "English", "Deutsch".
QString LanguageName(const QString& code);

// Installs the catalogs of `code` (the program's and Qt's own) in place of those installed
// before. False when the program has no catalog of that language; the language stays as it was
// then.
bool InstallLanguage(const QString& program, const QString& code);
// The code of the language installed last ("ru" before any).
QString InstalledLanguage();

// The language chosen in the menu at the last start; "ru" when none was chosen.
QString RecallLanguage();
void RememberLanguage(const QString& code);

// The language a command line asks for with "--lang CODE" or "--lang=CODE", as given (it may
// be no language of the program); empty when it asks for none.
QString RequestedLanguage(const QStringList& arguments);

// Starts the program in its language: the one the command line asks for, else the remembered
// one, and installs it. A message for the user when the command line asks for one that is not
// there (the program then speaks the remembered language); empty otherwise.
QString StartInLanguage(const QStringList& arguments, const QString& program);

// Adds the menu "Язык / Language" to `bar`: an item per available language, named in its own
// language, the installed one checked. Choosing one installs it, remembers it and calls
// `chosen` with its code (for the texts that do not come from catalogs, such as those of the
// machine and of the translation).
QMenu* AddLanguageMenu(QMenuBar& bar, const QString& program,
                       std::function<void(const QString&)> chosen);

}  // namespace desktop
