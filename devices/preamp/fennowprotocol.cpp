// The Fennow preamp and its device: the set block built from changed
// controls with the gain ganging and the paired M/S coding, the level and
// status replies, the online display, the commands and the saved settings.
#include <cmath>
#include <cstdio>

#include "app/ionames.h"
#include "app/systemset.h"
#include "devices/preamp/bankaddress.h"
#include "devices/preamp/fennowview.h"
#include "devices/viewrecord.h"
#include "framework/archive.h"
#include "midi/mmein.h"

namespace {

const int kStatusRequest = 0x10;
const int kLevelRequest = 0x11;
const int kSetParameters = 0x20;
const int kLevelReplyMark = 0x31;
const int kGainUnitsPerDb = 10;   // the kept gain, in 1/10 dB
const char* const kTitle = "Tesmer Fennow Vantor";

// Parameter numbers beyond the three of each channel.
const int kClockAndOutput = 0x18;
const int kModes = 0x19;
const int kWordClock = 0x1A;
const int kStore = 0x1B;
const int kRecall = 0x1C;
const int kProgramAddress = 0x1D;
const int kGeneratorParameter = 0x1E;

int Bits(int value, int first, int count) { return (value >> first) & ((1 << count) - 1); }

}  // namespace

void CFennowView::BindNames() {
    for (int ch = 0; ch < kChannels; ++ch) {
        Control(StripId(ch, kInputName))->list = theIoNames.GetIoName(IoKeyFennow, m_nNameIndex, ch);
        PanelMarkChanged(StripId(ch, kInputName), &m_table);
    }
}

// ---------------------------------------------------------------- sending

void CFennowView::Add(int parameter, int value) { theMmeIn.AddParameter(this, parameter, value, kModel, m_nDeviceId); }

void CFennowView::SendGain(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    PanelControl* gain = Control(StripId(channel, kGain));
    const double g = gain->value;
    // The gain is kept in tenths of a dB in lastLength before it is sent, so a later gang can
    // compare the new value with it. A gain of 12.5 keeps 125 and sends TruncateToInt of 21.75 as
    // the coarse byte; since 0.5 is above 0.2, bit 0 of the flags is set, and DecodeStatus reads
    // this back as 21 − 9 + 0.5 = 12.5.
    gain->lastLength = TruncateToInt(g * kGainUnitsPerDb);
    Add(3 * channel, TruncateToInt(g + 9.25));
    int flags = 0;
    // Channel 0's flags byte also carries the dark-display and digital-out switches. Any other
    // channel carries only its down-link bit in that position.
    if (channel == 0)
        flags = (On(kDisplayDark) ? 0x40 : 0) | (On(kDigitalOut) ? 0x02 : 0);
    else
        flags = On(StripId(channel, kDownLink)) ? 0x02 : 0;
    if (g - std::floor(g) > 0.2) flags |= 1;
    Add(3 * channel + 1, flags);
}

// This is the channel's third parameter (3 × channel + 2). The M/S bit is taken from midSideOf, so
// the first channel of a pair can send the M/S setting of its partner.
int CFennowView::SwitchByte(int channel, int midSideOf) {
    auto bit = [this, channel](int kind, int shift) { return On(StripId(channel, kind)) ? 1 << shift : 0; };
    return bit(kPhantom, 6) | bit(kPhase, 5) | (On(StripId(midSideOf, kMidSide)) ? 0x10 : 0) | bit(kLowCut, 3) |
           bit(kAutoSet, 2) | bit(kHighImpedance, 1) | bit(kFrontPlug, 0);
}

// For example, output level 2, clock source 1, range 3 and frequency 1 give 0x40 | 0x08 | 0x06 | 1
// = 0x4F. Each field is masked first, so a value out of range cannot spill into its neighbour.
int CFennowView::Parameter18() {
    return (IntValue(kOutputLevel) & 3) << 5 | (IntValue(kClockSource) & 3) << 3 |
           (IntValue(kSampleRateRange) & 3) << 1 | (IntValue(kClockFrequency) & 1);
}

int CFennowView::Parameter19() {
    return (On(kAutoId) ? 0x40 : 0) | (On(kDelayCompensation) ? 0x20 : 0) | (IntValue(kAutoSetLimit) & 3) << 3 |
           (On(kFollowClock) ? 0x04 : 0) | (On(kPeakHold) ? 0x02 : 0) | (On(kKeysLock) ? 0x01 : 0);
}

void CFennowView::GreyClockFrequency() {
    // The frequency choice is greyed while any clock source other than 0 is shown.
    PanelSetFlags(PANEL_GREYED, Value(kClockSource) > 0.5 ? 1 : 0, kClockFrequency, &m_table);
}

void CFennowView::GangGains(int channel, bool gang) {
    // With Ctrl held, every channel gangs. Otherwise ganging happens only when this channel and
    // the others have their gain-select on. Selector and whole sends never gang.
    const bool ctrl = gang && IsCtrlKeyDown();
    if (!gang || !(ctrl || On(StripId(channel, kGainSelect)))) return;
    const PanelControl* own = Control(StripId(channel, kGain));
    // This runs before SendGain updates this channel's lastLength, so the delta is measured from
    // the gain last kept, which is still the old value.
    const double delta = bankaddr::GangDelta(own->value, own->lastLength, kGainUnitsPerDb);
    for (int other = 0; other < kChannels; ++other) {
        if (other == channel || !(ctrl || On(StripId(other, kGainSelect)))) continue;
        const int id = StripId(other, kGain);
        PanelShowValue(Value(id) + delta, id, &m_table);
        SendGain(other);
    }
}

void CFennowView::SendChangedParameters(BOOL redraw, BOOL fromSelectors, BOOL all) {
    theMmeIn.BeginParameterBlock(this, kSetParameters, kModel, m_nDeviceId);
    // Ganging is only for edits on the panel. A refresh from selectors or a whole send carries
    // each channel's own value.
    const bool gang = !fromSelectors && !all;
    bool raised = false;
    for (PanelControl& c : m_controls) {
        // Each control visited has its PANEL_CHANGED flag cleared at the end of the loop, so the
        // next call sends only later edits.
        if (!(c.flags & PANEL_CHANGED) && !all) continue;
        const int id = c.id;
        // An address change is sent by SendAddressControl. A panel edit of it also marks the next
        // status reply to be skipped.
        if (SendAddressControl(id, fromSelectors)) {
            if (!fromSelectors) raised = true;
        } else if (id == kPresetStore || id == kPresetRecall) {
            if (!fromSelectors) Add(id == kPresetStore ? kStore : kRecall, IntValue(kPresetNumber));
            // The store and recall buttons drop back to 0 at once and act only as one-shot
            // commands.
            PanelShowValue(0, id, &m_table);
        } else if (id == kGenerator) {
            if (!fromSelectors) Add(kGeneratorParameter, TruncateToInt(c.value));
            ShowGeneratorMark(true);
        } else if (id == kDisplayDark || id == kDigitalOut) {
            SendGain(0);
        } else if (id == kSlimView) {
            SetCompactLayout(c.value > 0.5);
            if (HasWindow()) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        } else if (id == kKeysLock || id == kAutoSetLimit || id == kPeakHold || id == kDelayCompensation ||
                   id == kAutoId || id == kFollowClock) {
            Add(kModes, Parameter19());
        } else if (id == kOutputLevel || id == kClockSource || id == kClockFrequency || id == kSampleRateRange) {
            // This is raised like an address change, because the device's next reply may still
            // show the clock state from before the edit.
            Add(kClockAndOutput, Parameter18());
            GreyClockFrequency();
            raised = true;
        } else if (id == kWckSingleSpeed) {
            Add(kWordClock, On(kWckSingleSpeed) ? 0x40 : 0);
        } else if (id >= kStripFirstId && id < kStripFirstId + kChannels * kStripKinds) {
            // For example, id = kStripFirstId + 2 × kStripKinds + 3 gives channel 2 and kind 3.
            const int ch = (id - kStripFirstId) / kStripKinds, kind = (id - kStripFirstId) % kStripKinds;
            // One M/S switch for a pair: the other channel shows it too, so
            // either channel's button sends the same bit.
            if (kind == kMidSide) PanelShowValue(c.value, StripId(ch ^ 1, kMidSide), &m_table);
            if (kind == kGain) {
                GangGains(ch, gang);
                SendGain(ch);
            } else if (kind == kPhantom || kind == kPhase || kind == kLowCut || kind == kAutoSet ||
                       kind == kHighImpedance || kind == kFrontPlug ||
                       (kind == kMidSide && ch % 2 == 0)) {
                Add(3 * ch + 2, SwitchByte(ch, ch));
                if (kind == kFrontPlug) {
                    // ApplyGainRange may move the gain when the front plug changes the range.
                    // Showing the earlier value again lets the panel fit it into the new range,
                    // and the gain is resent only if it ended up different.
                    const double before = Value(StripId(ch, kGain));
                    ApplyGainRange(ch);
                    PanelShowValue(before, StripId(ch, kGain), &m_table);
                    if (Value(StripId(ch, kGain)) != before) SendGain(ch);
                }
            } else if (kind == kMidSide) {
                // The pair's coding lives in its first channel's byte.
                Add(3 * ch - 1, SwitchByte(ch - 1, ch));
            } else if (kind == kDownLink) {
                SendGain(ch);
            }
        }
        c.flags &= ~PANEL_CHANGED;
    }
    // Exactly one status reply is then dropped by DecodeStatus, so a reply sent before the device
    // took the change cannot undo what the panel shows.
    if (raised) m_nSkipReplies = 1;
    theMmeIn.SendParameterBlock(this, kModel, m_nDeviceId);
    if (raised || redraw) RedrawAllControls();
}

void CFennowView::RequestDeviceData(BOOL resetSkip) {
    if (resetSkip) m_nSkipReplies = 0;
    theMmeIn.SendRequest(this, kStatusRequest, kModel, m_nDeviceId);
}

int CFennowView::FastPoll() {
    if (m_bEnableFast) theMmeIn.SendRequest(this, kLevelRequest, kModel, m_nDeviceId);
    // This view ends the tick's sweep whether it sent or not.
    return 1;
}

// ---------------------------------------------------------------- receiving

void CFennowView::OnSysExReceived(const BYTE* data, int length) {
    if (!data) return;
    // Replies longer than 60 bytes are status replies. Replies of 16 to 60 bytes count as level
    // replies only when byte 6 carries the level mark; anything shorter is ignored.
    if (length > 60)
        DecodeStatus(data, length);
    else if (length >= 16 && data[6] == kLevelReplyMark)
        DecodeLevels(data, length);
}

void CFennowView::DecodeStatus(const BYTE* data, int length) {
    // Any status reply, even a skipped one, resets the missed-reply count, so the device is seen
    // as answering.
    m_nStatusCounter = 0;
    if (m_nSkipReplies > 0) {
        --m_nSkipReplies;
        return;
    }
    m_nSkipReplies = 0;
    auto show = [this](int value, int id) { PanelShowValue(value, id, &m_table); };
    auto lamp = [this](int id, int field) {
        PanelShowValue(field != 0 ? 1 : 0, id, &m_table);
        // Present but not locked: the lamp blinks.
        const bool blink = field == 1;
        // The blink state is changed only when it differs, so repeated replies do not restart the
        // blinking.
        if (((Control(id)->flags & PANEL_BLINK) != 0) != blink) PanelSetBlink(blink ? 1 : 0, id, &m_table);
    };
    int coarse[kChannels];
    for (int& c : coarse) c = -1;   // held until its flags byte comes
    // A gain waits for its channel's front-plug bit, which comes after it
    // and may widen the range the gain must fit.
    double gains[kChannels];
    bool gainCame[kChannels] = {};
    // From byte 7 onward the reply holds address and value pairs. A trailing odd byte is left
    // unread.
    for (int k = 7; k + 1 < length; k += 2) {
        const int a = data[k], v = data[k + 1];
        // Each channel owns three addresses: 3 × ch for the coarse gain, 3 × ch + 1 for flags and
        // 3 × ch + 2 for switches. For example, address 7 is channel 2's flags.
        if (a < 3 * kChannels) {
            const int ch = a / 3;
            if (a % 3 == 0) {
                coarse[ch] = v;
            } else if (a % 3 == 1) {
                if (coarse[ch] >= 0) {
                    gains[ch] = coarse[ch] - 9 + 0.5 * (v & 1);
                    gainCame[ch] = true;
                }
                // While fast polling is on, the meters come from level replies, so the status
                // reply's meter field is ignored. Bits(0xB4, 2, 4) = 13, for example.
                if (!m_bEnableFast) StatusMeter(ch, Bits(v, 2, 4));
                if (ch == 0) {
                    show(Bits(v, 1, 1), kDigitalOut);
                    show(Bits(v, 6, 1), kDisplayDark);
                } else {
                    show(Bits(v, 1, 1), StripId(ch, kDownLink));
                }
            } else {
                show(Bits(v, 6, 1), StripId(ch, kPhantom));
                show(Bits(v, 5, 1), StripId(ch, kPhase));
                // Only the pair's first channel carries the M/S bit, and both buttons show it.
                if (ch % 2 == 0) {
                    show(Bits(v, 4, 1), StripId(ch, kMidSide));
                    show(Bits(v, 4, 1), StripId(ch + 1, kMidSide));
                }
                show(Bits(v, 3, 1), StripId(ch, kLowCut));
                show(Bits(v, 2, 1), StripId(ch, kAutoSet));
                show(Bits(v, 1, 1), StripId(ch, kHighImpedance));
                // The range follows the plug; the gain stays until an edit.
                if (PanelShowValue(Bits(v, 0, 1), StripId(ch, kFrontPlug), &m_table)) ApplyGainRange(ch);
            }
        } else if (a == kClockAndOutput) {
            show(Bits(v, 5, 2), kOutputLevel);
            show(Bits(v, 3, 2), kClockSource);
            show(Bits(v, 1, 2), kSampleRateRange);
            show(Bits(v, 0, 1), kClockFrequency);
            GreyClockFrequency();
        } else if (a == kModes) {
            show(Bits(v, 6, 1), kAutoId);
            show(Bits(v, 5, 1), kDelayCompensation);
            show(Bits(v, 3, 2), kAutoSetLimit);
            show(Bits(v, 2, 1), kFollowClock);
            show(Bits(v, 1, 1), kPeakHold);
            show(Bits(v, 0, 1), kKeysLock);
        } else if (a == kWordClock) {
            // The device reports single speed with the bit clear.
            show(Bits(v, 6, 1) ? 0 : 1, kWckSingleSpeed);
            // Each clock lamp uses a two-bit field. If the field is 0 the lamp is off. Otherwise
            // the lamp's upper bit decides: set means lit steady (2), clear means lit and blinking
            // (1).
            lamp(kClockState856, Bits(v, 4, 2) == 0 ? 0 : (Bits(v, 5, 1) ? 2 : 1));
            lamp(kClockState899, Bits(v, 2, 2) == 0 ? 0 : (Bits(v, 3, 1) ? 2 : 1));
            lamp(kClockState942, Bits(v, 0, 2) == 0 ? 0 : (Bits(v, 1, 1) ? 2 : 1));
        }
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!gainCame[ch]) continue;
        const int id = StripId(ch, kGain);
        PanelShowValue(gains[ch], id, &m_table);
        // Kept from what is shown, clamped: one bad byte must not send the
        // ganged channels to their limits.
        Control(id)->lastLength = TruncateToInt(Value(id) * kGainUnitsPerDb);
    }
    // Each decoded reply sets the state control to 2. CountMissedReply sets it to 0 or 1 after
    // replies are missed.
    show(2, kDeviceState);
    RedrawAllControls();
}

// ---------------------------------------------------------------- status

void CFennowView::OnMidiIoChanged(int, MidiPortSettings*) { UpdateStatus(-10, 0); }

void CFennowView::UpdateStatus(int state, int blinkPhase) {
    ShowAddress();
    // This counts each update that got no reply. Once four have passed, the state control changes;
    // OnMidiIoChanged passes −10 so that it shows Offline.
    CountMissedReply(state, kDeviceState);
    ShowStatus(kTitle, blinkPhase);
}

// ---------------------------------------------------------------- commands

void CFennowView::OnProgramDeviceId() { ProgramBankAndId(kModel, kProgramAddress); }

void CFennowView::OnDefaultIoNames() {
    if (MessageBox("Do you really want to set all I/O names of the current Device to default value?", nullptr,
                   MB_YESNO) != IDYES)
        return;
    char text[32];
    for (int ch = 0; ch < kChannels; ++ch) {
        // This produces "Channel 1 ", "Channel 2 " and so on, one for each channel.
        std::snprintf(text, sizeof(text), "Channel %1i ", ch + 1);
        theIoNames.SetIoName(IoKeyFennow, m_nNameIndex, ch, text);
        PanelMarkChanged(StripId(ch, kInputName), &m_table);
    }
    RedrawAllControls();
}

void CFennowView::OnSystemDeviceNames() {
    CSystemSet dlg(this);
    dlg.SetDeviceIndex(m_nNameIndex + 1000);
    dlg.DoModal();
    PanelMarkChanged(kDeviceName, &m_table);
    RedrawAllControls();
}

// ---------------------------------------------------------------- settings

void CFennowView::SaveSettings(const char* section) {
    ShowGeneratorMark(false);
    // Storing and loading run with the generator mark off, and the mark is turned back on
    // afterwards.
    SaveAddressSettings(section, "KestFennowID");
    ShowGeneratorMark(true);
}

void CFennowView::LoadSettings(const char* section) {
    ShowGeneratorMark(false);
    OpenGainRanges();
    const int address = LoadAddressSettings(section, "KestFennowID");
    ShowGeneratorMark(true);
    // The preset number and the store and recall buttons are loaded as 0, so a loaded setting
    // never brings a store or recall press with it.
    for (int id : {kPresetNumber, kPresetStore, kPresetRecall}) PanelShowValue(0, id, &m_table);
    SetDeviceId(address);
    GreyClockFrequency();
    // What was loaded is the state the window had; nothing of it is sent.
    for (PanelControl& c : m_controls) c.flags &= ~PANEL_CHANGED;
    for (int ch = 0; ch < kChannels; ++ch) SettleGain(ch);
    SetCompactLayout(On(kSlimView));
}

void CFennowView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        viewrecord::WriteIndex(ar, "KestFennowIndex=", m_nDeviceId);
        for (int ch = 0; ch < kChannels; ++ch)
            viewrecord::WriteName(ar, false, ch, theIoNames.GetIoName(IoKeyFennow, m_nNameIndex, ch));
        ShowGeneratorMark(false);
        viewrecord::WriteControls(ar, &m_table);
        ShowGeneratorMark(true);
        return;
    }
    ViewRecordReader reader(ar);
    reader.Next();
    int address = 0;
    // The device ID changes only when the index line reads. Otherwise the window keeps its current
    // ID.
    if (reader.IndexAddress("KestFennowIndex=", &address)) SetDeviceId(address);
    for (int ch = 0; ch < kChannels; ++ch) {
        // When the record ends early, the remaining channels keep their present names.
        if (!reader.Next()) break;
        const char* name = reader.After(viewrecord::NameKey(false, ch).c_str());
        if (!name) continue;
        // The store cuts the name to what a slot holds.
        theIoNames.SetIoName(IoKeyFennow, m_nNameIndex, ch, name);
        PanelMarkChanged(StripId(ch, kInputName), &m_table);
    }
    // The gain ranges are opened before PanelLoad, so the gains that are read are not fitted to
    // the old ranges; SettleGain then runs for each channel.
    OpenGainRanges();
    PanelLoad(&m_table, ar);
    for (int ch = 0; ch < kChannels; ++ch) SettleGain(ch);
    // What was read is sent as a selector refresh. Nothing is ganged, no store, recall or
    // generator command goes out, and the panel is redrawn.
    SendChangedParameters(TRUE, TRUE, FALSE);
}
