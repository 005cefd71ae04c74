// The Sarnet front view: its panel, what it sends, the 82-byte status reply
// with its bit fields, the titles, commands and saved settings.
#include "devices/routing/sarnetview.h"

#include <algorithm>
#include <cstdio>

#include "app/deviceaddr.h"
#include "devices/viewrecord.h"
#include "framework/archive.h"
#include "framework/winapp.h"
#include "midi/mmein.h"
#include "resource.h"

// Builds a panel of named controls followed by 96 lamps, sends edits to the device as parameter
// blocks and decodes an 82-byte status reply back into the same controls. SendChangedParameters
// packs the values into two bytes, Parameter00 and Parameter01. DecodePair unpacks those same bit
// layouts from the reply, along with the status pairs. m_nReplySkip drops the first reply after a
// send, so a status sent before the edit does not overwrite it. m_nStatusCounter counts status
// ticks since the last reply and chooses the title shown. Saved settings and archives cover only
// the template rows, through the m_settings header.
IMPLEMENT_DYNCREATE(CmidiSarnetFView, CPanelView)

BEGIN_MESSAGE_MAP(CmidiSarnetFView, CPanelView)
    ON_COMMAND(ID_SELECT_DEVICE, OnSelectDeviceId)
    ON_COMMAND(ID_PROGRAM_DEVICE_ID, OnProgramDeviceId)
    ON_COMMAND(ID_SELECT_BAUD_RATE, OnSelectBaudRate)
END_MESSAGE_MAP()

namespace {

// Help context of the view, also given to every template row by SARNET_ROW.
const int kHelp = 229;
const int kStatusRequest = 0x10;
const int kSetParameters = 0x20;
// A reply of any other length is ignored, not partly decoded.
const int kReplyLength = 82;
const int kProgramId = 0x25;
// Accepted as a device id alongside 0 to 15, and used as the target of the baud rate message.
const int kAllDevices = 0x7F;
const char* const kProduct = "Tesmer Sarnet Vantor";

// List texts indexed by the control's value; for example, Input State value 2 shows "SYNC ". Each
// row's max is the last valid index.
char g_inputStates[3][PANEL_LIST_ENTRY] = {"ERROR ", "LOCK ", "SYNC "};
char g_channels[2][PANEL_LIST_ENTRY] = {"56 Chann. ", "64 Chann. "};
char g_frames[2][PANEL_LIST_ENTRY] = {"48k Frame ", "96k Frame "};
char g_clockSources[4][PANEL_LIST_ENTRY] = {"Internal ", "Input AES ", "Input MADI ", "WCK "};
char g_clockFrequencies[2][PANEL_LIST_ENTRY] = {"44.1k ", "48k "};
char g_sampleRateRanges[3][PANEL_LIST_ENTRY] = {"  ", " DS ", " QS "};

// The row's value fills two fields and its lower bound is 0.0; every row gets the help context
// kHelp and an empty text.
#define SARNET_ROW(id, name, type, bitmap, value, max, x, y, w, h, list) \
    {id, name, type, bitmap, value, 0.0, max, value, 1.0, 0, "", x, y, w, h, 0, list, kHelp, 0, 0, 0}

// In the order of the control lines.
const PanelControl kTemplate[CmidiSarnetFView::kTemplateCount] = {
    SARNET_ROW(0, "Editor Background", 100, 297, 3, 3, 0, 0, 740, 171, nullptr),
    SARNET_ROW(5, "Input Select BNC", 3, 240, 0, 1, 10, 136, 24, 10, nullptr),
    SARNET_ROW(6, "Input Select OPT", 3, 241, 1, 1, 10, 151, 24, 10, nullptr),
    SARNET_ROW(7, "Input State", 6, 272, 1, 2, 46, 136, 40, 10, g_inputStates[0]),
    SARNET_ROW(8, "Input Format Channels", 6, 272, 1, 1, 95, 136, 64, 10, g_channels[0]),
    SARNET_ROW(9, "Input Format Frame", 6, 272, 1, 1, 95, 151, 64, 10, g_frames[0]),
    SARNET_ROW(37, "AES State", 37, 300, 0, 1, 215, 121, 13, 10, nullptr),
    SARNET_ROW(32, "AES State Double Speed", 37, 295, 0, 1, 215, 151, 13, 10, nullptr),
    SARNET_ROW(33, "AES State Quad Speed", 37, 294, 0, 1, 215, 136, 13, 10, nullptr),
    SARNET_ROW(38, "WCK State", 37, 300, 0, 1, 315, 121, 13, 10, nullptr),
    SARNET_ROW(39, "WCK State Double Speed", 37, 295, 0, 1, 315, 151, 13, 10, nullptr),
    SARNET_ROW(40, "WCK State Quad Speed", 37, 294, 0, 1, 315, 136, 13, 10, nullptr),
    SARNET_ROW(12, "Clock Source", 5, 269, 3, 3, 429, 121, 70, 10, g_clockSources[0]),
    SARNET_ROW(13, "Int. Clock Frequency ", 5, 269, 1, 1, 429, 136, 40, 10, g_clockFrequencies[0]),
    SARNET_ROW(14, "Sample Rate Range", 5, 269, 0, 2, 475, 136, 24, 10, g_sampleRateRanges[0]),
    SARNET_ROW(15, "Follow Clock", 3, 267, 1, 1, 480, 151, 20, 10, nullptr),
    SARNET_ROW(10, "Outut Format Channels", 5, 272, 1, 1, 537, 136, 64, 10, g_channels[0]),
    SARNET_ROW(11, "Output Format Frame", 5, 272, 1, 1, 537, 151, 64, 10, g_frames[0]),
    SARNET_ROW(41, "COM State RX", 37, 276, 0, 1, 651, 136, 13, 10, nullptr),
    SARNET_ROW(42, "COM State TX", 37, 276, 0, 1, 651, 151, 13, 10, nullptr),
    SARNET_ROW(43, "Lock State KEYS", 3, 299, 0, 1, 699, 136, 24, 10, nullptr),
};

#undef SARNET_ROW

// Returns the chosen bit as 0 or 1; Bit(0x30, 5) is 1 and Bit(0x30, 6) is 0.
int Bit(int value, int bit) { return (value >> bit) & 1; }

}  // namespace

CmidiSarnetFView::CmidiSarnetFView() {
    // No reply yet: the title tells the device is not there.
    m_nStatusCounter = 10;
    // Template rows come first so that m_settings, which counts only the first kTemplateCount
    // entries, covers exactly them.
    m_nHelpContext = kHelp;
    AllocatePanel(kControlCount, kIndexSize);
    std::copy(kTemplate, kTemplate + kTemplateCount, m_controls.begin());
    // Three rows of 32 lamps with ids kLampFirst + 32·r + k, in groups of eight. Lamp k=9 sits at
    // x = 68 + 153·1 + 19·1 = 240, and rows sit at y 39, 49 and 69.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 32; ++k)
            m_controls[size_t(kTemplateCount + 32 * r + k)] =
                PanelMakeControl(kLampFirst + 32 * r + k, PANEL_LED, 298, 0, 1, 68 + 153 * (k / 8) + 19 * (k % 8),
                                 r == 0 ? 39 : (r == 1 ? 49 : 69), 12, 10);
    // Builds the id index over all controls, so it must follow the template copy and the lamp
    // loop.
    BuildPanelTable(kPanelWidth, kPanelHeight);
    // Setup lines and registry values cover the template rows; they look
    // controls up by name, so this header shares the full table's index.
    m_settings = m_table;
    // Cutting the count here leaves the lamps out of saved settings and archives.
    m_settings.count = kTemplateCount;
}

CmidiSarnetFView::~CmidiSarnetFView() = default;

void CmidiSarnetFView::ShowForcedStates() {
    // Any clock source other than Internal (value 0) greys the frequency. Unless the range is DS
    // (value 1), the output frame is forced to 48k; QS (value 2), for example, shows "48k Frame ".
    PanelSetFlags(PANEL_GREYED, Value(kClockSource) > 0.5 ? 1 : 0, kClockFrequency, &m_table);
    if (TruncateToInt(Value(kSampleRateRange)) != 1) PanelShowValue(0, kOutputFrame, &m_table);
}

void CmidiSarnetFView::OnDraw(CDC* dc) {
    // Forced states are reapplied on each paint, so they hold whatever order values arrived in.
    ShowForcedStates();
    PaintPanel(dc, kPanelWidth, kPanelHeight);
}

// Straight to the device: an edit here starts no save countdown.
void CmidiSarnetFView::OnPanelEdited() { SendChangedParameters(FALSE, FALSE, FALSE); }

// ---------------------------------------------------------------- sending

int CmidiSarnetFView::Parameter00() {
    // Bit 6 is the OPT input, bit 5 the output frame, bit 4 the output channels, bit 2 the key
    // lock and bits 0–1 the baud code. For example, OPT lit, 96k frame, 56 channels, unlocked and
    // baud code 2 give 64 + 32 + 2 = 98.
    return (Value(kInputOpt) > 0.5 ? 64 : 0) | (TruncateToInt(Value(kOutputFrame)) & 1) << 5 |
           (TruncateToInt(Value(kOutputChannels)) & 1) << 4 | (Value(kKeysLock) > 0.5 ? 4 : 0) | (m_nBaudCode & 3);
}

// Packs the clock into bits 4–6, follow clock into bit 2 and the range into bits 0–1.
int CmidiSarnetFView::Parameter01() {
    const int source = TruncateToInt(Value(kClockSource));
    // Internal sends the frequency itself (0 or 1), while the other sources send source + 1 (AES
    // 2, MADI 3, WCK 4). DecodePair undoes this with n − 1 for n of 2 or more.
    const int clock = source == 0 ? TruncateToInt(Value(kClockFrequency)) : source + 1;
    // For example, WCK (3) gives clock 4; with follow on and range 1 the byte is 0x40 | 4 | 1 =
    // 0x45.
    return (clock & 7) << 4 | (Value(kFollowClock) > 0.5 ? 4 : 0) | (TruncateToInt(Value(kSampleRateRange)) & 3);
}

// Visits every control and handles those marked changed, or all of them when all is set. Each
// input, output format or lock control adds pair 0x00, and each clock control adds pair 0x01. The
// block is sent whether or not anything was added.
void CmidiSarnetFView::SendChangedParameters(BOOL redraw, BOOL, BOOL all) {
    theMmeIn.BeginParameterBlock(this, kSetParameters, kModel, m_nDeviceId);
    bool send = false;
    for (PanelControl& c : m_controls) {
        if (!(c.flags & PANEL_CHANGED) && !all) continue;
        const int id = c.id;
        if (id == kInputBnc || id == kInputOpt || id == kOutputChannels || id == kOutputFrame || id == kKeysLock) {
            // Only while the device has fallen back from the selected input
            // does a whole send give that input as it stands.
            if ((id == kInputBnc || id == kInputOpt) &&
                ((c.flags & PANEL_CHANGED) || !InputPairFellBack(&m_table, kInputBnc, kInputOpt))) {
                // The two buttons act as a pair with one of them selected.
                const int other = id == kInputBnc ? kInputOpt : kInputBnc;
                const PanelControl* o = Control(other);
                // Selection moves to the clicked button when it is now lit, the other is dark, or
                // the other is blinking. A click that only darkens the lit button of a steady pair
                // leaves the display as it was.
                if (c.value > 0.5 || o->value < 0.5 || (o->flags & PANEL_BLINK)) {
                    PanelShowValue(1, id, &m_table);
                    PanelShowValue(0, other, &m_table);
                }
                // After an input edit, neither button keeps a fallback blink or the LED_ON mark.
                for (int button : {kInputBnc, kInputOpt}) {
                    PanelSetFlags(PANEL_BLINK, 0, button, &m_table);
                    PanelSetFlags(PANEL_LED_ON, 0, button, &m_table);
                }
            }
            // Runs before packing, so an output frame forced to 48k is what bit 5 carries.
            ShowForcedStates();
            theMmeIn.AddParameter(this, 0x00, Parameter00(), kModel, m_nDeviceId);
            send = true;
        } else if (id >= kClockSource && id <= kFollowClock) {
            theMmeIn.AddParameter(this, 0x01, Parameter01(), kModel, m_nDeviceId);
            ShowForcedStates();
            // Marks the WCK state lamp off unless the clock source is WCK (value 3).
            PanelSetFlags(PANEL_LED_OFF, TruncateToInt(Value(kClockSource)) != 3 ? 1 : 0, kWckState, &m_table);
            send = true;
        }
        // The mark is cleared on every visited control, including lamps and controls that add
        // nothing.
        c.flags &= ~PANEL_CHANGED;
    }
    // The next full reply is dropped, so one taken before this block cannot undo the edit.
    if (send) m_nReplySkip = 1;
    theMmeIn.SendParameterBlock(this, kModel, m_nDeviceId);
    // Redraws when something was sent or the caller asked for it.
    if (send || redraw) RedrawAllControls();
}

void CmidiSarnetFView::RequestDeviceData(BOOL resetSkip) {
    // Clearing the skip lets the reply to this very request be decoded.
    if (resetSkip) m_nReplySkip = 0;
    theMmeIn.SendRequest(this, kStatusRequest, kModel, m_nDeviceId);
}

// ---------------------------------------------------------------- receiving

void CmidiSarnetFView::DecodePair(int a, int v, bool& optSelected, bool& aesQuiet) {
    // show sets a value; blink toggles blinking only on an existing control whose state differs,
    // so an unchanged reply repaints nothing.
    auto show = [this](int value, int id) { PanelShowValue(value, id, &m_table); };
    auto blink = [this](int id, bool on) {
        if (Control(id) && ((Control(id)->flags & PANEL_BLINK) != 0) != on) PanelSetBlink(on ? 1 : 0, id, &m_table);
    };
    if (a == 0) {
        show(Bit(v, 5), kOutputFrame);
        show(Bit(v, 4), kOutputChannels);
        show(Bit(v, 2), kKeysLock);
        // The baud code is kept from the reply, so later Parameter00 sends return it unchanged.
        m_nBaudCode = v & 3;
        // Read later by pair 2, so pair 0 must come before it in the reply; without pair 0 the
        // default true selects OPT.
        optSelected = Bit(v, 6) != 0;
    } else if (a == 1) {
        // Values 2 to 4 mean sources AES, MADI and WCK (1 to 3); values 0 and 1 mean Internal with
        // that frequency.
        const int n = (v >> 4) & 7;
        if (n >= 2) {
            show(n - 1, kClockSource);
        } else {
            show(0, kClockSource);
            show(n, kClockFrequency);
        }
        // Same greying as ShowForcedStates, applied at once so this reply's later reads agree.
        PanelSetFlags(PANEL_GREYED, Value(kClockSource) > 0.5 ? 1 : 0, kClockFrequency, &m_table);
        // The range of this same pair decides, or one reply that moves to
        // double speed with a 96k frame would leave the 48k frame shown.
        if ((v & 3) != 1) show(0, kOutputFrame);
        show(v & 3, kSampleRateRange);
        show(Bit(v, 2), kFollowClock);
    } else if (a == 2) {
        // The selected input is shown lit and the other dark before the fallback bit is read.
        const int selected = optSelected ? kInputOpt : kInputBnc, other = optSelected ? kInputBnc : kInputOpt;
        show(1, selected);
        show(0, other);
        if (Bit(v, 6)) {
            // The device fell back from the selected input to the other.
            blink(selected, true);
            blink(other, false);
            // On fallback the selected button blinks, while the input actually in use is marked
            // LED_ON.
            PanelSetFlags(PANEL_LED_ON, 1, other, &m_table);
            PanelSetFlags(PANEL_LED_ON, 0, selected, &m_table);
        } else {
            for (int id : {kInputBnc, kInputOpt}) {
                blink(id, false);
                PanelSetFlags(PANEL_LED_ON, 0, id, &m_table);
            }
        }
        // Bit 5 clear gives ERROR (0), bits 5 and 4 give SYNC (2), and bit 5 alone gives LOCK (1).
        show(!Bit(v, 5) ? 0 : (Bit(v, 4) ? 2 : 1), kInputState);
        show(Bit(v, 3), kInputFrame);
        show(Bit(v, 2), kInputChannels);
        show(Bit(v, 1), kAesQuadSpeed);
        show(Bit(v, 0), kAesDoubleSpeed);
    } else if (a == 3) {
        // Bit 6 set shows WCK state 0.
        show(Bit(v, 6) ? 0 : 1, kWckState);
        show(Bit(v, 5), kWckQuadSpeed);
        show(Bit(v, 4), kWckDoubleSpeed);
        // Same WCK lamp marking as after a clock edit, since this reply may have changed the clock
        // source.
        PanelSetFlags(PANEL_LED_OFF, TruncateToInt(Value(kClockSource)) != 3 ? 1 : 0, kWckState, &m_table);
    } else if (a == 4) {
        show(Bit(v, 3), kComRx);
        show(Bit(v, 2), kComTx);
    } else if (a >= 5 && a <= 36) {
        // Four lamps a pair, the highest bit first.
        const int first = a <= 12 ? 4 * a + 165 : (a <= 20 ? 4 * a + 69 : 4 * a + 37);
        // Any nonzero pair from 13 to 20 clears the AES state shown after the loop.
        if (a >= 13 && a <= 20 && v != 0) aesQuiet = false;
        for (int k = 0; k < 4; ++k) {
            // Pairs 21 to 28 only set blinking on the lamps that pairs 13 to 20 light, blinking
            // where the bit is clear.
            if (a >= 21 && a <= 28)
                blink(first + k, !Bit(v, 3 - k));
            else
                show(Bit(v, 3 - k), first + k);
        }
    }
}

void CmidiSarnetFView::OnSysExReceived(const BYTE* data, int length) {
    if (!data || length != kReplyLength) return;
    // Any reply of the right length counts as the device being present, including one that is
    // skipped.
    m_nStatusCounter = 0;
    if (m_nReplySkip > 0) {
        --m_nReplySkip;
        return;
    }
    // Remembered within one reply: the input selected before pair 2, and
    // whether every AES pair was quiet.
    bool optSelected = true, aesQuiet = true;
    // Pairs start at byte 7 and stop before the last byte; with 82 bytes, k runs 7, 9, … 79,
    // giving 37 pairs.
    for (int k = 7; k + 1 < length - 1; k += 2) DecodePair(data[k], data[k + 1], optSelected, aesQuiet);
    // Lit only when no AES pair from 13 to 20 was nonzero.
    PanelShowValue(aesQuiet ? 1 : 0, kAesState, &m_table);
    RedrawAllControls();
    // State 0 is the title for a device that answered.
    SetStateTitle(kProduct, 0, m_nDeviceId);
}

// ---------------------------------------------------------------- status

void CmidiSarnetFView::OnMidiIoChanged(int, MidiPortSettings*) { UpdateStatus(-10, 0); }

void CmidiSarnetFView::UpdateStatus(int state, int blinkPhase) {
    // The title changes only after four ticks without a reply. The constructor's 10 makes the
    // first tick set it at once, with state −10 choosing title 2 and anything else title 1.
    if (m_nStatusCounter < 4)
        ++m_nStatusCounter;
    else
        SetStateTitle(kProduct, state == -10 ? 2 : 1, m_nDeviceId);
    // The counter still advances while there is no window.
    if (!HasWindow()) return;
    CClientDC dc(this);
    // Repaints only the blinking controls, in the given phase.
    PanelPaintBlinking(dc.GetSafeHdc(), m_controls.data(), kControlCount, blinkPhase);
}

// ---------------------------------------------------------------- commands

void CmidiSarnetFView::OnSelectDeviceId() {
    // The dialog edits a copy; m_nDeviceId changes only when the result is within 0 to 127.
    int id = m_nDeviceId;
    CSelDevID dlg(this);
    dlg.SetDataPointer(&id);
    dlg.DoModal();
    if (id >= 0 && id <= kAllDevices) m_nDeviceId = id;
}

void CmidiSarnetFView::OnProgramDeviceId() { ProgramDeviceId(kModel, kProgramId); }

void CmidiSarnetFView::OnSelectBaudRate() {
    // The dialog writes into code, starting from the current baud code.
    int code = m_nBaudCode;
    CSelBaudrate dlg(this);
    dlg.SetDataPointer(&code);
    // OK without a line gives no code, and nothing may go out then.
    if (dlg.DoModal() != IDOK || code < 0 || code > 3) return;
    m_nBaudCode = code;
    // Only the set block carries the key lock; this message leaves bit 2 clear.
    const int value = code + 16 * (TruncateToInt(Value(kOutputChannels)) & 1) +
                      32 * (TruncateToInt(Value(kOutputFrame)) & 1) + 64 * (TruncateToInt(Value(kInputOpt)) & 1);
    // Goes to kAllDevices rather than to m_nDeviceId.
    theMmeIn.SendShortMessage(this, kSetParameters, 0x00, value, kModel, kAllDevices);
}

// ---------------------------------------------------------------- settings

void CmidiSarnetFView::SaveSettings(const char* section) {
    // Only the template rows are saved, through the m_settings header.
    PanelProfileSave(&m_settings, section);
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, "KestSarnetID", m_nDeviceId);
}

void CmidiSarnetFView::LoadSettings(const char* section) {
    // What differs from the panel's start stays marked, so the next send
    // gives it to the device.
    PanelProfileLoad(&m_settings, section);
    if (CWinApp* app = AfxGetApp()) {
        const int id = int(app->GetProfileInt(section, "KestSarnetID", m_nDeviceId));
        // Anything outside 0 to 15 and 127 keeps the current id, which is also the default when no
        // entry exists.
        if ((id >= 0 && id <= 15) || id == kAllDevices) m_nDeviceId = id;
    }
}

void CmidiSarnetFView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The id line comes first, so the reader below takes it from the first record.
        viewrecord::WriteIndex(ar, "KestSarnetIndex=", m_nDeviceId);
        viewrecord::WriteControls(ar, &m_settings);
        return;
    }
    // The index line counts for every kind of file here.
    ViewRecordReader reader(ar);
    reader.Next();
    int id = 0;
    // The id is read as hex and applied only when it is within 0 to 15 or equals 127.
    if (reader.HexAfter("KestSarnetIndex=", &id) && ((id >= 0 && id <= 15) || id == kAllDevices)) m_nDeviceId = id;
    PanelLoad(&m_settings, ar);
    // Sends only the controls the load left marked as changed, then redraws.
    SendChangedParameters(TRUE, TRUE, FALSE);
}
