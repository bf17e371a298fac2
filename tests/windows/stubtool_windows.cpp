// Stands in around the uninstall command (uninstall.exe) in its own tests:
//   as uninstaller.exe, the copy the command runs: writes "started" into the
//   folder its _?= argument names, waits while the file its /hold=NAME argument
//   names is there, with /remove deletes every file of that folder it can and
//   then the folder, as setup's uninstaller does (naming the files it could not
//   delete in FOLDER-left.txt), waits, as on a last page, while the file
//   FOLDER-NAME its /closing=NAME argument names is there, and ends with the
//   code of its /exit=N argument; with /linger it leaves all that to a copy of itself in
//   FOLDER-lingering, which inherits its handles (the command's hold on its
//   scratch folder among them), and ends at once;
//   stubtool watch FOLDER LOG: until LOG.stop appears, notes every name that
//   comes or goes in FOLDER and looks, again and again, whether uninstall.exe
//   is there for as long as uninstaller.exe is; writes LOG.ready once it
//   watches, and LOG at the end. While it watches, a removed FOLDER stays until
//   it ends, as Windows removes a folder when its last handle is closed;
//   as anything else: stubtool TEMP COMMAND ARGUMENTS... runs COMMAND with
//   %TEMP% and %TMP% set to TEMP and ends with its exit code (125 when it
//   could not start it).
#include <windows.h>
// Needs what windows.h defines.
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> arguments()
{
    int count = 0;
    LPWSTR* given = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> result(given, given + count);
    LocalFree(given);
    return result;
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring ownPath()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

bool writeFile(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    return CloseHandle(file) && whole;
}

// The value of a /NAME=value argument, up to the next space; empty without one.
std::wstring option(const std::wstring& commandLine, const std::wstring& name)
{
    const size_t at = commandLine.find(L" /" + name + L"=");
    if (at == std::wstring::npos)
        return {};
    const size_t start = at + name.size() + 3;
    return commandLine.substr(start, commandLine.find(L' ', start) - start);
}

// The command puts its _?= argument last, so a switch before it has a space after it.
bool hasSwitch(const std::wstring& commandLine, const std::wstring& name)
{
    return commandLine.find(L" /" + name + L" ") != std::wstring::npos;
}

bool startWithHandles(const std::wstring& program, std::wstring commandLine)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started))
        return false;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

// As setup's uninstaller: every file it can, then the folder, which stays while
// a file is left. The names of the files left, a line each, go to FOLDER-left.txt.
void removeFolder(const std::wstring& folder)
{
    std::wstring left;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !DeleteFileW((folder + L"\\" + found.cFileName).c_str()))
                left += found.cFileName + std::wstring(L"\n");
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
    writeFile(folder + L"-left.txt", utf8(left));
}

int actAsUninstaller(const std::wstring& commandLine)
{
    const size_t folderAt = commandLine.find(L" _?=");
    const std::wstring exitCode = option(commandLine, L"exit");
    if (folderAt == std::wstring::npos || exitCode.empty())
        return 124;
    const std::wstring folder = commandLine.substr(folderAt + 4);
    if (hasSwitch(commandLine, L"linger")) {
        const std::wstring lingering = folder + L"-lingering";
        const std::wstring copy = lingering + L"\\uninstaller.exe";
        std::wstring copied = commandLine.substr(commandLine.find(L"\" ") + 1);
        copied.erase(copied.find(L" /linger "), 8);
        const bool started = (CreateDirectoryW(lingering.c_str(), nullptr) ||
                              GetLastError() == ERROR_ALREADY_EXISTS) &&
                             CopyFileW(ownPath().c_str(), copy.c_str(), FALSE) &&
                             startWithHandles(copy, L"\"" + copy + L"\"" + copied);
        return started ? _wtoi(exitCode.c_str()) : 124;
    }
    writeFile(folder + L"\\started", {});
    const std::wstring hold = option(commandLine, L"hold");
    while (!hold.empty() && exists(folder + L"\\" + hold))
        Sleep(100);
    if (hasSwitch(commandLine, L"remove"))
        removeFolder(folder);
    const std::wstring closing = option(commandLine, L"closing");
    while (!closing.empty() && exists(folder + L"-" + closing))
        Sleep(100);
    return _wtoi(exitCode.c_str());
}

const char* actionName(DWORD action)
{
    switch (action) {
    case FILE_ACTION_ADDED:
        return "added";
    case FILE_ACTION_REMOVED:
        return "removed";
    case FILE_ACTION_RENAMED_OLD_NAME:
        return "renamed-from";
    case FILE_ACTION_RENAMED_NEW_NAME:
        return "renamed-to";
    }
    return "changed";
}

// The changes in a filled buffer, a line each: the action and the name.
// Changes lost to a full buffer are a line "lost".
std::string changesIn(const char* buffer, DWORD size)
{
    if (size == 0)
        return "lost\n";
    std::string lines;
    for (DWORD offset = 0;;) {
        const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + offset);
        const std::wstring name(change->FileName, change->FileNameLength / sizeof(wchar_t));
        lines += std::string(actionName(change->Action)) + " " + utf8(name) + "\n";
        if (change->NextEntryOffset == 0)
            return lines;
        offset += change->NextEntryOffset;
    }
}

// Changes of the names in a folder, as lines of changesIn.
class Changes {
public:
    explicit Changes(const std::wstring& folder)
        : folder_(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                              nullptr))
    {
        overlapped_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        watching_ = folder_ != INVALID_HANDLE_VALUE && arm();
    }
    bool watching() const { return watching_; }
    // Takes in what has come, waiting up to the given time for the first.
    void takeIn(DWORD milliseconds)
    {
        while (watching_ &&
               WaitForSingleObject(overlapped_.hEvent, milliseconds) == WAIT_OBJECT_0) {
            DWORD size = 0;
            GetOverlappedResult(folder_, &overlapped_, &size, FALSE);
            lines_ += changesIn(buffer_, size);
            watching_ = arm();
            if (!watching_)
                lines_ += "lost\n";
        }
    }
    const std::string& lines() const { return lines_; }

private:
    bool arm()
    {
        return ReadDirectoryChangesW(folder_, buffer_, sizeof buffer_, FALSE,
                                     FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME,
                                     nullptr, &overlapped_, nullptr);
    }
    HANDLE folder_;
    OVERLAPPED overlapped_ = {};
    bool watching_ = false;
    alignas(DWORD) char buffer_[64 * 1024];
    std::string lines_;
};

// The changes of the program folder's names while it is looked at.
int watch(const std::wstring& folder, const std::wstring& log)
{
    Changes changes(folder);
    if (!changes.watching() || !writeFile(log + L".ready", {}))
        return 126;
    const std::wstring command = folder + L"\\uninstall.exe";
    const std::wstring uninstaller = folder + L"\\uninstaller.exe";
    unsigned long looks = 0;
    unsigned long withoutCommand = 0;
    for (bool last = false; !last;) {
        last = exists(log + L".stop");
        for (int i = 0; i < 100; ++i, ++looks) {
            // The command first: the uninstaller goes before it, never after,
            // so a look that finds the command gone and then the uninstaller
            // there saw both at once.
            if (!exists(command) && exists(uninstaller))
                ++withoutCommand;
        }
        // At the end, changes still on their way are waited for a little.
        changes.takeIn(last ? 500 : 0);
    }
    return writeFile(log, "looks " + std::to_string(looks) + "\nwithout a command " +
                              std::to_string(withoutCommand) + "\n" + changes.lines())
               ? 0
               : 126;
}

std::wstring quoted(const std::wstring& argument)
{
    return L"\"" + argument + L"\"";
}

int runWithTemp(const std::vector<std::wstring>& given)
{
    if (given.size() < 3)
        return 125;
    SetEnvironmentVariableW(L"TEMP", given[1].c_str());
    SetEnvironmentVariableW(L"TMP", given[1].c_str());
    std::wstring commandLine = quoted(given[2]);
    for (size_t i = 3; i < given.size(); ++i)
        commandLine += L" " + given[i];
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(given[2].c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started))
        return 125;
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = 125;
    GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hProcess);
    return static_cast<int>(exitCode);
}

} // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*line*/, int /*show*/)
{
    const std::vector<std::wstring> given = arguments();
    if (given.empty())
        return 125;
    if (given[0].ends_with(L"\\uninstaller.exe"))
        return actAsUninstaller(GetCommandLineW());
    if (given.size() == 4 && given[1] == L"watch")
        return watch(given[2], given[3]);
    return runWithTemp(given);
}
