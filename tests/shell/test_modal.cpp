// A dialog open over one window while the user works in another: nothing may
// destroy or switch a window from under the dialog, and what waited for the
// dialog still happens once it has closed.
#include <string>

#include "app/presets.h"
#include "devices/panelview.h"
#include "resource.h"
#include "shell_fixture.h"

namespace {

const RECT kPos = {60, 40, 560, 580};

// Sends the BN_CLICKED command a real button press sends, with the button's handle as lParam, so
// the dialog handles it as a click by the user.
void click(HWND dlg, int id) { ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dlg, id))); }

// Picks a line in the Function Select list and confirms it; LB_SETCURSEL sends no notification of
// its own, so LBN_SELCHANGE is sent by hand before OK to let the dialog see the choice.
void chooseFunction(HWND dlg, int line) {
    HWND list = GetDlgItem(dlg, IDC_FUNCTION_LIST);
    ::SendMessageA(list, LB_SETCURSEL, WPARAM(line), 0);
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_FUNCTION_LIST, LBN_SELCHANGE), LPARAM(list));
    click(dlg, IDOK);
}

class Modal : public ShellTest {
protected:
    // Writes one window's state under a shared section and opens a frame from it; each call adds a
    // window, so two calls give Frame(0) and Frame(1).
    static void openWindow(int function) {
        WriteStateSet("Workspace\\Frame10", function, kPos);
        ASSERT_TRUE(theApp.OpenFrame("Workspace\\Frame10", nullptr));
    }
    static bool enabled(int index) { return ::IsWindowEnabled(Frame(index)->m_hWnd) != FALSE; }
};

}  // namespace

TEST_F(Modal, ExitInAnotherWindowDoesNothingUnderFunctionSelect) {
    openWindow(2);
    openWindow(3);
    bool bothDisabled = false;
    int framesAfterExit = -1;
    // The callback runs once the next dialog is shown, inside its modal loop, so every step in it
    // happens while Function Select is open over window 0.
    testing_support::WhenDialogAppears([&](HWND dlg) {
        bothDisabled = !enabled(0) && !enabled(1);
        ::SendMessageA(Frame(1)->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
        framesAfterExit = theApp.CountFrames();
        chooseFunction(dlg, 4);
    });
    Doc(0)->OnNewDocument();   // Function Select over window 0
    EXPECT_TRUE(bothDisabled);
    EXPECT_EQ(framesAfterExit, 2);
    EXPECT_EQ(Doc(0)->m_nFunction, 4) << "the dialog's choice still reaches its window";
    EXPECT_TRUE(enabled(0) && enabled(1));
    ::SendMessageA(Frame(1)->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(theApp.CountFrames(), 0) << "after the dialog Exit works";
    EXPECT_EQ(ProfileInt("Workspace", "NumOfWins"), 2);
}

TEST_F(Modal, APresetKeyInAnotherWindowDoesNothingUnderFunctionSelect) {
    // The data folder is pointed at the temp folder to hold the preset file; the folder, the
    // preset table and the file are put back at the end.
    const std::string savedFolder = theApp.m_szDataFolder;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    lstrcpynA(theApp.m_szDataFolder, temp, sizeof(theApp.m_szDataFolder));
    const std::string preset = theApp.DataFolderFile("preset4.vtw");
    thePresets = PresetTable{};
    // Naming slot 3 lets the key ID_PRESET_FIRST + 3 load preset4.vtw, which is stored next with
    // only the function 8 window open.
    thePresets.names[3] = "One window";
    openWindow(8);
    ASSERT_EQ(theApp.StoreWorkspace(preset.c_str()), 1);
    openWindow(3);

    int framesAfterKey = -1;
    testing_support::WhenDialogAppears([&](HWND dlg) {
        ::SendMessageA(Frame(1)->m_hWnd, WM_COMMAND, ID_PRESET_FIRST + 3, 0);
        framesAfterKey = theApp.CountFrames();
        click(dlg, IDCANCEL);
    });
    Doc(0)->OnNewDocument();
    EXPECT_EQ(framesAfterKey, 2);
    EXPECT_EQ(Doc(1)->m_nFunction, 3);
    ::SendMessageA(Frame(1)->m_hWnd, WM_COMMAND, ID_PRESET_FIRST + 3, 0);
    EXPECT_EQ(theApp.CountFrames(), 1) << "after the dialog the preset loads";
    EXPECT_EQ(Doc(0)->m_nFunction, 8);

    DeleteFileA(preset.c_str());
    thePresets = PresetTable{};
    lstrcpynA(theApp.m_szDataFolder, savedFolder.c_str(), sizeof(theApp.m_szDataFolder));
}

TEST_F(Modal, AValueDialogEndsWithItsPanel) {
    openWindow(7);
    CPanelView* view = static_cast<CPanelView*>(Doc(0)->GetMidiView());
    ASSERT_TRUE(view && view->IsKindOf(RUNTIME_CLASS(CPanelView)));
    PanelControl* entry = nullptr;
    // Finds the first control that opens a value dialog: a number, or a list control that has a
    // list, and that is neither hidden nor greyed.
    for (int i = 0; i < view->Table()->count && !entry; ++i) {
        PanelControl& c = view->Controls()[i];
        const bool opens = c.type == PANEL_NUMBER || ((c.type == PANEL_LIST || c.type == PANEL_LIST_WRAP) && c.list);
        if (opens && !(c.flags & (PANEL_HIDDEN | PANEL_GREYED))) entry = &c;
    }
    ASSERT_NE(entry, nullptr);
    // Selecting it lets the Enter key below open its dialog.
    entry->flags |= PANEL_SELECTED;

    bool closedWithPanel = false;
    testing_support::WhenDialogAppears([&](HWND dlg) {
        // Switching the function replaces the panel view under the open dialog, and the dialog
        // must already be hidden when the call returns.
        Doc(0)->SwitchFunction(3, nullptr);   // as another window's preset load would
        closedWithPanel = !::IsWindowVisible(dlg);
        // Cancels a dialog that is still showing, so the modal loop returns and the test fails
        // rather than hangs.
        if (!closedWithPanel) click(dlg, IDCANCEL);
    });
    // An Enter keystroke to the view; PreTranslateMessage opens the selected control's dialog and
    // must report the key as handled.
    MSG enter = {view->m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    EXPECT_TRUE(view->PreTranslateMessage(&enter)) << "the view went under the dialog";
    EXPECT_TRUE(closedWithPanel);
    EXPECT_EQ(Doc(0)->m_nFunction, 3);
}

TEST_F(Modal, ACancelledEndOfSessionUnderADialogLeavesExitWorking) {
    openWindow(2);
    openWindow(3);
    testing_support::WhenDialogAppears([&](HWND dlg) {
        ::SendMessageA(Frame(0)->m_hWnd, WM_ENDSESSION, FALSE, 0);
        click(dlg, IDCANCEL);
    });
    // This plain Function Select dialog only supplies a modal loop for the callback to run in.
    CDialog blocking(IDD_FUNCTION_SELECT);
    blocking.DoModal();
    EXPECT_EQ(theApp.CountFrames(), 2) << "nothing closes under the dialog";
    EXPECT_EQ(ProfileInt("Workspace", "NumOfWins"), 2) << "but the workspace is saved";

    Frame(1)->DestroyWindow();
    // No window count here equals 7, so the check below shows that Exit wrote the count itself.
    theApp.WriteProfileInt("Workspace", "NumOfWins", 7);
    ::SendMessageA(Frame(0)->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(theApp.CountFrames(), 0);
    EXPECT_EQ(ProfileInt("Workspace", "NumOfWins"), 1) << "Exit saved the one window left";
}

TEST_F(Modal, AHandOverUnderADialogOpensAfterItThoughItsFrameClosed) {
    openWindow(2);
    openWindow(3);
    theApp.WriteProfileString("Temp", "OpenFile", "");
    testing_support::WhenDialogAppears([&](HWND dlg) {
        ::PostMessageA(Frame(1)->m_hWnd, WM_VANTOR_HANDOVER, 0, 0);
        testing_support::PumpMessages(50);
        Frame(1)->DestroyWindow();
        click(dlg, IDCANCEL);
    });
    CDialog blocking(IDD_FUNCTION_SELECT);
    blocking.DoModal();
    ASSERT_EQ(theApp.CountFrames(), 1);
    bool asked = false;
    testing_support::WhenDialogAppears([&](HWND dlg) {
        asked = true;
        chooseFunction(dlg, 9);
    });
    EXPECT_TRUE(testing_support::PumpUntil([&] { return asked; }));
    EXPECT_EQ(theApp.CountFrames(), 2);
}

TEST_F(Modal, RestoringEveryWindowFromTheTrayLeavesTheDialogOnTop) {
    openWindow(2);
    openWindow(3);
    Frame(1)->ShowWindow(SW_MINIMIZE);   // minimised before the dialog opened
    HWND dialog = nullptr, foreground = nullptr;
    bool restored = false, onTop = false, staysOnTop = false;
    testing_support::WhenDialogAppears([&](HWND dlg) {
        dialog = dlg;
        // Walks the z-order below the dialog and is true only when both frames lie under it.
        auto framesBelow = [&]() {
            int below = 0;
            for (HWND w = GetWindow(dlg, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
                if (w == Frame(0)->m_hWnd || w == Frame(1)->m_hWnd) ++below;
            return below == 2;
        };
        // Hides and then shows every frame, as restoring from the tray does, while window 1 is
        // minimised.
        theApp.ShowAllFrames(FALSE);
        theApp.ShowAllFrames(TRUE);
        // Waits for the frames to settle below the dialog, then pumps more messages and checks
        // that the order still holds.
        onTop = testing_support::PumpUntil(framesBelow, 2000);
        testing_support::PumpMessages(300);
        staysOnTop = framesBelow();
        foreground = GetForegroundWindow();
        restored = !Frame(0)->IsIconic() && !Frame(1)->IsIconic();
        click(dlg, IDCANCEL);
    });
    Doc(0)->OnNewDocument();   // Function Select over window 0
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(onTop && staysOnTop);
    EXPECT_EQ(foreground, dialog);
}
