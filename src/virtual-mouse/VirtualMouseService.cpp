#include "virtual-mouse/VirtualMouseService.h"

#include "device/DriverTransport.h"
#include "platform/ByteOrder.h"
#include "platform/TextFormat.h"
#include "platform/VirtualMouseWire.h"
#include "virtual-mouse/VirtualMouseText.h"

namespace {

std::vector<std::uint8_t> Reply(bool ok, const void* bytes = nullptr, std::size_t size = 0) {
    return EncodeVirtualMouseReply(ok, bytes, size);
}
std::vector<std::uint8_t> TextReply(const std::string& text) { return Reply(true, text.data(), text.size()); }

}  // namespace

CVirtualMouseService::CVirtualMouseService(IVirtualMouseHost& host, bool plugged, std::uint64_t settleMs)
    : host_(host), settleMs_(settleMs), start_(host.Milliseconds()), plugged_(plugged) {
    mouse_.SetPlugged(plugged);
}

int CVirtualMouseService::Connect() {
    std::lock_guard<std::mutex> hold(lock_);
    return ++nextId_;
}

VirtualMouseAnswer CVirtualMouseService::Handle(std::span<const std::uint8_t> request,
                                                const VirtualMouseClient& client) {
    std::optional<VirtualMouseMessage> message = DecodeVirtualMouseMessage(request);
    if (!message) return {Reply(false)};
    std::span<const std::uint8_t> args = message->rest;
    switch (message->word) {
    case VM_OP_OPEN: return {Open(client.id)};
    case VM_OP_CLOSE: return {Close(client.id)};
    case VM_OP_CONTROL: return {Control(args, client)};
    case VM_OP_PRESENT: {
        std::u16string part = DecodeVirtualMousePresent(args);
        std::lock_guard<std::mutex> hold(lock_);
        return {Reply(mouse_.IsDevicePresent(part))};
    }
    case VM_OP_PLUG: return {SetPlugged(true)};
    case VM_OP_UNPLUG: return {SetPlugged(false)};
    case VM_OP_PRESS: {
        std::optional<VirtualMousePress> press = DecodeVirtualMousePress(args);
        return {press ? Press(press->control, press->logOnly) : Reply(false)};
    }
    case VM_OP_STATE: {
        std::lock_guard<std::mutex> hold(lock_);
        return {TextReply(RenderStateJson(mouse_, plugged_))};
    }
    case VM_OP_QUIT: return {TextReply("quitting"), true};
    default: return {Reply(false)};
    }
}

void CVirtualMouseService::Disconnect(int id) { Close(id); }

std::vector<std::uint8_t> CVirtualMouseService::Open(int id) {
    std::lock_guard<std::mutex> hold(lock_);
    // One program holds the device at a time: a new open replaces an earlier
    // one, whose registration ends with it.
    if (owner_ && owner_ != id) {
        mouse_.Close();
        DropSemaphore();
    }
    // A mouse just plugged in is still being set up by the driver, which
    // refuses to open it for a moment, as a real one does.
    if (host_.Milliseconds() < readyAt_ || !mouse_.Open()) return Reply(false);
    owner_ = id;
    return Reply(true);
}

std::vector<std::uint8_t> CVirtualMouseService::Close(int id) {
    std::lock_guard<std::mutex> hold(lock_);
    if (owner_ == id) {
        mouse_.Close();
        owner_ = 0;
        DropSemaphore();
    }
    return Reply(true);
}

std::vector<std::uint8_t> CVirtualMouseService::Control(std::span<const std::uint8_t> args,
                                                        const VirtualMouseClient& client) {
    std::optional<VirtualMouseControl> control = DecodeVirtualMouseControl(args);
    if (!control) return Reply(false);
    std::uint32_t code = control->code;
    const std::uint8_t* in = control->in;
    std::uint32_t inSize = control->inSize;
    std::vector<std::uint8_t> out(control->outSize);

    std::lock_guard<std::mutex> hold(lock_);
    host_.AppendLog(FormatRequestLogLine(host_.Milliseconds() - start_, code, in, inSize));
    bool ok = false;
    if (owner_ != client.id) {
        // Not the open device (unplugged since, or replaced): the request fails.
    } else {
        int refusals = mouse_.Refusals();
        ok = mouse_.Control(code, in, inSize, control->hasOut ? out.data() : nullptr, out.size());
        if (mouse_.Refusals() != refusals && code != IOCTL_READ_EVENT)
            host_.Note("VirtualMouse: refused " + RequestName(code, in, inSize) + ": " + mouse_.LastRefusal());
        if (ok && code == IOCTL_SEND_REQUEST && ReadLE32(in) == DRV_REGISTER) {
            DropSemaphore();
            semaphoreHeld_ = host_.HoldSemaphore(client, mouse_.SemaphoreHandle());
        }
        if (!mouse_.Registered()) DropSemaphore();
    }
    if (!ok) return Reply(false);
    return Reply(true, out.data(), out.size());
}

void CVirtualMouseService::DropSemaphore() {
    if (semaphoreHeld_) host_.DropSemaphore();
    semaphoreHeld_ = false;
}

std::vector<std::uint8_t> CVirtualMouseService::Press(unsigned control, bool logOnly) {
    PressPlan plan;
    std::string what;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!plugged_) return TextReply("unplugged: the press reaches no one");
        unsigned slot = ControlSlot(control);
        std::uint32_t code = mouse_.GetState().buttonTable[slot];
        what = "control " + std::to_string(control) + " (slot " + std::to_string(slot) + ") holds " +
               HexDigits(code, 8, HexCase::Upper);
        plan = PlanPress(code, mouse_.GetState());
        // Beside the requests, with their milliseconds: "1520 press 4: keyboard ctrl+c".
        host_.AppendLog(std::to_string(host_.Milliseconds() - start_) + " press " + std::to_string(control) + ": " +
                        plan.description + (logOnly ? " (log only)" : ""));
        if (plan.eventWord) {
            const std::uint32_t word = *plan.eventWord;
            if (!mouse_.Registered() || !semaphoreHeld_)
                return TextReply(what + ": no program registered, event " + HexDigits(word, 8, HexCase::Upper) +
                                 " dropped");
            mouse_.QueueEvent(word);
            if (std::optional<std::uint32_t> error = host_.ReleaseSemaphore())
                return TextReply(what + ": event " + HexDigits(word, 8, HexCase::Upper) +
                                 " queued, but the semaphore could not be released (error " + std::to_string(*error) +
                                 ")");
            return TextReply(what + ": event " + HexDigits(word, 8, HexCase::Upper));
        }
    }
    // Outside the lock: a macro with its pauses may take a while, and the
    // program keeps talking to the device meanwhile.
    std::string done = logOnly ? "logged only" : host_.PlayPress(plan) ? "sent" : "not all of it could be sent";
    return TextReply(what + ": " + plan.description + ", " + done + "; the mouse carries it out itself, no event");
}

std::vector<std::uint8_t> CVirtualMouseService::SetPlugged(bool plugged) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (plugged_ == plugged) return TextReply(plugged ? "already plugged in" : "already unplugged");
        plugged_ = plugged;
        mouse_.SetPlugged(plugged);
        if (plugged) readyAt_ = host_.Milliseconds() + settleMs_;
        if (!plugged) {
            // The removed device takes its open handle and registration with it.
            owner_ = 0;
            DropSemaphore();
        }
    }
    // Outside the lock: the main window answers an arrival by opening the device.
    int windows = host_.AnnounceDevice(plugged);
    return TextReply(std::string(plugged ? "plugged in" : "unplugged") + ", " + std::to_string(windows) +
                     " window(s) told");
}
