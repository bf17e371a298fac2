// Stands in around the uninstall command (uninstall.exe) in its own tests:
//   as uninstaller.exe, the copy the command runs: writes "started" into the
//   folder its _?= argument names, waits while a file "hold" is there, and ends
//   with the code of its /exit=N argument;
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

int actAsUninstaller(const std::wstring& commandLine)
{
    const size_t folderAt = commandLine.find(L" _?=");
    const size_t exitAt = commandLine.find(L"/exit=");
    if (folderAt == std::wstring::npos || exitAt == std::wstring::npos)
        return 124;
    const std::wstring folder = commandLine.substr(folderAt + 4);
    HANDLE started = CreateFileW((folder + L"\\started").c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(started);
    while (exists(folder + L"\\hold"))
        Sleep(100);
    return _wtoi(commandLine.c_str() + exitAt + 6);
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
    return runWithTemp(given);
}
