// The Pelvo series view: its panel and the four variants' layouts, the send
// pass, the fixed-byte status reply with the meters, the titles, commands
// and saved settings.
#include "devices/preamp/pelvoview.h"

#include <algorithm>
#include <cstdio>

#include "app/deviceaddr.h"
#include "app/devicenames.h"
#include "app/digidoc.h"
#include "app/systemset.h"
#include "devices/viewrecord.h"
#include "framework/archive.h"
#include "framework/winapp.h"
#include "midi/mmein.h"
#include "resource.h"

// Help context used by every template row, and by the view until a variant picks its own from
// kVariants.
IMPLEMENT_DYNCREATE(CPelvoSeriesFView, CPanelView)

BEGIN_MESSAGE_MAP(CPelvoSeriesFView, CPanelView)
    ON_COMMAND(ID_SELECT_DEVICE, OnSelectDeviceId)
    ON_COMMAND(ID_PROGRAM_DEVICE_ID, OnProgramDeviceId)
    ON_COMMAND(ID_EDIT_DEVICE_NAMES, OnSystemDeviceNames)
    ON_COMMAND(ID_FAST_METER_POLLING, OnFastMeterPolling)
    ON_UPDATE_COMMAND_UI(ID_FAST_METER_POLLING, OnUpdateFastMeterPolling)
END_MESSAGE_MAP()

namespace {

const int kHelp = 232;
const int kStatusRequest = 0x10;
const int kSetParameters = 0x20;
const int kFanParameter = 0x27;
const int kProgramId = 0x31;
// The ID list's last entry, "All" (value 16), maps to this address, and any ID above 15 is shown
// as that entry.
const int kAllDevices = 0x7F;

// One row per variant number. Bit 0 of the number marks the models with the taller background and
// no limiter or gain-reduction bars. Bit 1 marks the models that keep all 32 meters, the fan
// controls and two 32-channel blocks.
struct Variant {
    const char* title;
    int background, height, help;
};
const Variant kVariants[4] = {{"Tesmer Pelvo Alpha Vantor", 329, 196, 235},
                              {"Tesmer Pelvo Beta Vantor", 333, 202, 236},
                              {"Tesmer Pelvo Gamma Vantor", 332, 196, 237},
                              {"Tesmer Pelvo Delta Vantor", 334, 202, 238}};

// The control value is the list index, not the address, so entry 16 ("All") stands for
// kAllDevices.
char g_deviceIds[17][PANEL_LIST_ENTRY] = {"00 ", "01 ", "02 ", "03 ", "04 ", "05 ", "06 ", "07 ", "08 ",
                                          "09 ", "0A ", "0B ", "0C ", "0D ", "0E ", "0F ", "All "};
char g_deviceStates[3][PANEL_LIST_ENTRY] = {"Offline ", "No Response ", "Online "};
char g_inputStates[3][PANEL_LIST_ENTRY] = {"ERROR ", "LOCK ", "SYNC "};
char g_channels[2][PANEL_LIST_ENTRY] = {"56 Chann. ", "64 Chann. "};
char g_frames[2][PANEL_LIST_ENTRY] = {"48k Frame ", "96k Frame "};
char g_analogLevels[3][PANEL_LIST_ENTRY] = {"+13dBu ", "+19dBu ", "+24dBu "};
char g_blocks32[2][PANEL_LIST_ENTRY] = {"1 - 32 ", "33 - 64 "};
char g_blocks16[4][PANEL_LIST_ENTRY] = {"1 - 16 ", "17 - 32 ", "33 - 48 ", "49 - 64 "};
char g_clockSources[4][PANEL_LIST_ENTRY] = {"Internal ", "WCK ", "MADI ", "ADAT "};
char g_clockFrequencies[2][PANEL_LIST_ENTRY] = {"44.1k ", "48k "};
char g_sampleRateRanges[3][PANEL_LIST_ENTRY] = {"  ", " DS ", " QS "};
char g_peakHoldModes[3][PANEL_LIST_ENTRY] = {"Off ", "Auto ", "Manual "};
// Fan Mode has a minimum of 1 in the template, so entry 0 is reached only through a reply.
char g_fanModes[4][PANEL_LIST_ENTRY] = {"n.a. ", "Silent ", "Cool ", "Normal "};
char g_fanSpeeds[6][PANEL_LIST_ENTRY] = {"Off ", "1  ", "2  ", "3  ", "4  ", "Full "};

// Only the fields that differ per row are arguments; every row gets the same fixed values for the
// rest, including kHelp.
#define PELVO_ROW(id, name, type, bitmap, value, min, max, def, x, y, w, h, list) \
    {id, name, type, bitmap, value, min, max, def, 1.0, 0, "", x, y, w, h, 0, list, kHelp, 0, 0, 0}

// In the order of the control lines.
const PanelControl kTemplate[CPelvoSeriesFView::kTemplateCount] = {
    PELVO_ROW(0, "Editor Background", 100, 329, 3, 0, 3, 3, 0, 0, 796, 196, nullptr),
    PELVO_ROW(2, "Device ID", 5, 272, 16, 0, 16, 16, 61, 8, 30, 10, g_deviceIds[0]),
    PELVO_ROW(3, "Device Name", 5, 272, 16, 0, 16, 16, 134, 8, 80, 10, nullptr),
    PELVO_ROW(4, "Device State", 6, 272, 0, 0, 2, 0, 256, 8, 80, 10, g_deviceStates[0]),
    PELVO_ROW(30, "Lock State KEYS", 3, 299, 0, 0, 1, 0, 761, 8, 24, 10, nullptr),
    PELVO_ROW(5, "Input Select BNC", 3, 240, 0, 0, 1, 1, 170, 159, 24, 10, nullptr),
    PELVO_ROW(6, "Input Select OPT", 3, 241, 1, 0, 1, 1, 170, 174, 24, 10, nullptr),
    PELVO_ROW(7, "Input State", 6, 272, 1, 0, 2, 1, 206, 159, 40, 10, g_inputStates[0]),
    PELVO_ROW(8, "Input Format Channels", 6, 272, 1, 0, 1, 1, 255, 159, 64, 10, g_channels[0]),
    PELVO_ROW(9, "Input Format Frame", 6, 272, 1, 0, 1, 1, 255, 174, 64, 10, g_frames[0]),
    PELVO_ROW(10, "Analog Level", 4, 269, 0, 0, 2, 0, 16, 159, 48, 10, g_analogLevels[0]),
    PELVO_ROW(11, "MADI Channel Select", 4, 269, 0, 0, 1, 0, 91, 159, 54, 10, g_blocks32[0]),
    PELVO_ROW(12, "Select MADI Input", 3, 267, 1, 0, 1, 1, 127, 182, 20, 10, nullptr),
    PELVO_ROW(15, "Limiter Select", 3, 271, 1, 0, 1, 1, 469, 159, 20, 10, nullptr),
    PELVO_ROW(27, "Select ADAT Input", 3, 267, 0, 0, 1, 0, 488, 182, 20, 10, nullptr),
    PELVO_ROW(23, "ADAT1 Input State", 37, 243, 0, 0, 1, 0, 448, 167, 13, 10, nullptr),
    PELVO_ROW(24, "ADAT2 Input State", 37, 246, 0, 0, 1, 0, 463, 167, 13, 10, nullptr),
    PELVO_ROW(25, "ADAT3 Input State", 37, 249, 0, 0, 1, 0, 478, 167, 13, 10, nullptr),
    PELVO_ROW(26, "ADAT4 Input State", 37, 252, 0, 0, 1, 0, 493, 167, 13, 10, nullptr),
    PELVO_ROW(16, "Clock Source", 5, 269, 3, 0, 3, 3, 566, 144, 70, 10, g_clockSources[0]),
    PELVO_ROW(17, "Int. Clock Frequency ", 5, 269, 1, 0, 1, 1, 566, 159, 40, 10, g_clockFrequencies[0]),
    PELVO_ROW(18, "Sample Rate Range", 5, 269, 0, 0, 2, 0, 612, 159, 24, 10, g_sampleRateRanges[0]),
    PELVO_ROW(19, "Follow Clock", 3, 267, 1, 0, 1, 1, 697, 144, 20, 10, nullptr),
    PELVO_ROW(20, "WCK Single Speed", 3, 267, 0, 0, 1, 0, 697, 159, 20, 10, nullptr),
    PELVO_ROW(22, "ADAT Input Clock State", 37, 298, 0, 0, 1, 0, 578, 174, 13, 10, nullptr),
    PELVO_ROW(21, "WCK Input Clock State", 37, 298, 0, 0, 1, 0, 623, 174, 13, 10, nullptr),
    PELVO_ROW(13, "Outut Format Channels", 5, 272, 1, 0, 1, 1, 353, 159, 64, 10, g_channels[0]),
    PELVO_ROW(14, "Output Format Frame", 5, 272, 1, 0, 1, 1, 353, 174, 64, 10, g_frames[0]),
    PELVO_ROW(28, "Peak Hold Mode", 4, 269, 0, 0, 2, 0, 734, 159, 50, 10, g_peakHoldModes[0]),
    PELVO_ROW(29, "Peak Hold Reset", 3, 298, 0, 0, 1, 0, 770, 174, 13, 10, nullptr),
    PELVO_ROW(31, "Fan Mode", 5, 272, 3, 1, 3, 3, 468, 8, 48, 10, g_fanModes[0]),
    PELVO_ROW(32, "Fan Speed", 6, 272, 1, 0, 5, 1, 558, 8, 42, 10, g_fanSpeeds[0]),
    PELVO_ROW(33, "Temperature", 2, 272, 0, 0, 100, 1, 640, 8, 42, 10, nullptr),
};

#undef PELVO_ROW

// Takes count bits starting at bit first. For example, Bits(0x5C, 2, 2) is (92 >> 2) & 3 = 23 & 3
// = 3.
int Bits(int value, int first, int count) { return (value >> first) & ((1 << count) - 1); }

}  // namespace

// Copies the template rows, adds three meter controls per channel (96 in all), then builds the
// lookup table. m_settings copies that table but covers only the template rows.
CPelvoSeriesFView::CPelvoSeriesFView() {
    m_nHelpContext = kHelp;
    AllocatePanel(kControlCount, kIndexSize);
    std::copy(kTemplate, kTemplate + kTemplateCount, m_controls.begin());
    // Array index 2 is the Device Name row; its list comes from the shared device-name table
    // rather than a fixed list.
    m_controls[2].list = DeviceIdNames[0];
    // Array index 32 is the Temperature row.
    std::snprintf(m_controls[32].unit, sizeof(m_controls[32].unit), "C");
    for (int b = 0; b < kChannels; ++b) {
        for (int k = 0; k < 3; ++k) {
            // k picks the level bar, the hold bar or the gain-reduction bar, and channel b gets
            // ids kMeterFirstId + 3b to + 3b + 2. For example, channel 2 has ids 49, 50 and 51.
            PanelControl c = PanelMakeControl(kMeterFirstId + 3 * b + k, k == 0 ? PANEL_BAR : (k == 1 ? PANEL_BAR_PEAK : PANEL_BAR_PLAIN),
                                              k == 2 ? 331 : 330, k == 2 ? 4 : 0, k == 2 ? 4 : 5, k == 2 ? 61 + 22 * b : 49 + 22 * b,
                                              62, k == 2 ? 6 : 12, k == 2 ? 33 : 41);
            c.step = 8;
            c.lastLength = -1;
            static const char* const kNames[3] = {"Input Level %i", "Input Level Hold %i", "Input Gain Reduction %i"};
            std::snprintf(c.name, sizeof(c.name), kNames[k], b + 1);
            // The array position is kTemplateCount + 3b + k, which is ten below the id, so meters
            // are reached through Control(id) and never by using the id as an index.
            m_controls[size_t(kTemplateCount + 3 * b + k)] = c;
        }
    }
    BuildPanelTable(kPanelWidth, m_nPanelHeight);
    // Setup lines and registry values cover the template rows only; the
    // meters are never saved.
    m_settings = m_table;
    m_settings.count = kTemplateCount;
    // No reply yet: the first status update already shows the offline state.
    m_nStatusCounter = 10;
    // The view starts out addressing all devices. Because 0x7F differs from the initial 0, the
    // name index also moves to 16.
    SetDeviceId(kAllDevices);
}

CPelvoSeriesFView::~CPelvoSeriesFView() = default;

// Adjusts the controls in place for one model and returns 1. The same variant again, or a number
// outside 0 to 3, returns 0 and changes nothing.
int CPelvoSeriesFView::SetSeriesVariant(int variant) {
    // An unknown model leaves the panel as it is, and no reply is taken.
    if (variant == m_nVariant || variant < 0 || variant > 3) return 0;
    // da is bit 0 and wide is bit 1, so variant 3 has both and variant 0 neither.
    const bool da = variant & 1, wide = variant & 2;
    PanelControl* back = Control(kBackground);
    back->bitmap = kVariants[variant].background;
    back->h = kVariants[variant].height;
    m_nHelpContext = kVariants[variant].help;
    if (da) {
        // The taller background moves the lower controls down by 8. It also gives the level and
        // hold bars a height of 49 and a maximum of 6.
        m_nPanelHeight = 202;
        PanelSetFlags(PANEL_HIDDEN, 1, kLimiter, &m_table);
        for (int id : {5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 28, 29})
            Control(id)->y += 8;
        for (int b = 0; b < kChannels; ++b) {
            for (int id : {LevelId(b), HoldId(b)}) {
                PanelControl* meter = Control(id);
                meter->max = 6;
                meter->h = 49;
                meter->lastLength = -1;
                meter->x = 52 + 22 * b;
            }
            PanelSetFlags(PANEL_HIDDEN, 1, ReductionId(b), &m_table);
        }
    } else {
        // Models without bit 0 hide the MADI and ADAT input selectors and the four ADAT lamps (ids
        // 23 to 26).
        for (int id : {int(kSelectMadi), int(kSelectAdat), 23, 24, 25, 26}) PanelSetFlags(PANEL_HIDDEN, 1, id, &m_table);
    }
    // Saved values may have come before the variant (see LoadSettings): the
    // block keeps what it holds as far as this model's range allows.
    PanelControl* block = Control(kChannelSelect);
    // Wide models get two 32-channel blocks and the others four 16-channel blocks. PanelShowValue
    // shows the held value again under the new range and list.
    block->max = wide ? 1 : 3;
    block->list = wide ? g_blocks32[0] : g_blocks16[0];
    PanelShowValue(block->value, kChannelSelect, &m_table);
    if (!wide) {
        PanelSetFlags(PANEL_HIDDEN, 1, kFanMode, &m_table);
        PanelSetFlags(PANEL_HIDDEN, 1, kFanSpeed, &m_table);
        for (int b = 0; b < kChannels; ++b) {
            // The 16-channel models hide channels 16 to 31 and space the rest 44 apart, twice the
            // constructor's 22. For example, channel 3 of variant 0 puts its level and hold bars
            // at x 60 + 132 = 192 and its reduction bar at 204.
            if (b >= 16) {
                for (int id : {LevelId(b), HoldId(b), ReductionId(b)}) PanelSetFlags(PANEL_HIDDEN, 1, id, &m_table);
                continue;
            }
            Control(LevelId(b))->x = Control(HoldId(b))->x = (variant == 0 ? 60 : 62) + 44 * b;
            Control(ReductionId(b))->x = 72 + 44 * b;
        }
    }
    // Set only after the layout is done. OnSysExReceived and UpdateStatus both test this value.
    m_nVariant = variant;
    return 1;
}

// Keeps the address and the device-name index; any ID above 15 uses name index 16, the "All"
// entry. Returns 0 on both paths.
int CPelvoSeriesFView::SetDeviceId(int id) {
    if (id == m_nDeviceId) return 0;
    m_nDeviceId = id;
    m_nNameIndex = id > 15 ? 16 : id;
    return 0;
}

void CPelvoSeriesFView::ShowDeviceId() {
    // The address is set already; the controls only show it, so nothing of
    // them is sent and a later send cannot take an older ID from them.
    const int shown = m_nDeviceId > 15 ? 16 : m_nDeviceId;
    for (int id : {int(kDeviceIdCtl), int(kDeviceName)}) {
        PanelShowValue(shown, id, &m_table);
        // Clearing PANEL_CHANGED keeps the next SendChangedParameters from treating this display
        // as a user edit of the address.
        Control(id)->flags &= ~PANEL_CHANGED;
    }
}

void CPelvoSeriesFView::OnDraw(CDC* dc) {
    // Forced states are applied before each paint, so the paint shows the greyed frequency and the
    // forced frame.
    ShowForcedStates();
    PaintPanel(dc, kPanelWidth, m_nPanelHeight);
}

// Straight to the device: an edit here starts no save countdown.
void CPelvoSeriesFView::OnPanelEdited() { SendChangedParameters(FALSE, FALSE, FALSE); }

// Source 0 (internal) leaves the frequency selectable and any external source greys it. The output
// frame is forced to its first entry unless the range is 1 ("DS").
void CPelvoSeriesFView::ShowForcedStates() {
    PanelSetFlags(PANEL_GREYED, Value(kClockSource) > 0.5 ? 1 : 0, kClockFrequency, &m_table);
    if (IntValue(kSampleRateRange) != 1) PanelShowValue(0, kOutputFrame, &m_table);
}

// ---------------------------------------------------------------- sending

int CPelvoSeriesFView::Parameter0() {
    // The wire block counts in 16-channel units, so on a wide model the shown block 1 ("33 - 64")
    // goes out as 2.
    const int block = IntValue(kChannelSelect) * ((m_nVariant & 2) ? 2 : 1);
    // Uses the layout of status byte 7: bit 6 OPT input, bit 5 frame, bit 4 channels, bits 2-3
    // block, bit 0 ADAT selected.
    return (On(kInputOpt) ? 0x40 : 0) | (IntValue(kOutputFrame) & 1) << 5 | (IntValue(kOutputChannels) & 1) << 4 |
           (block & 3) << 2 | (On(kSelectAdat) ? 1 : 0);
}

int CPelvoSeriesFView::Parameter1() {
    const int source = IntValue(kClockSource);
    // The clock code is 0 or 1 for the internal clock with its frequency index, and 2 to 4 for the
    // external sources. For example, WCK (source 1) gives 2.
    const int clock = source == 0 ? IntValue(kClockFrequency) : source + 1;
    // Uses the layout of status byte 8: clock in bits 4-6, WCK single speed in bit 3, follow clock
    // in bit 2, range in bits 0-1.
    return (clock & 7) << 4 | (On(kWckSingleSpeed) ? 8 : 0) | (On(kFollowClock) ? 4 : 0) |
           (IntValue(kSampleRateRange) & 3);
}

int CPelvoSeriesFView::Parameter2(bool holdReset) {
    // A reset sends hold field 3, which the mode list does not use; a normal send carries the
    // mode, 0 to 2.
    const int hold = holdReset ? 3 : IntValue(kPeakHoldMode);
    // Uses the layout of status byte 9: analog level in bits 5-6, limiter in bit 4, hold in bits
    // 2-3, keys lock in bit 0.
    return (IntValue(kAnalogLevel) & 3) << 5 | (On(kLimiter) ? 0x10 : 0) | (hold & 3) << 2 | (On(kKeysLock) ? 1 : 0);
}

void CPelvoSeriesFView::SelectInputPair(int id) {
    // The two buttons act as a pair with one of them selected.
    const int other = id == kInputBnc ? kInputOpt : kInputBnc;
    const PanelControl* o = Control(other);
    // The button is selected when it is lit, when its partner is off, or when the partner blinks
    // after a fallback. A whole send reaches here with the unselected button off beside a steadily
    // lit partner, and then the pair is left as it is.
    if (!(On(id) || o->value < 0.5 || (o->flags & PANEL_BLINK))) return;
    PanelShowValue(1, id, &m_table);
    PanelShowValue(0, other, &m_table);
    // Both buttons lose the fallback display; only a later reply can set it again.
    for (int button : {kInputBnc, kInputOpt}) {
        PanelSetFlags(PANEL_BLINK, 0, button, &m_table);
        PanelSetFlags(PANEL_LED_ON, 0, button, &m_table);
    }
}

// Walks every control and adds the parameter each changed control belongs to, into one block per
// call. all treats every control as changed. fromSelectors marks a send of loaded values: it does
// not readdress the window and presses no hold reset.
void CPelvoSeriesFView::SendChangedParameters(BOOL redraw, BOOL fromSelectors, BOOL all) {
    theMmeIn.BeginParameterBlock(this, kSetParameters, kModel, m_nDeviceId);
    auto add = [this](int address, int value) { theMmeIn.AddParameter(this, address, value, kModel, m_nDeviceId); };
    // Set by the controls whose send also forces a redraw and drops the next reply.
    bool raised = false;
    for (PanelControl& c : m_controls) {
        if (!(c.flags & PANEL_CHANGED) && !all) continue;
        const int id = c.id;
        switch (id) {
        case kDeviceIdCtl:
        case kDeviceName:
            if (!fromSelectors) {
                // Values 0 to 15 are IDs, and 16 ("All") becomes kAllDevices. The other ID control
                // is set to match, so both show the same device.
                SetDeviceId(c.value < 15.5 ? TruncateToInt(c.value) : kAllDevices);
                PanelShowValue(c.value, id == kDeviceIdCtl ? kDeviceName : kDeviceIdCtl, &m_table);
            }
            raised = true;
            break;
        case kInputBnc:
        case kInputOpt:
        case kChannelSelect:
        case kSelectMadi:
        case kOutputChannels:
        case kOutputFrame:
        case kSelectAdat:
            ShowForcedStates();
            // Only while the device has fallen back from the selected input
            // does a whole send give that input as it stands.
            if ((id == kInputBnc || id == kInputOpt) &&
                ((c.flags & PANEL_CHANGED) || !InputPairFellBack(&m_table, kInputBnc, kInputOpt)))
                SelectInputPair(id);
            if (id == kSelectMadi && On(kSelectMadi)) PanelShowValue(0, kSelectAdat, &m_table);
            if (id == kSelectAdat && On(kSelectAdat)) PanelShowValue(0, kSelectMadi, &m_table);
            // Each changed control in this group resends the whole parameter 0, so one pass can
            // add it more than once.
            add(0, Parameter0());
            raised = true;
            break;
        case kClockSource:
        case kClockFrequency:
        case kSampleRateRange:
        case kFollowClock:
        case kWckSingleSpeed:
            ShowForcedStates();
            add(1, Parameter1());
            raised = true;
            break;
        case kAnalogLevel:
        case kLimiter:
        case kPeakHoldMode:
        // These and the fan mode neither drop the next reply nor force a redraw.
        case kKeysLock: add(2, Parameter2(false)); break;
        case kPeakHoldReset:
            // Only a press resets; a lit button in a loaded record or a
            // whole-state send would overwrite the mode it carries.
            if (On(kPeakHoldReset)) {
                if (!fromSelectors && !all) {
                    for (int b = 0; b < kChannels; ++b) PanelShowValue(0, HoldId(b), &m_table);
                    add(2, Parameter2(true));
                }
                PanelShowValue(0, kPeakHoldReset, &m_table);
            }
            raised = true;
            break;
        // Puts the mode index into bits 5-6, where status byte 46 reports it; for example, Cool
        // (2) sends 64.
        case kFanMode: add(kFanParameter, 32 * IntValue(kFanMode)); break;
        default: break;
        }
        // Cleared whether or not anything was added for the control.
        c.flags &= ~PANEL_CHANGED;
    }
    // The next reply may come from before this block and would put the old values back, so it is
    // dropped.
    if (raised) m_nSkipReplies = 1;
    theMmeIn.SendParameterBlock(this, kModel, m_nDeviceId);
    if (raised || redraw) RedrawAllControls();
}

void CPelvoSeriesFView::RequestDeviceData(BOOL resetSkip) {
    // Cancels a pending skip, so the reply to this request is shown.
    if (resetSkip) m_nSkipReplies = 0;
    theMmeIn.SendRequest(this, kStatusRequest, kModel, m_nDeviceId);
}

int CPelvoSeriesFView::FastPoll() {
    // The full status carries the meters.
    if (m_bEnableFast) theMmeIn.SendRequest(this, kStatusRequest, kModel, m_nDeviceId);
    // Returns 1 even when fast polling is off and no request goes out.
    return 1;
}

// ---------------------------------------------------------------- receiving

void CPelvoSeriesFView::Meter(int b, int v) {
    // Each channel's reply byte holds the level in bits 0-2, a reduction step in bits 3-5 and a
    // reduction flag in bit 6.
    const int level = v & 7;
    PanelControl* hold = Control(HoldId(b));
    // Hold mode Off clears the hold bar. Auto and Manual keep the highest level, and each new peak
    // restarts the count at kHoldReplies.
    if (Value(kPeakHoldMode) <= 0.5) {
        PanelShowValue(0, hold->id, &m_table);
    } else if (level >= hold->value) {
        PanelShowValue(level, hold->id, &m_table);
        PanelInvalidate(hold->id, &m_table);
        hold->hold = kHoldReplies;
    } else if (hold->hold > 0) {
        // Only Auto counts down, so Manual holds until a reset. With slow polling the count runs
        // 40, 27, 14, 1, -12, and the fifth lower reply clears the bar.
        if (Value(kPeakHoldMode) < 1.5) hold->hold -= m_bEnableFast ? 1 : 13;
        PanelInvalidate(hold->id, &m_table);
    } else {
        PanelShowValue(0, hold->id, &m_table);
    }
    // The level bar falls by at most fall steps per reply. With fast polling, shown 5 and level 2
    // give max(2, 4) = 4; with slow polling, 20 exceeds the scale and the bar drops straight to
    // the level.
    const int fall = m_bEnableFast ? 1 : 20;
    const int shown = IntValue(LevelId(b));
    PanelShowValue(level > shown - fall ? level : shown - fall, LevelId(b), &m_table);
    const int s = (v >> 3) & 7;
    // Step 0 or 1 gives 3 or 4 depending on bit 6, 2 to 3 gives 2, 4 to 6 gives 1 and 7 gives 0.
    // For example, v = 0x28 has step 5 and shows 1.
    const int reduction = s <= 1 ? ((v & 0x40) ? 3 : 4) : (s <= 3 ? 2 : (s <= 6 ? 1 : 0));
    PanelShowValue(reduction, ReductionId(b), &m_table);
}

void CPelvoSeriesFView::OnSysExReceived(const BYTE* data, int length) {
    // Accepts only replies of 48 to 52 bytes whose byte 10 bits 0-1 match this window's variant;
    // every reply is ignored until the variant is set.
    if (!data || length < 48 || length > 52 || m_nVariant < 0 || (data[10] & 3) != m_nVariant) return;
    // Every accepted reply, skipped or not, resets the missed-reply count that UpdateStatus uses.
    m_nStatusCounter = 0;
    if (m_nSkipReplies > 0) {
        --m_nSkipReplies;
        return;
    }
    m_nSkipReplies = 0;
    auto show = [this](int value, int id) { PanelShowValue(value, id, &m_table); };
    auto lamp = [this](int id, bool lit, bool steady) {
        PanelShowValue(lit ? 1 : 0, id, &m_table);
        const bool blink = lit && !steady;
        if (((Control(id)->flags & PANEL_BLINK) != 0) != blink) PanelSetBlink(blink ? 1 : 0, id, &m_table);
    };
    const int b7 = data[7], b8 = data[8], b9 = data[9], b10 = data[10], b11 = data[11], b12 = data[12];
    const bool opt = Bits(b7, 6, 1) != 0;
    // The frame rule below needs the range of this reply, not the one before.
    show(Bits(b8, 0, 2), kSampleRateRange);
    show(Bits(b7, 5, 1), kOutputFrame);
    show(Bits(b7, 4, 1), kOutputChannels);
    // Halves the wire block on wide models, the inverse of Parameter0: wire 2 shows as block 1.
    show(Bits(b7, 2, 2) / ((m_nVariant & 2) ? 2 : 1), kChannelSelect);
    show(Bits(b7, 0, 1), kSelectAdat);
    // MADI is shown selected whenever ADAT is not.
    show(Bits(b7, 0, 1) ? 0 : 1, kSelectMadi);
    // Decodes the clock code as in Parameter1: 0 or 1 sets the internal frequency, and 2 to 4 show
    // source 1 to 3. With an external source, the frequency keeps the value it had.
    const int n = Bits(b8, 4, 3);
    if (n < 2) {
        show(0, kClockSource);
        show(n, kClockFrequency);
    } else {
        show(n - 1, kClockSource);
    }
    // Greys the frequency for this reply's source and forces the frame shown above to its first
    // entry outside range 1.
    ShowForcedStates();
    show(Bits(b8, 3, 1), kWckSingleSpeed);
    show(Bits(b8, 2, 1), kFollowClock);
    show(Bits(b9, 5, 2), kAnalogLevel);
    show(Bits(b9, 4, 1), kLimiter);
    show(Bits(b9, 2, 2), kPeakHoldMode);
    show(Bits(b9, 0, 1), kKeysLock);
    const int selected = opt ? kInputOpt : kInputBnc, other = opt ? kInputBnc : kInputOpt;
    show(1, selected);
    show(0, other);
    // Bit 6 of byte 10 is the fallback flag. PanelSetBlink is called only when the selected button
    // is not blinking yet.
    if (Bits(b10, 6, 1)) {
        // The device fell back from the selected input to the other.
        if (!(Control(selected)->flags & PANEL_BLINK)) PanelSetBlink(1, selected, &m_table);
        PanelSetFlags(PANEL_BLINK, 0, other, &m_table);
        PanelSetFlags(PANEL_LED_ON, 1, other, &m_table);
    } else {
        for (int id : {kInputBnc, kInputOpt}) {
            PanelSetFlags(PANEL_BLINK, 0, id, &m_table);
            PanelSetFlags(PANEL_LED_ON, 0, id, &m_table);
        }
    }
    // Bit 5 clear shows ERROR (0); with bit 5 set, bit 4 picks SYNC (2) over LOCK (1).
    show(!Bits(b10, 5, 1) ? 0 : (Bits(b10, 4, 1) ? 2 : 1), kInputState);
    show(Bits(b10, 3, 1), kInputFrame);
    show(Bits(b10, 2, 1), kInputChannels);
    show(Bits(b11, 6, 1), kWckState);
    // lamp lights the control when its first bit is set and blinks it unless the second bit is set
    // too. The clock lamp and the first ADAT lamp share byte 11 bits 0-1.
    lamp(kAdatClockState, Bits(b11, 0, 1), Bits(b11, 1, 1));
    lamp(kAdat1State, Bits(b11, 0, 1), Bits(b11, 1, 1));
    // Byte 12 holds the other three ADAT lamps from last to second: bits 0-1 the fourth, bits 2-3
    // the third, bits 4-5 the second.
    lamp(kAdat1State + 3, Bits(b12, 0, 1), Bits(b12, 1, 1));
    lamp(kAdat1State + 2, Bits(b12, 2, 1), Bits(b12, 3, 1));
    lamp(kAdat1State + 1, Bits(b12, 4, 1), Bits(b12, 5, 1));
    // The meters and the fan bytes lie before byte 48; a 48-byte reply has
    // its F7 there, so byte 47 is read only when the message is longer.
    for (int b = 0; b < kChannels; ++b) Meter(b, data[14 + b]);
    // Byte 46 holds the fan mode in bits 5-6 and the fan speed, 0 to 5, in bits 0-2.
    show(Bits(data[46], 5, 2), kFanMode);
    show(Bits(data[46], 0, 3), kFanSpeed);
    if (length > 48) show(data[47] & 0x7F, kTemperature);
    RedrawAllControls();
    // Entry 2 of the state list is "Online"; it is set after the redraw.
    show(2, kDeviceState);
}

// ---------------------------------------------------------------- status

void CPelvoSeriesFView::OnMidiIoChanged(int subModel, MidiPortSettings*) {
    // Once a valid new variant arrives here, the panel gets that model's layout and
    // OnSysExReceived starts taking replies.
    SetSeriesVariant(subModel);
    // -10 makes UpdateStatus show Offline once its count has run out.
    UpdateStatus(-10, 0);
}

void CPelvoSeriesFView::UpdateStatus(int state, int blinkPhase) {
    // Counts updates since the last reply. From the fifth update without one, the state shows
    // Offline for state -10 and No Response otherwise, and the variant's title is set.
    if (m_nStatusCounter < 4) {
        ++m_nStatusCounter;
    } else {
        PanelShowValue(state == -10 ? 0 : 1, kDeviceState, &m_table);
        if (m_nVariant >= 0 && m_nVariant <= 3) SetFrameTitle(kVariants[m_nVariant].title);
    }
    if (!HasWindow()) return;
    CClientDC dc(this);
    // Blinking controls are painted with the caller's phase before the normal paint.
    PanelPaintBlinking(dc.GetSafeHdc(), m_controls.data(), kControlCount, blinkPhase);
    PanelPaint(dc.GetSafeHdc(), m_controls.data(), kControlCount, FALSE);
}

// ---------------------------------------------------------------- commands

void CPelvoSeriesFView::OnSelectDeviceId() {
    int id = m_nDeviceId;
    CSelDevID dlg(this);
    dlg.SetDataPointer(&id);
    // A cancelled dialog, or an ID that is neither 0 to 15 nor kAllDevices, changes nothing.
    if (dlg.DoModal() != IDOK || !((id >= 0 && id <= 15) || id == kAllDevices)) return;
    SetDeviceId(id);
    ShowDeviceId();
    RedrawAllControls();
}

void CPelvoSeriesFView::OnProgramDeviceId() { ProgramDeviceId(kModel, kProgramId); }

void CPelvoSeriesFView::OnSystemDeviceNames() {
    CSystemSet dlg(this);
    dlg.SetDeviceIndex(m_nNameIndex);
    dlg.DoModal();
    // Marking the name control sends the next pass through the ID branch, which redraws the panel
    // and drops the next reply.
    PanelMarkChanged(kDeviceName, &m_table);
    RedrawAllControls();
}

void CPelvoSeriesFView::OnFastMeterPolling() { m_bEnableFast = m_bEnableFast ? 0 : 1; }

void CPelvoSeriesFView::OnUpdateFastMeterPolling(CCmdUI* ui) {
    ShowFastPollingItem(ui, m_bEnableFast);
}

// ---------------------------------------------------------------- settings

void CPelvoSeriesFView::SaveSettings(const char* section) {
    PanelProfileSave(&m_settings, section);
    // The address is saved apart from the controls, under its own key.
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, "KestPelvoID", m_nDeviceId);
}

void CPelvoSeriesFView::LoadSettings(const char* section) {
    // A new window learns its variant only after this: until then the MADI
    // block takes any of the 16-channel models' four blocks, so that their
    // saved block is not cut to the 32-channel range.
    if (m_nVariant < 0) {
        Control(kChannelSelect)->max = 3;
        Control(kChannelSelect)->list = g_blocks16[0];
    }
    // What differs from the panel's start stays marked and goes out with the
    // next send.
    PanelProfileLoad(&m_settings, section);
    if (CWinApp* app = AfxGetApp()) {
        // Keeps the current ID when the key is missing.
        const int id = int(app->GetProfileInt(section, "KestPelvoID", m_nDeviceId));
        if ((id >= 0 && id <= 15) || id == kAllDevices) SetDeviceId(id);
    }
    // The saved ID is the device the window addressed, whatever its controls
    // were left showing.
    ShowDeviceId();
}

// Stores the index line, then the template rows; loading reads them back in the same order.
void CPelvoSeriesFView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        viewrecord::WriteIndex(ar, "KestPelvoIndex=", m_nDeviceId);
        viewrecord::WriteControls(ar, &m_settings);
        return;
    }
    // The index line counts for every kind of file here.
    ViewRecordReader reader(ar);
    reader.Next();
    int id = 0;
    // Only a hex address of 0 to 15, or kAllDevices, is taken; otherwise the current ID stays.
    if (reader.HexAfter("KestPelvoIndex=", &id) && ((id >= 0 && id <= 15) || id == kAllDevices)) SetDeviceId(id);
    PanelLoad(&m_settings, ar);
    ShowDeviceId();
    // With fromSelectors, the loaded ID controls do not readdress the window and a lit reset does
    // not clear the hold bars. The loaded changes are then sent.
    SendChangedParameters(TRUE, TRUE, FALSE);
}
