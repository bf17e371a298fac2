#pragma once

// The system's descriptions of failures in Russian while it lives, where the
// system has them: glibc's catalogue, asked for through LANGUAGE (honoured
// under any locale but "C", so C.UTF-8 needs no Russian locale generated);
// Windows answers in the user's language, which Wine fixes when it starts, so
// there only a Russian user language has them. `unavailable` says why not.

#include <QString>

#ifdef Q_OS_WIN

#include <windows.h>

class RussianMessages {
public:
    RussianMessages()
    {
        if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_RUSSIAN)
            unavailable = QStringLiteral("the user's language is not Russian");
    }
    QString unavailable;
};

#else

#include <QByteArray>

#include <cerrno>
#include <clocale>
#include <cstring>

class RussianMessages {
public:
    RussianMessages()
        : savedLanguage_(qgetenv("LANGUAGE"))
        , hadLanguage_(qEnvironmentVariableIsSet("LANGUAGE"))
        , savedMessages_(std::setlocale(LC_MESSAGES, nullptr))
    {
        qputenv("LANGUAGE", "ru");
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        if (QString::fromLocal8Bit(std::strerror(ENOENT)) ==
            QStringLiteral("No such file or directory"))
            unavailable = QStringLiteral("glibc's Russian messages are not installed (libc-l10n)");
    }
    ~RussianMessages()
    {
        std::setlocale(LC_MESSAGES, savedMessages_.constData());
        if (hadLanguage_)
            qputenv("LANGUAGE", savedLanguage_);
        else
            qunsetenv("LANGUAGE");
    }
    RussianMessages(const RussianMessages&) = delete;
    RussianMessages& operator=(const RussianMessages&) = delete;

    QString unavailable;

private:
    QByteArray savedLanguage_;
    bool hadLanguage_;
    QByteArray savedMessages_;
};

#endif
