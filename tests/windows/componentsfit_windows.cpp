// Measures the components list of a setup wizard on screen: the list's client
// width, each name's text rectangle as the list itself lays it out, and whether
// the list shows a horizontal scroll bar.
//   components-fit.exe TITLE_START
// Prints one line per name and one for the scroll bar. Ends with 0 when every
// name fits, 1 when one does not, 2 while no window whose title starts with
// TITLE_START shows such a list.
#include <windows.h>
// Needs what windows.h defines.
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Found {
    std::wstring titleStart;
    HWND list = nullptr;
};

bool isList(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return std::wstring(name) == WC_TREEVIEWW && IsWindowVisible(window);
}

BOOL CALLBACK findList(HWND child, LPARAM found)
{
    if (!isList(child))
        return TRUE;
    reinterpret_cast<Found*>(found)->list = child;
    return FALSE;
}

BOOL CALLBACK findWizard(HWND window, LPARAM found)
{
    auto* search = reinterpret_cast<Found*>(found);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (!IsWindowVisible(window) || std::wstring(title).rfind(search->titleStart, 0) != 0)
        return TRUE;
    EnumChildWindows(window, findList, found);
    return search->list ? FALSE : TRUE;
}

// The list belongs to another process: its items are read through memory there.
class Remote {
public:
    explicit Remote(HWND list)
    {
        DWORD id = 0;
        GetWindowThreadProcessId(list, &id);
        process_ =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process_)
            memory_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~Remote()
    {
        if (memory_)
            VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_)
            CloseHandle(process_);
    }
    Remote(const Remote&) = delete;
    Remote& operator=(const Remote&) = delete;

    bool ready() const { return memory_ != nullptr; }
    char* at(size_t offset) const { return static_cast<char*>(memory_) + offset; }
    bool write(size_t offset, const void* data, size_t length) const
    {
        return WriteProcessMemory(process_, at(offset), data, length, nullptr);
    }
    bool read(size_t offset, void* data, size_t length) const
    {
        return ReadProcessMemory(process_, at(offset), data, length, nullptr);
    }

    static constexpr size_t size = 4096;

private:
    HANDLE process_ = nullptr;
    void* memory_ = nullptr;
};

struct Item {
    std::wstring text;
    RECT rect = {};
};

constexpr size_t textOffset = 1024;
constexpr int textLength = 256;

bool readItem(HWND list, const Remote& remote, HTREEITEM handle, Item& item)
{
    TVITEMW request = {};
    request.mask = TVIF_TEXT;
    request.hItem = handle;
    request.pszText = reinterpret_cast<wchar_t*>(remote.at(textOffset));
    request.cchTextMax = textLength;
    if (!remote.write(0, &request, sizeof request) ||
        !SendMessageW(list, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.at(0))))
        return false;
    std::vector<wchar_t> text(textLength, L'\0');
    if (!remote.read(textOffset, text.data(), text.size() * sizeof(wchar_t)))
        return false;
    text.back() = L'\0';
    item.text = text.data();
    // The rectangle of the text alone, in the list's client coordinates.
    if (!remote.write(0, &handle, sizeof handle) ||
        !SendMessageW(list, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote.at(0))))
        return false;
    return remote.read(0, &item.rect, sizeof item.rect);
}

std::vector<Item> visibleItems(HWND list, const Remote& remote)
{
    std::vector<Item> items;
    auto handle =
        reinterpret_cast<HTREEITEM>(SendMessageW(list, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    while (handle) {
        Item item;
        if (readItem(list, remote, handle, item))
            items.push_back(item);
        handle = reinterpret_cast<HTREEITEM>(SendMessageW(list, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE,
                                                          reinterpret_cast<LPARAM>(handle)));
    }
    return items;
}

std::string utf8(const std::wstring& text)
{
    const int length = static_cast<int>(text.size());
    std::string bytes(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(),
                        static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

void print(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    // The list's own pixels, as the wizard lays it out, not scaled for this program.
    SetProcessDPIAware();
    Found found{argv[1]};
    EnumWindows(findWizard, reinterpret_cast<LPARAM>(&found));
    if (!found.list)
        return 2;
    Remote remote(found.list);
    const std::vector<Item> items =
        remote.ready() ? visibleItems(found.list, remote) : std::vector<Item>();
    if (items.empty())
        return 2;
    RECT client = {};
    GetClientRect(found.list, &client);
    bool fits = true;
    for (const Item& item : items) {
        const bool inside = item.rect.left >= client.left && item.rect.right <= client.right;
        fits = fits && inside;
        print("«" + utf8(item.text) + "» " + std::to_string(item.rect.left) + ".." +
              std::to_string(item.rect.right) + " of " + std::to_string(client.right) +
              (inside ? " fits" : " is cut"));
    }
    const bool scrollBar = GetWindowLongW(found.list, GWL_STYLE) & WS_HSCROLL;
    print(std::string("horizontal scroll bar: ") + (scrollBar ? "yes" : "no"));
    return fits && !scrollBar ? 0 : 1;
}
