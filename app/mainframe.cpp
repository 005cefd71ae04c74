/*
 * Top-level frame for one document window. It builds a toolbar and status bar, keeps two options
 * in Settings, and reports its closing to the application once, whether it ends through
 * DestroyWindow or another path. A view can pin the frame's width or height through FitToClient.
 * OnSizing and OnGetMinMaxInfo then hold those values while the user drags, and
 * KeepOnVirtualScreen pulls the frame back onto the desktop after moves. WindowProc handles
 * screen-saver commands, a handover message and the end of a session.
 */
#include "app/mainframe.h"

#include <commctrl.h>

#include <algorithm>

#include "app/vantorapp.h"
#include "framework/view.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_HELP_FINDER, CFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_HELP, CFrameWnd::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CFrameWnd::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, CFrameWnd::OnHelpFinder)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_COMMAND(ID_ALWAYS_ON_TOP, OnAlwaysOnTop)
    ON_UPDATE_COMMAND_UI(ID_ALWAYS_ON_TOP, OnUpdateAlwaysOnTop)
    ON_COMMAND(ID_DEACTIVATE_SCREENSAVER, OnDeactivateScreenSaver)
    ON_UPDATE_COMMAND_UI(ID_DEACTIVATE_SCREENSAVER, OnUpdateDeactivateScreenSaver)
END_MESSAGE_MAP()

namespace {
const UINT kToolBarId = 0xE800;
const UINT kStatusBarId = 0xE801;
// Three status-bar panes; pane 0 is set up in OnCreate as the stretching message pane.
const UINT kIndicators[] = {0, 0xE707, 0xE709};
}  // namespace

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Both options are read before the window exists, so OnCreate can apply topmost at once. The
    // style has no maximize box.
    m_bAlwaysOnTop = theApp.GetProfileInt("Settings", "AllwaysOnTop", 0) ? TRUE : FALSE;
    m_bDeactivateScreenSaver = theApp.GetProfileInt("Settings", "DeactivateScreenSaver", 0) ? TRUE : FALSE;
    cs.style = LONG(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | FWS_ADDTOTITLE);
    return TRUE;
}

BOOL CMainFrame::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context) {
    // FWS_ADDTOTITLE is removed from the default style; the title follows m_bAddToTitle in
    // OnUpdateFrameTitle instead.
    if (!CFrameWnd::LoadFrame(resourceId, defaultStyle & ~FWS_ADDTOTITLE, parent, context)) return FALSE;
    // Only the first frame loaded becomes the application's main window.
    if (!theApp.m_pMainWnd) theApp.m_pMainWnd = this;
    // The mark by which a second start finds the running program.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 100);
    // Every frame shares one General section for its bar layout, which OnClose writes back.
    LoadBarState("General");
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    SetWindowPos(m_bAlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RECT none = {0, 0, 0, 0};
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               none, kToolBarId) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
        !m_wndStatusBar.SetIndicators(kIndicators, 3))
        return -1;
    // Pane 0 stretches to fill the bar and starts with the idle text.
    m_wndStatusBar.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 120);
    m_wndStatusBar.SetPaneText(0, AfxLoadString(IDS_IDLE_MESSAGE).c_str());
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

void CMainFrame::OnClose() {
    SaveBarState("General");
    CFrameWnd::OnClose();
}

// Destroys the frame directly without going through OnClose, so this path does not save the bar
// state.
void CMainFrame::OnFileClose() { DestroyWindow(); }

BOOL CMainFrame::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // m_bClosingReported makes OnFrameClosing run once, whichever of this or OnDestroy comes
    // first; here it runs before the window is torn down.
    if (!m_bClosingReported) {
        m_bClosingReported = TRUE;
        theApp.OnFrameClosing(this);
    }
    return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnDestroy() {
    // A frame destroyed by any other path still leaves the window table.
    if (!m_bClosingReported) {
        m_bClosingReported = TRUE;
        theApp.OnFrameClosing(this);
    }
    CFrameWnd::OnDestroy();
}

void CMainFrame::ActivateFrame(int showCommand) {
    // Activation and focus both report this frame, so the application's active frame follows the
    // user.
    theApp.SetActiveFrame(this);
    CFrameWnd::ActivateFrame(showCommand);
}

void CMainFrame::OnSetFocus(HWND oldWnd) {
    CFrameWnd::OnSetFocus(oldWnd);
    theApp.SetActiveFrame(this);
}

// Ignores the framework's argument and uses m_bAddToTitle, which the document switches off before
// setting its own title.
void CMainFrame::OnUpdateFrameTitle(BOOL) { CFrameWnd::OnUpdateFrameTitle(m_bAddToTitle); }

void CMainFrame::ShowControlBars(int toolBar, int statusBar) {
    // The FALSE argument applies the change now instead of delaying the layout.
    ShowControlBar(&m_wndToolBar, toolBar, FALSE);
    ShowControlBar(&m_wndStatusBar, statusBar, FALSE);
}

// ---------------------------------------------------------------- geometry

BOOL CMainFrame::FitToClient(int cx, int cy, BOOL keepTop) {
    // Sizes the frame so that the active view's client area becomes cx by cy, adding the present
    // border between frame and view. Without a live view, CalcWindowRect is used on at least 10 by
    // 10. Non-zero sizes are pinned and zero unpins them. For example, a frame 700 wide with a
    // view 680 wide and cx 800 targets 820, and its left edge shifts by -60.
    RECT wr;
    GetWindowRect(&wr);
    const int curW = wr.right - wr.left, curH = wr.bottom - wr.top;
    int targetW, targetH;
    CView* view = GetActiveView();
    if (view && view->m_hWnd) {
        RECT vc;
        view->GetClientRect(&vc);
        targetW = curW - (vc.right - vc.left) + cx;
        targetH = curH - (vc.bottom - vc.top) + cy;
    } else {
        RECT r = {0, 0, std::max(cx, 10), std::max(cy, 10)};
        CalcWindowRect(&r);
        targetW = r.right - r.left;
        targetH = r.bottom - r.top;
    }
    int newLeft = wr.left;
    bool moveHorizontally = false;
    if (cx != 0) {
        m_nFixedWidth = targetW;
        if (m_nFixedWidth != curW) {
            newLeft = wr.left + (curW - m_nFixedWidth) / 2;
            moveHorizontally = true;
        }
    } else {
        m_nFixedWidth = 0;
    }
    if (cy != 0) {
        m_nFixedHeight = targetH;
        if (m_nFixedHeight != curH) {
            // keepTop grows downward from the present top; otherwise the height change is split
            // evenly above and below.
            int newTop = keepTop ? wr.top : wr.top + (curH - m_nFixedHeight) / 2;
            int width = cx != 0 ? m_nFixedWidth : curW;
            MoveWindow(newLeft, newTop, width, m_nFixedHeight, TRUE);
            // Growing about its centre can push a wide frame past the screen's edge.
            KeepOnVirtualScreen();
            return TRUE;
        }
    } else {
        m_nFixedHeight = 0;
    }
    // Only the width changed, so the height stays as it is.
    if (moveHorizontally) {
        MoveWindow(newLeft, wr.top, m_nFixedWidth, curH, TRUE);
        KeepOnVirtualScreen();
        return TRUE;
    }
    return FALSE;
}

void CMainFrame::ApplySizingRule(UINT edge, RECT* rect, int fixedWidth, int fixedHeight) {
    // A dragged edge takes the opposite edge along, so a pinned dimension slides instead of
    // resizing. With a fixed width of 500, dragging the left edge to 100 sets right to 600.
    if (fixedWidth) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) rect->right = rect->left + fixedWidth;
        if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT) rect->left = rect->right - fixedWidth;
    }
    if (fixedHeight) {
        if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
            rect->top = rect->bottom - fixedHeight;
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) rect->bottom = rect->top + fixedHeight;
    }
}

void CMainFrame::OnSizing(UINT edge, LPRECT rect) {
    // A fixed dimension cannot be resized: dragging its edge moves the window.
    ApplySizingRule(edge, rect, m_nFixedWidth, m_nFixedHeight);
    Default();
}

void CMainFrame::ApplyMinMaxRule(MINMAXINFO* info, int fixedWidth) {
    // Only raises the maximum widths, to at least 2000, or to the fixed width plus 200 when that
    // is larger; a fixed width of 1900 gives 2100. Heights keep the system values.
    LONG wide = std::max<LONG>(fixedWidth + 200, 2000);
    info->ptMaxSize.x = std::max(info->ptMaxSize.x, wide);
    info->ptMaxTrackSize.x = std::max(info->ptMaxTrackSize.x, wide);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) { ApplyMinMaxRule(info, m_nFixedWidth); }

bool CMainFrame::KeepRectOnScreen(RECT* r, const RECT& screen) {
    // Shifts r by the smallest offset that brings it inside screen, checking left before right and
    // top before bottom, and returns whether it moved. An empty screen falls back to 3200 by 1500.
    // A wider rectangle gets slack of twice its excess on each side: screen 0 to 1920 with width
    // 2000 gives bounds -160 to 2080.
    int width = screen.right - screen.left, height = screen.bottom - screen.top;
    if (width <= 0) width = 3200;
    if (height <= 0) height = 1500;
    int start = screen.left, end = screen.left + width;
    int w = r->right - r->left;
    if (w > width) {
        // A frame wider than the screen may stay partly outside on either side.
        int excess = w - width;
        start -= 2 * excess;
        end += 2 * excess;
    }
    const int top = screen.top, bottom = screen.top + height;
    int dx = 0, dy = 0;
    if (r->left < start)
        dx = start - r->left;
    else if (r->right > end)
        dx = end - r->right;
    if (r->top < top)
        dy = top - r->top;
    else if (r->bottom > bottom)
        dy = bottom - r->bottom;
    OffsetRect(r, dx, dy);
    return dx != 0 || dy != 0;
}

void CMainFrame::KeepOnVirtualScreen() {
    if (!m_hWnd) return;
    RECT r;
    GetWindowRect(&r);
    // The virtual screen is the bounding box of all monitors, so a frame may stay on any monitor.
    const int x0 = GetSystemMetrics(SM_XVIRTUALSCREEN), y0 = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT screen = {x0, y0, x0 + GetSystemMetrics(SM_CXVIRTUALSCREEN), y0 + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    if (KeepRectOnScreen(&r, screen)) MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// ---------------------------------------------------------------- options

void CMainFrame::OnAlwaysOnTop() {
    // Applies to this frame at once; other frames read the stored value only when they are
    // created.
    m_bAlwaysOnTop = m_bAlwaysOnTop ? FALSE : TRUE;
    SetWindowPos(m_bAlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    theApp.WriteProfileInt("Settings", "AllwaysOnTop", m_bAlwaysOnTop ? 1 : 0);
}

void CMainFrame::OnUpdateAlwaysOnTop(CCmdUI* ui) { ui->SetCheck(m_bAlwaysOnTop ? 1 : 0); }

void CMainFrame::OnDeactivateScreenSaver() {
    // Only stored here; WindowProc acts on it by swallowing the screen-saver and monitor-power
    // commands.
    m_bDeactivateScreenSaver = m_bDeactivateScreenSaver ? FALSE : TRUE;
    theApp.WriteProfileInt("Settings", "DeactivateScreenSaver", m_bDeactivateScreenSaver ? 1 : 0);
}

void CMainFrame::OnUpdateDeactivateScreenSaver(CCmdUI* ui) { ui->SetCheck(m_bDeactivateScreenSaver ? 1 : 0); }

// ---------------------------------------------------------------- messages

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND: {
        // The system uses the low four bits of the command, so they are masked off before
        // comparing.
        UINT command = UINT(wParam) & 0xFFF0;
        if (m_bDeactivateScreenSaver && (command == SC_SCREENSAVE || command == SC_MONITORPOWER)) return 1;
        break;
    }
    case WM_VANTOR_HANDOVER:
        // The frame's handle is passed to the application for the handover that a second start
        // asks for through this message.
        theApp.HandOver(m_hWnd);
        return 1;
    case WM_ENDSESSION:
        // Under a modal dialog the frames cannot be destroyed safely; the
        // workspace is saved and the session's end takes the process. A
        // logoff that is cancelled after all leaves the program running, so
        // that save must not count as the final one.
        theApp.SaveWorkspaceAndCloseAll(AfxGetModalDepth() == 0);
        return 0;
    default:
        break;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
