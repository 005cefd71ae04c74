/*
 * Implements the top-level frame window. It loads its title, menu and accelerators from one
 * resource id, creates its single view pane from a create context, and lays the registered control
 * bars out above and below that pane. Every constructed frame joins a process-wide list that is
 * used for idle toolbar updates. Commands go to the active view first, then the frame, then the
 * application. Menu popups and toolbar hot items update command states and status-bar prompts from
 * the command's string resource, and closing works with the document so that the last frame of a
 * document closes it.
 */
#include "framework/frame.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "framework/ctrlbar.h"
#include "framework/doctempl.h"
#include "framework/document.h"
#include "framework/recent.h"
#include "framework/view.h"
#include "framework/winapp.h"

namespace {
// A function-local static exists before the first frame is built; frames add themselves in the
// constructor and remove themselves in the destructor.
std::vector<CFrameWnd*>& frameList() {
    static std::vector<CFrameWnd*> frames;
    return frames;
}
// Child-window id of the view pane: OnCreateClient gives the view this id, and RecalcLayout and
// InitialUpdateFrame find the pane by it.
const UINT kPaneFirst = 59648;
// String resource shown on the status bar when no menu item or toolbar button is under the
// pointer.
const UINT kIdleMessage = 57345;
}  // namespace

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() { frameList().push_back(this); }

CFrameWnd::~CFrameWnd() {
    auto& frames = frameList();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    // A menu attached to a window is destroyed with it, so a handle that no longer names a menu is
    // dropped.
    if (m_hMenu && !IsMenu(m_hMenu)) m_hMenu = nullptr;
}

const std::vector<CFrameWnd*>& CFrameWnd::AllFrames() { return frameList(); }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass) {
        // The icon comes from the resource id set by LoadFrame, falling back to resource 128 when
        // none is set.
        HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDHelp ? m_nIDHelp : 128));
        cs.lpszClass = AfxRegisterWndClass(kVantorFrameClass, CS_DBLCLKS, icon, HBRUSH(COLOR_BTNFACE + 1));
    }
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = resourceId;
    HINSTANCE inst = AfxGetInstanceHandle();
    std::string strings = AfxLoadString(resourceId);
    // The resource string may hold newline-separated parts, and only the first becomes the title,
    // so "Main\nDoc" gives "Main".
    m_strTitle = strings.substr(0, strings.find('\n'));
    m_hMenu = LoadMenuA(inst, MAKEINTRESOURCEA(resourceId));
    m_hAccelTable = LoadAcceleratorsA(inst, MAKEINTRESOURCEA(resourceId));

    CREATESTRUCTA cs{};
    cs.style = LONG(defaultStyle);
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.hMenu = m_hMenu;
    cs.lpszName = m_strTitle.c_str();
    cs.hInstance = inst;
    cs.lpCreateParams = context;
    // PreCreateWindow fills in the window class and extended style; a FALSE from it stops
    // creation.
    if (!PreCreateWindow(cs)) return FALSE;
    if (!CreateFromStruct(cs)) {
        // No window took the menu, so it is freed here rather than left behind.
        if (m_hMenu && IsMenu(m_hMenu)) DestroyMenu(m_hMenu);
        m_hMenu = nullptr;
        return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA cs) {
    // Default creation runs first; only after it succeeds is the view pane created and everything
    // laid out.
    if (Default() == -1) return -1;
    CCreateContext* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
    // A frame with no context or no view class has no pane, and that still counts as success.
    if (!context || !context->m_pNewViewClass) return TRUE;
    CObject* obj = context->m_pNewViewClass->CreateObject();
    if (!obj) return FALSE;
    CWnd* view = static_cast<CWnd*>(obj);
    RECT zero = {0, 0, 0, 0};
    // The view starts at zero size, and RecalcLayout in OnCreate then sizes it to the client area;
    // the context is passed on to the view's Create.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, zero, this, kPaneFirst, context)) {
        delete view;   // its window never existed
        return FALSE;
    }
    return TRUE;
}

void CFrameWnd::PostNcDestroy() { DeleteWhenUnwound(); }

void CFrameWnd::OnDestroy() {
    // Each bar's frame pointer is cleared before the default destruction, so a bar that outlives
    // this frame holds no pointer to it.
    for (CControlBar* bar : m_bars) bar->m_pFrame = nullptr;
    Default();
}

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    // When CanCloseFrame refuses, nothing closes.
    if (doc && !doc->CanCloseFrame(this)) return;
    if (doc) {
        // The last frame of a document closes the document (and with it this
        // frame); otherwise only this frame goes.
        for (CView* v : doc->GetViews()) {
            // A single view in another frame is enough to keep the document open.
            if (v->GetParentFrame() != this) {
                DestroyWindow();
                return;
            }
        }
        doc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnSetFocus(HWND) {
    // Focus goes to the active view when it has a window; otherwise default handling applies.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        Default();
}

void CFrameWnd::OnSize(UINT type, int, int) {
    Default();
    // A minimized frame keeps its layout, since its client area is empty and relaying it out would
    // collapse the pane and bars.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnActivate(UINT state, HWND, BOOL minimized) {
    Default();
    CView* view = m_pViewActive;
    if (!view) return;
    // Activation while minimized reaches neither branch, so the view hears of neither activation
    // nor deactivation.
    if (!minimized && (state == WA_ACTIVE || state == WA_CLICKACTIVE))
        view->OnActivateView(TRUE, view, view);
    else if (state == WA_INACTIVE)
        view->OnActivateView(FALSE, view, view);
    // The view may have gone in the handlers above only if the frame went too.
    if (m_pViewActive == view) view->OnActivateFrame(state, this);
}

void CFrameWnd::ActivateFrame(int showCommand) {
    // -1 means the frame chooses: a hidden frame is shown normally, a minimized one is restored,
    // and a visible normal one is left as it is.
    if (showCommand == -1) {
        if (!IsWindowVisible())
            showCommand = SW_SHOWNORMAL;
        else if (IsIconic())
            showCommand = SW_RESTORE;
    }
    if (showCommand != -1) ShowWindow(showCommand);
    // A frame being hidden or minimized is not brought to the front.
    if (showCommand != SW_HIDE && showCommand != SW_MINIMIZE && showCommand != SW_SHOWMINNOACTIVE && m_hWnd)
        BringWindowToTop(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CView* view = nullptr;
    // With no active view yet, the pane made by OnCreateClient becomes active without
    // notification; it is notified below only if the frame is made visible.
    if (!m_pViewActive) {
        CWnd* w = FromHandlePermanent(GetDlgItem(int(kPaneFirst)));
        if (w && w->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(w);
            SetActiveView(view, FALSE);
        }
    }
    if (doc) {
        std::vector<CView*> views = doc->GetViews();
        // Only views in this frame get their initial update, not the document's other frames.
        for (CView* v : views)
            if (v->GetParentFrame() == this) v->OnInitialUpdate();
    }
    if (makeVisible) {
        int show = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this && app->m_nCmdShow != -1) {
            show = app->m_nCmdShow;
            app->m_nCmdShow = -1;   // only the first show uses the start's show command
        }
        ActivateFrame(show);
        if (view) view->OnActivateView(TRUE, view, view);
    }
    // A frame with a document leaves its counts to the document's UpdateFrameCounts; one without a
    // document updates its own title here.
    if (doc) doc->UpdateFrameCounts();
    if (!doc) OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    // Only frames with FWS_ADDTOTITLE change their caption; a title "Main" and a document "Doc1"
    // give "Main - Doc1", and an empty document title leaves "Main".
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && doc && !doc->GetTitle().empty())
        SetWindowText((m_strTitle + " - " + doc->GetTitle()).c_str());
    else
        SetWindowText(m_strTitle.c_str());
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (view == old) return;
    m_pViewActive = view;
    // The old view hears of deactivation before the new view hears of activation, and the second
    // check skips the activation if the old view's handler has already changed the active view.
    if (notify && old) old->OnActivateView(FALSE, view, old);
    if (notify && view && m_pViewActive == view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::CalcWindowRect(RECT* rect) { AdjustWindowRectEx(rect, GetStyle(), FALSE, GetExStyle()); }

// Bars are stacked in list order, top-aligned ones from the top down and bottom-aligned ones from
// the bottom up, and the pane takes what is left; for example, a client height of 600 with a
// 30-high toolbar and a 20-high status bar puts the pane at y 30 with height 550.
void CFrameWnd::RecalcLayout() {
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int top = client.top, bottom = client.bottom;
    for (CControlBar* bar : m_bars) {
        // Every bar hears of the resize, hidden ones included, before its height is taken.
        bar->OnFrameSized();
        if (!bar->m_bVisible || !bar->m_hWnd) continue;
        int h = bar->CalcHeight();
        if (bar->GetBarStyle() & CBRS_ALIGN_BOTTOM) {
            bottom -= h;
            bar->MoveWindow(client.left, bottom, client.right - client.left, h, TRUE);
            // A bar that moved down while the frame grew under a paint of
            // the view is left blank unless it is drawn whole again.
            ::InvalidateRect(bar->m_hWnd, nullptr, TRUE);
        } else {
            bar->MoveWindow(client.left, top, client.right - client.left, h, TRUE);
            top += h;
        }
    }
    HWND pane = GetDlgItem(int(kPaneFirst));
    // The pane's height is held at zero when the bars take more than the client height.
    if (pane) ::MoveWindow(pane, client.left, top, client.right - client.left, bottom > top ? bottom - top : 0, TRUE);
}

// ---------------------------------------------------------------- bars

void CFrameWnd::AddControlBar(CControlBar* bar) {
    // A bar added twice keeps one entry, so it is laid out only once.
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) m_bars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) { m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end()); }

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    for (CControlBar* bar : m_bars)
        if (bar->GetBarId() == id) return bar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->m_hWnd) return;
    // RecalcLayout and SaveBarState read m_bVisible, not the window's own visibility; the delay
    // flag is ignored.
    bar->m_bVisible = show ? TRUE : FALSE;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar* bar) {
    AddControlBar(bar);
    RecalcLayout();
}

// The bar state is one subsection per bar: "<section>\Bar<n>" with the bar's
// id and whether it is shown. Bars dock at fixed places, so nothing else is kept.
void CFrameWnd::LoadBarState(const char* section) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    int count = int(app->GetProfileInt(section, "Bars", 0));
    // At most 16 entries are read, whatever count was saved; an id that matches no current bar is
    // skipped, and a missing Visible value means the bar is shown.
    for (int i = 0; i < count && i < 16; ++i) {
        char sub[256];
        std::snprintf(sub, sizeof(sub), "%s\\Bar%d", section, i);
        UINT id = app->GetProfileInt(sub, "BarID", 0);
        CControlBar* bar = GetControlBar(id);
        if (bar) ShowControlBar(bar, int(app->GetProfileInt(sub, "Visible", 1)) > 0, FALSE);
    }
}

void CFrameWnd::SaveBarState(const char* section) const {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // Entries follow list order, but LoadBarState finds each bar by its id, so the order need not
    // match on load.
    app->WriteProfileInt(section, "Bars", int(m_bars.size()));
    for (size_t i = 0; i < m_bars.size(); ++i) {
        char sub[256];
        std::snprintf(sub, sizeof(sub), "%s\\Bar%d", section, int(i));
        app->WriteProfileInt(sub, "BarID", int(m_bars[i]->GetBarId()));
        app->WriteProfileInt(sub, "Visible", m_bars[i]->m_bVisible ? 1 : 0);
    }
}

void CFrameWnd::SetMessageText(const char* text) {
    // Every status bar among the bars gets the text in its pane 0.
    for (CControlBar* bar : m_bars)
        if (bar->IsKindOf(RUNTIME_CLASS(CStatusBar))) static_cast<CStatusBar*>(bar)->SetPaneText(0, text);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // A hidden frame skips the toolbar update.
    if (!m_hWnd || !IsWindowVisible()) return;
    for (CControlBar* bar : m_bars) bar->OnUpdateCmdUI(this, TRUE);
}

void CFrameWnd::UpdateAllFrameBars() {
    // The loop runs over a copy because an update may create or destroy frames, and each frame is
    // checked against the live list so one destroyed during the loop is skipped.
    std::vector<CFrameWnd*> frames = frameList();
    for (CFrameWnd* f : frames) {
        auto& live = frameList();
        if (std::find(live.begin(), live.end(), f) != live.end()) f->OnIdleUpdateCmdUI();
    }
}

// ---------------------------------------------------------------- messages

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // Only keyboard messages are matched against the accelerators, and a translated key returns
    // TRUE so it is not dispatched again.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable && m_hWnd)
        return TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Held disabled under a dialog (see AfxModalScope): a command queued
    // before the dialog opened, or sent by code, must not act on the windows
    // the dialog's caller still works on.
    if (AfxFramesBlocked() && m_hWnd && !::IsWindowEnabled(m_hWnd)) return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerProbe* probe) {
    // Route: the active view (and through it its document), the frame, the application.
    CView* view = m_pViewActive;
    if (view && view->OnCmdMsg(nID, nCode, pExtra, probe)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, probe)) return TRUE;
    CWinApp* app = AfxGetApp();
    // With no application object, an unhandled command reports FALSE.
    return app ? app->OnCmdMsg(nID, nCode, pExtra, probe) : FALSE;
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu) {
    Default();
    if (sysMenu) return;
    CWinApp* app = AfxGetApp();
    // The recent-file list updates the popup before the loop reads its items, so the items it
    // leaves there get their states updated too.
    if (app && app->m_pRecentFileList) app->m_pRecentFileList->UpdateMenu(popup);
    int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == UINT(-1)) continue;   // separators and submenus
        CCmdUI state;
        state.m_nID = id;
        state.m_nIndex = UINT(i);
        state.m_hMenu = popup;
        state.DoUpdate(this, TRUE);
    }
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    // Flags 0xFFFF with no menu means the menu has closed, so the idle prompt comes back.
    if (flags == 0xFFFF && !menu) {
        SetMessageText(AfxLoadString(kIdleMessage).c_str());
        return;
    }
    if (flags & (MF_POPUP | MF_SEPARATOR)) {
        SetMessageText("");
        return;
    }
    std::string s = AfxLoadString(item);
    // The prompt is the part of the command's string before the newline and the tooltip is the
    // part after it, so "Open a file\nOpen" gives the prompt "Open a file" and the tip "Open".
    SetMessageText(s.substr(0, s.find('\n')).c_str());
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm->code == TTN_GETDISPINFOA || nm->code == TTN_GETDISPINFOW) {
        // Toolbar tips: the part after the newline of the command's string.
        std::string s = AfxLoadString(UINT(nm->idFrom));
        size_t nl = s.find('\n');
        // A string with no newline serves as both the prompt and the tip.
        std::string tip = nl == std::string::npos ? s : s.substr(nl + 1);
        if (nm->code == TTN_GETDISPINFOA) {
            NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            // The tip is cut to fit the notification's own text buffer, and lpszText is pointed at
            // that buffer.
            lstrcpynA(info->szText, tip.c_str(), int(sizeof(info->szText)));
            info->lpszText = info->szText;
        } else {
            NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // The wide form converts the tip from the ANSI code page, cut to the buffer's length
            // in characters.
            MultiByteToWideChar(CP_ACP, 0, tip.c_str(), -1, info->szText, int(sizeof(info->szText) / sizeof(WCHAR)));
            info->lpszText = info->szText;
        }
        *result = 0;
        return TRUE;
    }
    if (nm->code == TBN_HOTITEMCHANGE) {
        // Fly-by prompts for toolbar buttons.
        const NMTBHOTITEM* hot = reinterpret_cast<const NMTBHOTITEM*>(lParam);
        // Leaving a button brings back the idle prompt.
        if (hot->dwFlags & HICF_LEAVING) {
            SetMessageText(AfxLoadString(kIdleMessage).c_str());
        } else {
            std::string s = AfxLoadString(UINT(hot->idNew));
            SetMessageText(s.substr(0, s.find('\n')).c_str());
        }
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

void CFrameWnd::OnHelpFinder() {
    if (AfxGetApp()) AfxGetApp()->HtmlHelp(0, 0x0000 /* HH_DISPLAY_TOPIC */);
}

void CFrameWnd::OnHelp() {
    if (AfxGetApp()) AfxGetApp()->HtmlHelp(0, 0x0000 /* HH_DISPLAY_TOPIC */);
}

void CFrameWnd::OnContextHelp() { OnHelp(); }
