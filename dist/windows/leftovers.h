// What runs of the uninstall command leave where they make their scratch
// folders: the folder, named vopronik-uninstall-<process>-<n>, and beside it
// the command interpreter's steps that remove it once the run has ended.
#pragma once

#include <string>

inline constexpr wchar_t scratchPrefix[] = L"vopronik-uninstall-";
inline constexpr wchar_t ownName[] = L"uninstall.exe";
inline constexpr wchar_t uninstallerName[] = L"uninstaller.exe";

// The steps for the scratch folder of that name, a file NAME.cmd beside it.
std::string removalSteps(const std::string& name);

// Removes what killed runs left in that folder, and nothing else.
void removeLeftovers(const std::wstring& parent);
