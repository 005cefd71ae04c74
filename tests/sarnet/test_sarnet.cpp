// The Sarnet front view: its lamps, what each edit sends, every bit field of
// the status reply, the titles, its commands and what it keeps.
#include <string>
#include <utility>
#include <vector>

#include "devices/routing/sarnetview.h"
#include "names_res.h"
#include "resource.h"
#include "sim/simsarnet.h"
#include "support/devicewindow.h"
#include "support/recordfiles.h"

namespace {

using sim::Bytes;
using S = CmidiSarnetFView;

// Both fixtures below are built with this name, so the window tests and the record tests work
// under the same name.
const char* const kCompany = "VantorTestSarnet";

// Every test on this fixture starts with a Sarnet window open against a simulated device, and the
// fixture closes all device windows again after each test.
class SarnetWindow : public DeviceWindowTest {
protected:
    void SetUp() override {
        // Function 4 is the one whose window must hold the Sarnet view. The RECT places the frame.
        OpenDeviceWindow(kCompany, 4, &device, "Sarnet", RECT{20, 20, 800, 300});
        // The cast gives null if the window holds a different view, and the ASSERT then ends the
        // test before any member access.
        view = dynamic_cast<CmidiSarnetFView*>(midiView);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { CloseDeviceWindows(); }

    // The simulated device answers as ID 0x0A. The ID test below picks combo entry 10, which gives
    // the view this same ID.
    sim::SimSarnet device{0x0A};
    CmidiSarnetFView* view = nullptr;
};

// Needs no window: only the name, for the files it stores and reads.
class SarnetRecord : public testing_support::RecordFileTest {
protected:
    SarnetRecord() : RecordFileTest(kCompany) {}
};

}  // namespace

// Checks the panel without a window. The default device ID is 127, which the titles later show as
// "all IDs".
TEST(SarnetView, ThePanelHasItsTemplateAnd96LampsInThreeRows) {
    CmidiSarnetFView v;
    ASSERT_EQ(v.Table()->count, 117);
    EXPECT_EQ(v.SettingsTable()->count, 21);
    EXPECT_EQ(v.GetDeviceId(), 127);
    EXPECT_EQ(v.m_nStatusCounter, 10);
    EXPECT_STREQ(v.Table()->controls[20].name, "Lock State KEYS");
    struct Lamp {
        int id, x, y;
    };
    // The lamps come in three rows of 32: ids 121–152 at y 39, 153–184 at y 49 and 185–216 at y
    // 69. The third entry is lamp 184, the last of the middle row; its x works out to 68 + 459 +
    // 133 = 660.
    const Lamp lamps[] = {{121, 68, 39}, {121 + 9, 240, 39}, {153 + 31, 68 + 153 * 3 + 19 * 7, 49}, {185, 68, 69}};
    for (const Lamp& l : lamps) {
        const PanelControl* c = v.Control(l.id);
        ASSERT_NE(c, nullptr) << l.id;
        EXPECT_EQ(c->x, l.x) << l.id;
        EXPECT_EQ(c->y, l.y) << l.id;
        // All lamps share one bitmap, so a lamp that is not found or is misplaced shows up only in
        // the id and position checks.
        EXPECT_EQ(c->bitmap, 298);
    }
}

// Each edit must send one group: the register address and the full byte for that register,
// including bits that belong to other controls.
TEST_F(SarnetWindow, EachEditSendsItsRegisterWholeAndSkipsTheNextReply) {
    // Brings the window online, so the panel starts from the simulated device's reply.
    Running();
    // The device's state: optical input, 64 channels out, word clock, follow.
    ASSERT_EQ(view->Value(S::kInputOpt), 1);
    ASSERT_EQ(view->Value(S::kClockSource), 3);
    struct Case {
        const char* what;
        int id;
        double value;
        Pairs groups;
    };
    // The expected bytes carry the bits of earlier edits. For example, "keys locked" sends 0x54,
    // which still holds the 0x50 left by "OPT again". "single speed again" returns register 1 to
    // the 0x34 sent before "double speed".
    const Case cases[] = {
        {"BNC", S::kInputBnc, 1, {{0x00, 0x10}}},
        {"OPT again", S::kInputOpt, 1, {{0x00, 0x50}}},
        {"keys locked", S::kKeysLock, 1, {{0x00, 0x54}}},
        {"internal clock", S::kClockSource, 0, {{0x01, 0x14}}},
        {"44.1k", S::kClockFrequency, 0, {{0x01, 0x04}}},
        {"input MADI", S::kClockSource, 2, {{0x01, 0x34}}},
        {"double speed", S::kSampleRateRange, 1, {{0x01, 0x35}}},
        {"96k frame out", S::kOutputFrame, 1, {{0x00, 0x74}}},
        {"single speed again", S::kSampleRateRange, 0, {{0x01, 0x34}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GroupsOf(Edit(c.id, c.value)), c.groups);
        // After every edit the view is set to ignore exactly one following reply.
        EXPECT_EQ(view->GetReplySkip(), 1);
    }
    EXPECT_EQ(view->Value(S::kInputBnc), 0) << "one of the pair";
    EXPECT_EQ(view->Value(S::kOutputFrame), 0) << "no 96k frame out of double speed, shown only";
    // At this point the clock comes from the MADI input (source 2), and in that state the
    // frequency control is greyed.
    EXPECT_TRUE(view->Control(S::kClockFrequency)->flags & PANEL_GREYED);
    EXPECT_TRUE(view->Control(S::kWckState)->flags & PANEL_LED_OFF);
    // The simulated device keeps the last byte written to register 1, which is the single-speed
    // send.
    EXPECT_EQ(device.reg[1], 0x34);
}

TEST_F(SarnetWindow, EveryBitOfTheReplyShows) {
    Running();
    struct Case {
        int address, value, id;
        double shown;
    };
    // Each lamp register holds four lamps, highest bit first. In register 5, for example, 0x08 is
    // lamp 185 and 0x01 is lamp 188. Registers 5..12 feed the bottom row, 13..20 the top row and
    // 29..36 the middle row.
    const Case cases[] = {
        {0, 0x20, S::kOutputFrame, 1},     {0, 0x10, S::kOutputChannels, 1}, {0, 0x04, S::kKeysLock, 1},
        {1, 0x10, S::kClockFrequency, 1},  {1, 0x10, S::kClockSource, 0},    {1, 0x30, S::kClockSource, 2},
        {1, 0x40, S::kClockSource, 3},     {1, 0x20, S::kClockSource, 1},    {1, 0x04, S::kFollowClock, 1},
        {1, 0x02, S::kSampleRateRange, 2}, {2, 0x00, S::kInputState, 0},     {2, 0x20, S::kInputState, 1},
        {2, 0x30, S::kInputState, 2},      {2, 0x08, S::kInputFrame, 1},     {2, 0x04, S::kInputChannels, 1},
        {2, 0x02, S::kAesQuadSpeed, 1},    {2, 0x01, S::kAesDoubleSpeed, 1}, {3, 0x00, S::kWckState, 1},
        {3, 0x40, S::kWckState, 0},        {3, 0x20, S::kWckQuadSpeed, 1},   {3, 0x10, S::kWckDoubleSpeed, 1},
        {4, 0x08, S::kComRx, 1},           {4, 0x04, S::kComTx, 1},          {5, 0x08, 185, 1},
        {5, 0x01, 188, 1},                 {12, 0x01, 216, 1},               {13, 0x08, 121, 1},
        {20, 0x01, 152, 1},                {29, 0x08, 153, 1},               {36, 0x01, 184, 1},
    };
    // Double speed in the same reply, so that the 96k frame out can show.
    for (const Case& c : cases) {
        // The trace names the register and byte, because the same control appears in several
        // cases.
        SCOPED_TRACE(std::to_string(c.address) + "=" + std::to_string(c.value));
        // All 37 registers are cleared for each case, so only the bit under test and the
        // double-speed byte can affect what is shown.
        std::fill(device.reg, device.reg + 37, 0);
        // Cases on register 1 overwrite this byte on the next line, so for those cases the reply
        // carries only their own value.
        device.reg[1] = 0x01;
        device.reg[c.address] = BYTE(c.value);
        // Asks the simulated device and feeds its reply to the view before the value is read.
        Poll();
        EXPECT_EQ(view->Value(c.id), c.shown);
    }
    // Pairs 21..28 make row 0's lamps blink while their bit is clear.
    std::fill(device.reg, device.reg + 37, 0);
    // 0x07 clears only the 0x08 bit of register 21. That bit belongs to lamp 121, so lamp 121
    // blinks while lamp 122, whose 0x04 bit is set, does not.
    device.reg[21] = 0x07;
    Poll();
    EXPECT_TRUE(view->Control(121)->flags & PANEL_BLINK);
    EXPECT_FALSE(view->Control(122)->flags & PANEL_BLINK);
    // AES State lights only while every AES pair is 0.
    EXPECT_EQ(view->Value(S::kAesState), 1);
    // Register 17 is one of the top row's lamp registers. Any nonzero AES pair turns the AES State
    // lamp off.
    device.reg[17] = 2;
    Poll();
    EXPECT_EQ(view->Value(S::kAesState), 0);
    // The selected input from pair 0; a fall-back blinks it.
    device.reg[0] = 0x00;
    // With 0x40 clear in register 0, BNC is the selected input. The 0x40 in register 2 then makes
    // BNC show blinking, with OPT's lamp lit.
    device.reg[2] = 0x40;
    Poll();
    EXPECT_EQ(view->Value(S::kInputBnc), 1);
    EXPECT_TRUE(view->Control(S::kInputBnc)->flags & PANEL_BLINK);
    EXPECT_TRUE(view->Control(S::kInputOpt)->flags & PANEL_LED_ON);
    // The baud code is the low two bits of register 0: 0x00 gives 0 and 0x03 gives 3.
    EXPECT_EQ(view->GetBaudCode(), 0);
    device.reg[0] = 0x03;
    Poll();
    EXPECT_EQ(view->GetBaudCode(), 3);
}

TEST_F(SarnetWindow, OnlyAnEightyTwoByteReplyCountsAndTheTitleTellsTheState) {
    // A state of -10 shows the offline title before any reply has arrived.
    view->UpdateStatus(-10, 0);
    EXPECT_EQ(frame->GetWindowText(), "Tesmer Sarnet Vantor - offline");
    // The status reply built by the simulated device is the 82-byte message that the test name
    // refers to.
    Bytes reply = device.StatusReply();
    // Resizing cuts the reply or pads it with 0x7E, and a closing 0xF7 is then appended. That
    // gives ends-correct messages of 81 and 83 bytes, neither of which may change the title.
    for (int length : {81, 83}) {
        Bytes other = reply;
        other.resize(size_t(length - 1), 0x7E);
        other.push_back(0xF7);
        view->OnSysExReceived(other.data(), int(other.size()));
        EXPECT_EQ(frame->GetWindowText(), "Tesmer Sarnet Vantor - offline") << length;
    }
    view->OnSysExReceived(reply.data(), int(reply.size()));
    // The view still has ID 127, so an accepted reply shows "all IDs".
    EXPECT_EQ(frame->GetWindowText(), "Tesmer Sarnet Vantor - online: all IDs");
    // Combo entry 10 selects device ID 0x0A, the simulated device's own ID.
    testing_support::WhenDialogAppears([](HWND dlg) {
        ::SendDlgItemMessageA(dlg, IDC_DEVICE_ID_COMBO, CB_SETCURSEL, 10, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(ID_SELECT_DEVICE);
    ASSERT_EQ(view->GetDeviceId(), 0x0A);
    view->OnSysExReceived(reply.data(), int(reply.size()));
    EXPECT_EQ(frame->GetWindowText(), "Tesmer Sarnet Vantor - online: ID 0A");
    // The second argument alternates 0, 1, 0, 1, 0. After these five calls with state -1, the
    // title must report no response.
    for (int k = 0; k < 5; ++k) view->UpdateStatus(-1, k % 2);
    EXPECT_EQ(frame->GetWindowText(), "Tesmer Sarnet Vantor - no response: ID 0A");
    // Many mutated copies of the good reply are fed in. Afterwards every control's value must
    // still lie within its own min..max, whatever bytes were accepted.
    testing_support::FeedMutatedReplies({reply}, 100000, 63,
                                        [this](const BYTE* data, int length) { view->OnSysExReceived(data, length); });
    for (int k = 0; k < view->Table()->count; ++k) {
        const PanelControl& c = view->Table()->controls[k];
        EXPECT_TRUE(c.value >= c.min && c.value <= c.max) << c.name;
    }
}

TEST_F(SarnetWindow, BaudRateAndProgramIdGoToAllDevices) {
    Running();
    // Key lock is set first, so the check further down shows that the baud message leaves this bit
    // out even when the lock is on.
    Edit(S::kKeysLock, 1);
    testing_support::WhenDialogAppears([](HWND dlg) {
        ::SendDlgItemMessageA(dlg, IDC_BAUD_RATE_LIST, LB_SETCURSEL, 3, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(ID_SELECT_BAUD_RATE);
    // The baud message is the last message on the output.
    const Bytes baud = driver.SentTo(out).back();
    ASSERT_EQ(baud.size(), 10u);
    // 0x7F in byte 5 addresses every device, whatever ID the view has.
    EXPECT_EQ(baud[5], 0x7F);
    EXPECT_EQ(baud[7], 0x00);
    EXPECT_EQ(baud[8] & 0x04, 0) << "no key lock in this message";
    EXPECT_EQ(baud[8] & 0x70, 0x50);
    // The low two bits of byte 8 carry the chosen code, and the view keeps the same code.
    EXPECT_EQ(view->GetBaudCode(), baud[8] & 3);
    // Any message box raised during the program command is answered Yes.
    boxes.answer = IDYES;
    // Combo entry 3 selects ID 3, which goes out in byte 8 of the program message.
    testing_support::WhenDialogAppears([](HWND dlg) {
        ::SendDlgItemMessageA(dlg, IDC_DEVICE_ID_COMBO, CB_SETCURSEL, 3, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(ID_PROGRAM_DEVICE_ID);
    EXPECT_EQ(driver.SentTo(out).back(), Bytes({0xF0, 0x00, 0x7E, 0x31, 0x63, 0x7F, 0x20, 0x25, 0x03, 0xF7}));
    EXPECT_EQ(device.DeviceId(), 3);
    // Programming changes only the device: the view keeps addressing all IDs.
    EXPECT_EQ(view->GetDeviceId(), 127);
}

TEST_F(SarnetRecord, TheRecordTakesItsIndexFromAnyFileAndTheProfileResendsWhatDiffers) {
    CmidiSarnetFView v;
    // Lights key lock in the table without sending, so the stored record holds a value that
    // differs from the default.
    PanelShowValue(1, S::kKeysLock, v.Table());
    const std::string path = File("sarnet_record.vts");
    testing_support::StoreRecord(v, path);
    std::vector<std::string> lines = testing_support::FileLines(path);
    ASSERT_EQ(lines.size(), 1u + 9u + 2u);
    // The index is written in hex, so 127 becomes 7f.
    EXPECT_EQ(lines[0], "KestSarnetIndex=7f");
    EXPECT_EQ(lines[1], "Input Select BNC=0.000000");
    EXPECT_EQ(lines[9], "Lock State KEYS=1.000000");
    // Rewriting the index to 0c checks that loading takes the device ID from the file: 0x0c gives
    // 12.
    lines[0] = "KestSarnetIndex=0c";
    testing_support::WriteLines(path, lines);
    CmidiSarnetFView back;
    testing_support::LoadRecord(back, path);
    EXPECT_EQ(back.GetDeviceId(), 12) << "a setup file too";
    EXPECT_EQ(back.Value(S::kKeysLock), 1);

    v.SaveSettings("Default\\Settings\\sarnetf");
    // The profile stores the ID as a plain integer under its own key, here 127.
    EXPECT_EQ(theApp.GetProfileInt("Default\\Settings\\sarnetf", "KestSarnetID", -1), 127);
    CmidiSarnetFView fromProfile;
    fromProfile.LoadSettings("Default\\Settings\\sarnetf");
    EXPECT_EQ(fromProfile.Value(S::kKeysLock), 1);
    EXPECT_TRUE(fromProfile.Control(S::kKeysLock)->flags & PANEL_CHANGED) << "sent with the next block";
}

TEST_F(SarnetWindow, TheTitleFollowsTheDeviceWithTheTransportsPoll) {
    // Uses the real poll timer, so the title has to change by itself rather than through Poll().
    RunPollTimer(true);
    StartMidi();
    // The helper pumps messages in 50 ms steps until the title matches or the time runs out. It
    // then returns the title, so a failing EXPECT shows the title that was actually reached.
    auto waitFor = [this](const std::string& title, int ms) {
        for (int t = 0; t < ms && frame->GetWindowText() != title; t += 50) testing_support::PumpMessages(50);
        return frame->GetWindowText();
    };
    EXPECT_EQ(waitFor("Tesmer Sarnet Vantor - online: all IDs", 3000), "Tesmer Sarnet Vantor - online: all IDs");
    // Once the device stops answering, the poll must turn the title to "no response" within 8
    // seconds.
    device.SetAnswer(sim::SimDevice::Answer::Silent);
    EXPECT_EQ(waitFor("Tesmer Sarnet Vantor - no response: all IDs", 8000),
              "Tesmer Sarnet Vantor - no response: all IDs");
    // Stopping sets the offline title at once, with no pumping in between.
    doc->StartStopMidi(FALSE);
    EXPECT_EQ(frame->GetWindowText(), "Tesmer Sarnet Vantor - offline");
}

TEST_F(SarnetWindow, SendSingleSetKeepsTheSelectedOptInputWhileTheDeviceHasFallenBack) {
    device.reg[2] = 0x74;   // OPT lost: the device runs on BNC
    Running();
    // The blink shows that the reply reports a fall-back while OPT stays the selected input.
    ASSERT_TRUE(view->Control(S::kInputOpt)->flags & PANEL_BLINK);
    // Stopped first, because Send Single Set sends nothing while MIDI I/O runs.
    doc->StartStopMidi(FALSE);
    // Drops the blocks sent so far, so that only the send's own block is counted.
    NewBlocks();
    Command(ID_SEND_SINGLE_SET);
    const std::vector<Bytes> blocks = NewBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    // Register 0 goes out with OPT's 0x40 set (0x50), even though the last reply showed BNC in
    // use.
    EXPECT_EQ(Groups(blocks[0]), Pairs({{0x00, 0x50}, {0x01, 0x44}})) << "input OPT, as the user selected";
}

TEST_F(SarnetWindow, AWholeSendOfBothInputsLitSelectsBncAsThePairRuleSays) {
    // As a record that lights both buttons leaves them.
    PanelShowValue(1, S::kInputBnc, view->Table());
    PanelShowValue(1, S::kInputOpt, view->Table());
    Command(ID_SEND_SINGLE_SET);
    const std::vector<Bytes> blocks = NewBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    // With both inputs lit, the whole send picks BNC (0x10) and afterwards clears OPT on the
    // panel.
    EXPECT_EQ(Groups(blocks[0]), Pairs({{0x00, 0x10}, {0x01, 0x44}})) << "input BNC";
    EXPECT_EQ(view->Value(S::kInputOpt), 0.0);
}
