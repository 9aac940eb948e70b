#include "host/Keyboard.h"

#include "host/HostBackend.h"

namespace host {

namespace {

// The BIOS buffer is a ring of 16 words of which one stays free, so it holds 15 keys.
struct KeyboardState {
    BiosKey buffer[kKeyBufferCapacity] = {};
    int head = 0;
    int count = 0;
    uint8_t shiftState = 0;
    uint64_t taken = 0;
};

KeyboardState keyboard;

}  // namespace

bool KeyWaiting() {
    ActiveBackend().Poll(PollKind::keyCheck);
    return keyboard.count > 0;
}

bool PeekKey(BiosKey& key) {
    if (!KeyWaiting()) return false;
    key = keyboard.buffer[keyboard.head];
    return true;
}

BiosKey ReadKey() {
    // Bounded: every round either finds a key or lets the backend wait for one; the backend
    // answers false when none can ever come.
    for (;;) {
        if (keyboard.count == 0) ActiveBackend().Poll(PollKind::keyWait);
        if (keyboard.count > 0) {
            BiosKey key = keyboard.buffer[keyboard.head];
            keyboard.head = (keyboard.head + 1) % kKeyBufferCapacity;
            --keyboard.count;
            ++keyboard.taken;
            return key;
        }
        if (!ActiveBackend().WaitForInput()) return BiosKey{};
    }
}

uint8_t ShiftState() {
    return keyboard.shiftState;
}

bool PushKey(BiosKey key) {
    if (keyboard.count >= kKeyBufferCapacity) return false;
    keyboard.buffer[(keyboard.head + keyboard.count) % kKeyBufferCapacity] = key;
    ++keyboard.count;
    return true;
}

void SetShiftState(uint8_t state) {
    keyboard.shiftState = state;
}

int KeysInBuffer() {
    return keyboard.count;
}

uint64_t KeysTaken() {
    return keyboard.taken;
}

void ResetKeyboard() {
    keyboard = KeyboardState{};
}

}  // namespace host
