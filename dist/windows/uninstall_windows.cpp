// uninstall.exe in the program folder: removes Вопроник and ends when the
// removal has ended, with the uninstaller's own exit code (0 removed, 1 cancelled,
// 2 the program is open and nothing was removed), or 3 when it could not start it.
//
// The uninstaller that setup writes beside it removes the program folder, so it
// must not run from there: started as it is, it copies itself to a temporary
// folder, starts the copy and ends at once with 0, before anything is removed.
// Here the copy is made and waited for instead. A running program's file cannot
// be deleted but can be moved, so this one first moves its own file out of the
// program folder, which lets the folder go, and puts a copy of it in its place,
// made before the move: however this one ends (killed at log-off or from Task
// Manager), the program keeps its uninstall command. Its temporary folder goes
// after it has ended, through a hidden command interpreter: a program of
// Windows' own, which leaves no file behind.
#include <windows.h>
// Needs what windows.h defines.
#include <shellapi.h>
#include <string>

namespace {

constexpr DWORD notStarted = 3;
constexpr wchar_t ownName[] = L"uninstall.exe";
constexpr wchar_t uninstallerName[] = L"uninstaller.exe";
constexpr wchar_t spareName[] = L"spare.exe";
constexpr wchar_t scratchPrefix[] = L"vopronik-uninstall-";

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

// A new folder of this run's own inside the given one: its name, without the path.
std::wstring makeScratchFolder(const std::wstring& parent)
{
    const std::wstring stem = scratchPrefix + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (unsigned number = 0;; ++number) {
        std::wstring name = stem + std::to_wstring(number);
        if (CreateDirectoryW((parent + L"\\" + name).c_str(), nullptr))
            return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
}

// Where this program's file can go: a scratch folder in the temporary folder, or,
// where that is another drive, beside the program folder.
struct Scratch {
    std::wstring parent;
    std::wstring name;
    std::wstring path() const { return parent + L"\\" + name; }
    std::wstring file(const wchar_t* fileName) const { return path() + L"\\" + fileName; }
};

// Moves this program's file to the scratch folder and its spare copy, made
// there first, into its place: only between the two renames, on one drive, is
// the program folder without it.
bool swapForSpare(const std::wstring& self, const Scratch& scratch)
{
    const std::wstring moved = scratch.file(ownName);
    const std::wstring spare = scratch.file(spareName);
    if (CopyFileW(self.c_str(), spare.c_str(), TRUE) &&
        MoveFileExW(self.c_str(), moved.c_str(), 0)) {
        if (MoveFileExW(spare.c_str(), self.c_str(), 0))
            return true;
        MoveFileExW(moved.c_str(), self.c_str(), 0);
    }
    DeleteFileW(spare.c_str());
    return false;
}

bool moveOutOf(const std::wstring& self, Scratch& scratch)
{
    for (const std::wstring& parent : {tempFolder(), folderOf(folderOf(self))}) {
        if (parent.empty())
            continue;
        scratch = {parent, makeScratchFolder(parent)};
        if (scratch.name.empty())
            continue;
        if (swapForSpare(self, scratch))
            return true;
        RemoveDirectoryW(scratch.path().c_str());
    }
    return false;
}

bool run(const std::wstring& program, std::wstring commandLine, const std::wstring& folder,
         DWORD& exitCode)
{
    // The window shows as this program was asked to show its own.
    STARTUPINFOW given = {};
    GetStartupInfoW(&given);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = given.dwFlags & STARTF_USESHOWWINDOW;
    startup.wShowWindow = given.wShowWindow;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &started))
        return false;
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    const bool known = GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hProcess);
    return known;
}

// Runs a copy of the uninstaller from the scratch folder on the program folder.
bool uninstall(const std::wstring& programFolder, const Scratch& scratch, DWORD& exitCode)
{
    const std::wstring copy = scratch.file(uninstallerName);
    if (!CopyFileW((programFolder + L"\\" + uninstallerName).c_str(), copy.c_str(), TRUE))
        return false;
    const bool ran = run(copy, L"\"" + copy + L"\"" + passedArguments() + L" _?=" + programFolder,
                         scratch.parent, exitCode);
    DeleteFileW(copy.c_str());
    return ran;
}

// The steps of the command interpreter that deletes the scratch folder once this
// program has ended: a try a second, for half a minute, then the steps' own file.
// They name the folder by its name alone, made here of letters and digits, so no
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

std::string removalSteps(const std::string& name)
{
    return "@echo off\r\nset folder=" + name + "\r\n" + removalLoop;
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
    Scratch scratch;
    if (!moveOutOf(self, scratch)) {
        tellNotStarted();
        return notStarted;
    }
    // The caller's current folder may be the program folder, which would keep it.
    SetCurrentDirectoryW(scratch.parent.c_str());
    DWORD exitCode = notStarted;
    if (!uninstall(programFolder, scratch, exitCode)) {
        tellNotStarted();
        exitCode = notStarted;
    }
    removeWhenEnded(scratch);
    return static_cast<int>(exitCode);
}
