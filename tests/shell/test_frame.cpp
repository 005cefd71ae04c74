// The top-level frame: its style and mark, the size that follows the panel,
// the sizing and screen rules, the options and the hand-over message.
#include "resource.h"
#include "shell_fixture.h"

namespace {

// Returns the window's rectangle in screen coordinates.
RECT windowRect(CWnd* w) {
    RECT r;
    w->GetWindowRect(&r);
    return r;
}

class Frame : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Frame 0 is stored with function 3 at 200,150 to 800,650.
        WriteStateSet("Workspace\\Frame0", 3, RECT{200, 150, 800, 650});
        theApp.OnFunctionSelect();
        ASSERT_TRUE(theApp.m_windows[0].inUse);
        frame = ShellTest::Frame(0);
    }
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(Frame, HasExactlyItsStyleAndTheMarkOfARunningProgram) {
    DWORD style = frame->GetStyle();
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(style & 0xFFFF0000u & ~DWORD(WS_CLIPSIBLINGS),
              DWORD(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE));
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & FWS_ADDTOTITLE);
    EXPECT_EQ(GetWindowLongPtrA(frame->m_hWnd, GWLP_USERDATA), LONG_PTR(100));
    EXPECT_EQ(frame->GetWindowText(), "Tesmer Vantor");
    ASSERT_NE(frame->GetMenu(), nullptr);
    char text[80] = "";
    GetMenuStringA(frame->GetMenu(), ID_SELECT_BAUD_RATE, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "Select RS232 Baud Rate") << "the item has no mnemonic";
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneCount(), 3);
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "Ready");
}

TEST_F(Frame, FitToClientMakesTheViewClientExactAndKeepsTheCentre) {
    RECT before = windowRect(frame);
    // The call returns TRUE because the window had to change to fit the client size.
    EXPECT_TRUE(frame->FitToClient(481, 448, FALSE));
    RECT client;
    frame->GetActiveView()->GetClientRect(&client);
    EXPECT_EQ(client.right, 481);
    EXPECT_EQ(client.bottom, 448);
    RECT after = windowRect(frame);
    // Sums of both edges are compared rather than centres, to avoid halving. An odd change in size
    // can move the centre by half a pixel, which is a difference of 1 in the sum.
    EXPECT_LE(std::abs((before.left + before.right) - (after.left + after.right)), 1);
    EXPECT_LE(std::abs((before.top + before.bottom) - (after.top + after.bottom)), 1);
    // The fixed sizes store the outer size of the window, not the client size.
    EXPECT_EQ(frame->m_nFixedWidth, after.right - after.left);
    EXPECT_EQ(frame->m_nFixedHeight, after.bottom - after.top);
    EXPECT_FALSE(frame->FitToClient(481, 448, FALSE)) << "nothing moves when the size is right";
}

TEST_F(Frame, FitToClientWithKeepTopAndWithAFreeWidth) {
    RECT before = windowRect(frame);
    // With keep-top set, the top edge stays and only the bottom moves.
    frame->FitToClient(740, 171, TRUE);
    RECT after = windowRect(frame);
    EXPECT_EQ(after.top, before.top);
    RECT client;
    frame->GetActiveView()->GetClientRect(&client);
    EXPECT_EQ(client.bottom, 171);
    int width = after.right - after.left;
    // A width of 0 leaves the width free: the fixed width is 0 and the window keeps its current
    // width.
    frame->FitToClient(0, 300, TRUE);
    EXPECT_EQ(frame->m_nFixedWidth, 0);
    RECT last = windowRect(frame);
    EXPECT_EQ(last.right - last.left, width) << "a free width is left as it is";
    frame->GetActiveView()->GetClientRect(&client);
    EXPECT_EQ(client.bottom, 300);
}

TEST_F(Frame, FixedSidesMoveTheWindowInsteadOfResizingIt) {
    frame->FitToClient(400, 300, FALSE);
    const int w = frame->m_nFixedWidth, h = frame->m_nFixedHeight;
    // The drag moved the left edge from 100 to 140 while the right edge stayed at 100 + w.
    RECT r = {100, 100, 100 + w - 40, 100 + h};   // as if the left edge was dragged 40 to the right
    r.left += 40;
    r.right = 100 + w;
    ::SendMessageA(frame->m_hWnd, WM_SIZING, WMSZ_LEFT, LPARAM(&r));
    // With a fixed width, the rule restores width w from the new left edge, so the window moves
    // right by 40 instead of narrowing.
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.left, 140);
    RECT b = {10, 20, 10 + w, 20 + h + 33};
    // A height of h + 33 dragged at the bottom pulls the top down by 33, restoring height h.
    CMainFrame::ApplySizingRule(WMSZ_BOTTOMRIGHT, &b, w, h);
    EXPECT_EQ(b.top, 20 + 33) << "dragging the bottom moves the top along";
    EXPECT_EQ(b.left, 10);
    RECT t = {10, 20, 10 + w, 20 + h - 50};
    // A width of 0 is free on that axis. Only the height is held, so the bottom returns to 20 + h.
    CMainFrame::ApplySizingRule(WMSZ_TOP, &t, 0, h);
    EXPECT_EQ(t.bottom, 20 + h);
    RECT free = {0, 0, 123, 456};
    // With both sizes 0, the rectangle stays exactly as dragged.
    CMainFrame::ApplySizingRule(WMSZ_BOTTOMRIGHT, &free, 0, 0);
    EXPECT_EQ(CRect(free), CRect(0, 0, 123, 456));
}

TEST_F(Frame, MaximumWidthAllowsWidePanels) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize.x = 1024;
    mmi.ptMaxTrackSize.x = 1300;
    mmi.ptMaxTrackSize.y = 999;
    // With 0 passed, both maximum widths become 2000. The maximum track height is left unchanged.
    CMainFrame::ApplyMinMaxRule(&mmi, 0);
    EXPECT_EQ(mmi.ptMaxSize.x, 2000);
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 2000);
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 999);
    // Passing 1900 raises the track width to 2100.
    CMainFrame::ApplyMinMaxRule(&mmi, 1900);
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 2100);
}

TEST(VirtualScreen, OneCorrectionPerAxis) {
    const RECT kScreen = {0, 0, 1600, 1200};
    RECT r = {-100, 50, 400, 450};
    // Returns TRUE when it moves the rectangle. Here the rectangle moves right by 100 and keeps
    // its width of 500.
    EXPECT_TRUE(CMainFrame::KeepRectOnScreen(&r, kScreen));
    EXPECT_EQ(CRect(r), CRect(0, 50, 500, 450));
    RECT below = {100, 1000, 400, 1400};
    // The bottom at 1400 is 200 past 1200, so the rectangle moves up by 200.
    CMainFrame::KeepRectOnScreen(&below, kScreen);
    EXPECT_EQ(CRect(below), CRect(100, 800, 400, 1200));
    RECT above = {1500, -30, 1800, 100};
    // There is one correction per axis: 200 to the left, because the right edge is at 1800, and 30
    // down for the top.
    CMainFrame::KeepRectOnScreen(&above, kScreen);
    EXPECT_EQ(CRect(above), CRect(1300, 0, 1600, 130));
    RECT inside = {10, 10, 20, 20};
    EXPECT_FALSE(CMainFrame::KeepRectOnScreen(&inside, kScreen));
    // Wider than the screen: up to twice the excess may stay outside.
    RECT wide = {-350, 0, 1750, 100};   // 2100 wide on 1600: excess 500
    // 350 on the left plus 150 on the right makes 500 outside, which is within twice the excess of
    // 1000, so nothing moves.
    EXPECT_FALSE(CMainFrame::KeepRectOnScreen(&wide, kScreen));
    RECT tooFar = {-1100, 0, 1000, 100};
    CMainFrame::KeepRectOnScreen(&tooFar, kScreen);
    // 1100 outside on the left is more than 1000, so the left edge stops at -1000.
    EXPECT_EQ(tooFar.left, -1000);
    // A second monitor left of the first, and unknown metrics.
    RECT left = {-2000, 0, -1500, 100};
    CMainFrame::KeepRectOnScreen(&left, RECT{-1280, 0, 1600, 1024});
    // The left edge moves to the screen's left edge at -1280.
    EXPECT_EQ(left.left, -1280);
    // Screens left of and above the main one: a frame on them stays there.
    const RECT both = {-1920, -1080, 1920, 1080};
    RECT upLeft = {-1500, -900, -900, -400};
    EXPECT_FALSE(CMainFrame::KeepRectOnScreen(&upLeft, both));
    RECT beyond = {-1500, -1200, -900, -700};
    CMainFrame::KeepRectOnScreen(&beyond, both);
    // The top at -1200 is 120 above -1080, so the rectangle moves down by 120 and keeps its
    // height.
    EXPECT_EQ(CRect(beyond), CRect(-1500, -1080, -900, -580));
    RECT none = {3100, 1450, 3300, 1600};
    CMainFrame::KeepRectOnScreen(&none, RECT{0, 0, 0, 0});
    // With this all-zero screen rectangle, the rectangle moves 100 to the left and 100 up.
    EXPECT_EQ(CRect(none), CRect(3000, 1350, 3200, 1500));
}

TEST_F(Frame, KeepOnVirtualScreenMovesALostWindowBack) {
    frame->MoveWindow(-300, -200, 500, 400, TRUE);
    // The lost frame ends at the virtual screen's origin and keeps its width.
    frame->KeepOnVirtualScreen();
    RECT r = windowRect(frame);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(r.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(r.right - r.left, 500);
}

TEST_F(Frame, AlwaysOnTopIsSharedByWindowsOpenedLater) {
    ::SendMessageA(frame->m_hWnd, WM_COMMAND, ID_ALWAYS_ON_TOP, 0);
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_TOPMOST);
    // The profile key is spelled "AllwaysOnTop", as written here.
    EXPECT_EQ(ProfileInt("Settings", "AllwaysOnTop"), 1);
    WriteStateSet("Workspace\\Frame1", 2, RECT{10, 10, 500, 600});
    int i = OpenFromSection("Workspace\\Frame1");
    ASSERT_GE(i, 0);
    // A window opened while the option is on starts topmost.
    EXPECT_TRUE(ShellTest::Frame(i)->GetExStyle() & WS_EX_TOPMOST);
    ::SendMessageA(frame->m_hWnd, WM_COMMAND, ID_ALWAYS_ON_TOP, 0);
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(ShellTest::Frame(i)->GetExStyle() & WS_EX_TOPMOST) << "open windows keep their state";
    EXPECT_EQ(ProfileInt("Settings", "AllwaysOnTop"), 0);
}

TEST_F(Frame, ScreenSaverCommandsAreSwallowedOnlyWhenAsked) {
    // Before the option is turned on, the command is not swallowed and returns 0.
    EXPECT_EQ(::SendMessageA(frame->m_hWnd, WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
    ::SendMessageA(frame->m_hWnd, WM_COMMAND, ID_DEACTIVATE_SCREENSAVER, 0);
    EXPECT_EQ(ProfileInt("Settings", "DeactivateScreenSaver"), 1);
    EXPECT_EQ(::SendMessageA(frame->m_hWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1);
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam internally, so SC_MONITORPOWER | 3
    // must be matched like SC_MONITORPOWER.
    EXPECT_EQ(::SendMessageA(frame->m_hWnd, WM_SYSCOMMAND, SC_MONITORPOWER | 3, 2), 1) << "the low bits are masked";
    ::SendMessageA(frame->m_hWnd, WM_COMMAND, ID_DEACTIVATE_SCREENSAVER, 0);
    EXPECT_EQ(ProfileInt("Settings", "DeactivateScreenSaver"), 0);
}

TEST_F(Frame, EmptyHandOverOpensANewWindowWithFunctionSelect) {
    theApp.WriteProfileString("Temp", "OpenFile", "");
    testing_support::WhenDialogAppears([](HWND dlg) {
        HWND list = GetDlgItem(dlg, IDC_FUNCTION_LIST);
        ::SendMessageA(list, LB_SETCURSEL, 4, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_FUNCTION_LIST, LBN_SELCHANGE), LPARAM(list));
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDOK)));
    });
    // With an empty OpenFile value, the hand-over shows Function Select. Choosing entry 4 opens a
    // second window with function 4.
    EXPECT_EQ(::SendMessageA(frame->m_hWnd, WM_VANTOR_HANDOVER, 0, 0), 1);
    ASSERT_TRUE(theApp.m_windows[1].inUse);
    EXPECT_EQ(Doc(1)->m_nFunction, 4);
    EXPECT_EQ(ProfileString("Temp", "OpenFile"), "") << "the value stays until shut-down";
}

TEST_F(Frame, CancelledFunctionSelectOpensNoWindow) {
    theApp.WriteProfileString("Temp", "OpenFile", "");
    testing_support::WhenDialogAppears([](HWND dlg) {
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
    });
    ::SendMessageA(frame->m_hWnd, WM_VANTOR_HANDOVER, 0, 0);
    EXPECT_FALSE(theApp.m_windows[1].inUse);
    EXPECT_EQ(theApp.CountFrames(), 1);
    // Cancel leaves no extra frame behind, not even one that was created before the dialog was
    // answered.
    EXPECT_EQ(CFrameWnd::AllFrames().size(), 1u) << "the cancelled window's frame is gone";
}

TEST_F(Frame, HandOverUnderAnOpenDialogWaitsUntilItCloses) {
    theApp.WriteProfileString("Temp", "OpenFile", "");
    bool openedUnderDialog = true;
    testing_support::WhenDialogAppears([&](HWND dlg) {
        ::PostMessageA(frame->m_hWnd, WM_VANTOR_HANDOVER, 0, 0);
        testing_support::PumpMessages(400);
        openedUnderDialog = theApp.m_windows[1].inUse;
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
    });
    // A dialog of the same template stands in for whatever modal dialog is open when the hand-over
    // arrives.
    CDialog blocking(IDD_FUNCTION_SELECT);
    blocking.DoModal();
    EXPECT_FALSE(openedUnderDialog);
    // Once the dialog is gone the hand-over runs: its own Function Select comes up.
    bool asked = false;
    testing_support::WhenDialogAppears([&](HWND dlg) {
        asked = true;
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDOK)));
    });
    // After the modal dialog closes, the deferred hand-over shows its own Function Select, and OK
    // opens window 1.
    EXPECT_TRUE(testing_support::PumpUntil([&] { return asked; }));
    EXPECT_TRUE(theApp.m_windows[1].inUse);
}

TEST_F(Frame, HandOverOfAFileThatCannotBeOpenedSaysSo) {
    testing_support::MessageBoxRecorder boxes;
    // A path to a file that cannot be opened: the hand-over must show one box naming the path and
    // open no frame.
    theApp.WriteProfileString("Temp", "OpenFile", "C:\\setups\\show.vts");
    ::SendMessageA(frame->m_hWnd, WM_VANTOR_HANDOVER, 0, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("C:\\setups\\show.vts"), std::string::npos);
    EXPECT_EQ(theApp.CountFrames(), 1);
}

TEST_F(Frame, EndOfSessionSavesTheWorkspaceAndClosesEverything) {
    WriteStateSet("Workspace\\Frame1", 8, RECT{10, 10, 500, 600});
    ASSERT_EQ(OpenFromSection("Workspace\\Frame1"), 1);
    // The stale section must be removed, because only two windows are saved.
    theApp.WriteProfileInt("Workspace\\Frame7", "SWType", 2);   // stale: must go
    ::SendMessageA(frame->m_hWnd, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(theApp.CountFrames(), 0);
    // Each open frame is saved with its own function number, and the window count is saved as 2.
    EXPECT_EQ(ProfileInt("Workspace", "NumOfWins"), 2);
    EXPECT_EQ(ProfileInt("Workspace\\Frame0", "SWType"), 3);
    EXPECT_EQ(ProfileInt("Workspace\\Frame1", "SWType"), 8);
    EXPECT_FALSE(SectionExists("Workspace\\Frame7"));
    EXPECT_EQ(ProfileInt("SystemSet", "IgnorePosition"), 0);
}

TEST_F(Frame, AFrameThatGrowsForAWidePanelStaysOnTheScreen) {
    frame->MoveWindow(10, 100, 600, 500, TRUE);
    // The frame starts at x 10 and grows for a client area 1400 wide, with the height left free.
    ASSERT_TRUE(frame->FitToClient(1400, 0, FALSE));
    const RECT r = windowRect(frame);
    EXPECT_GE(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN)) << "the system menu and File stay in sight";
    EXPECT_LE(r.right, GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN));
    // The frame is wider than the client area because of its borders.
    EXPECT_GT(r.right - r.left, 1400);
}
