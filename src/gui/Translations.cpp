#include "gui/Translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(QApplication& app) {
    // Loaded once, whoever asks again (tests build more than one main window).
    if (app.property("corvaneQtTranslations").isValid())
        return app.property("corvaneQtTranslations").toBool();
    // "qt" bundles Qt's modules; the translator belongs to the application object.
    auto* translator = new QTranslator(&app);
    const bool loaded = translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QApplication::installTranslator(translator);
    else
        delete translator;
    app.setProperty("corvaneQtTranslations", loaded);
    return loaded;
}
