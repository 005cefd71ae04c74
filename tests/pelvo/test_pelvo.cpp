// The Pelvo series view: the four variants' layouts, what each edit sends,
// the fixed-byte reply with its meters and hold, the titles and commands,
// and what the view keeps.
#include <string>
#include <vector>

#include "devices/preamp/pelvoview.h"
#include "resource.h"
#include "sim/simpelvo.h"
#include "support/devicewindow.h"
#include "support/recordfiles.h"

namespace {

using sim::Bytes;
using P = CPelvoSeriesFView;

// Both fixtures use this company name: PelvoWindow opens its device window under it, and
// PelvoRecord hands it to RecordFileTest.
const char* const kCompany = "VantorTestPelvo";

// Window of function 7 ("Pelvo Gamma", the 32-channel AD model, variant 2).
class PelvoWindow : public DeviceWindowTest {
protected:
    // Opens the window of function 7 with the simulated device, then casts the view it made. The
    // ASSERT ends the test at once if the view is of another class, so no test body uses a wrong
    // pointer.
    void SetUp() override {
        OpenDeviceWindow(kCompany, 7, &device, "Pelvo", RECT{20, 20, 900, 300});
        // dynamic_cast gives null when the window's view is not a CPelvoSeriesFView; the next line
        // turns that into a failure.
        view = dynamic_cast<CPelvoSeriesFView*>(midiView);
        ASSERT_NE(view, nullptr);
    }
    // Closes every device window after each test, so the next SetUp starts without one.
    void TearDown() override { CloseDeviceWindows(); }
    // Hands the reply bytes straight to the view's SysEx handler and skips the driver, so a test
    // controls exactly which bytes the decoder sees.
    void Receive(const Bytes& reply) { view->OnSysExReceived(reply.data(), int(reply.size())); }
    // Changes one meter byte of the simulated device, then builds a whole status reply. Every
    // other byte keeps the device's current state, so only that meter differs between calls.
    Bytes ReplyWithMeter(int channel, int value) {
        device.meter[channel] = BYTE(value);
        return device.StatusReply();
    }

    // Simulated for variant 2, the variant the function-7 view reports in the edit test's first
    // assertion.
    sim::SimPelvo device{2, 4};
    // Stays null until SetUp has cast the window's view.
    CPelvoSeriesFView* view = nullptr;
};

// Fixture for the record-file and profile tests; these build their own views and need no open
// window.
class PelvoRecord : public testing_support::RecordFileTest {
protected:
    PelvoRecord() : RecordFileTest(kCompany) {}
};

}  // namespace

// SetSeriesVariant must return 1 on the first call and 0 on a repeat, so a variant's layout is
// applied only once. Each row then checks the panel height, background bitmap, first meter's x and
// maximum, and which controls are hidden.
TEST(PelvoView, EachVariantLaysThePanelOutOnce) {
    struct Case {
        int variant, height, background, meterX1, meterMax;
        bool limiter, reduction, fan, channel17, adatSelect;
    };
    // Read by column: variants 0 and 2 have height 196 and meter max 5, while 1 and 3 have 202 and
    // max 6. Limiter and gain reduction show only on 0 and 2. Fan and the 17th meter show only on
    // 2 and 3. The ADAT select shows only on 1 and 3.
    const Case cases[] = {{0, 196, 329, 104, 5, true, true, false, false, false},
                          {1, 202, 333, 106, 6, false, false, false, false, true},
                          {2, 196, 332, 71, 5, true, true, true, true, false},
                          {3, 202, 334, 74, 6, false, false, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CPelvoSeriesFView v;
        // The control table has 129 entries before any variant is set; the whole loop rests on
        // that count.
        ASSERT_EQ(v.Table()->count, 129);
        EXPECT_EQ(v.SetSeriesVariant(c.variant), 1);
        EXPECT_EQ(v.SetSeriesVariant(c.variant), 0) << "once";
        EXPECT_EQ(v.GetPanelHeight(), c.height);
        EXPECT_EQ(v.Control(P::kBackground)->bitmap, c.background);
        EXPECT_EQ(v.Control(P::LevelId(1))->x, c.meterX1);
        EXPECT_EQ(v.Control(P::LevelId(1))->max, c.meterMax);
        // A control counts as shown unless its PANEL_HIDDEN flag is set.
        auto shown = [&v](int id) { return !(v.Control(id)->flags & PANEL_HIDDEN); };
        EXPECT_EQ(shown(P::kLimiter), c.limiter);
        EXPECT_EQ(shown(P::ReductionId(0)), c.reduction);
        EXPECT_EQ(shown(P::kFanMode), c.fan);
        // LevelId numbers meters from 0, so LevelId(16) is the 17th channel's meter.
        EXPECT_EQ(shown(P::LevelId(16)), c.channel17);
        EXPECT_EQ(shown(P::kSelectAdat), c.adatSelect);
        // Odd variants, the 202-high panels, put the clock source at y 152; even ones put it at
        // 144.
        EXPECT_EQ(v.Control(P::kClockSource)->y, c.variant & 1 ? 152 : 144);
    }
    CPelvoSeriesFView beta;
    beta.SetSeriesVariant(1);
    // List entries are fixed-width, PANEL_LIST_ENTRY apart. So the fourth entry of variant 1's
    // channel list starts at 3 * PANEL_LIST_ENTRY and reads "49 - 64 ".
    EXPECT_STREQ(beta.Control(P::kChannelSelect)->list + 3 * PANEL_LIST_ENTRY, "49 - 64 ");
    CPelvoSeriesFView unknown;
    // 4 is outside variants 0 to 3: the call returns 0 and GetVariant stays at -1.
    EXPECT_EQ(unknown.SetSeriesVariant(4), 0);
    EXPECT_EQ(unknown.GetVariant(), -1);
    // A valid variant-2 reply reaches a view that has no variant. The status counter must still
    // read 10, so the reply was not counted as an answer.
    sim::SimPelvo any(2);
    const Bytes reply = any.StatusReply();
    unknown.OnSysExReceived(reply.data(), int(reply.size()));
    EXPECT_EQ(unknown.m_nStatusCounter, 10) << "no reply is taken without a variant";
}

// Each edit must send exactly the listed groups and leave the expected reply skip. Edits of groups
// 0 and 1 skip one reply; edits of group 2 and of 0x27 skip none.
TEST_F(PelvoWindow, EditsSendTheirGroupsAndSkipWhereTheyMay) {
    Running();
    ASSERT_EQ(view->GetVariant(), 2);
    struct Case {
        const char* what;
        int id;
        double value;
        // Pairs of group number and byte that the edit sends, compared after GroupsOf flattens the
        // blocks.
        Pairs groups;
        int skip;
    };
    // Worked example: value 1 of the channel select, the 33-64 block, sends group 0 with byte
    // 0x58, written here as 0x50 | 0x08. Rows run in order on one view, so each byte builds on the
    // state the earlier rows left.
    const Case cases[] = {
        {"MADI block 33-64", P::kChannelSelect, 1, {{0, 0x50 | 0x08}}, 1},
        {"BNC", P::kInputBnc, 1, {{0, 0x10 | 0x08}}, 1},
        {"clock MADI", P::kClockSource, 2, {{1, 0x34}}, 1},
        {"internal 48k", P::kClockSource, 0, {{1, 0x14}}, 1},
        {"internal 44.1k", P::kClockFrequency, 0, {{1, 0x04}}, 1},
        {"analog +24dBu", P::kAnalogLevel, 2, {{2, 0x50}}, 0},
        {"keys lock", P::kKeysLock, 1, {{2, 0x51}}, 0},
        {"fan cool", P::kFanMode, 2, {{0x27, 64}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GroupsOf(Edit(c.id, c.value)), c.groups);
        EXPECT_EQ(view->GetReplySkip(), c.skip);
        // Asks the device once and pumps messages, so its reply is handled before the next case
        // reads the skip.
        view->RequestDeviceData(TRUE);
        testing_support::PumpMessages(10);
    }
    // The peak-hold reset: holds to 0, 3 in the mode field, the button dark.
    Edit(P::kPeakHoldMode, 2);
    // Sends a meter value of 6 on channel 5. The hold is expected at 5, the meter maximum of
    // variant 2 in the layout test.
    Receive(ReplyWithMeter(5, 6));
    ASSERT_EQ(view->Value(P::HoldId(5)), 5) << "an AD meter goes up to 5";
    // The reset must send one pair, group 2 with byte 0x5D. It also clears the hold and the reset
    // button, and the simulated device counts exactly one reset.
    EXPECT_EQ(GroupsOf(Edit(P::kPeakHoldReset, 1)), Pairs({{2, 0x5D}}));
    EXPECT_EQ(view->Value(P::HoldId(5)), 0);
    EXPECT_EQ(view->Value(P::kPeakHoldReset), 0);
    EXPECT_EQ(device.peakResets, 1);
    // The ID list: All is 127, 15 is 15; nothing is sent.
    EXPECT_TRUE(Edit(P::kDeviceIdCtl, 16).empty());
    EXPECT_EQ(view->GetDeviceId(), 127);
    EXPECT_EQ(view->Value(P::kDeviceName), 16);
    // Entries 0 to 15 map to the ID one to one, as 15 gives ID 15 and name index 15.
    Edit(P::kDeviceIdCtl, 15);
    EXPECT_EQ(view->GetDeviceId(), 15);
    EXPECT_EQ(view->GetNameIndex(), 15);
}

// The simulated device's state bytes are set before the first poll. Every control listed below
// must then show the value decoded from them.
TEST_F(PelvoWindow, TheReplyShowsEveryByteAndTheMetersFollowTheirModes) {
    // Each state byte is built from ORed flags. The table below gives the control value each
    // combination must produce.
    device.setting0 = 0x40 | 0x20 | 0x10 | 0x08 | 0x01;
    device.setting1 = 0x30 | 0x08 | 0x01;
    device.setting2 = 0x40 | 0x10 | 0x04 | 0x01;
    device.inputState = 0x40 | 0x20 | 0x10 | 0x08;
    device.clockState = 0x40 | 0x01;
    device.adatState = 0x10 | 0x20 | 0x04;
    device.fan = 0x40 | 0x03;
    device.temperature = 51;
    Running();
    // One reply: its own range lets the 96k frame out show.
    struct Shown {
        int id;
        double value;
    };
    const Shown shown[] = {{P::kOutputFrame, 1},    {P::kOutputChannels, 1}, {P::kChannelSelect, 1},
                           {P::kSelectAdat, 1},     {P::kSelectMadi, 0},     {P::kClockSource, 2},
                           {P::kWckSingleSpeed, 1}, {P::kSampleRateRange, 1}, {P::kAnalogLevel, 2},
                           {P::kLimiter, 1},        {P::kPeakHoldMode, 1},   {P::kKeysLock, 1},
                           {P::kInputOpt, 1},       {P::kInputBnc, 0},       {P::kInputState, 2},
                           {P::kInputFrame, 1},     {P::kInputChannels, 0},  {P::kWckState, 1},
                           {P::kAdatClockState, 1}, {P::kAdat1State + 1, 1}, {P::kAdat1State + 2, 1},
                           {P::kAdat1State + 3, 0}, {P::kFanMode, 2},        {P::kFanSpeed, 3},
                           {P::kTemperature, 51},   {P::kDeviceState, 2}};
    // On a failure, the message names the control that differs.
    for (const Shown& s : shown) EXPECT_EQ(view->Value(s.id), s.value) << view->Control(s.id)->name;
    // OPT blinks because the device reports it fell back from the selected input.
    EXPECT_TRUE(view->Control(P::kInputOpt)->flags & PANEL_BLINK) << "the device fell back";
    EXPECT_TRUE(view->Control(P::kAdatClockState)->flags & PANEL_BLINK);
    // ADAT channel 2's state is 1 but does not blink, unlike the ADAT clock state.
    EXPECT_FALSE(view->Control(P::kAdat1State + 1)->flags & PANEL_BLINK);
    // Another variant's reply, or another length, is not taken.
    view->m_nStatusCounter = 2;
    Bytes other = device.StatusReply();
    // Clears the low two bits of byte 10 and sets them to 1. This makes the reply claim another
    // variant than the view's 2.
    other[10] = BYTE((other[10] & 0x7C) | 1);
    Receive(other);
    EXPECT_EQ(view->m_nStatusCounter, 2);
    Bytes longer = device.StatusReply();
    // Inserts three zero bytes before the last byte. The reply grows from 50 to the 53 bytes named
    // in the message.
    longer.insert(longer.end() - 1, 3, 0);
    Receive(longer);
    EXPECT_EQ(view->m_nStatusCounter, 2) << "53 bytes";

    // Gain reduction from bits 3..5 (bit 6 marks the lightest step).
    struct Reduction {
        int value;
        double shown;
    };
    // Gain reduction falls as more of bits 3 to 6 are set. 0x00 shows 4, bit 6 (0x40) shows 3, bit
    // 4 (0x10) shows 2, bit 5 (0x20) shows 1, and bits 3 to 5 together (0x38) show 0.
    const Reduction reductions[] = {{0x00, 4}, {0x40, 3}, {0x10, 2}, {0x20, 1}, {0x38, 0}};
    for (const Reduction& r : reductions) {
        Receive(ReplyWithMeter(0, r.value));
        EXPECT_EQ(view->Value(P::ReductionId(0)), r.shown) << r.value;
    }
    // Auto hold with slow polling: 4 lower replies, gone on the 5th.
    PanelShowValue(1, P::kPeakHoldMode, view->Table());
    // Holds a peak of 4 on channel 3, then counts lower replies until the hold changes. The 100
    // cap stops the loop if it never does.
    Receive(ReplyWithMeter(3, 4));
    int kept = 0;
    while (kept < 100 && view->Value(P::HoldId(3)) == 4) {
        Receive(ReplyWithMeter(3, 1));
        ++kept;
    }
    // kept is raised after each lower reply, including the one that clears the hold. So 5 means
    // the hold survives 4 lower replies and falls on the 5th.
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(view->Value(P::LevelId(3)), 1) << "slow: the level follows at once";
    // With fast polling, the same hold lasts 40 lower replies instead of 4. The level still drops
    // at once.
    view->SetEnableFast(TRUE);
    Receive(ReplyWithMeter(3, 5));
    for (int k = 0; k < 40; ++k) Receive(ReplyWithMeter(3, 0));
    EXPECT_EQ(view->Value(P::HoldId(3)), 5);
    EXPECT_EQ(view->Value(P::LevelId(3)), 0);
    Receive(ReplyWithMeter(3, 0));
    EXPECT_EQ(view->Value(P::HoldId(3)), 0) << "gone on the 41st";
}

TEST_F(PelvoWindow, TitlesFastPollingAndCommands) {
    // Before MIDI runs, a status update already sets the frame title to the Gamma model's name.
    view->UpdateStatus(-10, 0);
    EXPECT_EQ(frame->GetWindowText(), "Tesmer Pelvo Gamma Vantor");
    Running();
    // Counts the 8-byte messages sent to the output with 0x10 at byte 6, the shape of a status
    // request.
    auto statusRequests = [this] {
        int n = 0;
        for (const Bytes& b : driver.SentTo(out))
            if (b.size() == 8 && b[6] == 0x10) ++n;
        return n;
    };
    int before = statusRequests();
    // FastPoll reads 1 both before and after the command, but only the command sends a request.
    EXPECT_EQ(view->FastPoll(), 1);
    EXPECT_EQ(statusRequests(), before) << "fast polling starts off";
    Command(ID_FAST_METER_POLLING);
    EXPECT_EQ(view->FastPoll(), 1);
    EXPECT_EQ(statusRequests(), before + 1) << "and asks for the full status";
    boxes.answer = IDYES;
    testing_support::WhenDialogAppears([](HWND dlg) {
        ::SendDlgItemMessageA(dlg, 1004, CB_SETCURSEL, 9, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(ID_PROGRAM_DEVICE_ID);
    // The programming message goes to address 0x7F at byte 5 and carries the chosen 9 before F7;
    // the simulated device then reports ID 9.
    EXPECT_EQ(driver.SentTo(out).back(), Bytes({0xF0, 0x00, 0x7E, 0x31, 0x32, 0x7F, 0x20, 0x31, 0x09, 0xF7}));
    EXPECT_EQ(device.DeviceId(), 9);
    Command(ID_HELP_CURRENT_FUNCTION);
    EXPECT_EQ(AfxGetLastHelpRequest().data, DWORD_PTR(237));
    device.moving = true;
    // Feeds mutated copies of one status reply to the decoder. Afterwards every control in the
    // table must lie within its own min and max.
    testing_support::FeedMutatedReplies({device.StatusReply()}, 100000, 32,
                                        [this](const BYTE* data, int length) { view->OnSysExReceived(data, length); });
    for (int k = 0; k < view->Table()->count; ++k) {
        const PanelControl& c = view->Table()->controls[k];
        EXPECT_TRUE(c.value >= c.min && c.value <= c.max) << c.name;
    }
}

// A stored record must keep the device ID index and the settings, and a profile save and load must
// keep the ID and the settings but no meters.
TEST_F(PelvoRecord, TheRecordAndTheProfileKeepTheIdAndSettings) {
    CPelvoSeriesFView v;
    PanelShowValue(2, P::kAnalogLevel, v.Table());
    const std::string path = File("pelvo_record.vts");
    testing_support::StoreRecord(v, path);
    std::vector<std::string> lines = testing_support::FileLines(path);
    // The index line holds 7f (127, all devices), and the next line holds the ID list value 16,
    // which stands for all devices.
    EXPECT_EQ(lines[0], "KestPelvoIndex=7f");
    EXPECT_EQ(lines[1], "Device ID=16.000000");
    // Only the index line is changed, to 0a. After loading, the ID is 10 while the file's Device
    // ID line still says 16, so the index line decides.
    lines[0] = "KestPelvoIndex=0a";
    testing_support::WriteLines(path, lines);
    CPelvoSeriesFView back;
    testing_support::LoadRecord(back, path);
    EXPECT_EQ(back.GetDeviceId(), 10) << "whatever the file";
    EXPECT_EQ(back.Value(P::kAnalogLevel), 2);
    v.SaveSettings("Default\\Settings\\pelvogamma");
    EXPECT_EQ(theApp.GetProfileInt("Default\\Settings\\pelvogamma", "KestPelvoID", -1), 127);
    // A meter entry has no profile key, so GetProfileInt falls back to its -1 default.
    EXPECT_EQ(theApp.GetProfileInt("Default\\Settings\\pelvogamma", "Input Level 1", -1), -1) << "no meters";
    CPelvoSeriesFView fromProfile;
    fromProfile.LoadSettings("Default\\Settings\\pelvogamma");
    EXPECT_EQ(fromProfile.Value(P::kAnalogLevel), 2);
    // A control loaded from the profile is marked changed, so it goes out with the next set block.
    EXPECT_TRUE(fromProfile.Control(P::kAnalogLevel)->flags & PANEL_CHANGED) << "sent with the next block";
}

// The profile holds 300 for the channel select. The view loads it before it knows its variant,
// then shows 3 once variant 0 is set. The stored 300 comes back unchanged on the next save.
TEST_F(PelvoRecord, ASixteenChannelModelKeepsItsMadiBlockThroughARestore) {
    const char* const section = "Default\\Settings\\pelvoalpha";
    theApp.WriteProfileInt(section, "MADI Channel Select", 300);
    CPelvoSeriesFView v;
    v.LoadSettings(section);   // a new window: its model comes after
    v.SetSeriesVariant(0);
    EXPECT_EQ(v.Value(P::kChannelSelect), 3) << "49 - 64";
    EXPECT_TRUE(v.Control(P::kChannelSelect)->flags & PANEL_CHANGED) << "and it goes to the device";
    v.SaveSettings(section);
    EXPECT_EQ(theApp.GetProfileInt(section, "MADI Channel Select", -1), 300);
}

TEST_F(PelvoWindow, ARecordWithItsResetLitKeepsItsPeakHoldMode) {
    Running();
    const std::string path = testing_support::TempPath("pelvo_reset.vts");
    // The record is stored with peak hold mode 2 and the reset lit. Both are then cleared, and the
    // queued blocks are drained, so only what the load sends is compared.
    PanelShowValue(2, P::kPeakHoldMode, view->Table());
    PanelShowValue(1, P::kPeakHoldReset, view->Table());
    testing_support::StoreRecord(*view, path);
    PanelShowValue(0, P::kPeakHoldMode, view->Table());
    PanelShowValue(0, P::kPeakHoldReset, view->Table());
    NewBlocks();
    testing_support::LoadRecord(*view, path);
    ::DeleteFileA(path.c_str());
    // The load must send group 2 with byte 0x18 and leave the reset button off.
    EXPECT_EQ(GroupsOf(NewBlocks()), Pairs({{2, 0x18}})) << "Manual, not the reset's 3";
    EXPECT_EQ(view->Value(P::kPeakHoldReset), 0);
}

TEST_F(PelvoWindow, OneWindowTakesEachModelsShapeInTurn) {
    struct Model {
        UINT command;
        int variant, height;
        const char* title;
        int blockFactor;
    };
    // Function rows 9, 10, 7 and 8 give variants 0 to 3. The channel-block factor is 1 for the
    // first two and 2 for the last two.
    const Model models[] = {{ID_FUNCTION_ROW9, 0, 196, "Tesmer Pelvo Alpha Vantor", 1},
                            {ID_FUNCTION_ROW10, 1, 202, "Tesmer Pelvo Beta Vantor", 1},
                            {ID_FUNCTION_ROW7, 2, 196, "Tesmer Pelvo Gamma Vantor", 2},
                            {ID_FUNCTION_ROW8, 3, 202, "Tesmer Pelvo Delta Vantor", 2}};
    for (const Model& m : models) {
        SCOPED_TRACE(m.title);
        Command(m.command);
        // Read again from the document after each command, and stored into the fixture's pointers,
        // so Edit and Command act on this view.
        auto* v = dynamic_cast<CPelvoSeriesFView*>(doc->GetMidiView());
        ASSERT_NE(v, nullptr);
        midiView = panelView = v;
        EXPECT_EQ(v->GetVariant(), m.variant);
        v->UpdateWindow();
        testing_support::PumpMessages(30);
        RECT client;
        v->GetClientRect(&client);
        // The client height equals that variant's panel height from the layout test; the width is
        // 796 for all four.
        EXPECT_EQ(client.bottom, m.height);
        EXPECT_EQ(client.right, 796);
        v->UpdateStatus(-10, 0);
        EXPECT_EQ(frame->GetWindowText(), m.title);
        // The MADI block goes out in 16-channel steps whatever the list.
        StartMidi();
        NewBlocks();
        const Pairs sent = GroupsOf(Edit(P::kChannelSelect, 1));
        ASSERT_EQ(sent.size(), 1u);
        // The block factor sits in bits 2 and 3 of the sent byte. For variant 2 the byte is 0x58,
        // 0x58 >> 2 is 0x16, and 0x16 & 3 is 2.
        EXPECT_EQ((sent[0].second >> 2) & 3, m.blockFactor);
        // Stops MIDI so the next model's command starts from a stopped document.
        doc->StartStopMidi(FALSE);
    }
}

TEST_F(PelvoWindow, TheIdControlsFollowSelectDeviceAndARestartKeepsTheAddressedDevice) {
    Running();
    // The ID control is set to 3 first, so the dialog's choice of 5 must overwrite both ID
    // controls.
    Edit(P::kDeviceIdCtl, 3);
    testing_support::WhenDialogAppears([](HWND dlg) {
        ::SendDlgItemMessageA(dlg, 1004, CB_SETCURSEL, 5, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(ID_SELECT_DEVICE);
    EXPECT_EQ(view->Value(P::kDeviceIdCtl), 5);
    EXPECT_EQ(view->Value(P::kDeviceName), 5);
    testing_support::WhenDialogAppears(
        [](HWND dlg) { ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    // The device-names dialog is cancelled; the edit that follows must still address device 5.
    Command(ID_EDIT_DEVICE_NAMES);
    const std::vector<Bytes> blocks = Edit(P::kKeysLock, 1);
    ASSERT_EQ(blocks.size(), 1u);
    // Byte 5 carries the device ID, here 5. Commands that address every device put 0x7F there.
    EXPECT_EQ(blocks[0], Bytes({0xF0, 0x00, 0x7E, 0x31, 0x32, 0x05, 0x20, 0x02, 0x11, 0xF7})) << "to device 5 only";

    // Saved by a window whose controls still showed another ID.
    theApp.WriteProfileInt("Test\\PelvoRestart", "Device ID", 300);
    theApp.WriteProfileInt("Test\\PelvoRestart", "KestPelvoID", 5);
    view->LoadSettings("Test\\PelvoRestart");
    view->SendChangedParameters(FALSE, FALSE, FALSE);
    EXPECT_EQ(view->GetDeviceId(), 5);
    EXPECT_EQ(view->Value(P::kDeviceIdCtl), 5);
}

TEST_F(PelvoWindow, SendSingleSetKeepsTheSelectedOptInputWhileTheDeviceHasFallenBack) {
    // Marks OPT as lost, so the device reports it runs on BNC; after the first poll the OPT button
    // blinks.
    device.inputState = 0x74;   // OPT lost: the device runs on BNC
    Running();
    ASSERT_TRUE(view->Control(P::kInputOpt)->flags & PANEL_BLINK);
    // Stops MIDI and drains old blocks, so the whole send is the only block compared.
    doc->StartStopMidi(FALSE);
    NewBlocks();
    Command(ID_SEND_SINGLE_SET);
    const std::vector<Bytes> blocks = NewBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    const Pairs groups = Groups(blocks[0]);
    // A whole send has four groups; the second one (group 0, byte 0x50) keeps OPT as the user's
    // choice, not the device's fallback.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[1], std::make_pair(0, 0x50)) << "input OPT, as the user selected";
}

TEST_F(PelvoWindow, AWholeSendOfBothInputsLitSelectsBncAsThePairRuleSays) {
    // As a record that lights both buttons leaves them.
    PanelShowValue(1, P::kInputBnc, view->Table());
    PanelShowValue(1, P::kInputOpt, view->Table());
    Command(ID_SEND_SINGLE_SET);
    const std::vector<Bytes> blocks = NewBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    const Pairs groups = Groups(blocks[0]);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[1], std::make_pair(0, 0x10)) << "input BNC";
    EXPECT_EQ(view->Value(P::kInputOpt), 0.0);
}
