// The Fennow preamp as a panel: its controls, the normal and slim layouts,
// the gain range that follows the front plug, and the level meters.
#include "devices/preamp/fennowview.h"

#include <algorithm>
#include <cstdio>

#include "app/devicenames.h"
#include "devices/preamp/bankaddress.h"
#include "resource.h"

// The view is created by class name at run time. Its message map sends background erases to
// OnEraseBkgnd, and three menu commands to OnProgramDeviceId, OnDefaultIoNames and
// OnSystemDeviceNames.
IMPLEMENT_DYNCREATE(CFennowView, CBankView)

BEGIN_MESSAGE_MAP(CFennowView, CBankView)
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_PROGRAM_DEVICE_ID, OnProgramDeviceId)
    ON_COMMAND(ID_DEFAULT_IO_NAMES, OnDefaultIoNames)
    ON_COMMAND(ID_EDIT_DEVICE_NAMES, OnSystemDeviceNames)
END_MESSAGE_MAP()

namespace {

// One help context, used both by every template row through FENNOW_ROW and by the view itself in
// the constructor.
const int kHelp = 230;

// Entry 0 means the generator is off, and entry n names channel n. ShowGeneratorMark subtracts one
// from the value to find the strip index.
char g_generator[9][PANEL_LIST_ENTRY] = {"off ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 "};
char g_presets[9][PANEL_LIST_ENTRY] = {"None ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 "};
// For each list control, its value is the index of the entry it shows.
char g_outputLevels[3][PANEL_LIST_ENTRY] = {"+13dBu ", "+19dBu ", "+24dBu "};
char g_autoSetLimits[4][PANEL_LIST_ENTRY] = {"-1dB ", "-3dB ", "-6dB ", "-12dB "};
char g_digitalOut[2][PANEL_LIST_ENTRY] = {"Analog ", "Option "};
char g_clockSources[4][PANEL_LIST_ENTRY] = {"Internal ", "Option ", "AES ", "WCK "};
char g_clockFrequencies[2][PANEL_LIST_ENTRY] = {"44.1k ", "48k "};
char g_sampleRateRanges[3][PANEL_LIST_ENTRY] = {"    ", " DS ", " QS "};
// The generator's mark, shown in place of the gain of its channel.
char g_generatorMark[PANEL_LIST_ENTRY] = " ;<  ";

// Fills the fields every header row shares: min 0, step 1, an empty text and the kHelp context.
// The remaining fields are zero or null.
#define FENNOW_ROW(id, name, type, bitmap, value, max, def, x, y, w, h, flags) \
    {id, name, type, bitmap, value, 0.0, max, def, 1.0, 0, "", x, y, w, h, flags, nullptr, kHelp, 0, 0, 0}

// In the order of the control lines (not the order of the ids).
const PanelControl kTemplate[CFennowView::kTemplateCount] = {
    FENNOW_ROW(0, "Editor Background", 100, 306, 3, 3, 3, 0, 0, 982, 48, 0),
    FENNOW_ROW(1, "Editor Background", 36, 305, 3, 3, 3, 848, 47, 150, 208, 0),
    FENNOW_ROW(2, "Device Bank Number", 5, 272, 8, 8, 8, 56, 8, 30, 10, PANEL_NOT_SAVED),
    FENNOW_ROW(3, "Device ID", 5, 272, 0, 8, 0, 136, 8, 30, 10, PANEL_NOT_SAVED),
    FENNOW_ROW(4, "Device Name", 5, 272, 64, 64, 64, 198, 8, 110, 10, PANEL_NOT_SAVED),
    FENNOW_ROW(5, "Device State", 6, 272, 0, 2, 0, 348, 8, 80, 10, 0),
    FENNOW_ROW(9, "Generator Channel", 5, 272, 0, 8, 0, 498, 8, 30, 10, PANEL_NOT_SAVED),
    FENNOW_ROW(10, "Display Dark", 3, 298, 1, 1, 1, 564, 8, 13, 10, 0),
    FENNOW_ROW(11, "Slim View Activation", 3, 298, 1, 1, 1, 609, 8, 13, 10, 0),
    FENNOW_ROW(12, "Lock State KEYS", 3, 299, 0, 1, 0, 918, 8, 24, 10, 0),
    FENNOW_ROW(6, "Device Preset Number", 5, 269, 0, 8, 0, 688, 8, 34, 10, PANEL_NOT_SAVED),
    FENNOW_ROW(7, "Device Preset Store", 3, 278, 0, 1, 0, 732, 8, 34, 10, PANEL_NOT_SAVED),
    FENNOW_ROW(8, "Device Preset Recall", 3, 280, 0, 1, 0, 776, 8, 34, 10, PANEL_NOT_SAVED),
    FENNOW_ROW(13, "Analog Output Level", 4, 269, 0, 2, 0, 918, 54, 48, 10, 0),
    FENNOW_ROW(14, "Auto Set Limit", 4, 269, 0, 3, 0, 918, 69, 48, 10, 0),
    FENNOW_ROW(15, "Peak Hold", 3, 267, 1, 1, 1, 918, 84, 20, 10, 0),
    FENNOW_ROW(16, "Delay Compensation", 3, 267, 1, 1, 1, 918, 99, 20, 10, 0),
    FENNOW_ROW(17, "Auto ID", 3, 267, 1, 1, 1, 918, 114, 20, 10, 0),
    FENNOW_ROW(18, "AES/ADAT Out", 5, 269, 0, 1, 0, 918, 129, 48, 10, 0),
    FENNOW_ROW(19, "Clock Source", 5, 269, 3, 3, 3, 894, 174, 72, 10, 0),
    FENNOW_ROW(20, "Int. Clock Frequency ", 5, 269, 1, 1, 1, 894, 189, 40, 10, 0),
    FENNOW_ROW(21, "Sample Rate Range", 5, 269, 0, 2, 0, 942, 189, 24, 10, 0),
    FENNOW_ROW(22, "Follow Clock", 3, 267, 1, 1, 1, 928, 204, 20, 10, 0),
    FENNOW_ROW(23, "WCK Single Speed", 3, 267, 1, 1, 1, 928, 219, 20, 10, 0),
    FENNOW_ROW(25, "AES Input Clock State", 37, 298, 0, 1, 0, 856, 234, 13, 10, 0),
    FENNOW_ROW(24, "AES Input Clock State", 37, 298, 0, 1, 0, 899, 234, 13, 10, 0),
    FENNOW_ROW(26, "AES Input Clock State", 37, 298, 0, 1, 0, 942, 234, 13, 10, 0),
};

#undef FENNOW_ROW

// Gives a template control its list of texts by id. Bank and ID share one list. Ids with no list,
// such as backgrounds and switches, get nullptr.
char* ListOf(int id) {
    switch (id) {
    case CFennowView::kBank:
    case CFennowView::kId: return BankList();
    case CFennowView::kDeviceName: return FennowBankNames[0];
    case CFennowView::kDeviceState: return DeviceStateTexts();
    case CFennowView::kGenerator: return g_generator[0];
    case CFennowView::kPresetNumber: return g_presets[0];
    case CFennowView::kOutputLevel: return g_outputLevels[0];
    case CFennowView::kAutoSetLimit: return g_autoSetLimits[0];
    case CFennowView::kDigitalOut: return g_digitalOut[0];
    case CFennowView::kClockSource: return g_clockSources[0];
    case CFennowView::kClockFrequency: return g_clockFrequencies[0];
    case CFennowView::kSampleRateRange: return g_sampleRateRanges[0];
    default: return nullptr;
    }
}

// Builds one control of a strip. It starts as a switch at the strip's switch column (x0 + 54, y 0)
// and is then reshaped by its kind. Its id comes from StripId, so it can be found wherever StripId
// is used.
PanelControl StripControl(int ch, int kind) {
    static const char* const kNames[CFennowView::kStripKinds] = {
        "Back %i",          "Input Level %i",       "Input Level Hold %i",        "Gain Adjust Input %i",
        "Gain Adjust Select Input %i", "Phantom Power Input %i", "Phase Reverse Input %i", "M/S-Coding Input %i",
        "Low Cut Input %i", "Auto Set Input %i",    "Enable Down Link Input %i",  "High Impedance Input %i",
        "Enable Front Plug Input %i",  "Number %i",  "Input Name %i"};
    // Strips are 106 pixels wide and sit side by side. Channel 8 starts at 742 and ends at 848,
    // where the right-hand background row begins.
    const int x0 = 106 * ch;
    PanelControl c = PanelMakeControl(CFennowView::StripId(ch, kind), PANEL_SWITCH, 298, 0, 1, x0 + 54, 0, 13, 10);
    c.step = 0.0;
    // The name takes the channel from 1: channel index 2 with "Gain Adjust Input %i" gives "Gain
    // Adjust Input 3".
    std::snprintf(c.name, sizeof(c.name), kNames[kind], ch + 1);
    switch (kind) {
    case CFennowView::kStripBack:
        c.type = PANEL_FIXED_BITMAP;
        c.bitmap = 324;
        c.x = x0;
        c.y = 47;
        c.w = 106;
        c.h = 209;
        break;
    case CFennowView::kLevel:
    case CFennowView::kHold:
        // The level bar and its hold share one place and size. Only the bar type differs, and the
        // hold is the peak kind.
        c.type = kind == CFennowView::kLevel ? PANEL_BAR : PANEL_BAR_PEAK;
        c.bitmap = 302;
        // Thirteen steps, the same scale SetCompactLayout trims to its top three in the slim
        // layout.
        c.max = 13;
        c.step = 8;
        c.lastLength = -1;
        c.x = x0 + 28;
        c.y = 118;
        c.w = 20;
        c.h = 104;
        break;
    case CFennowView::kGain:
        c.type = PANEL_NUMBER;
        c.bitmap = 323;
        c.min = -9.0;
        // The widest gain range. ApplyGainRange narrows it to 0..50 while the front plug is on,
        // and OpenGainRanges restores it.
        c.max = 76.5;
        c.step = 0.5;
        c.decimals = 1;
        // The generator mark, drawn only while ShowGeneratorMark has turned this control into
        // fixed text.
        c.list = g_generatorMark;
        c.x = x0 + 14;
        c.y = 85;
        c.w = 80;
        c.h = 24;
        break;
    case CFennowView::kGainSelect:
        c.x = x0 + 80;
        c.y = 69;
        break;
    case CFennowView::kPhantom:
        c.bitmap = 276;
        c.y = 118;
        break;
    case CFennowView::kNumber:
        c.type = PANEL_FIXED_BITMAP;
        // The plates of channels 1..7 are 310..316; channel 8's is 308.
        c.bitmap = ch == 7 ? 308 : 310 + ch;
        c.x = x0 + 6;
        c.y = 233;
        c.w = 31;
        c.h = 17;
        break;
    case CFennowView::kInputName:
        c.type = PANEL_TEXT_EDIT;
        c.bitmap = 269;
        c.max = 12;
        c.x = x0 + 14;
        c.y = 54;
        c.w = 80;
        c.h = 10;
        break;
    default:
        // The switch column, 15 pixels apart from the phase switch down.
        c.y = 133 + 15 * (kind - CFennowView::kPhase);
        if (kind == CFennowView::kAutoSet) c.bitmap = 303;
        // Only channel 1's down-link switch gets its own bitmap. The constructor also keeps its
        // lamp off.
        if (kind == CFennowView::kDownLink && ch == 0) c.bitmap = 307;
        break;
    }
    return c;
}

}  // namespace

// Fills the panel in a fixed order. The template goes into the first 27 slots and gets its lists,
// then each strip kind goes to slot kTemplateCount + 15 × ch + kind. The table is built over the
// finished controls, and only after that are the address and flags set through m_table.
CFennowView::CFennowView() {
    m_nHelpContext = kHelp;
    SetAddressControls(kBank, kId, kDeviceName);
    // Must come after SetAddressControls and before the copies below, which write into m_controls.
    AllocatePanel(kControlCount, kIndexSize);
    std::copy(kTemplate, kTemplate + kTemplateCount, m_controls.begin());
    for (int k = 0; k < kTemplateCount; ++k) m_controls[size_t(k)].list = ListOf(m_controls[size_t(k)].id);
    for (int ch = 0; ch < kChannels; ++ch)
        for (int kind = 0; kind < kStripKinds; ++kind)
            m_controls[size_t(kTemplateCount + kStripKinds * ch + kind)] = StripControl(ch, kind);
    // Needs every control in place. SetDeviceId and PanelSetFlags below both go through m_table.
    BuildPanelTable(kPanelWidth, m_nPanelHeight);
    // The address starts at 0, so that this binds the name controls.
    SetDeviceId(bankaddr::kAllDevices);
    // Channel 1 has no down link to a previous device: its lamp stays dark.
    PanelSetFlags(PANEL_LED_OFF, 1, StripId(0, kDownLink), &m_table);
}

CFennowView::~CFennowView() = default;

void CFennowView::OnDraw(CDC* dc) { PaintPanel(dc, m_nPanelWidth, m_nPanelHeight, nullptr, TRUE); }

// The background is never erased, because OnDraw paints the whole panel.
BOOL CFennowView::OnEraseBkgnd(HDC) { return TRUE; }

// ---------------------------------------------------------------- layouts

void CFennowView::SetCompactLayout(BOOL compact) {
    // c lifts the slim layout by 22 pixels, and b by 3 more for the meter rows. h = b / 2 is 1 in
    // integer math. For example, a slim gain goes to 85 − 22 − 1 = 62, and a slim meter to 118 −
    // 22 − 3 = 93.
    const int c = compact ? 22 : 0, b = compact ? 3 : 0, h = b / 2;
    m_nPanelHeight = compact ? 125 : 253;
    // Moves a control and marks it for redraw. An id with no control is passed over.
    auto place = [this](int id, int y) {
        if (PanelControl* ctl = Control(id)) {
            ctl->y = y;
            ctl->flags |= PANEL_REDRAW;
        }
    };
    place(kRightBack, 47 - c);
    // The normal y positions of ids 13..18, from output level through AES/ADAT out. Slim subtracts
    // 22, so 54 becomes 32.
    const int rightYs[] = {54, 69, 84, 99, 114, 129};
    for (int k = 0; k < 6; ++k) place(kOutputLevel + k, rightYs[k] - c);
    // The clock section (ids 19..26) is hidden in slim and shown again in the normal layout.
    for (int id = kClockSource; id <= kClockState942; ++id) PanelSetFlags(PANEL_HIDDEN, compact, id, &m_table);
    for (int ch = 0; ch < kChannels; ++ch) {
        PanelControl* back = Control(StripId(ch, kStripBack));
        back->bitmap = compact ? 304 : 324;
        back->h = compact ? 100 : 209;
        place(StripId(ch, kStripBack), 47 - c);
        for (int kind : {kLevel, kHold}) {
            PanelControl* meter = Control(StripId(ch, kind));
            // The meter's height and scale change, so it restarts empty.
            meter->value = 0;
            meter->lastLength = -1;
            meter->h = compact ? 24 : 104;
            // The slim meters show the top three of the thirteen steps.
            meter->min = compact ? 10 : 0;
            place(meter->id, 118 - c - b);
        }
        place(StripId(ch, kGain), 85 - c - h);
        place(StripId(ch, kGainSelect), 69 - c - h);
        place(StripId(ch, kPhantom), 118 - c - b);
        place(StripId(ch, kPhase), 133 - c - b);
        place(StripId(ch, kInputName), 54 - c);
        // Hides kinds mid/side through the number plate. In slim, each strip keeps its back,
        // meters, gain, gain select, phantom, phase and name.
        for (int kind = kMidSide; kind <= kNumber; ++kind)
            PanelSetFlags(PANEL_HIDDEN, compact, StripId(ch, kind), &m_table);
    }
}

// Only changes the range. The value is not clamped here; SettleGain then shows it inside the new
// range.
void CFennowView::ApplyGainRange(int channel) {
    PanelControl* gain = Control(StripId(channel, kGain));
    const bool front = On(StripId(channel, kFrontPlug));
    gain->min = front ? 0.0 : -9.0;
    gain->max = front ? 50.0 : 76.5;
}

void CFennowView::OpenGainRanges() {
    for (int ch = 0; ch < kChannels; ++ch) {
        PanelControl* gain = Control(StripId(ch, kGain));
        gain->min = -9.0;
        gain->max = 76.5;
    }
}

void CFennowView::ShowGeneratorMark(bool on) {
    // A value of 0 ("off") gives −1, which matches no strip. A value of 3 marks strip index 2.
    const int generated = on ? IntValue(kGenerator) - 1 : -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        PanelControl* gain = Control(StripId(ch, kGain));
        const int type = ch == generated ? PANEL_TEXT_FIXED : PANEL_NUMBER;
        // Only a change of type asks for a redraw.
        if (gain->type != type) gain->flags |= PANEL_REDRAW;
        gain->type = type;
    }
}

// The range comes first, so the value is shown within the range the front plug sets.
void CFennowView::SettleGain(int channel) {
    ApplyGainRange(channel);
    PanelControl* gain = Control(StripId(channel, kGain));
    PanelShowValue(gain->value, gain->id, &m_table);
    // The gain kept in tenths of a dB: 23.5 dB is stored as 235.
    gain->lastLength = TruncateToInt(gain->value * 10);
}

// ---------------------------------------------------------------- meters

void CFennowView::FastMeter(int channel, int level) {
    // The hold bar's next value, and its countdown kept in hold->hold, come from
    // bankaddr::NextHold. That call is given the new level, the held value, the count, the
    // peak-hold switch and kHoldReplies (10).
    PanelControl* hold = Control(StripId(channel, kHold));
    const bankaddr::HoldStep step = bankaddr::NextHold(level, TruncateToInt(hold->value), hold->hold,
                                                       Value(kPeakHold) >= 0.5, false, kHoldReplies);
    PanelShowValue(step.value, hold->id, &m_table);
    if (step.repaint) PanelInvalidate(hold->id, &m_table);
    hold->hold = step.counter;
    const int id = StripId(channel, kLevel);
    // bankaddr::MeterLevel works out the level bar's value from the new reading and what the bar
    // shows now.
    PanelShowValue(bankaddr::MeterLevel(level, TruncateToInt(Value(id)), 2), id, &m_table);
}

// The level is shown as received. The hold follows it when peak hold is off or when the level
// reaches the held value. The hold is repainted either way.
void CFennowView::StatusMeter(int channel, int level) {
    PanelShowValue(level, StripId(channel, kLevel), &m_table);
    const int hold = StripId(channel, kHold);
    if (Value(kPeakHold) <= 0.5 || level >= Value(hold)) PanelShowValue(level, hold, &m_table);
    PanelInvalidate(hold, &m_table);
}

void CFennowView::DecodeLevels(const BYTE* data, int length) {
    // The last byte closes the message; a channel whose byte is not before
    // it keeps what it shows.
    for (int ch = 0; ch < kChannels && 7 + ch < length - 1; ++ch) FastMeter(ch, data[7 + ch] & 0x0F);
    // All meters are repainted once after the loop, not once per channel.
    RedrawAllControls();
}
