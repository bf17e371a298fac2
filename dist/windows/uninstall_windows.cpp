// uninstall.exe in the program folder: removes Вопроник and ends when the
// removal has ended, with the uninstaller's own exit code (0 removed, 1 cancelled,
// 2 the program is open and nothing was removed), or 3 when it could not start it.
//
// The uninstaller that setup writes beside it removes the program folder, so it
// must not run from there: started as it is, it copies itself to a temporary
// folder, starts the copy and ends at once with 0, before anything is removed.
// Here the copy is made in a scratch folder and waited for instead. This
// program's own file stays in the program folder until the uninstaller has
// removed the rest: a running program's file can be renamed but neither deleted
// nor replaced, so swapping it for a copy would leave the folder without
// uninstall.exe between two renames. The uninstaller cannot delete it either;
// once the uninstaller's own file is gone, this file moves into the scratch
// folder and the emptied program folder goes. However this program ends before that (killed at
// log-off or from Task Manager), the program keeps its uninstall command,
// untouched. The scratch folder goes after it has ended, through a hidden
// command interpreter: a program of Windows' own, which leaves no file behind;
// what a killed run leaves goes at the next run's start.
#include "leftovers.h"

#include <windows.h>
// shellapi.h needs what windows.h defines.
#include <algorithm>
#include <optional>
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

constexpr DWORD notStarted = 3;

std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring folderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

// However long %TEMP% is; empty when the system gives none.
std::wstring tempFolder()
{
    std::wstring path(MAX_PATH + 1, L'\0');
    for (;;) {
        // Too small a buffer is answered with the size it needs.
        const DWORD length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length);
    }
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

std::wstring systemFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size())));
    return path;
}

// The arguments as given, to pass on; an in-place folder of the caller's own is
// dropped, since the uninstaller takes everything after it as that folder.
std::wstring passedArguments()
{
    const std::wstring line = GetCommandLineW();
    size_t start = 0;
    if (line.starts_with(L'"'))
        start = line.find(L'"', 1) + 1;
    start = line.find_first_of(L" \t", start);
    if (start == std::wstring::npos)
        return {};
    return line.substr(start, line.find(L" _?=", start) - start);
}

bool silent()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    bool found = false;
    for (int i = 1; i < count; ++i)
        found = found || std::wstring(arguments[i]) == L"/S";
    LocalFree(arguments);
    return found;
}

// Where the uninstaller's copy runs and this program's file goes at the end.
// Held open for the whole run without delete sharing, so that no one can
// remove or rename it meanwhile; the uninstaller inherits the hold, so the
// folder of a killed run stays for as long as its uninstaller runs on.
struct Scratch {
    std::wstring parent;
    std::wstring name;
    HANDLE held = INVALID_HANDLE_VALUE;
    std::wstring path() const { return parent + L"\\" + name; }
    std::wstring file(const wchar_t* fileName) const { return path() + L"\\" + fileName; }
};

HANDLE holdFolder(const std::wstring& path)
{
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherited, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// A new folder of this run's own in the scratch's parent, held from just after
// it is made.
bool makeScratchFolder(Scratch& scratch)
{
    const std::wstring stem = scratchPrefix + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (unsigned number = 0;; ++number) {
        scratch.name = stem + std::to_wstring(number);
        if (!CreateDirectoryW(scratch.path().c_str(), nullptr)) {
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                return false;
            continue;
        }
        scratch.held = holdFolder(scratch.path());
        if (scratch.held != INVALID_HANDLE_VALUE)
            return true;
        // Another run's start may have taken it, still empty, for a leftover.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            RemoveDirectoryW(scratch.path().c_str());
            return false;
        }
    }
}

// The serial number of the volume a folder is on, as opened: through any mount point.
std::optional<DWORD> volumeOf(const std::wstring& folder)
{
    HANDLE opened = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = GetFileInformationByHandle(opened, &info);
    CloseHandle(opened);
    if (!known)
        return std::nullopt;
    return info.dwVolumeSerialNumber;
}

bool sameVolume(const std::wstring& folder, const std::wstring& other)
{
    const std::optional<DWORD> volume = volumeOf(folder);
    return volume && volume == volumeOf(other);
}

// A scratch folder with the uninstaller's copy in it, on the program folder's
// volume, as this program's file can only be renamed into it.
bool makeScratch(const std::wstring& parent, const std::wstring& programFolder, Scratch& scratch)
{
    scratch = {parent, {}};
    if (!makeScratchFolder(scratch))
        return false;
    const std::wstring uninstaller = programFolder + L"\\" + uninstallerName;
    if (sameVolume(scratch.path(), programFolder) &&
        CopyFileW(uninstaller.c_str(), scratch.file(uninstallerName).c_str(), TRUE))
        return true;
    CloseHandle(scratch.held);
    RemoveDirectoryW(scratch.path().c_str());
    return false;
}

// In the first of the places that serves.
bool makeScratch(const std::vector<std::wstring>& places, const std::wstring& programFolder,
                 Scratch& scratch)
{
    return std::ranges::any_of(places, [&](const std::wstring& parent) {
        return !parent.empty() && makeScratch(parent, programFolder, scratch);
    });
}

// Starts a program that inherits the one handle given and no other of this one's:
// the scratch folder's hold.
bool startInheriting(const std::wstring& program, std::wstring& commandLine,
                     const std::wstring& folder, HANDLE inherited, PROCESS_INFORMATION& started)
{
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return false;
    // The window shows as this program was asked to show its own.
    STARTUPINFOW given = {};
    GetStartupInfoW(&given);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = given.dwFlags & STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = given.wShowWindow;
    startup.lpAttributeList = attributes;
    const bool ok = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                              &inherited, sizeof inherited, nullptr, nullptr) &&
                    CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                   EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.c_str(),
                                   &startup.StartupInfo, &started);
    DeleteProcThreadAttributeList(attributes);
    return ok;
}

bool uninstallerRemoved(const std::wstring& programFolder)
{
    return GetFileAttributesW((programFolder + L"\\" + uninstallerName).c_str()) ==
               INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Until the uninstaller has ended or removed its own file from the program
// folder, which it does at the end of the removal, before its last page.
void waitForRemovalOrEnd(HANDLE uninstaller, const std::wstring& programFolder)
{
    HANDLE changes =
        FindFirstChangeNotificationW(programFolder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    if (changes == INVALID_HANDLE_VALUE) {
        WaitForSingleObject(uninstaller, INFINITE);
        return;
    }
    const HANDLE awaited[] = {uninstaller, changes};
    while (!uninstallerRemoved(programFolder) &&
           WaitForMultipleObjects(2, awaited, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        FindNextChangeNotification(changes);
    // Closed before the folder is removed, which it would keep until then.
    FindCloseChangeNotification(changes);
}

// Once the uninstaller has removed the program, its own file with it, this
// program's file, which it could not delete, leaves the folder, and the folder goes.
void leaveIfRemoved(const std::wstring& self, const Scratch& scratch)
{
    const std::wstring programFolder = folderOf(self);
    if (uninstallerRemoved(programFolder) &&
        MoveFileExW(self.c_str(), scratch.file(ownName).c_str(), 0))
        RemoveDirectoryW(programFolder.c_str());
}

// Runs the uninstaller's copy in the scratch folder on the program folder and
// waits for it, leaving the program folder as soon as the program is removed:
// the uninstaller's last page may stay open a long time.
bool uninstall(const std::wstring& self, const Scratch& scratch, DWORD& exitCode)
{
    const std::wstring programFolder = folderOf(self);
    const std::wstring copy = scratch.file(uninstallerName);
    std::wstring commandLine = L"\"" + copy + L"\"" + passedArguments() + L" _?=" + programFolder;
    PROCESS_INFORMATION started = {};
    bool ran = startInheriting(copy, commandLine, scratch.parent, scratch.held, started);
    if (ran) {
        CloseHandle(started.hThread);
        waitForRemovalOrEnd(started.hProcess, programFolder);
        leaveIfRemoved(self, scratch);
        WaitForSingleObject(started.hProcess, INFINITE);
        ran = GetExitCodeProcess(started.hProcess, &exitCode);
        CloseHandle(started.hProcess);
    }
    DeleteFileW(copy.c_str());
    return ran;
}

bool writeFile(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    return CloseHandle(file) && whole;
}

bool startHidden(std::wstring commandLine, const std::wstring& folder)
{
    const std::wstring interpreter = systemFolder() + L"\\cmd.exe";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // Out of the caller's job where it may, so that the job's end does not end it.
    constexpr DWORD hidden = CREATE_NO_WINDOW;
    for (const DWORD flags : {hidden | CREATE_BREAKAWAY_FROM_JOB, hidden}) {
        if (CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                           nullptr, folder.c_str(), &startup, &started)) {
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
            return true;
        }
    }
    return false;
}

void removeWhenEnded(const Scratch& scratch)
{
    const std::string name(scratch.name.begin(), scratch.name.end());
    const std::wstring steps = scratch.path() + L".cmd";
    if (writeFile(steps, removalSteps(name)) &&
        startHidden(L"cmd.exe /d /c " + scratch.name + L".cmd", scratch.parent))
        return;
    DeleteFileW(steps.c_str());
}

void tellNotStarted()
{
    if (silent())
        return;
    MessageBoxW(nullptr, L"Не удалось начать удаление Вопроника.", L"Удаление Вопроник",
                MB_OK | MB_ICONSTOP);
}

} // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*line*/, int /*show*/)
{
    const std::wstring self = ownPath();
    const std::wstring programFolder = folderOf(self);
    // Where runs make their scratch folders: the temporary folder, or where that
    // is another drive or too long a path, beside the program folder.
    const std::vector<std::wstring> places = {tempFolder(), folderOf(programFolder)};
    for (const std::wstring& parent : places) {
        if (!parent.empty())
            removeLeftovers(parent);
    }
    Scratch scratch;
    if (!makeScratch(places, programFolder, scratch)) {
        tellNotStarted();
        return notStarted;
    }
    // The caller's current folder may be the program folder, which would keep it.
    SetCurrentDirectoryW(scratch.parent.c_str());
    DWORD exitCode = notStarted;
    if (!uninstall(self, scratch, exitCode)) {
        tellNotStarted();
        exitCode = notStarted;
    }
    removeWhenEnded(scratch);
    return static_cast<int>(exitCode);
}
