/*
 * Keeps one window's document state: which function (device panel) it shows, its MIDI ports and
 * whether they are open, its frame position and bar visibility, and how these are stored in
 * registry sections and in a text setup record. SwitchFunction is the hub: new documents, function
 * commands, registry loads and ReadSetup all go through it. It swaps the view, closes and reopens
 * ports, loads geometry from a chosen section, and releases and acquires function rows. Saves are
 * deferred through m_nSaveCountdown, which SaveTick counts down to a Default-section write. Single
 * send and receive borrow the ports briefly and are kept apart from a running connection by
 * m_ports.open and m_bSingleReceivePending.
 */
#include "app/digidoc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/functiontable.h"
#include "app/functsel.h"
#include "app/mainframe.h"
#include "app/vantorapp.h"
#include "app/viewtable.h"
#include "framework/archive.h"
#include "midi/midiview.h"
#include "midi/mmein.h"
#include "resource.h"

// In the map below, each ID_FUNCTION_ROWn command is bound through a one-ID range so that
// OnFunction and OnUpdateFunction receive the command ID and map it back to a row with
// FunctionFromCommand.
IMPLEMENT_DYNCREATE(CDigiDoc, CDocument)

BEGIN_MESSAGE_MAP(CDigiDoc, CDocument)
    ON_COMMAND(ID_MIDI_IO_SETUP, OnMidiIoSetup)
    ON_COMMAND(ID_START_STOP_MIDI, OnStartStopMidi)
    ON_UPDATE_COMMAND_UI(ID_START_STOP_MIDI, OnUpdateStartStopMidi)
    ON_COMMAND(ID_SEND_SINGLE_SET, OnSendSingleSet)
    ON_COMMAND(ID_RECEIVE_SINGLE_SET, OnReceiveSingleSet)
    ON_UPDATE_COMMAND_UI(ID_SEND_SINGLE_SET, OnUpdateSingleSet)
    ON_UPDATE_COMMAND_UI(ID_RECEIVE_SINGLE_SET, OnUpdateSingleSet)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolbar)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
    ON_COMMAND(ID_IGNORE_POSITION, OnIgnorePosition)
    ON_UPDATE_COMMAND_UI(ID_IGNORE_POSITION, OnUpdateIgnorePosition)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW0, ID_FUNCTION_ROW0, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW1, ID_FUNCTION_ROW1, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW2, ID_FUNCTION_ROW2, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW3, ID_FUNCTION_ROW3, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW4, ID_FUNCTION_ROW4, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW5, ID_FUNCTION_ROW5, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW6, ID_FUNCTION_ROW6, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW7, ID_FUNCTION_ROW7, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW8, ID_FUNCTION_ROW8, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW9, ID_FUNCTION_ROW9, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW10, ID_FUNCTION_ROW10, OnFunction)
    ON_COMMAND_RANGE(ID_FUNCTION_ROW11, ID_FUNCTION_ROW11, OnFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW0, ID_FUNCTION_ROW0, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW1, ID_FUNCTION_ROW1, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW2, ID_FUNCTION_ROW2, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW3, ID_FUNCTION_ROW3, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW4, ID_FUNCTION_ROW4, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW5, ID_FUNCTION_ROW5, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW6, ID_FUNCTION_ROW6, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW7, ID_FUNCTION_ROW7, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW8, ID_FUNCTION_ROW8, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW9, ID_FUNCTION_ROW9, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW10, ID_FUNCTION_ROW10, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FUNCTION_ROW11, ID_FUNCTION_ROW11, OnUpdateFunction)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateSetupFileCommands)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateSetupFileCommands)
END_MESSAGE_MAP()

BOOL CDigiDoc::IgnorePositionFlag = FALSE;
// Grows by one on every SwitchFunction call in any window, so titles run new1, new2, new3 across
// the whole run.
int CDigiDoc::TitleCounter = 0;

namespace {
// Child IDs for the frame's view: the live view ends up under kPaneFirst, while a view being built
// or retired sits under kPaneSecond during the swap in SwitchFunction.
const UINT kPaneFirst = 59648;
const UINT kPaneSecond = 59649;

// Casts the profile read to int so that stored values compare as signed numbers, such as a
// function row below zero meaning none.
int profileInt(const char* section, const char* entry, int defaultValue) {
    return int(theApp.GetProfileInt(section, entry, defaultValue));
}
}  // namespace

// Starts on the shared Settings ports, so a new window opens on the ports last saved there; a
// later section load can replace them.
CDigiDoc::CDigiDoc() { LoadMidiPorts("Settings"); }

// Only a window that reached a function has something to record. Its row becomes LastFunct, which
// Serialize falls back on after a failed read. Its port names go to Settings, its ports close, and
// its row is released, matching the AcquireFunctionRow in SwitchFunction.
CDigiDoc::~CDigiDoc() {
    if (m_nFunction >= 0) {
        theApp.WriteProfileInt("Settings", "LastFunct", m_nFunction);
        SaveMidiPortNames("Settings");
        theMmeIn.ClosePorts(GetMidiView());
        ReleaseFunctionRow(m_nFunction);
    }
}

// A row outside the table gives an empty name. Otherwise the result is "Default\" followed by that
// row's profileKey, a section shared by every window showing the function.
std::string CDigiDoc::DefaultSection(int function) {
    if (function < 0 || function >= kFunctionCount) return std::string();
    return std::string("Default\\") + FunctionTable[function].profileKey;
}

// A per-window, per-function section, e.g. window index 1 on a row with key K gives Temp\Frame1\K.
// A window returning to a function gets its own state back rather than the shared default. A name
// longer than the 96-byte buffer is truncated.
std::string CDigiDoc::TempSection(int windowIndex, int function) {
    if (function < 0 || function >= kFunctionCount) return std::string();
    char buf[96];
    std::snprintf(buf, sizeof(buf), "Temp\\Frame%i\\%s", windowIndex, FunctionTable[function].profileKey);
    return buf;
}

// Returns the first of the document's views that is a CMidiView, or null when none is.
CMidiView* CDigiDoc::GetMidiView() const {
    for (CView* v : m_viewList)
        if (v->IsKindOf(RUNTIME_CLASS(CMidiView))) return static_cast<CMidiView*>(v);
    return nullptr;
}

// Finds the CMainFrame through the views' parent frames; with no views there is no frame, so every
// caller has to accept null.
CMainFrame* CDigiDoc::GetFrame() const {
    for (CView* v : m_viewList) {
        CFrameWnd* f = v->GetParentFrame();
        if (f && f->IsKindOf(RUNTIME_CLASS(CMainFrame))) return static_cast<CMainFrame*>(f);
    }
    return nullptr;
}

// ---------------------------------------------------------------- registry

BOOL CDigiDoc::LoadWindowPos(const char* section) {
    // All four edges default to 0, so a missing section gives an empty rectangle that fails the
    // size check and leaves WinPos as it was. For example, left 100 and right 100 give width 0 and
    // return FALSE.
    RECT r;
    r.left = profileInt(section, "WinPos.left", 0);
    r.top = profileInt(section, "WinPos.top", 0);
    r.right = profileInt(section, "WinPos.right", 0);
    r.bottom = profileInt(section, "WinPos.bottom", 0);
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) return FALSE;
    WinPos = r;
    return TRUE;
}

// The current values serve as defaults, so entries missing from the section keep what the window
// already had; the open flag is not touched.
void CDigiDoc::LoadMidiPorts(const char* section) {
    m_ports.inputId = profileInt(section, "MidiInputID", m_ports.inputId);
    m_ports.outputId = profileInt(section, "MidiOutputID", m_ports.outputId);
    SetPortName(m_ports.inputName, theApp.GetProfileString(section, "MidiInputName", m_ports.inputName).c_str());
    SetPortName(m_ports.outputName, theApp.GetProfileString(section, "MidiOutputName", m_ports.outputName).c_str());
}

// Writes names only; the IDs that LoadMidiPorts reads from the same section keep whatever was last
// stored there.
void CDigiDoc::SaveMidiPortNames(const char* section) {
    theApp.WriteProfileString(section, "MidiInputName", m_ports.inputName);
    theApp.WriteProfileString(section, "MidiOutputName", m_ports.outputName);
}

void CDigiDoc::RefreshWinPos() {
    CMainFrame* frame = GetFrame();
    if (!frame) return;
    // rcNormalPosition is the restored rectangle, so a minimised frame still stores the place it
    // will reopen at.
    WINDOWPLACEMENT wp;
    if (!frame->GetWindowPlacement(&wp)) return;
    // The normal position is in work-area coordinates; the frame is later
    // moved in screen coordinates. Without this a taskbar at the top or left
    // would shift the window on every run.
    RECT r = wp.rcNormalPosition;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR mon = MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST);
    // Tool windows are skipped because their placement is already in screen coordinates. With a
    // 40-pixel taskbar on the left, rcWork.left - rcMonitor.left is 40, so a normal left of 100
    // becomes 140.
    if (!(frame->GetExStyle() & WS_EX_TOOLWINDOW) && mon && GetMonitorInfoA(mon, &mi))
        OffsetRect(&r, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
    WinPos = r;
}

// WinPos is refreshed first so the stored position is the frame's present one. When positionsOnly
// is set, only the two rectangles are written; SwitchFunction uses this on the Default section so
// a leaving window does not overwrite the function's shared bars, ports and view settings.
void CDigiDoc::SaveWindowSettings(const char* section, BOOL positionsOnly) {
    RefreshWinPos();
    theApp.WriteProfileInt(section, "WinPos.left", WinPos.left);
    theApp.WriteProfileInt(section, "WinPos.top", WinPos.top);
    theApp.WriteProfileInt(section, "WinPos.right", WinPos.right);
    theApp.WriteProfileInt(section, "WinPos.bottom", WinPos.bottom);
    theApp.WriteProfileInt(section, "SetWinPos.left", SetWinPos.left);
    theApp.WriteProfileInt(section, "SetWinPos.top", SetWinPos.top);
    theApp.WriteProfileInt(section, "SetWinPos.right", SetWinPos.right);
    theApp.WriteProfileInt(section, "SetWinPos.bottom", SetWinPos.bottom);
    if (positionsOnly) return;
    theApp.WriteProfileInt(section, "ToolBar", m_nBars[0]);
    theApp.WriteProfileInt(section, "StatusBar", m_nBars[1]);
    theApp.WriteProfileString(section, "MidiInputName", m_ports.inputName);
    theApp.WriteProfileString(section, "MidiOutputName", m_ports.outputName);
    // SWType is read back by LoadFromSection, by OnNewDocument for Workspace\Frame0, and by
    // SwitchFunction's check of a Temp section.
    theApp.WriteProfileInt(section, "SWType", m_nFunction);
    if (CMidiView* view = GetMidiView()) view->SaveSettings(section);
}

void CDigiDoc::SaveDefaults(BOOL positionsOnly) {
    // A window that has no function writes no Default section.
    if (m_nFunction >= 0) SaveWindowSettings(DefaultSection(m_nFunction).c_str(), positionsOnly);
}

void CDigiDoc::ReadBars(const char* section) {
    // Any stored number is accepted, but only as shown (> 0) or hidden.
    m_nBars[0] = profileInt(section, "ToolBar", 1) > 0 ? 1 : 0;
    m_nBars[1] = profileInt(section, "StatusBar", 1) > 0 ? 1 : 0;
}

void CDigiDoc::ShowBars() {
    // Applies m_nBars to the frame's two bars; without a frame it does nothing.
    if (CMainFrame* frame = GetFrame()) frame->ShowControlBars(m_nBars[0] > 0, m_nBars[1] > 0);
}

BOOL CDigiDoc::LoadFromSection(const char* section, int defaultFunction) {
    // A stored negative function, or a missing entry with a negative default, loads nothing and
    // returns FALSE; otherwise the whole window comes from that section through SwitchFunction.
    int function = profileInt(section, "SWType", defaultFunction);
    if (function < 0) return FALSE;
    SwitchFunction(function, section);
    return TRUE;
}

// ---------------------------------------------------------------- new document

BOOL CDigiDoc::OnNewDocument() {
    // The library's step forgets the window's file before the dialog is even
    // shown; only a change of function may do that (SwitchFunction).
    const std::string path = m_strPathName;
    if (!CDocument::OnNewDocument()) return FALSE;
    // SwitchFunction clears the path again if the chosen function differs, so only a real change
    // of function drops the file.
    m_strPathName = path;
    if (m_nFunction >= 0) {
        // Function Select on a window that already shows a function.
        if (CMainFrame* frame = GetFrame()) frame->SetAddToTitle(FALSE);
        // The title is set again after AddToTitle is switched off, so the frame shows only the
        // document's own title.
        SetTitle(m_strTitle.c_str());
        CFunctsel dlg;
        dlg.SetSelection(m_nFunction);
        dlg.DoModal();
        // A cancelled dialog gives a negative selection, so New fails and the window keeps its
        // function.
        if (dlg.GetSelection() < 0) return FALSE;
        SwitchFunction(dlg.GetSelection(), nullptr);
    } else if (m_bNewWindow) {
        CFunctsel dlg;
        dlg.SetSelection(0);
        dlg.DoModal();
        if (dlg.GetSelection() < 0) return FALSE;
        SwitchFunction(dlg.GetSelection(), nullptr);
    } else {
        // The first window of a run takes the first window of the last run.
        int function = profileInt("Workspace\\Frame0", "SWType", 1);
        if (function < 0) function = 1;   // a damaged value must still give a function
        SwitchFunction(function, "Workspace\\Frame0");
    }
    return TRUE;
}

// ---------------------------------------------------------------- switching

void CDigiDoc::MoveFrameToWinPos(BOOL sizeOnly) {
    CMainFrame* frame = GetFrame();
    if (!frame) return;
    // When sizeOnly is set, the frame stays where it is and takes only WinPos's size. WinPos
    // {200,300,800,600} gives a 600 by 300 frame, and it moves to (200,300) only when sizeOnly is
    // FALSE.
    int w = WinPos.right - WinPos.left, h = WinPos.bottom - WinPos.top;
    if (sizeOnly)
        frame->SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        frame->MoveWindow(WinPos.left, WinPos.top, w, h, TRUE);
}

// There are two paths. The same function, or a negative one, only resets ports and, given a
// section, reloads state into the present view. Another function saves the leaving state, builds
// and swaps in a new view, and loads geometry from a chosen section. Both end by placing the
// frame, reopening ports that were open, and then either sending state or arming a save.
BOOL CDigiDoc::SwitchFunction(int function, const char* section, BOOL sendState) {
    // Rows past the table are clamped to the last one, while negative rows pass through to the
    // reload branch.
    if (function >= kFunctionCount) function = kFunctionCount - 1;
    // Another function no longer shows what the window's setup file holds:
    // Save Setup must ask for a name rather than write over that file. The
    // same function reloads nothing and keeps the file.
    if (function >= 0 && function != m_nFunction) m_strPathName.clear();
    // Every call, a reload included, gives a fresh title; the third switch of the run is titled
    // new3.
    char title[32];
    std::snprintf(title, sizeof(title), "new%i", ++TitleCounter);
    SetTitle(title);

    CMainFrame* frame = GetFrame();
    // Taken before any port closes, so that a running connection is reopened on the new view at
    // the end.
    const BOOL wasOpen = m_ports.open;
    // move places the frame from WinPos at the end, and keepPlace makes that a resize only.
    BOOL move = FALSE, keepPlace = FALSE;

    if (function == m_nFunction || function < 0) {
        CMidiView* view = GetMidiView();
        theMmeIn.ClosePorts(view);
        m_ports.open = 0;
        // A pending single receive cannot outlast the port close above, so it is cleared with it.
        m_bSingleReceivePending = FALSE;
        if (section) {
            LoadWindowPos(section);
            LoadMidiPorts(section);
            if (view) view->LoadSettings(section);
            ReadBars(section);
            ShowBars();
            move = TRUE;
        }
        if (frame) frame->SetAddToTitle(FALSE);
        SetTitle(m_strTitle.c_str());
    } else {
        // Used as the new view's rectangle when the old view has no window to measure.
        RECT viewRect = {100, 100, 400, 200};
        // Only the first view stays for the swap; any others go now.
        std::vector<CView*> views(m_viewList.begin(), m_viewList.begin() + long(std::min<size_t>(m_viewList.size(), 10)));
        for (size_t i = 1; i < views.size(); ++i) views[i]->DestroyWindow();
        CView* oldView = views.empty() ? nullptr : views[0];
        CMidiView* oldMidiView =
            (oldView && oldView->IsKindOf(RUNTIME_CLASS(CMidiView))) ? static_cast<CMidiView*>(oldView) : nullptr;

        // A window leaving a function stores its full state under its own Temp section, so that
        // coming back restores it. It updates only the positions in Default and releases the old
        // row.
        if (m_nFunction >= 0) {
            if (frame) frame->SetAddToTitle(FALSE);
            int index = theApp.FindDocument(this);
            if (index >= 0) SaveWindowSettings(TempSection(index, m_nFunction).c_str(), FALSE);
            SaveDefaults(TRUE);
            ReleaseFunctionRow(m_nFunction);
        }
        if (oldView && oldView->m_hWnd && frame) {
            // The new view takes over the old view's place in the frame's client coordinates.
            oldView->GetWindowRect(&viewRect);
            frame->ScreenToClient(&viewRect);
        }
        theMmeIn.ClosePorts(oldMidiView);
        m_ports.open = 0;
        // A single receive ends with the view that waits for its reply: that
        // view's timer, which would end it, goes with it.
        m_bSingleReceivePending = FALSE;

        std::string chosen;
        if (section) {
            chosen = section;
            LoadMidiPorts(section);
        } else {
            int index = theApp.FindDocument(this);
            std::string temp = index >= 0 ? TempSection(index, function) : std::string();
            // A Temp section counts only if its SWType names this function, so a stale section or
            // a missing one (-1) falls back to Default.
            if (index >= 0 && profileInt(temp.c_str(), "SWType", -1) == function) {
                chosen = temp;
            } else {
                chosen = DefaultSection(function);
                // Another window shows this function already: keep our place.
                if (FunctionTable[function].openWindows != 0) keepPlace = TRUE;
            }
        }
        // Without a stored position the window keeps its rectangle but grows to at least the
        // function's minimumHeight. For example, top 300, bottom 400 and minimumHeight 250 give
        // bottom 550.
        if (!LoadWindowPos(chosen.c_str()))
            WinPos.bottom = std::max<LONG>(WinPos.bottom, WinPos.top + FunctionTable[function].minimumHeight);

        // The cast assumes that ViewClassForFunction returns a CMidiView-derived class. The view's
        // settings are loaded from the chosen section before its window exists.
        CObject* obj = ViewClassForFunction(function)->CreateObject();
        CMidiView* newView = static_cast<CMidiView*>(obj);
        m_nSubModel = SubModelForFunction(function);
        newView->LoadSettings(chosen.c_str());
        // Created under the second ID while the old view still holds the first.
        if (frame) newView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, viewRect, frame, kPaneSecond);

        // m_nFunction changes here, after the old row is released and before the new one is
        // acquired below.
        m_nFunction = function;
        // Bars come only from an explicit section; otherwise the window keeps its present bars.
        if (section) ReadBars(section);

        // The new view takes the frame's first pane; the old one is hidden,
        // handed over and deleted.
        newView->SetDlgCtrlID(int(kPaneFirst));
        if (oldView) {
            oldView->SetDlgCtrlID(int(kPaneSecond));
            oldView->ShowWindow(SW_HIDE);
        }
        // The new view is added and made active before the old one is removed, then made active
        // again afterwards, so the frame ends with the new view active.
        AddView(newView);
        if (frame) frame->SetActiveView(newView);
        if (oldView) RemoveView(oldView);
        if (frame) frame->SetActiveView(newView);
        if (oldView) {
            if (oldView->m_hWnd)
                oldView->DestroyWindow();
            else
                delete oldView;
        }
        ShowBars();
        if (frame) frame->RecalcLayout();

        // The current values serve as defaults, so a section without these entries keeps the
        // window's own SetWinPos.
        SetWinPos.left = profileInt(chosen.c_str(), "SetWinPos.left", SetWinPos.left);
        SetWinPos.top = profileInt(chosen.c_str(), "SetWinPos.top", SetWinPos.top);
        SetWinPos.right = profileInt(chosen.c_str(), "SetWinPos.right", SetWinPos.right);
        SetWinPos.bottom = profileInt(chosen.c_str(), "SetWinPos.bottom", SetWinPos.bottom);
        // Pairs with the ReleaseFunctionRow run when the window leaves this function or is
        // destroyed.
        AcquireFunctionRow(function);
        move = TRUE;
    }

    // keepPlace is set only when Default was used and another window already shows the function.
    // That window uses the same stored position, so this one only resizes.
    if (move) MoveFrameToWinPos(keepPlace);
    if (frame) frame->ShowWindow(SW_SHOW);

    CMidiView* view = GetMidiView();
    if (wasOpen)
        m_ports.open = theMmeIn.OpenPorts(&m_ports, view, FALSE);
    else
        theMmeIn.EnsureCallbackWindow();
    if (view) view->OnMidiIoChanged(m_nSubModel, &m_ports);
    // With sendState FALSE nothing is sent now, for a record that sends its own state; the
    // countdown of 3 then arms a later Default save.
    if (sendState)
        NotifyParametersChanged(FALSE);
    else
        m_nSaveCountdown = 3;
    if (frame) frame->KeepOnVirtualScreen();
    return TRUE;
}

// ---------------------------------------------------------------- MIDI state

void CDigiDoc::SaveTick(BOOL force) {
    // With force the save happens now. Otherwise a countdown armed at 3 goes 2, 1, 0 over three
    // calls and saves on the call that reaches 0. A zero countdown stays at zero and saves
    // nothing.
    if (force || (m_nSaveCountdown > 0 && --m_nSaveCountdown == 0)) SaveDefaults(FALSE);
    if (!m_ports.open) {
        // A stopped window keeps showing its stopped state.
        if (CMidiView* view = GetMidiView()) view->OnMidiIoChanged(m_nSubModel, &m_ports);
    }
}

void CDigiDoc::NotifyParametersChanged(BOOL redraw) {
    if (CMidiView* view = GetMidiView()) view->SendChangedParameters(redraw, FALSE, FALSE);
    // Every parameter change also arms the delayed Default save.
    m_nSaveCountdown = 3;
}

void CDigiDoc::EndSingleReceive() {
    // Without a pending single receive this returns at once, so it never closes a running
    // connection.
    if (!m_bSingleReceivePending) return;
    m_bSingleReceivePending = FALSE;
    theMmeIn.ClosePorts(GetMidiView());
}

// Returns 0 when the window is already in the asked state, 1 after a start attempt and 2 after a
// stop. A failed OpenPorts still returns 1, with open left at 0, and the view is told either way.
int CDigiDoc::StartStopMidi(BOOL start) {
    CMidiView* view = GetMidiView();
    if (start) {
        if (m_ports.open) return 0;
        // A single receive still holding the view's slot ends first: one view,
        // one slot.
        EndSingleReceive();
        m_ports.open = theMmeIn.OpenPorts(&m_ports, view, FALSE) ? 1 : 0;
        if (view) view->OnMidiIoChanged(m_nSubModel, &m_ports);
        return 1;
    }
    if (!m_ports.open) return 0;
    theMmeIn.ClosePorts(view);
    m_ports.open = 0;
    if (view) view->OnMidiIoChanged(m_nSubModel, &m_ports);
    NotifyParametersChanged(TRUE);
    return 2;
}

void CDigiDoc::SendSingleSetOnce() {
    // The Tarvik front view has no whole state of its own to send (its Send
    // Single Set is disabled): stopped, its panel is grey and all zeros.
    if (m_ports.open || m_bSingleReceivePending || m_nFunction == 0) return;
    CMidiView* view = GetMidiView();
    if (!theMmeIn.OpenPorts(&m_ports, view, TRUE)) return;
    if (view) view->SendChangedParameters(FALSE, TRUE, TRUE);
    theMmeIn.ClosePorts(view);
    MidiWait(50);
}

// ---------------------------------------------------------------- setup record

void CDigiDoc::SetPathName(const char* path, BOOL addToRecentList) {
    // Serialize sets m_bFileUnread after a failed read. The next SetPathName call is swallowed
    // once, so the rejected file neither becomes the window's file nor enters the recent list.
    if (m_bFileUnread) {
        m_bFileUnread = FALSE;
        return;
    }
    CDocument::SetPathName(path, addToRecentList);
}

void CDigiDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteSetup(ar);
        return;
    }
    // A failed read marks the file unread, tells the user and offers a function. A cancel falls
    // back to LastFunct, and then to row 0 if that is negative too.
    m_bFileUnread = FALSE;
    if (ReadSetup(ar)) return;
    m_bFileUnread = TRUE;
    AfxMessageBox("This is not a valid Vantor setup file", MB_OK);
    CFunctsel dlg;
    dlg.SetSelection(0);
    dlg.DoModal();
    int function = dlg.GetSelection();
    if (function < 0) function = profileInt("Settings", "LastFunct", 1);
    SwitchFunction(function < 0 ? 0 : function, nullptr);
}

BOOL CDigiDoc::WriteSetup(CArchive& ar) {
    // A window without a function has no row name to write.
    if (m_nFunction < 0 || m_nFunction >= kFunctionCount) return FALSE;
    RefreshWinPos();
    char line[600];
    std::snprintf(line, sizeof(line), "%s\n", FunctionTable[m_nFunction].name);
    ar.WriteString(line);
    // %05i pads but keeps the sign. IDs 1 and 3 give General=01,03, and a left edge of -8 prints
    // as -0008, which ReadSetup's %5d reads back.
    std::snprintf(line, sizeof(line), "General=%02i,%02i,%05i,%05i,%05i,%05i,%05i,%05i,%05i,%05i,%01i,%01i\n",
                  m_ports.inputId, m_ports.outputId, int(WinPos.left), int(WinPos.right), int(WinPos.top),
                  int(WinPos.bottom), int(SetWinPos.left), int(SetWinPos.right), int(SetWinPos.top),
                  int(SetWinPos.bottom), m_nBars[0], m_nBars[1]);
    ar.WriteString(line);
    std::snprintf(line, sizeof(line), "MIDI In =%s\n", m_ports.inputName);
    ar.WriteString(line);
    std::snprintf(line, sizeof(line), "MIDI Out=%s\n", m_ports.outputName);
    ar.WriteString(line);
    if (CMidiView* view = GetMidiView())
        view->Serialize(ar);
    else
        ar.WriteString("\n\n");
    return TRUE;
}

namespace {
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Current table names are tried first, then legacy aliases mapped to their row. Matching is exact
// and case-sensitive, and -1 means neither matched.
int functionFromName(const char* name) {
    for (int row = 0; row < kFunctionCount; ++row)
        if (std::strcmp(name, FunctionTable[row].name) == 0) return row;
    for (const LegacyFunctionName& legacy : LegacyFunctionNames)
        if (std::strcmp(name, legacy.name) == 0) return legacy.function;
    return -1;
}
}  // namespace

BOOL CDigiDoc::IsSetupRecordStart(CArchive& ar) {
    char line[1000];
    if (!ar.ReadString(line, sizeof(line))) return FALSE;
    const char* first = startsWith(line, "\xEF\xBB\xBF") ? line + 3 : line;
    // Mirrors ReadSetup's opening without touching the document. A known name must be followed by
    // a General= line, while the old headerless form is recognised by its first line alone.
    if (functionFromName(first) < 0) return startsWith(first, "Input Select BNC") ? TRUE : FALSE;
    return ar.ReadString(line, sizeof(line)) && startsWith(line, "General=") ? TRUE : FALSE;
}

BOOL CDigiDoc::ReadSetup(CArchive& ar) {
    char line[1000];
    if (!ar.ReadString(line, sizeof(line))) return FALSE;
    // An editor may have put a byte-order mark before the first line.
    const char* first = startsWith(line, "\xEF\xBB\xBF") ? line + 3 : line;
    int function = functionFromName(first);
    if (function < 0) {
        if (!startsWith(first, "Input Select BNC")) return FALSE;
        // A Tarvik front-view record of old, without the header lines.
        m_strPathName.clear();
        // Row 0 takes the remaining lines directly as its view data.
        SwitchFunction(0, nullptr);
        if (CMidiView* view = GetMidiView()) view->Serialize(ar);
        return TRUE;
    }

    if (!ar.ReadString(line, sizeof(line)) || !startsWith(line, "General=")) return FALSE;
    // What a short or damaged line does not give keeps the window's own value.
    int ids[2] = {m_ports.inputId, m_ports.outputId};
    RECT pos = WinPos;
    int l = int(pos.left), r = int(pos.right), t = int(pos.top), b = int(pos.bottom);
    int set[4] = {int(SetWinPos.left), int(SetWinPos.right), int(SetWinPos.top), int(SetWinPos.bottom)};
    int bars[2] = {m_nBars[0], m_nBars[1]};
    // Parsing starts after the 8 characters of "General=". sscanf stops at the first field that
    // fails, so a line holding only IDs and four edges gives 6 fields and leaves SetWinPos and
    // bars as they were.
    const int fields = std::sscanf(line + 8, "%2d,%2d,%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d", &ids[0], &ids[1], &l,
                                   &r, &t, &b, &set[0], &set[1], &set[2], &set[3], &bars[0], &bars[1]);
    // A position counts only if all four edges were read and give a positive width and height.
    const bool havePosition = fields >= 6 && r - l > 0 && b - t > 0;
    // The record stores left, right, top, bottom, and RECT wants left, top, right, bottom, hence
    // the reordering.
    SetWinPos = RECT{set[0], set[2], set[1], set[3]};
    m_nBars[0] = bars[0] > 0 ? 1 : 0;
    m_nBars[1] = bars[1] > 0 ? 1 : 0;

    // Names default to empty, so a record without port lines gives empty names; they are used only
    // for workspace files below.
    char inputName[200] = "";
    char outputName[200] = "";
    if (ar.ReadString(line, sizeof(line))) {
        if (startsWith(line, "MIDI In =")) {
            // Copies what follows the 9-character prefix, cut to 199 characters plus the
            // terminator.
            lstrcpynA(inputName, line + 9, int(sizeof(inputName)));
            if (ar.ReadString(line, sizeof(line)) && startsWith(line, "MIDI Out="))
                lstrcpynA(outputName, line + 9, int(sizeof(outputName)));
        } else {
            // No port lines: this line is already the view's.
            ar.UnreadString(line);
        }
    }

    // The kind of file is in its name; folder names tell nothing of it.
    const std::string fileName = ar.GetFile() ? ar.GetFile()->GetFileName() : std::string();
    const size_t workspaceExt = fileName.find(".vtw");
    // Only a name ending in .vtw counts; a.vtw.bak, for example, fails the end check.
    if (workspaceExt != std::string::npos && workspaceExt + 4 == fileName.size()) {
        // A workspace record brings its own ports, stopped.
        m_ports.inputId = ids[0];
        m_ports.outputId = ids[1];
        SetPortName(m_ports.inputName, inputName);
        SetPortName(m_ports.outputName, outputName);
        theMmeIn.ClosePorts(GetMidiView());
        m_ports.open = 0;
    }

    // The window shows this record now, whatever file it showed before (a
    // setup file that is read names itself again once its record is in).
    m_strPathName.clear();
    // The state remembered for the function would go to the device remembered
    // with it, before the record names its own: only the record's state goes out.
    SwitchFunction(function, nullptr, FALSE);
    // The record's view data is read after the switch, so it replaces what the switch loaded, and
    // the save the switch armed will store it.
    if (CMidiView* view = GetMidiView()) view->Serialize(ar);
    ShowBars();
    CMainFrame* frame = GetFrame();
    // A name containing vtw places its window even with Ignore Position on; other files do so only
    // while it is off.
    if (frame && havePosition && (!IgnorePositionFlag || fileName.find("vtw") != std::string::npos)) {
        WinPos = RECT{l, t, r, b};
        frame->MoveWindow(l, t, r - l, b - t, TRUE);
    }
    if (frame) frame->KeepOnVirtualScreen();
    return TRUE;
}

// ---------------------------------------------------------------- commands

void CDigiDoc::OnMidiIoSetup() {
    theMmeIn.SetupPorts(&m_ports);
    // A cancelled setup changes nothing and saves nothing. Only a running connection is reopened
    // at once; a stopped window uses the new ports at its next start.
    if (!m_ports.setupConfirmed) return;
    if (m_ports.open) {
        CMidiView* view = GetMidiView();
        theMmeIn.ClosePorts(view);
        m_ports.open = theMmeIn.OpenPorts(&m_ports, view, FALSE) ? 1 : 0;
        if (view) view->OnMidiIoChanged(m_nSubModel, &m_ports);
    }
    // Saved to Settings, where the constructor of the next new window reads them.
    SaveMidiPortNames("Settings");
}

void CDigiDoc::OnStartStopMidi() {
    CMidiView* view = GetMidiView();
    if (view && view->IsCtrlKeyDown()) {
        // With Ctrl held, the opposite of this window's state is handed to theApp.ForEachDocument
        // instead of toggling only this window.
        theApp.ForEachDocument(m_ports.open ? FALSE : TRUE);
        return;
    }
    StartStopMidi(m_ports.open ? FALSE : TRUE);
}

void CDigiDoc::OnUpdateStartStopMidi(CCmdUI* ui) { ui->SetCheck(m_ports.open ? 1 : 0); }

void CDigiDoc::OnSendSingleSet() {
    // While a single receive holds the view's slot, a send would share and
    // then close that slot.
    if (m_ports.open || m_bSingleReceivePending) return;
    CMidiView* view = GetMidiView();
    if (view && view->IsCtrlKeyDown()) {
        theApp.SendSingleSetToAll();
        return;
    }
    // Ports are opened just for this send, with the same third argument as SendSingleSetOnce, and
    // closed right after it.
    if (!theMmeIn.OpenPorts(&m_ports, view, TRUE)) return;
    if (view) view->SendChangedParameters(FALSE, TRUE, TRUE);
    theMmeIn.ClosePorts(view);
}

void CDigiDoc::OnReceiveSingleSet() {
    if (m_ports.open || m_bSingleReceivePending) return;
    CMidiView* view = GetMidiView();
    // The ports stay open after this request with m_bSingleReceivePending set. EndSingleReceive
    // closes them later, and a start, a function switch or a port reset clears the pending state
    // earlier.
    if (!theMmeIn.OpenPorts(&m_ports, view, FALSE)) return;
    MidiWait(55);
    if (view) view->RequestDeviceData(TRUE);
    m_bSingleReceivePending = TRUE;
    if (view) {
        view->StartRefreshTimer();
        view->UpdateStatus(-1, 0);
    }
}

void CDigiDoc::OnUpdateSingleSet(CCmdUI* ui) {
    // Function 0 never allows single sets, and a running connection shows them checked and
    // disabled.
    if (m_nFunction == 0) {
        ui->SetCheck(0);
        ui->Enable(FALSE);
    } else if (m_ports.open) {
        ui->SetCheck(1);
        ui->Enable(FALSE);
    } else {
        ui->SetCheck(0);
        ui->Enable(TRUE);
    }
}

void CDigiDoc::OnViewToolbar() {
    // Any positive value counts as shown, so the toggle always lands on 0 or 1; the change also
    // arms the delayed save.
    m_nBars[0] = m_nBars[0] > 0 ? 0 : 1;
    ShowBars();
    m_nSaveCountdown = 3;
}

void CDigiDoc::OnViewStatusBar() {
    m_nBars[1] = m_nBars[1] > 0 ? 0 : 1;
    ShowBars();
    m_nSaveCountdown = 3;
}

void CDigiDoc::OnUpdateViewToolbar(CCmdUI* ui) { ui->SetCheck(m_nBars[0] > 0 ? 1 : 0); }
void CDigiDoc::OnUpdateViewStatusBar(CCmdUI* ui) { ui->SetCheck(m_nBars[1] > 0 ? 1 : 0); }
// The flag is static, so toggling it in one window changes it for all of them.
void CDigiDoc::OnIgnorePosition() { IgnorePositionFlag = IgnorePositionFlag ? FALSE : TRUE; }
void CDigiDoc::OnUpdateIgnorePosition(CCmdUI* ui) { ui->SetCheck(IgnorePositionFlag ? 1 : 0); }

void CDigiDoc::OnFunction(UINT command) {
    int row = FunctionFromCommand(command);
    // A command ID that maps to no row is ignored.
    if (row >= 0) SwitchFunction(row, nullptr);
}

void CDigiDoc::OnUpdateFunction(CCmdUI* ui) { ui->SetCheck(m_nFunction == FunctionFromCommand(ui->m_nID) ? 1 : 0); }

void CDigiDoc::OnUpdateSetupFileCommands(CCmdUI* ui) {
    // A window without a function has no record to save.
    ui->Enable(m_nFunction >= 0 ? TRUE : FALSE);
}
