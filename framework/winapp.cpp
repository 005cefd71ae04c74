/*
 * Holds the single application object and the modal-loop state, and runs the program from
 * AfxWinMain through InitInstance, Run and ExitInstance. The CWinApp constructor registers itself
 * globally, and the free Afx functions read the application through that pointer. AfxModalScope
 * counts nested modal loops. The outermost blocking scope disables every enabled frame, and when
 * it ends it restores those frames and the window that was active before. Message boxes and popup
 * menus run inside such scopes, and a hook can answer message boxes in place of the system.
 * Document opening, the recent-file list, registry profile access and help requests are routed
 * through the application object.
 */
#include "framework/winapp.h"

#include <ole2.h>

#include <cstdio>
#include <vector>

#include "framework/dialog.h"
#include "framework/doctempl.h"
#include "framework/document.h"
#include "framework/frame.h"
#include "framework/recent.h"
#include "framework/view.h"

namespace {
// Set by the CWinApp constructor, and cleared by its destructor only while it still points at that
// object.
CWinApp* g_app = nullptr;
// Counts every open AfxModalScope, blocking or not.
int g_modalDepth = 0;
// Counts only blocking scopes: frames are disabled when it steps from 0 to 1 and re-enabled when
// it steps from 1 back to 0.
int g_blockingDepth = 0;
// Only the frames this code disabled are listed, so frames that were already disabled stay
// disabled afterwards.
std::vector<HWND> g_blockedFrames;
HWND g_activeBeforeBlock = nullptr;
MessageBoxHook g_messageBoxHook = nullptr;
HelpRequest g_lastHelp;
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

const char* AfxGetAppTitle() {
    static std::string fallback = "Vantor";
    return g_app ? g_app->GetAppName().c_str() : fallback.c_str();
}

std::string AfxLoadString(UINT id) {
    char buf[1024];
    int n = LoadStringA(AfxGetInstanceHandle(), id, buf, int(sizeof(buf)));
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

int AfxGetModalDepth() { return g_modalDepth; }

AfxModalScope::AfxModalScope(BOOL blockFrames) : m_bBlockFrames(blockFrames) {
    ++g_modalDepth;
    // Post-increment: only the scope that raises the blocking depth from 0 to 1 records the active
    // window and disables frames. Example: a dialog opens (0→1, frames disabled), then a message
    // box opens from it (1→2, nothing more happens).
    if (!m_bBlockFrames || g_blockingDepth++ > 0) return;
    g_activeBeforeBlock = GetActiveWindow();
    for (CFrameWnd* frame : CFrameWnd::AllFrames()) {
        // Frames without a window, and frames that are already disabled, are neither disabled nor
        // later re-enabled by this scope.
        if (!frame->m_hWnd || !::IsWindowEnabled(frame->m_hWnd)) continue;
        ::EnableWindow(frame->m_hWnd, FALSE);
        g_blockedFrames.push_back(frame->m_hWnd);
    }
}

AfxModalScope::~AfxModalScope() {
    --g_modalDepth;
    // Pre-decrement: only the scope that brings the depth back to 0 restores the frames.
    if (!m_bBlockFrames || --g_blockingDepth > 0) return;
    std::vector<HWND> frames;
    // The global list is emptied before any frame is re-enabled, leaving it ready for the next
    // outermost scope.
    frames.swap(g_blockedFrames);
    for (HWND frame : frames)
        if (::IsWindow(frame)) ::EnableWindow(frame, TRUE);
    // The dialog closed while its owner was still disabled, so Windows could
    // not hand the activation back to it.
    HWND before = g_activeBeforeBlock;
    g_activeBeforeBlock = nullptr;
    // Activation is handed back only if no window took it meanwhile and the earlier window still
    // exists and is enabled and visible.
    if (!GetActiveWindow() && before && ::IsWindow(before) && ::IsWindowEnabled(before) && ::IsWindowVisible(before))
        SetActiveWindow(before);
}

BOOL AfxFramesBlocked() { return g_blockingDepth > 0 ? TRUE : FALSE; }

namespace {
BOOL CALLBACK FindEnabledDialog(HWND window, LPARAM out) {
    char name[16] = "";
    GetClassNameA(window, name, int(sizeof(name)));
    // Enumeration goes on past windows that are not of class #32770, or that are hidden or
    // disabled. The first match stops it by returning FALSE.
    if (lstrcmpA(name, "#32770") != 0 || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
}
}  // namespace

HWND AfxGetOpenDialog() {
    // Outside a blocking scope nothing is reported, even if a dialog window is visible.
    if (g_blockingDepth == 0) return nullptr;
    HWND found = nullptr;
    // Only top-level windows of the calling thread are searched.
    EnumThreadWindows(GetCurrentThreadId(), FindEnabledDialog, LPARAM(&found));
    return found;
}

BOOL AfxTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
    // Counts toward AfxGetModalDepth while the menu tracks, without disabling any frame.
    AfxModalScope modal(FALSE);
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

// Returns the previous hook so the caller can put it back; a null hook restores the real message
// box.
MessageBoxHook AfxSetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook old = g_messageBoxHook;
    g_messageBoxHook = hook;
    return old;
}

int AfxShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    // The default scope blocks frames, so a hook runs under the same disabled-frame state as a
    // real box.
    AfxModalScope modal;
    if (g_messageBoxHook) return g_messageBoxHook(owner, text, caption, type);
    return MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(const char* text, UINT type, UINT) {
    // The active window is preferred, then the main window; with neither, the box has no owner.
    // The third parameter is ignored.
    HWND owner = GetActiveWindow();
    if (!owner && g_app && g_app->m_pMainWnd) owner = g_app->m_pMainWnd->m_hWnd;
    return AfxShowMessageBox(owner, text, AfxGetAppTitle(), type);
}

const HelpRequest& AfxGetLastHelpRequest() { return g_lastHelp; }

BOOL AfxOleInit() {
    // SUCCEEDED accepts any non-negative result, so S_FALSE also counts as success.
    HRESULT hr = OleInitialize(nullptr);
    return SUCCEEDED(hr);
}

void AfxEnableControlContainer() {}

// ---------------------------------------------------------------- command line

std::vector<std::string> AfxSplitCommandLine(const char* commandLine) {
    std::vector<std::string> args;
    // A null command line yields no arguments.
    if (!commandLine) return args;
    const char* p = commandLine;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        // Reaching the terminator after skipping blanks ends the split, so trailing blanks add no
        // empty argument.
        if (!*p) break;
        std::string arg;
        bool quoted = false;
        // Inside quotes, blanks belong to the argument; the quotes only toggle that state and are
        // dropped. Example: a "b c"d gives a and b cd.
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"')
                quoted = !quoted;
            else
                arg += *p;
            ++p;
        }
        // An argument made only of quotes, such as "", is kept as an empty string.
        args.push_back(arg);
    }
    return args;
}

void CCommandLineInfo::ParseParam(const char* param, BOOL isFlag, BOOL) {
    if (isFlag) {
        // The program knows no switches: any one asks for something other
        // than a new window or opening a file.
        m_nShellCommand = FileOther;
        return;
    }
    // Only the first file name is kept. It turns FileNew into FileOpen but leaves FileOther as an
    // earlier flag set it.
    if (m_strFileName.empty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    }
}

// ---------------------------------------------------------------- application

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
    // A null name leaves the title to be loaded later by GetAppName.
    if (appName) m_strAppName = appName;
    // The most recently constructed application becomes the global one.
    g_app = this;
}

CWinApp::~CWinApp() {
    // The application deletes the templates it was given and the recent-file list.
    for (CDocTemplate* t : m_templates) delete t;
    m_templates.clear();
    delete m_pRecentFileList;
    if (g_app == this) g_app = nullptr;
}

const std::string& CWinApp::GetAppName() {
    // Resolved on first call and then cached; an empty resource falls back to a fixed title, so
    // the result is never empty.
    if (m_strAppName.empty()) m_strAppName = AfxLoadString(57344);
    if (m_strAppName.empty()) m_strAppName = "Vantor";
    return m_strAppName;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    // The list is written back only when it was read at start; a start that
    // ends early must not wipe it.
    if (m_pRecentFileList && m_bRecentListLoaded) m_pRecentFileList->WriteList();
    // The exit code is WM_QUIT's wParam when the loop ended on WM_QUIT, otherwise 0, as after a
    // failed InitInstance.
    return int(m_msgCur.message == WM_QUIT ? m_msgCur.wParam : 0);
}

BOOL CWinApp::OnIdle(LONG count) {
    // Bars are updated only on the first idle call after a message; returning FALSE asks for no
    // further idle calls.
    if (count == 0) CFrameWnd::UpdateAllFrameBars();
    return FALSE;
}

// Paint messages, timer messages and mouse moves that leave the pointer in place do not restart
// idle work, so repeating messages cannot keep OnIdle running.
static bool isIdleMessage(const MSG& msg) {
    // Remembers the last pointer position seen in a move message, across calls.
    static POINT lastMouse = {-1, -1};
    switch (msg.message) {
    case WM_PAINT:
    case WM_TIMER:
    case 0x0118:   // the system's caret timer
        return false;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (msg.pt.x == lastMouse.x && msg.pt.y == lastMouse.y) return false;
        lastMouse = msg.pt;
        return true;
    default:
        return true;
    }
}

BOOL CWinApp::PumpMessage() {
    // GetMessageA returns 0 for WM_QUIT and -1 on error; both end the loop.
    if (GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
    // A message taken by PreTranslateMessage, such as an accelerator, is neither translated nor
    // dispatched.
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinApp::Run() {
    // Without a main window there is nothing to run (a start that handed its
    // file to a running instance ends here).
    if (!m_pMainWnd) return ExitInstance();
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        MSG peek;
        // While idle and the queue is empty, OnIdle is called with a rising count until it returns
        // FALSE; after that the loop blocks in GetMessageA.
        while (idle && !PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) idle = FALSE;
        }
        if (!PumpMessage()) return ExitInstance();
        // Example: WM_KEYDOWN resets the count, so the next empty queue calls OnIdle(0) and the
        // bars update; WM_TIMER leaves idle off.
        if (isIdleMessage(m_msgCur)) {
            idle = TRUE;
            idleCount = 0;
        }
    }
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    // From the target window up to its top-level window, each of our windows
    // may take the message first (views before their frame's accelerators).
    for (HWND h = msg->hwnd; h; h = GetParent(h)) {
        // Only windows that have a permanent CWnd object take part.
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(msg)) return TRUE;
        // The walk stops after the first window without WS_CHILD, so a top-level window gets the
        // message but its owner does not.
        if (!IsWindow(h) || !(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return FALSE;
}

int AfxWinMain(HINSTANCE instance, const char* commandLine, int showCommand) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    // A null command line is stored as an empty string.
    app->m_lpCmdLine = commandLine ? commandLine : "";
    app->m_nCmdShow = showCommand;
    if (!app->InitInstance()) {
        // A main window created before InitInstance failed is destroyed before ExitInstance runs.
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

// ---------------------------------------------------------------- documents

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.push_back(pTemplate); }

CDocument* CWinApp::OpenDocumentFile(const char* path) { return OpenDocumentFileBase(path); }

CDocument* CWinApp::OpenDocumentFileBase(const char* path) {
    CDocTemplate* t = GetFirstDocTemplate();
    // Only the first template is used; without one, or with a null or empty path, nothing opens.
    if (!t || !path || !*path) return nullptr;
    char full[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path, DWORD(sizeof(full)), full, nullptr);
    // The full path is used when it fits the buffer; otherwise the path is used as given.
    std::string fullPath = (n > 0 && n < sizeof(full)) ? std::string(full) : std::string(path);
    // A document that is already open for this file is shown instead.
    for (CDocument* doc : t->GetDocuments()) {
        // The comparison ignores case, so the same file named with different case reuses the open
        // document.
        if (lstrcmpiA(doc->GetPathName().c_str(), fullPath.c_str()) == 0) {
            // Only the first view's frame is activated; the break ends the loop after it.
            for (CView* v : doc->GetViews()) {
                CFrameWnd* f = v->GetParentFrame();
                if (f) f->ActivateFrame(-1);
                break;
            }
            return doc;
        }
    }
    return t->OpenDocumentFile(fullPath.c_str(), TRUE);
}

void CWinApp::OnFileNew() {
    CDocTemplate* t = GetFirstDocTemplate();
    if (t) t->OpenDocumentFile(nullptr, TRUE);
}

void CWinApp::OnFileOpen() {
    CDocTemplate* t = GetFirstDocTemplate();
    std::string filter;
    std::string ext = "*";
    if (t) {
        filter = t->GetDocString(CDocTemplate::filterName);
        ext = t->GetDocString(CDocTemplate::filterExt);
        // Example: filter name Data with extension .abc gives Data|*.abc|All Files (*.*)|*.*||.
        // Without a filter name only the all-files entry remains.
        if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
        if (!filter.empty()) filter += "|*." + ext + "|";
    }
    filter += "All Files (*.*)|*.*||";
    CFileDialog dlg(TRUE, ext.c_str(), nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), nullptr);
    if (dlg.DoModal() != IDOK) return;
    // Goes through the virtual OpenDocumentFile, so an override also sees files chosen here.
    OpenDocumentFile(dlg.GetPathName().c_str());
}

void CWinApp::OnOpenRecentFile(UINT id) {
    if (!m_pRecentFileList) return;
    // Command IDs count from ID_FILE_MRU_FIRST_LIBRARY; example: that ID plus 2 reads entry 2.
    int index = int(id) - ID_FILE_MRU_FIRST_LIBRARY;
    std::string path = m_pRecentFileList->Get(index);
    if (path.empty()) return;
    // An entry that no longer opens is removed from the list.
    if (!OpenDocumentFile(path.c_str())) m_pRecentFileList->Remove(index);
}

void CWinApp::AddToRecentFileList(const char* path) {
    if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles) {
    // Calling this again replaces the list with a fresh one read from the profile.
    delete m_pRecentFileList;
    m_pRecentFileList = new CRecentFileList("Recent File List", "File%d", int(maxRecentFiles));
    m_pRecentFileList->ReadList();
    // Marks the list as read, so ExitInstance may write it back.
    m_bRecentListLoaded = TRUE;
}

// ---------------------------------------------------------------- command line

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    // isLast is TRUE only for the final argument.
    std::vector<std::string> args = AfxSplitCommandLine(m_lpCmdLine);
    // The program has no switches, so every argument is a file name: one
    // that begins with "/" is a Unix path under Wine (or a path from the
    // drive's root on Windows), not a switch.
    for (size_t i = 0; i < args.size(); ++i) info.ParseParam(args[i].c_str(), FALSE, i + 1 == args.size());
}

// ---------------------------------------------------------------- profile

void CWinApp::SetRegistryKey(const char* company) { m_strRegistryKey = company ? company : ""; }

std::string CWinApp::GetAppRegistryPath() { return "Software\\" + m_strRegistryKey + "\\" + GetAppName(); }

HKEY CWinApp::OpenSectionKey(const char* section, bool create) {
    std::string path = GetAppRegistryPath();
    // A null or empty section addresses the application key itself.
    if (section && *section) path += std::string("\\") + section;
    HKEY key = nullptr;
    // Reading opens an existing key read-only; writing creates the key and any missing parents.
    LONG rc = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                     : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    // Callers get null on any failure and must close a non-null key.
    return rc == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
    HKEY key = OpenSectionKey(section, false);
    if (!key) return UINT(defaultValue);
    DWORD type = 0, value = 0, size = sizeof(value);
    LONG rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // Any value other than exactly four bytes of REG_DWORD yields the default.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return UINT(defaultValue);
    return UINT(value);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    // The int's bits are stored unchanged: -1 is written as 0xFFFFFFFF and reads back as -1 after
    // a cast to int.
    DWORD v = DWORD(value);
    LONG rc = RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) {
    std::string fallback = defaultValue ? defaultValue : "";
    HKEY key = OpenSectionKey(section, false);
    if (!key) return fallback;
    DWORD type = 0, size = 0;
    // The first query only asks for the size in bytes.
    LONG rc = RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size);
    std::string value;
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
        // The extra zero byte keeps the buffer terminated even when the value was stored without a
        // terminator.
        std::vector<char> buf(size_t(size) + 1, '\0');
        DWORD got = size;
        rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got);
        if (rc == ERROR_SUCCESS) value.assign(buf.data());   // stops at the terminator
    }
    RegCloseKey(key);
    // A missing value, a non-string type or a failed read returns the default.
    if (rc != ERROR_SUCCESS || type != REG_SZ) return fallback;
    return value;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    LONG rc;
    // A null value deletes the entry instead of writing it.
    if (!value) {
        rc = RegDeleteValueA(key, entry);
    } else {
        // The length includes the terminating zero.
        rc = RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(lstrlenA(value) + 1));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL CWinApp::DelRegTree(HKEY parent, const std::string& keyName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, keyName.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return FALSE;
    // Delete children first; enumerate index 0 again after each delete.
    for (;;) {
        char name[512];
        DWORD len = sizeof(name);
        // Index 0 is read each time because deleting a subkey shifts the rest down. The loop ends
        // when no subkey is left or a subkey could not be deleted.
        if (RegEnumKeyExA(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (!DelRegTree(key, name)) break;
    }
    RegCloseKey(key);
    // RegDeleteKeyA removes only keys without subkeys, which is why the children are deleted
    // first.
    return RegDeleteKeyA(parent, keyName.c_str()) == ERROR_SUCCESS;
}

BOOL CWinApp::DeleteProfileSection(const char* section) {
    return DelRegTree(HKEY_CURRENT_USER, GetAppRegistryPath() + "\\" + section);
}

// ---------------------------------------------------------------- help

std::string CWinApp::GetHelpFilePath() {
    char module[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    // A name that fills the whole buffer may have been cut, so the path becomes empty instead.
    std::string path(module, n < MAX_PATH ? n : 0);
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("\\/");
    // The extension is removed only when the last dot follows the last separator. Example:
    // C:\a.b\prog.exe gives C:\a.b\prog, and C:\a.b\prog stays as it is; both then get .chm.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".chm";
}

void CWinApp::HtmlHelp(DWORD_PTR data, UINT command) {
    // The request is recorded before any check, so tests see it even when help is off or no file
    // exists.
    g_lastHelp.command = command;
    g_lastHelp.data = data;
    ++g_lastHelp.count;
    if (!m_bHtmlHelp) return;
    // No help file ships with the program; without one the request is a no-op
    // rather than an error box from the viewer.
    std::string file = GetHelpFilePath();
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    typedef HWND(WINAPI * HtmlHelpFn)(HWND, LPCSTR, UINT, DWORD_PTR);
    // Loaded once on first use; a failed load is also kept, so later calls return at the next
    // line.
    static HMODULE viewer = LoadLibraryA("hhctrl.ocx");
    if (!viewer) return;
    HtmlHelpFn fn = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")));
    if (fn) fn(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, file.c_str(), command, data);
}
