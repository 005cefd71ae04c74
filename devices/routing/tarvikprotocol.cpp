/*
 * Shared helpers for Tarvik views. AddSharedParameter turns one edited control into a parameter in
 * the block currently open in theMmeIn, and DecodeReply walks a reply's address/value pairs into a
 * control table. Both look controls up by id in a table index that may hold null entries. Opening
 * and sending the parameter block is left to the caller, and routing pairs are handed to a
 * callback instead of the table.
 */
#include "devices/routing/tarvikprotocol.h"

#include "devices/panelview.h"
#include "midi/midiview.h"
#include "midi/mmein.h"

namespace tarvik {

namespace {

// Reply addresses that only DecodeReply reads; the addresses both functions use come from outside
// this namespace.
const int kSetParameters = 0x20;
const int kInputAlarm = 0x01;
const int kInputStateParameter = 0x02;
const int kMadiAudioLow = 0x03;
const int kMadiAudioHigh = 0x04;
const int kInputFormat = 0x05;
const int kClockStatus = 0x06;
const int kAdatSyncLow = 0x10;
const int kAdatSyncHigh = 0x13;
const int kAdatAudioLow = 0x14;
const int kAdatAudioHigh = 0x15;

// A missing control reads as 0.
int Value(PanelControlTable* table, int id) {
    const PanelControl* c = table->index[id];
    return c ? TruncateToInt(c->value) : 0;
}

bool Lit(PanelControlTable* table, int id) { return table->index[id] && table->index[id]->value > 0.5; }

bool Blinking(PanelControlTable* table, int id) { return table->index[id] && (table->index[id]->flags & PANEL_BLINK); }

void Show(PanelControlTable* table, int id, int value) { PanelShowValue(value, id, table); }

// Selects one of the two inputs, lit and steady.
void SelectInput(PanelControlTable* table, bool opt) {
    Show(table, kInputBnc, opt ? 0 : 1);
    Show(table, kInputOpt, opt ? 1 : 0);
    for (int id : {kInputBnc, kInputOpt}) {
        PanelSetFlags(PANEL_BLINK, 0, id, table);
        PanelSetFlags(PANEL_LED_ON, 0, id, table);
    }
}

// Blinking started or stopped only when it changes, so an unchanged reply
// repaints nothing.
void SetBlink(PanelControlTable* table, int id, bool on) {
    // Checks the current blink flag first, so a blink that is already set is not restarted.
    if (table->index[id] && ((table->index[id]->flags & PANEL_BLINK) != 0) != on) PanelSetBlink(on ? 1 : 0, id, table);
}

void ShowBits(PanelControlTable* table, int firstId, int value, int count) {
    // Bit k goes to control firstId + k, lowest bit first; for example, value 5 with count 4
    // lights firstId and firstId + 2.
    for (int k = 0; k < count; ++k) Show(table, firstId + k, (value >> k) & 1);
}

}  // namespace

// Returns true when a parameter was added. It returns false for ids it does not handle, and for an
// input click that changes nothing.
bool AddSharedParameter(CMidiView* view, PanelControlTable* table, int id, int deviceId) {
    auto add = [&](int address, int value) { theMmeIn.AddParameter(view, address, value, kModel, deviceId); };
    switch (id) {
    case kInputBnc:
    case kInputOpt: {
        // While the device has fallen back from the selected input a whole
        // send gives that input as it stands; otherwise the pair rule decides.
        if (table->index[id] && !(table->index[id]->flags & PANEL_CHANGED) &&
            InputPairFellBack(table, kInputBnc, kInputOpt)) {
            // Resends the current selection as it stands and leaves the blinking display
            // untouched.
            add(kInputSelect, Lit(table, kInputOpt) ? 1 : 0);
            return true;
        }
        // The two buttons act as a pair: a click that only darkens the lit
        // one of a steady pair changes nothing.
        const int other = id == kInputBnc ? kInputOpt : kInputBnc;
        // Nothing is added when the click only darkened the lit button of a steady pair.
        if (!(Lit(table, id) || !Lit(table, other) || Blinking(table, other))) return false;
        add(kInputSelect, id == kInputOpt ? 1 : 0);
        SelectInput(table, id == kInputOpt);
        return true;
    }
    case kFrame96k: add(kFrame96kParameter, Value(table, kFrame96k)); return true;
    case kClockSource:
    case kClockFrequency:
        // A nonzero source sends source + 2, while Internal sends frequency + 1. For example,
        // source 1 sends 3, and Internal at 48k (frequency 1) sends 2.
        add(kClock, Lit(table, kClockSource) ? Value(table, kClockSource) + 2 : Value(table, kClockFrequency) + 1);
        // An edit always stops the clock source blink that DecodeReply may have started.
        PanelSetBlink(0, kClockSource, table);
        return true;
    case kEnableMatrix: add(kMatrixOn, Value(table, kEnableMatrix)); return true;
    default: return false;
    }
}

void DecodeReply(const BYTE* data, int length, PanelControlTable* table,
                 const std::function<void(int output, int value)>& routing) {
    // Not received counts as nonzero for both.
    int selection = -1, clockStatus = -1;
    // Pairs start at byte 7 and run to the end of the data.
    for (int k = 7; k + 1 < length; k += 2) {
        const int address = data[k], value = data[k + 1];
        if (address == kInputSelect) {
            // Only the first two pairs carry the selection.
            if (k <= 9) selection = value;
        } else if (address == kInputAlarm) {
            // Uses the selection read earlier in this same reply, so the select pair must come
            // before the alarm pair.
            const bool opt = selection != 0;
            Show(table, kInputBnc, opt ? 0 : 1);
            Show(table, kInputOpt, opt ? 1 : 0);
            if (value != 0) {
                // The device fell back from the selected input to the other.
                const int selected = opt ? kInputOpt : kInputBnc, other = opt ? kInputBnc : kInputOpt;
                PanelSetBlink(1, selected, table);
                PanelSetFlags(PANEL_BLINK, 0, other, table);
                PanelSetFlags(PANEL_LED_ON, 1, other, table);
            } else {
                for (int id : {kInputBnc, kInputOpt}) {
                    PanelSetFlags(PANEL_BLINK, 0, id, table);
                    PanelSetFlags(PANEL_LED_ON, 0, id, table);
                }
            }
        } else if (address == kInputStateParameter) {
            Show(table, kInputState, value);
        } else if (address == kMadiAudioLow || address == kMadiAudioHigh) {
            ShowBits(table, kMadiAudioFirst + (address == kMadiAudioHigh ? 4 : 0), value, 4);
        } else if (address == kInputFormat) {
            Show(table, kInputChannels, value & 1);
            Show(table, kInputFrame, (value >> 1) & 1);
        } else if (address == kClockStatus) {
            // Only affects a clock pair that comes after it.
            clockStatus = value;
        } else if (address >= kAdatSyncLow && address <= kAdatSyncHigh) {
            // Two ports a byte: 0 off, 1 present but not in sync, 2 and 3 in sync.
            for (int half = 0; half < 2; ++half) {
                const int field = (value >> (4 * half)) & 3;
                // For example, address 0x11 with half 1 gives kAdatSyncFirst + 3, and value 0x21
                // there shows field 1 (blinking) for the low port and 2 for the high port.
                const int id = kAdatSyncFirst + 2 * (address - kAdatSyncLow) + half;
                Show(table, id, field);
                SetBlink(table, id, field == 1);
            }
        } else if (address == kAdatAudioLow || address == kAdatAudioHigh) {
            ShowBits(table, kAdatAudioFirst + (address == kAdatAudioHigh ? 4 : 0), value, 4);
        } else if (address == kFrame96kParameter) {
            Show(table, kFrame96k, value);
        } else if (address == kClock) {
            // Values up to 2 mean Internal with frequency value − 1; higher values mean source
            // value − 2, the inverse of AddSharedParameter.
            if (value <= 2) {
                Show(table, kClockSource, 0);
                Show(table, kClockFrequency, value - 1);
            } else {
                Show(table, kClockSource, value - 2);
            }
            // Source 1 with a clock status of 0 received earlier in the reply blinks the source.
            if (value == 3 && clockStatus == 0) {
                PanelSetBlink(1, kClockSource, table);
            } else {
                PanelSetBlink(0, kClockSource, table);
                // Repaints the source even when its blink was already off.
                PanelInvalidate(kClockSource, table);
            }
        } else if (address == kMatrixOn) {
            Show(table, kEnableMatrix, value);
        } else if (address >= kRoutingFirst && address < kRoutingFirst + kOutputs) {
            // The callback gets the output index counted from kRoutingFirst and the pair's value.
            routing(address - kRoutingFirst, value);
        }
    }
}

}  // namespace tarvik
