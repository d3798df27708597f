#pragma once
// Qt's own texts (the standard buttons of message boxes, the context menus of edit fields) in the
// user's language. The program's own texts are not translated.

class QApplication;

// Loads Qt's translations for the user's locale, where the system has them, into the
// application. Without them, Qt's texts stay English. Returns whether a translation was loaded.
bool InstallQtTranslations(QApplication& app);
