// The Ombrel converter and its device: addressing by bank and ID, the set
// block built from changed controls with the trim and mute ganging, the
// status reply, the online display, the view's commands, and what the view
// keeps in the registry and in setup records.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/devicenames.h"
#include "app/ionames.h"
#include "app/systemset.h"
#include "devices/preamp/bankaddress.h"
#include "devices/preamp/ombrelview.h"
#include "devices/viewrecord.h"
#include "framework/archive.h"
#include "framework/frame.h"
#include "framework/winapp.h"
#include "midi/mmein.h"

namespace {

const int kStatusRequest = 0x10;
const int kSetParameters = 0x20;
const int kProgramAddress = 0x2C;
const int kShortestStatus = 60;   // a status reply is longer than this
const int kTrimUnitsPerDb = 20;   // the last sent trim is kept in 1/20 dB
const char* const kTitle = "Tesmer Ombrel Vantor";

// Parameter numbers.
const int kVolume = 0x00;
// Output trims use 0x01..0x08 and input trims 0x09..0x10, one per channel in channel order.
const int kOutputTrimFirst = 0x01;
const int kInputTrimFirst = 0x09;
const int kLevels = 0x11;
const int kClock = 0x12;
const int kModes = 0x13;
const int kSwitches = 0x14;
const int kClockStates = 0x15;
const int kAdatAesStates = 0x16;
const int kAesStates = 0x17;
const int kMutesLow = 0x18;
const int kMutesHigh = 0x19;
const int kReference = 0x1A;
const int kDigitalFx = 0x1B;
// Sixteen down-mix parameters, two per channel: kDownMix7 at even offsets and kDownMix8 at odd
// ones.
const int kDownMixFirst = 0x1C;
const int kDownMixLast = 0x2B;

// Takes count bits starting at bit first. For example, Bits(0x5A, 4, 3) is (0x5A >> 4) & 7 = 5.
int Bits(int value, int first, int count) { return (value >> first) & ((1 << count) - 1); }

// The trim as the device takes it: half-dB steps from -8 dB.
int TrimByte(double db) { return TruncateToInt(db * 2.0 + 16.0); }

}  // namespace

// ---------------------------------------------------------------- address and names

void COmbrelView::BindNames() {
    // Input names use store slots 0..7 and output names use slots 8..15, in the index picked by
    // m_nNameIndex. Both controls of each strip are marked changed.
    for (int c = 0; c < kChannels; ++c) {
        Control(StripId(c, kInputName))->list = theIoNames.GetIoName(IoKeyOmbrel, m_nNameIndex, c);
        Control(StripId(c, kOutputName))->list = theIoNames.GetIoName(IoKeyOmbrel, m_nNameIndex, c + kChannels);
        PanelMarkChanged(StripId(c, kInputName), &m_table);
        PanelMarkChanged(StripId(c, kOutputName), &m_table);
    }
}

// ---------------------------------------------------------------- sending

void COmbrelView::Add(int parameter, int value) { theMmeIn.AddParameter(this, parameter, value, kModel, m_nDeviceId); }

// Packs the input level into bits 4–6, the output level into bits 2–3 and the limiter into bits
// 0–1. For example, analogue level 2, output 1 and limiter 3 give 32 + 4 + 3 = 39.
int COmbrelView::Parameter11() {
    // A digital source has no analogue input level: its field reads 4.
    int inputLevel;
    if (On(kInputSource)) {
        Show(4, kAnalogInputLevel);
        inputLevel = 4;
    } else {
        // A 4 left over from a digital source is pulled back to 3 before an analogue level is
        // sent.
        if (Value(kAnalogInputLevel) > 3.5) Show(3, kAnalogInputLevel);
        inputLevel = IntValue(kAnalogInputLevel);
    }
    return inputLevel * 16 + IntValue(kAnalogOutputLevel) * 4 + IntValue(kLimiterMode);
}

// Internal clock (source 0) sends the frequency, 0 or 1, as the clock field. Other sources send
// source + 1. For example, source 2 with follow on gives 64 + 3 × 4 = 76 plus the rate range.
// DecodePair undoes this mapping.
int COmbrelView::Parameter12() {
    const int source = IntValue(kClockSource);
    const int clock = source == 0 ? IntValue(kClockFrequency) : source + 1;
    return (On(kFollowClock) ? 64 : 0) + (On(kWckSingleSpeed) ? 32 : 0) + clock * 4 + IntValue(kSampleRateRange);
}

// With holdReset, the hold field is forced to 3 instead of the chosen mode. Bits 3–4 carry that
// field.
int COmbrelView::Parameter13(bool holdReset) {
    const int hold = holdReset ? 3 : IntValue(kPeakHoldMode);
    return (On(kAutoId) ? 64 : 0) + (On(kDelayCompensation) ? 32 : 0) + hold * 8 + IntValue(kDigitalInputSelect) * 2 +
           (On(kKeysLock) ? 1 : 0);
}

int COmbrelView::Parameter14() {
    return IntValue(kFxDrive) * 32 + (On(kOutputDim) ? 16 : 0) + (On(kDirectLevel) ? 8 : 0) +
           (On(kEnableTrim) ? 4 : 0) + (On(kEnableGlobalLevel) ? 2 : 0) + IntValue(kMeterMode);
}

// Channels 1–4 go to bits 0–3 of the low parameter, and channels 5–8 to the same bits of the high
// one. Both are sent whenever any mute is sent.
void COmbrelView::AddMutes() {
    int low = 0, high = 0;
    for (int c = 0; c < 4; ++c) {
        if (On(StripId(c, kMute))) low |= 1 << c;
        if (On(StripId(c + 4, kMute))) high |= 1 << c;
    }
    Add(kMutesLow, low);
    Add(kMutesHigh, high);
}

void COmbrelView::GreyClockFrequency() {
    // The frequency only matters for the internal clock, so any other source greys it.
    PanelSetFlags(PANEL_GREYED, On(kClockSource) ? 1 : 0, kClockFrequency, &m_table);
}

// Records the sent value in 1/20 dB for ganging, then sends it as a byte. For example, 3.5 dB is
// kept as 70 and sent as 3.5 × 2 + 16 = 23. A channel out of range is ignored.
void COmbrelView::SendInputTrim(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    PanelControl* trim = Control(StripId(channel, kInputTrim));
    trim->lastLength = TruncateToInt(trim->value * kTrimUnitsPerDb);
    Add(kInputTrimFirst + channel, TrimByte(trim->value));
}

void COmbrelView::SendOutputTrim(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    PanelControl* trim = Control(StripId(channel, kOutputTrim));
    trim->lastLength = TruncateToInt(trim->value * kTrimUnitsPerDb);
    Add(kOutputTrimFirst + channel, TrimByte(trim->value));
}

// While ganging, a held Ctrl key moves every other channel. Without Ctrl, only a selected channel
// moves the other selected ones. Each one moved is shifted by the delta bankaddr::GangDelta gives
// from this trim's value and its last sent units, then sent, which also records its own units.
// This channel is sent last in every case.
void COmbrelView::GangTrims(int channel, bool output, bool gang) {
    const int trimKind = output ? kOutputTrim : kInputTrim;
    const int selectKind = output ? kOutputSelect : kInputSelect;
    const bool ctrl = gang && IsCtrlKeyDown();
    if (gang && (ctrl || On(StripId(channel, selectKind)))) {
        const PanelControl* own = Control(StripId(channel, trimKind));
        const double delta = bankaddr::GangDelta(own->value, own->lastLength, kTrimUnitsPerDb);
        for (int other = 0; other < kChannels; ++other) {
            if (other == channel || !(ctrl || On(StripId(other, selectKind)))) continue;
            const int id = StripId(other, trimKind);
            Show(Value(id) + delta, id);
            output ? SendOutputTrim(other) : SendInputTrim(other);
        }
    }
    output ? SendOutputTrim(channel) : SendInputTrim(channel);
}

void COmbrelView::SendChangedParameters(BOOL redraw, BOOL fromSelectors, BOOL all) {
    // Every Add below goes into this block, which is sent as one at the end.
    theMmeIn.BeginParameterBlock(this, kSetParameters, kModel, m_nDeviceId);
    // Ganging, like the momentary buttons, follows the user's hand on an
    // edit, never a load or a whole send.
    const bool ganging = !fromSelectors && !all;
    // Set when a change should make the next reply be skipped and the panel repainted.
    bool raised = false;
    for (int k = 0; k < kControlCount; ++k) {
        PanelControl& c = m_controls[size_t(k)];
        // A whole send (all) takes every control, whether changed or not.
        if (!(c.flags & PANEL_CHANGED) && !all) continue;
        const int id = c.id;
        switch (id) {
        case kAnalogOutputVolume: Add(kVolume, IntValue(kAnalogOutputVolume)); break;
        // The two momentary buttons act on a press only. Saved lit, they
        // come back lit from a record or go along in a whole-state send,
        // where acting would replace the volume or hold mode loaded with them.
        case kRecallReference:
            if (On(kRecallReference)) {
                if (ganging) {
                    Show(Value(kVolumeReference), kAnalogOutputVolume);
                    Add(kVolume, IntValue(kAnalogOutputVolume));
                }
                Show(0, kRecallReference);
            }
            raised = true;
            break;
        case kPeakHoldReset:
            if (On(kPeakHoldReset)) {
                if (ganging) {
                    for (int ch = 0; ch < kChannels; ++ch) {
                        Show(0, StripId(ch, kInputHold));
                        Show(0, StripId(ch, kOutputHold));
                    }
                    Add(kModes, Parameter13(true));
                }
                Show(0, kPeakHoldReset);
            }
            raised = true;
            break;
        case kInputSource:
            // An input source of 2 sets the digital FX bit. DecodePair turns that bit back into 2.
            Add(kDigitalFx, Value(kInputSource) > 1.5 ? 1 : 0);
            Add(kLevels, Parameter11());
            raised = true;
            break;
        case kAnalogInputLevel:
        case kLimiterMode:
        case kAnalogOutputLevel: Add(kLevels, Parameter11()); break;
        case kClockSource:
        case kClockFrequency:
        case kSampleRateRange:
        case kFollowClock:
        case kWckSingleSpeed:
            Add(kClock, Parameter12());
            GreyClockFrequency();
            raised = true;
            break;
        case kKeysLock:
        case kPeakHoldMode:
        case kAutoId:
        case kDelayCompensation:
        case kDigitalInputSelect: Add(kModes, Parameter13(false)); break;
        case kOutputDim:
        case kDirectLevel:
        case kEnableTrim:
        case kEnableGlobalLevel:
        case kMeterMode:
        case kFxDrive: Add(kSwitches, Parameter14()); break;
        case kVolumeReference: Add(kReference, IntValue(kVolumeReference)); break;
        default:
            // The base class handles bank, ID and name. Only a user edit counts as raised.
            if (SendAddressControl(id, fromSelectors)) {
                if (!fromSelectors) raised = true;
            } else if (id >= kStripFirstId && id < kStripFirstId + kChannels * kStripKinds) {
                // Strip ids run in blocks of kStripKinds. For example, kStripFirstId + 2 ×
                // kStripKinds + kind is channel index 2.
                const int channel = (id - kStripFirstId) / kStripKinds, kind = (id - kStripFirstId) % kStripKinds;
                if (kind == kInputTrim || kind == kOutputTrim) {
                    GangTrims(channel, kind == kOutputTrim, ganging);
                    raised = true;
                } else if (kind == kDownMix7 || kind == kDownMix8) {
                    // Down-mix values go out offset by +127, and DecodePair subtracts it again.
                    Add(kDownMixFirst + 2 * channel + (kind == kDownMix8 ? 1 : 0), IntValue(id) + 127);
                } else if (kind == kMute) {
                    // Ctrl during an edit copies this mute to every channel before both mute
                    // parameters go out.
                    if (ganging && IsCtrlKeyDown())
                        for (int other = 0; other < kChannels; ++other)
                            if (other != channel) Show(c.value, StripId(other, kMute));
                    AddMutes();
                    raised = true;
                }
            }
            break;
        }
        // Each visited control loses its changed mark, so the next call sends it only if it
        // changes again.
        c.flags &= ~PANEL_CHANGED;
    }
    // The next reply may still hold the old values.
    if (raised) m_nSkipReplies = 1;
    theMmeIn.SendParameterBlock(this, kModel, m_nDeviceId);
    if (raised || redraw) RedrawAllControls();
}

// resetSkip drops any reply still marked to be skipped.
void COmbrelView::RequestDeviceData(BOOL resetSkip) {
    if (resetSkip) m_nSkipReplies = 0;
    theMmeIn.SendRequest(this, kStatusRequest, kModel, m_nDeviceId);
}

// ---------------------------------------------------------------- receiving

void COmbrelView::DecodePair(int parameter, int value) {
    // Shows a lock lamp, which blinks while its locked bit is 0. Blinking is switched only when
    // its state differs from the current flag.
    auto lamp = [this](int id, int lit, int locked) {
        Show(lit, id);
        const bool blink = !locked;
        if (((Control(id)->flags & PANEL_BLINK) != 0) != blink) PanelSetBlink(blink ? 1 : 0, id, &m_table);
    };
    if (parameter >= kOutputTrimFirst && parameter < kOutputTrimFirst + kChannels) {
        // The inverse of TrimByte: byte 23 reads back as (23 − 16) × 0.5 = 3.5 dB.
        Show((value - 16) * 0.5, StripId(parameter - kOutputTrimFirst, kOutputTrim));
        return;
    }
    if (parameter >= kInputTrimFirst && parameter < kInputTrimFirst + kChannels) {
        Show((value - 16) * 0.5, StripId(parameter - kInputTrimFirst, kInputTrim));
        return;
    }
    if (parameter >= kDownMixFirst && parameter <= kDownMixLast) {
        const int m = parameter - kDownMixFirst;
        Show(value - 127, StripId(m / 2, m % 2 == 0 ? kDownMix7 : kDownMix8));
        return;
    }
    switch (parameter) {
    case kVolume: Show(Bits(value, 0, 6), kAnalogOutputVolume); break;
    case kLevels:
        Show(Bits(value, 4, 3), kAnalogInputLevel);
        // A level field of 4 or more means a digital source. The kDigitalFx pair can raise this to
        // 2 only when kInputSource is already on, so it takes effect only if that pair comes after
        // kLevels in the reply.
        Show(Bits(value, 4, 3) >= 4 ? 1 : 0, kInputSource);
        Show(Bits(value, 2, 2), kAnalogOutputLevel);
        Show(Bits(value, 0, 2), kLimiterMode);
        break;
    case kClock: {
        Show(Bits(value, 6, 1), kFollowClock);
        Show(Bits(value, 5, 1), kWckSingleSpeed);
        const int k = Bits(value, 2, 3);
        // Clock fields 2 and up are the external sources (field − 1). Fields 0 and 1 are the
        // internal clock's frequency.
        if (k >= 2) {
            Show(k - 1, kClockSource);
        } else {
            Show(0, kClockSource);
            Show(k, kClockFrequency);
        }
        Show(Bits(value, 0, 2), kSampleRateRange);
        GreyClockFrequency();
        break;
    }
    case kModes:
        Show(Bits(value, 6, 1), kAutoId);
        Show(Bits(value, 5, 1), kDelayCompensation);
        Show(Bits(value, 3, 2), kPeakHoldMode);
        Show(Bits(value, 1, 2), kDigitalInputSelect);
        Show(Bits(value, 0, 1), kKeysLock);
        break;
    case kSwitches:
        Show(Bits(value, 5, 2), kFxDrive);
        Show(Bits(value, 4, 1), kOutputDim);
        Show(Bits(value, 3, 1), kDirectLevel);
        Show(Bits(value, 2, 1), kEnableTrim);
        Show(Bits(value, 1, 1), kEnableGlobalLevel);
        Show(Bits(value, 0, 1), kMeterMode);
        break;
    case kClockStates:
        // Each lamp uses two bits: lit, then locked.
        lamp(kWckState, Bits(value, 3, 1), Bits(value, 2, 1));
        lamp(kOptState, Bits(value, 1, 1), Bits(value, 0, 1));
        break;
    case kAdatAesStates:
        lamp(kAdat1State, Bits(value, 5, 1), Bits(value, 4, 1));
        lamp(kAdat2State, Bits(value, 3, 1), Bits(value, 2, 1));
        lamp(kAes1State, Bits(value, 1, 1), Bits(value, 0, 1));
        break;
    case kAesStates:
        // The AES lamps after the first are taken as the three ids that follow kAes1State.
        lamp(kAes1State + 1, Bits(value, 5, 1), Bits(value, 4, 1));
        lamp(kAes1State + 2, Bits(value, 3, 1), Bits(value, 2, 1));
        lamp(kAes1State + 3, Bits(value, 1, 1), Bits(value, 0, 1));
        break;
    case kMutesLow:
    case kMutesHigh:
        for (int c = 0; c < 4; ++c)
            Show(Bits(value, c, 1), StripId(c + (parameter == kMutesHigh ? 4 : 0), kMute));
        break;
    case kReference: Show(Bits(value, 0, 6), kVolumeReference); break;
    case kDigitalFx:
        if ((value & 1) && On(kInputSource)) Show(2, kInputSource);
        break;
    default: break;
    }
}

void COmbrelView::OnStatusReply(const BYTE* data, int length) {
    // Any reply, even a skipped one, resets the missed-reply count.
    m_nStatusCounter = 0;
    if (m_nSkipReplies > 0) {
        --m_nSkipReplies;
        return;
    }
    m_nSkipReplies = 0;
    // A pair needs its value before the closing byte; a status byte inside
    // means the reply is broken from there on.
    for (int k = 7; k + 1 < length - 1; k += 2) {
        if ((data[k] & 0x80) || (data[k + 1] & 0x80)) break;
        DecodePair(data[k], data[k + 1]);
    }
    // A decoded reply marks the device as answering (state 2), and the whole panel is repainted.
    Show(2, kDeviceState);
    RedrawAllControls();
}

// ---------------------------------------------------------------- status

void COmbrelView::OnMidiIoChanged(int, MidiPortSettings*) { UpdateStatus(-10, 0); }

// Shows the address, lets the base class count a missed reply against the state control, and shows
// the title with the blink phase.
void COmbrelView::UpdateStatus(int state, int blinkPhase) {
    ShowAddress();
    CountMissedReply(state, kDeviceState);
    ShowStatus(kTitle, blinkPhase);
}

// ---------------------------------------------------------------- commands

void COmbrelView::OnProgramDeviceId() { ProgramBankAndId(kModel, kProgramAddress); }

// Only runs after the user confirms. Each channel's input and output names are set to the same
// text, such as "Channel 1 ".
void COmbrelView::OnDefaultIoNames() {
    if (MessageBox("Do you really want to set all I/O names of the current Device to default value?", nullptr,
                   MB_YESNO) != IDYES)
        return;
    char text[32];
    for (int c = 0; c < kChannels; ++c) {
        std::snprintf(text, sizeof(text), "Channel %1i ", c + 1);
        theIoNames.SetIoName(IoKeyOmbrel, m_nNameIndex, c, text);
        theIoNames.SetIoName(IoKeyOmbrel, m_nNameIndex, c + kChannels, text);
        PanelMarkChanged(StripId(c, kInputName), &m_table);
        PanelMarkChanged(StripId(c, kOutputName), &m_table);
    }
    RedrawAllControls();
}

void COmbrelView::OnSystemDeviceNames() {
    CSystemSet dlg(this);
    dlg.SetDeviceIndex(m_nNameIndex + 2000);
    dlg.DoModal();
    // The next block re-applies the address, so the next reply is skipped.
    PanelMarkChanged(kDeviceName, &m_table);
    RedrawAllControls();
}

// ---------------------------------------------------------------- settings

void COmbrelView::RecordTrims() {
    // Takes the current trims as the last sent ones, so the next ganged move measures from the
    // loaded values and not from old ones.
    for (int c = 0; c < kChannels; ++c)
        for (int kind : {kInputTrim, kOutputTrim}) {
            PanelControl* trim = Control(StripId(c, kind));
            trim->lastLength = TruncateToInt(trim->value * kTrimUnitsPerDb);
        }
}

// The address is kept under this key, and LoadSettings reads it back with the same key.
void COmbrelView::SaveSettings(const char* section) { SaveAddressSettings(section, "KestOmbrelID"); }

void COmbrelView::LoadSettings(const char* section) {
    // The address is set first, then the clock greying follows the loaded source.
    SetDeviceId(LoadAddressSettings(section, "KestOmbrelID"));
    GreyClockFrequency();
    // What was loaded is the state the window had; nothing of it is sent.
    for (PanelControl& c : m_controls) c.flags &= ~PANEL_CHANGED;
    RecordTrims();
}

// The record is written as the index line, then input and output names per channel in turn, then
// the controls. The reader below expects this same order.
void COmbrelView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        viewrecord::WriteIndex(ar, "KestOmbrelIndex=", m_nDeviceId);
        for (int c = 0; c < kChannels; ++c) {
            viewrecord::WriteName(ar, false, c, theIoNames.GetIoName(IoKeyOmbrel, m_nNameIndex, c));
            viewrecord::WriteName(ar, true, c, theIoNames.GetIoName(IoKeyOmbrel, m_nNameIndex, c + kChannels));
        }
        viewrecord::WriteControls(ar, &m_table);
        return;
    }

    ViewRecordReader reader(ar);
    reader.Next();
    int address = 0;
    // The first record must hold the index key; otherwise the current address stays.
    if (reader.IndexAddress("KestOmbrelIndex=", &address)) SetDeviceId(address);
    // Reads up to 16 name records: even n is channel n/2's input and odd n is its output. A record
    // without the expected key is skipped, and the end of records stops the loop.
    for (int n = 0; n < 2 * kChannels; ++n) {
        if (!reader.Next()) break;
        const int c = n / 2;
        const bool output = n % 2 != 0;
        const char* name = reader.After(viewrecord::NameKey(output, c).c_str());
        if (!name) continue;
        // The store cuts the name to what a slot holds.
        theIoNames.SetIoName(IoKeyOmbrel, m_nNameIndex, output ? c + kChannels : c, name);
        PanelMarkChanged(StripId(c, output ? kOutputName : kInputName), &m_table);
    }
    // The controls come after the names, as they were written.
    PanelLoad(&m_table, ar);
    RecordTrims();
    // Sent as from selectors, so no ganging happens and the momentary buttons don't act. Only
    // controls marked changed are sent.
    SendChangedParameters(TRUE, TRUE, FALSE);
}
