// The leftovers of killed uninstall commands: removed only where provably a
// run's own, never while a run or its uninstaller still holds them, and never
// through a link.
#include "leftovers.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

// The steps of the command interpreter that deletes the scratch folder once its
// run has ended: a try a second, for half a minute, then the steps' own file.
// They name the folder by its name alone, made of letters and digits, so no
// character of the path can change a command.
constexpr char removalLoop[] = "set tries=0\r\n"
                               ":again\r\n"
                               "rd /s /q %folder% 2>nul\r\n"
                               "if not exist %folder% goto done\r\n"
                               "set /a tries+=1\r\n"
                               "if %tries% geq 30 goto done\r\n"
                               "\"%SystemRoot%\\System32\\ping.exe\" -n 2 127.0.0.1 >nul\r\n"
                               "goto again\r\n"
                               ":done\r\n"
                               "del %folder%.cmd & exit\r\n";

bool isDigits(std::wstring_view text)
{
    return !text.empty() &&
           std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The name a run gives its scratch folder: the prefix, a process and a number.
bool isScratchName(std::wstring_view name)
{
    if (!name.starts_with(scratchPrefix))
        return false;
    name.remove_prefix(std::size(scratchPrefix) - 1);
    const size_t dash = name.find(L'-');
    return dash != std::wstring_view::npos && isDigits(name.substr(0, dash)) &&
           isDigits(name.substr(dash + 1));
}

struct Entry {
    std::wstring name;
    DWORD attributes;
};

// The entries a pattern names; nothing where they cannot all be read.
std::optional<std::vector<Entry>> entriesNamed(const std::wstring& pattern)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<Entry> entries;
    do
        entries.push_back({found.cFileName, found.dwFileAttributes});
    while (FindNextFileW(search, &found));
    const bool whole = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    if (!whole)
        return std::nullopt;
    return entries;
}

// The entries of a folder through its open handle, which a search of its own
// could not open beside it, without "." and ".."; nothing where they cannot all
// be read.
std::optional<std::vector<Entry>> entriesIn(HANDLE folder)
{
    std::vector<Entry> entries;
    alignas(FILE_ID_BOTH_DIR_INFO) char buffer[16 * 1024];
    for (auto part = FileIdBothDirectoryRestartInfo;; part = FileIdBothDirectoryInfo) {
        if (!GetFileInformationByHandleEx(folder, part, buffer, sizeof buffer)) {
            if (GetLastError() != ERROR_NO_MORE_FILES)
                return std::nullopt;
            return entries;
        }
        for (DWORD offset = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + offset);
            std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                entries.push_back({std::move(name), entry->FileAttributes});
            if (entry->NextEntryOffset == 0)
                break;
            offset += entry->NextEntryOffset;
        }
    }
}

bool isLink(DWORD attributes)
{
    return attributes & FILE_ATTRIBUTE_REPARSE_POINT;
}

bool isPlain(const Entry& entry, bool folder)
{
    return !isLink(entry.attributes) &&
           ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

// What a run leaves in its scratch folder: the uninstaller's copy and this
// program's file.
bool isLeftFile(const Entry& entry)
{
    return isPlain(entry, false) && (entry.name == ownName || entry.name == uninstallerName);
}

// The path an open file or folder has with every link on the way resolved;
// empty where unknown.
std::wstring finalPath(HANDLE opened)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // Too small a buffer is answered with the size it needs.
        const DWORD length =
            GetFinalPathNameByHandleW(opened, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// A folder by the path it is known by and the path that resolves to.
struct Place {
    std::wstring path;
    std::wstring resolved;
    Place in(const std::wstring& name) const
    {
        return {path + L"\\" + name, resolved + L"\\" + name};
    }
};

std::optional<Place> placeOf(const std::wstring& path)
{
    HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return std::nullopt;
    Place place = {path, finalPath(folder)};
    CloseHandle(folder);
    if (place.resolved.empty())
        return std::nullopt;
    return place;
}

// Opens an entry of a place through any link on it, and keeps it open only
// where it resolves to that place itself: never what a link leads to elsewhere,
// whether the system shows the link as one or not (Wine shows a Unix link to a
// file as the file, and deletes the file it leads to).
HANDLE openInPlace(const Place& place, const std::wstring& name, DWORD access, DWORD sharing,
                   DWORD flags)
{
    const Place entry = place.in(name);
    HANDLE opened = CreateFileW(entry.path.c_str(), access | FILE_READ_ATTRIBUTES, sharing, nullptr,
                                OPEN_EXISTING, flags, nullptr);
    if (opened != INVALID_HANDLE_VALUE && finalPath(opened) != entry.resolved) {
        CloseHandle(opened);
        return INVALID_HANDLE_VALUE;
    }
    return opened;
}

// Removed when the handle is closed.
bool markRemoved(HANDLE opened)
{
    FILE_DISPOSITION_INFO removal = {TRUE};
    return SetFileInformationByHandle(opened, FileDispositionInfo, &removal, sizeof removal);
}

bool removeLeftFile(const Place& folder, const Entry& entry)
{
    HANDLE file = openInPlace(folder, entry.name, DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool removed = markRemoved(file);
    return CloseHandle(file) && removed;
}

bool removeLeftFiles(HANDLE opened, const Place& folder)
{
    const auto entries = entriesIn(opened);
    return entries && std::ranges::all_of(*entries, isLeftFile) &&
           std::ranges::all_of(*entries,
                               [&](const Entry& entry) { return removeLeftFile(folder, entry); });
}

// An earlier run's scratch folder, opened as a running one holds its own: this
// fails while a run or its uninstaller still holds it, and while it is open no
// one else can take it. Removed only when nothing but a run's files is in it.
void removeLeftFolder(const Place& parent, const std::wstring& name)
{
    HANDLE folder = openInPlace(parent, name, DELETE | FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_FLAG_BACKUP_SEMANTICS);
    if (folder == INVALID_HANDLE_VALUE)
        return;
    if (removeLeftFiles(folder, parent.in(name)))
        markRemoved(folder);
    CloseHandle(folder);
}

std::optional<std::string> readSmallFile(HANDLE file, DWORD limit)
{
    std::string text(limit + 1, '\0');
    DWORD read = 0;
    if (!ReadFile(file, text.data(), limit + 1, &read, nullptr) || read > limit)
        return std::nullopt;
    text.resize(read);
    return text;
}

// The removal steps of an earlier run whose command interpreter was stopped:
// removed once their folder is gone, and only as this program writes them.
void removeLeftSteps(const Place& parent, const std::wstring& name)
{
    if (GetFileAttributesW(parent.in(name).path.c_str()) != INVALID_FILE_ATTRIBUTES ||
        GetLastError() != ERROR_FILE_NOT_FOUND)
        return;
    HANDLE file = openInPlace(parent, name + L".cmd", GENERIC_READ | DELETE, FILE_SHARE_READ, 0);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string steps = removalSteps(std::string(name.begin(), name.end()));
    if (readSmallFile(file, static_cast<DWORD>(steps.size())) == steps)
        markRemoved(file);
    CloseHandle(file);
}

} // namespace

std::string removalSteps(const std::string& name)
{
    return "@echo off\r\nset folder=" + name + "\r\n" + removalLoop;
}

// Each folder and steps file named as a run names them, and nothing that only
// looks alike.
void removeLeftovers(const std::wstring& parent)
{
    const std::optional<Place> place = placeOf(parent);
    const auto entries = entriesNamed(parent + L"\\" + scratchPrefix + L"*");
    if (!place || !entries)
        return;
    for (const Entry& entry : *entries) {
        if (isPlain(entry, true) && isScratchName(entry.name))
            removeLeftFolder(*place, entry.name);
    }
    for (const Entry& entry : *entries) {
        std::wstring_view name = entry.name;
        if (!isPlain(entry, false) || !name.ends_with(L".cmd"))
            continue;
        name.remove_suffix(4);
        if (isScratchName(name))
            removeLeftSteps(*place, std::wstring(name));
    }
}
