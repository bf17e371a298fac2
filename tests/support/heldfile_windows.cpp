#include "support/heldfile.h"

#include <QDir>
#include <qt_windows.h>

HeldFile::HeldFile(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    // Share mode 0: no other handle may open the file until this one closes.
    HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ, 0,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        unavailable = QStringLiteral("CreateFileW failed: ") + qt_error_string(int(GetLastError()));
        return;
    }
    handle_ = handle;
}

HeldFile::~HeldFile()
{
    if (handle_)
        CloseHandle(static_cast<HANDLE>(handle_));
}
