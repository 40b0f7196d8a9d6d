/*
 * Switches the running program's language by swapping Qt translators, and keeps the user's choice
 * in QSettings. Start-up and the menu both go through InstallLanguage, which either replaces the
 * installed set or leaves it untouched. That set is one object without a lock, so it belongs to
 * the GUI thread. QSettings is opened by its default constructor, so the application's names must
 * be set before a language is recalled or remembered.
 */
#include "desktop/language.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTranslator>
#include <memory>

namespace desktop {
namespace {

const QString kLanguageKey = QStringLiteral("language");

QString CatalogPath(const QString& program, const QString& code) {
    return QStringLiteral(":/i18n/%1_%2.qm").arg(program, code);
}

// The installed translators; replaced as a whole when the language changes.
struct Installed {
    QString code = kRussian;
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

// Built at the first call. Until an install succeeds it holds "ru" and no translators, which
// matches the texts in the code.
Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

QStringList AvailableLanguages(const QString& program) {
    QStringList codes{kRussian};
    const QString prefix = program + '_';
    const QStringList catalogs =
        QDir(QStringLiteral(":/i18n")).entryList({prefix + "*.qm"}, QDir::Files, QDir::Name);
    for (const QString& file : catalogs) {
        // For a program "demo", "demo_de.qm" loses the 5 characters of "demo_" and then the 3 of
        // ".qm", leaving "de".
        const QString code = file.mid(prefix.size()).chopped(3);
        if (!codes.contains(code)) codes << code;
    }
    return codes;
}

QString LanguageName(const QString& code) {
    if (code == kRussian) return QStringLiteral("Русский");
    if (code == kEnglish) return QStringLiteral("English");
    const QLocale locale(code);
    // A code Qt does not know gives the C locale, and the bare code is then shown.
    QString name = locale.language() == QLocale::C ? code : locale.nativeLanguageName();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

bool InstallLanguage(const QString& program, const QString& code) {
    auto programCatalog = std::make_unique<QTranslator>();
    // Loaded before anything is removed, so a failure returns with the old language intact.
    // Russian skips the load.
    if (code != kRussian && !programCatalog->load(CatalogPath(program, code))) return false;
    // Qt's own texts; a system without Qt's catalogs keeps Qt's English ones.
    auto qtCatalog = std::make_unique<QTranslator>();
    const bool qtLoaded =
        qtCatalog->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    Installed& installed = Current();
    if (installed.program) QCoreApplication::removeTranslator(installed.program.get());
    if (installed.qt) QCoreApplication::removeTranslator(installed.qt.get());
    installed.program.reset();
    installed.qt.reset();
    // Set before the installs below, so that code reacting to them reads the new language from
    // InstalledLanguage.
    installed.code = code;
    if (qtLoaded) {
        installed.qt = std::move(qtCatalog);
        QCoreApplication::installTranslator(installed.qt.get());
    }
    // Installed after Qt's, because Qt searches the latest translator first: the program's own
    // text wins where both have one.
    if (code != kRussian) {
        installed.program = std::move(programCatalog);
        QCoreApplication::installTranslator(installed.program.get());
    }
    QLocale::setDefault(QLocale(code));
    return true;
}

QString InstalledLanguage() {
    return Current().code;
}

QString RecallLanguage() {
    return QSettings().value(kLanguageKey, kRussian).toString();
}

void RememberLanguage(const QString& code) {
    QSettings().setValue(kLanguageKey, code);
}

// The last one given wins: "--lang en --lang=de" gives "de". A "--lang" with nothing after it is
// passed over, and "--" ends the search.
QString RequestedLanguage(const QStringList& arguments) {
    QString code;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == "--") break;
        if (arg == "--lang" && i + 1 < arguments.size()) {
            code = arguments[++i];
        } else if (arg.startsWith("--lang=")) {
            code = arg.mid(7);
        }
    }
    return code;
}

QString StartInLanguage(const QStringList& arguments, const QString& program) {
    const QString requested = RequestedLanguage(arguments);
    if (!requested.isEmpty() && InstallLanguage(program, requested)) return {};
    // The remembered catalog may no longer be built in; Russian needs none, so the second call
    // cannot fail.
    if (!InstallLanguage(program, RecallLanguage())) InstallLanguage(program, kRussian);
    if (requested.isEmpty()) return {};
    // Translated after the install, so the message comes in the language the program now speaks.
    return QCoreApplication::translate("desktop", "%1: --lang принимает %2, а не \"%3\".")
        .arg(program, AvailableLanguages(program).join(" | "), requested);
}

QMenu* AddLanguageMenu(QMenuBar& bar, const QString& program,
                       std::function<void(const QString&)> chosen) {
    QMenu* menu = bar.addMenu(kLanguageMenuTitle);
    menu->setObjectName(QStringLiteral("languageMenu"));
    auto* group = new QActionGroup(menu);
    for (const QString& code : AvailableLanguages(program)) {
        QAction* item = menu->addAction(LanguageName(code));
        item->setObjectName(QStringLiteral("language_") + code);
        item->setCheckable(true);
        item->setChecked(code == InstalledLanguage());
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, menu, [program, code, chosen] {
            if (code == InstalledLanguage()) return;
            if (!InstallLanguage(program, code)) return;
            RememberLanguage(code);
            if (chosen) chosen(code);
        });
    }
    // A switch made elsewhere (a test, the command line) shows in the menu too.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        // Relies on the object names given to the items above. setChecked does not emit triggered,
        // so nothing is installed here.
        for (QAction* item : menu->actions())
            item->setChecked(item->objectName() ==
                             QStringLiteral("language_") + InstalledLanguage());
    });
    return menu;
}

}  // namespace desktop
