#pragma once

// Qt's own texts (the buttons "Да", "Нет", "Отмена", file error descriptions)
// in Russian whatever the system language, from Qt's installed translations.

class QCoreApplication;

// False when the translation is not installed; Qt's texts then stay English.
bool installRussianTranslation(QCoreApplication& application);
