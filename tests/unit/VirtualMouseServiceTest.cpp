// What the virtual mouse process answers on its pipe, without the pipe: request
// messages in the wire format from the program's driver link and from script
// commands, the replies, the request log, who holds the device, plugging in
// and out, and what a press of a control does.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "device/DriverTransport.h"
#include "platform/ByteOrder.h"
#include "platform/VirtualMouseWire.h"
#include "platform/fake/Recording.h"
#include "virtual-mouse/VirtualMouseService.h"
#include "virtual-mouse/VirtualMouseText.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The system as the service sees it, recorded: a clock the test sets, the log
// and the notes as lines, the semaphore's life, and faults to inject.
class CRecordingHost : public IVirtualMouseHost {
public:
    std::uint64_t Milliseconds() override { return now; }
    void AppendLog(const std::string& line) override { log.push_back(line); }
    void Note(const std::string& line) override { notes.push_back(line); }
    bool HoldSemaphore(const VirtualMouseClient& client, std::uint32_t handle) override {
        held.push_back({client.channel, handle});
        holding = holdWorks;
        return holdWorks;
    }
    std::optional<std::uint32_t> ReleaseSemaphore() override {
        EXPECT_TRUE(holding) << "released a semaphore not held";
        if (releaseError) return releaseError;
        ++releases;
        return std::nullopt;
    }
    void DropSemaphore() override {
        EXPECT_TRUE(holding) << "dropped a semaphore not held";
        holding = false;
        ++drops;
    }
    int AnnounceDevice(bool arrived) override {
        announced.push_back(arrived);
        return windows;
    }
    bool PlayPress(const PressPlan& plan) override {
        played.push_back(plan.description);
        return playWorks;
    }

    std::uint64_t now = 0;
    std::vector<std::string> log, notes;
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> held;  // channel, handle value
    bool holding = false;
    int releases = 0, drops = 0;
    std::vector<bool> announced;
    std::vector<std::string> played;
    // Faults and answers.
    bool holdWorks = true;
    std::optional<std::uint32_t> releaseError;
    int windows = 1;
    bool playWorks = true;
};

// The program's virtual driver device with the pipe taken out: each call is
// one request message to the service, on a connection of its own, and the
// reply is read as the device reads it.
class CServiceDevice : public IDriverDevice {
public:
    CServiceDevice(CVirtualMouseService& service, std::uintptr_t channel)
        : service_(service), client_{service.Connect(), channel} {}

    bool Open() override {
        open_ = Ask(EncodeVirtualMouseRequest(VM_OP_OPEN)).has_value();
        return open_;
    }
    bool IsOpen() const override { return open_; }
    bool Control(std::uint32_t code, const void* in, std::size_t inSize, void* out, std::size_t outSize) override {
        std::uint32_t flags = (in ? VM_CONTROL_HAS_IN : 0) | (out ? VM_CONTROL_HAS_OUT : 0);
        std::optional<Bytes> result = Ask(EncodeVirtualMouseRequest(
            VM_OP_CONTROL, {code, flags, std::uint32_t(in ? inSize : 0), std::uint32_t(outSize)}, in, in ? inSize : 0));
        if (!result) return false;
        EXPECT_EQ(result->size(), outSize);
        if (out && outSize == result->size()) std::memcpy(out, result->data(), outSize);
        return true;
    }
    void Close() override {
        if (open_) Ask(EncodeVirtualMouseRequest(VM_OP_CLOSE));
        open_ = false;
    }
    bool IsDevicePresent(std::u16string_view part) override {
        return Ask(EncodeVirtualMouseRequest(VM_OP_PRESENT, {}, part.data(), part.size() * 2)).has_value();
    }

    VirtualMouseAnswer Send(const Bytes& request) { return service_.Handle(request, client_); }
    void Disconnect() { service_.Disconnect(client_.id); }

private:
    // The result bytes of an answered request.
    std::optional<Bytes> Ask(const Bytes& request) {
        VirtualMouseAnswer answer = Send(request);
        EXPECT_FALSE(answer.quit);
        std::optional<VirtualMouseMessage> m = DecodeVirtualMouseMessage(answer.reply);
        if (!m || m->word != 1) return std::nullopt;
        return Bytes(m->rest.begin(), m->rest.end());
    }

    CVirtualMouseService& service_;
    VirtualMouseClient client_;
    bool open_ = false;
};

constexpr std::uint32_t kSemaphoreValue = 0x2A4;

// A virtual mouse process's service and the program's link to it.
struct ServiceFixture {
    explicit ServiceFixture(bool plugged = true, std::uint64_t settleMs = 0)
        : service(host, plugged, settleMs), device(service, 0x51), link(device, pauses) {
        link.SetEventSemaphore(kSemaphoreValue);
    }

    // A script command as VirtualMouse.exe sends it, on a connection of its
    // own: what it prints, or nothing when the mouse did not answer.
    std::optional<std::string> Script(const std::vector<std::string>& args) {
        std::optional<Bytes> request = VirtualMouseCommandRequest(ParseVirtualMouseCommand(args));
        EXPECT_TRUE(request) << args[0];
        if (!request) return std::nullopt;
        CServiceDevice script(service, 0x99);
        VirtualMouseAnswer answer = script.Send(*request);
        script.Disconnect();
        return VirtualMouseCommandAnswer(answer.reply);
    }
    std::string State() { return Script({"state"}).value_or("(no answer)"); }
    bool StateHas(const std::string& part) { return State().find(part) != std::string::npos; }

    // The button table with `code` in `slot`, written as the program writes it.
    void WriteButton(unsigned slot, std::uint32_t code) {
        std::uint8_t table[64] = {};
        WriteLE32(table + 4 * slot, code);
        SettingPacket header{};
        const std::uint8_t bytes[] = {0x12, 0x01, 0x00, 0x40, 0x00};
        std::memcpy(header.bytes, bytes, sizeof bytes);
        ASSERT_EQ(link.SendSettingPacket(&header), 1);
        ASSERT_EQ(link.SendDataChunks(table, 64), 1);
    }

    CRecordingHost host;
    CVirtualMouseService service;
    CServiceDevice device;
    ProtocolLog pauseLog;
    CRecordingPauses pauses{pauseLog};
    CDriverLink link;
};

const Bytes kRefused = {0, 0, 0, 0};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

TEST(VirtualMouseService, MalformedAndUnknownRequestsAreRefused) {
    auto control = [](std::uint32_t flags, std::uint32_t inSize, std::size_t inBytes) {
        Bytes in(inBytes, 0);
        return EncodeVirtualMouseRequest(VM_OP_CONTROL, {IOCTL_SET_OPTION, flags, inSize, 0}, in.data(), in.size());
    };
    struct Case {
        const char* what;
        Bytes request;
    } cases[] = {
        {"no bytes", {}},
        {"less than an operation", {VM_OP_OPEN, 0, 0}},
        {"a quit cut short", {VM_OP_QUIT, 0, 0}},
        {"operation 0", EncodeVirtualMouseRequest(0)},
        {"operation 5", EncodeVirtualMouseRequest(5)},
        {"operation 21", EncodeVirtualMouseRequest(21)},
        {"control without its header", EncodeVirtualMouseRequest(VM_OP_CONTROL, {IOCTL_SET_OPTION, 1, 4})},
        {"control input shorter than announced", control(VM_CONTROL_HAS_IN, 4, 3)},
        {"control input without a buffer", control(0, 4, 4)},
        {"press of control 7", EncodeVirtualMouseRequest(VM_OP_PRESS, {7})},
        {"press without a control", EncodeVirtualMouseRequest(VM_OP_PRESS)},
        {"press with a stray byte", EncodeVirtualMouseRequest(VM_OP_PRESS, {1}, "x", 1)},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        ASSERT_EQ(f.link.OpenDriverDevice(), 1);
        std::string before = f.State();
        f.host.log.clear();
        VirtualMouseAnswer answer = f.device.Send(c.request);
        EXPECT_EQ(answer.reply, kRefused) << c.what;
        EXPECT_FALSE(answer.quit) << c.what;
        // Refused before it reached the mouse: nothing logged, nothing changed.
        EXPECT_TRUE(f.host.log.empty()) << c.what;
        EXPECT_EQ(f.State(), before) << c.what;
        EXPECT_TRUE(f.host.announced.empty() && f.host.played.empty()) << c.what;
    }
}

TEST(VirtualMouseService, EachOperationIsAnswered) {
    const std::u16string ours = u"VID_3F1C&PID_6B02", other = u"VID_046D";
    struct Case {
        const char* what;
        Bytes request;
        Bytes reply;
        bool quit = false;
    } cases[] = {
        {"open", EncodeVirtualMouseRequest(VM_OP_OPEN), {1, 0, 0, 0}},
        {"close without an open", EncodeVirtualMouseRequest(VM_OP_CLOSE), {1, 0, 0, 0}},
        {"present, ours", EncodeVirtualMouseRequest(VM_OP_PRESENT, {}, ours.data(), ours.size() * 2), {1, 0, 0, 0}},
        {"present, another", EncodeVirtualMouseRequest(VM_OP_PRESENT, {}, other.data(), other.size() * 2), kRefused},
        {"plug when plugged", EncodeVirtualMouseRequest(VM_OP_PLUG),
         EncodeVirtualMouseReply(true, "already plugged in", 18)},
        {"quit", EncodeVirtualMouseRequest(VM_OP_QUIT), EncodeVirtualMouseReply(true, "quitting", 8), true},
        // A control request of a connection that has not opened the device.
        {"control before an open",
         EncodeVirtualMouseRequest(VM_OP_CONTROL, {IOCTL_SET_OPTION, 1, 4, 0}, "\x0F\0\0\0", 4), kRefused},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        VirtualMouseAnswer answer = f.device.Send(c.request);
        EXPECT_EQ(answer.reply, c.reply) << c.what;
        EXPECT_EQ(answer.quit, c.quit) << c.what;
    }
}

TEST(VirtualMouseService, TheProgramsRequestsReachTheMouseAndTheLog) {
    ServiceFixture f;
    f.host.now = 250;
    ASSERT_EQ(f.link.OpenDriverDevice(), 1);
    // Registering hands the program's semaphore, named on its connection, to the host.
    ASSERT_EQ(f.host.held.size(), 1u);
    EXPECT_EQ(f.host.held[0], (std::pair<std::uintptr_t, std::uint32_t>{0x51, kSemaphoreValue}));
    f.host.now = 1520;
    ASSERT_EQ(f.link.SendEnableRequest(), 1);
    SettingPacket colour{};
    const std::uint8_t red[] = {0x0C, 0x01, 0x00, 0xFF, 0x00};
    std::memcpy(colour.bytes, red, sizeof red);
    ASSERT_EQ(f.link.SendSettingPacket(&colour), 1);
    // Data with no packet announcing it is refused, logged and noted.
    const std::uint8_t block[16] = {};
    EXPECT_EQ(f.link.SendDataBlock(block, 16), 0);
    // An event read with nothing queued fails, without a note: the program reads until it does.
    DriverEvent event = MakeDriverEvent();
    EXPECT_FALSE(ReadDriverEvent(f.device, event));

    EXPECT_TRUE(f.StateHas("\"registered\": true,\n  \"enabled\": true,")) << f.State();
    EXPECT_TRUE(f.StateHas("\"color\": [255, 0, 0]")) << f.State();
    const std::vector<std::string> log = {
        "250 0x222410 option 0F000000",
        "250 0x22240C register",
        "1520 0x22240C enable",
        "1520 0x22240C setting 0C0100FF00000000",
        "1520 0x22240C data 00000000000000000000000000000000",
        "1520 0x222408 read-event",
    };
    EXPECT_EQ(f.host.log, log);
    ASSERT_EQ(f.host.notes.size(), 1u);
    EXPECT_EQ(f.host.notes[0].rfind("VirtualMouse: refused data: ", 0), 0u) << f.host.notes[0];

    EXPECT_EQ(f.link.CloseDriverDevice(), 1);
    EXPECT_TRUE(f.StateHas("\"registered\": false,")) << f.State();
    EXPECT_EQ(f.host.drops, 1);
    EXPECT_FALSE(f.host.holding);
}

TEST(VirtualMouseService, ANewOpenReplacesTheHolderAndAGoneClientClosesTheDevice) {
    ServiceFixture f;
    ASSERT_EQ(f.link.OpenDriverDevice(), 1);
    CServiceDevice second(f.service, 0x52);
    CDriverLink other(second, f.pauses);
    other.SetEventSemaphore(0x300);
    ASSERT_EQ(other.OpenDriverDevice(), 1);
    // The first program's registration ended with its open.
    EXPECT_EQ(f.host.drops, 1);
    ASSERT_EQ(f.host.held.size(), 2u);
    EXPECT_EQ(f.host.held[1], (std::pair<std::uintptr_t, std::uint32_t>{0x52, 0x300}));
    // The first one's requests fail, though they are still logged.
    std::size_t logged = f.host.log.size();
    EXPECT_EQ(f.link.SendEnableRequest(), 0);
    EXPECT_EQ(f.host.log.size(), logged + 1);
    EXPECT_EQ(other.SendEnableRequest(), 1);
    // Closing what it no longer holds leaves the holder alone.
    f.device.Close();
    EXPECT_TRUE(f.StateHas("\"registered\": true,\n  \"enabled\": true,")) << f.State();

    // The holder's connection goes away without a close: the device closes with it.
    second.Disconnect();
    EXPECT_TRUE(f.StateHas("\"registered\": false,")) << f.State();
    EXPECT_EQ(f.host.drops, 2);
    EXPECT_FALSE(f.host.holding);
}

TEST(VirtualMouseService, PluggingInAndOut) {
    struct Case {
        bool startPlugged;
        const char* command;
        std::string printed;
        std::vector<bool> announced;
        bool pluggedAfter;
    } cases[] = {
        {true, "unplug", "unplugged, 2 window(s) told", {false}, false},
        {true, "plug", "already plugged in", {}, true},
        {false, "plug", "plugged in, 2 window(s) told", {true}, true},
        {false, "unplug", "already unplugged", {}, false},
    };
    for (const Case& c : cases) {
        ServiceFixture f(c.startPlugged);
        f.host.windows = 2;
        EXPECT_EQ(f.Script({c.command}), c.printed) << c.command;
        EXPECT_EQ(f.host.announced, c.announced) << c.command;
        EXPECT_TRUE(f.StateHas(std::string("\"plugged\": ") + (c.pluggedAfter ? "true" : "false"))) << f.State();
        EXPECT_EQ(IsMousePresent(f.device), c.pluggedAfter) << c.command;
        EXPECT_EQ(f.link.OpenDriverDevice(), c.pluggedAfter ? 1 : 0) << c.command;
    }
}

TEST(VirtualMouseService, AnUnpluggedMouseTakesItsHolderAndOpensAgainOnlyAfterSettling) {
    ServiceFixture f(true, 500);
    f.host.now = 10000;
    ASSERT_EQ(f.link.OpenDriverDevice(), 1);
    ASSERT_EQ(f.Script({"unplug"}), "unplugged, 1 window(s) told");
    EXPECT_EQ(f.host.drops, 1);
    EXPECT_EQ(f.link.SendEnableRequest(), 0);
    EXPECT_EQ(f.Script({"press", "0"}), "unplugged: the press reaches no one");

    ASSERT_EQ(f.Script({"plug"}), "plugged in, 1 window(s) told");
    EXPECT_TRUE(IsMousePresent(f.device)) << "present at once";
    f.host.now = 10499;
    EXPECT_EQ(f.link.OpenDriverDevice(), 0) << "but the driver is not ready yet";
    f.host.now = 10500;
    EXPECT_EQ(f.link.OpenDriverDevice(), 1);
    EXPECT_EQ(f.link.SendEnableRequest(), 1);
}

TEST(VirtualMouseService, APressDoesWhatItsSlotHoldsAndIsLogged) {
    const std::string noEvent = "; the mouse carries it out itself, no event";
    struct Faults {
        bool holdWorks = true;
        std::optional<std::uint32_t> releaseError = std::nullopt;
        bool playWorks = true;
    };
    struct Case {
        const char* command;
        unsigned slot;  // the control's
        std::uint32_t code;
        const char* logged;
        std::string printed;
        const char* played;  // null: no input sent
        int releases;
        std::uint32_t event;  // what the program's next event read gets; 0: none
        Faults faults = {};
    } cases[] = {
        {"press 0", 0, 0x00060100, "3000 press 0: keyboard ctrl+c",
         "control 0 (slot 0) holds 00060100: keyboard ctrl+c, sent" + noEvent, "keyboard ctrl+c", 0, 0},
        {"press 0 --log-only", 0, 0x00060100, "3000 press 0: keyboard ctrl+c (log only)",
         "control 0 (slot 0) holds 00060100: keyboard ctrl+c, logged only" + noEvent, nullptr, 0, 0},
        {"press 1", 1, 0x00F30001, "3000 press 1: mouse back",
         "control 1 (slot 1) holds 00F30001: mouse back, not all of it could be sent" + noEvent, "mouse back", 0, 0,
         Faults{.playWorks = false}},
        {"press 5", 14, 0, "3000 press 5: nothing (code 00000000)",
         "control 5 (slot 14) holds 00000000: nothing (code 00000000), sent" + noEvent, "nothing (code 00000000)", 0,
         0},
        {"press 3", 4, 0x00D30006, "3000 press 3: program action, event 4000D300",
         "control 3 (slot 4) holds 00D30006: event 4000D300", nullptr, 1, 0x4000D300},
        // Program actions are reported even when the input is only logged.
        {"press 6 --log-only", 15, 0x01CB0006, "3000 press 6: program action, event 4000CB00 (log only)",
         "control 6 (slot 15) holds 01CB0006: event 4000CB00", nullptr, 1, 0x4000CB00},
        {"press 3", 4, 0x00D30006, "3000 press 3: program action, event 4000D300",
         "control 3 (slot 4) holds 00D30006: no program registered, event 4000D300 dropped", nullptr, 0, 0,
         Faults{.holdWorks = false}},
        {"press 3", 4, 0x00D30006, "3000 press 3: program action, event 4000D300",
         "control 3 (slot 4) holds 00D30006: event 4000D300 queued, but the semaphore could not be released (error 6)",
         nullptr, 0, 0x4000D300, Faults{.releaseError = 6}},
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.host.holdWorks = c.faults.holdWorks;
        f.host.releaseError = c.faults.releaseError;
        f.host.playWorks = c.faults.playWorks;
        ASSERT_EQ(f.link.OpenDriverDevice(), 1);
        f.WriteButton(c.slot, c.code);
        f.host.log.clear();
        f.host.now = 3000;
        EXPECT_EQ(f.Script(Words(c.command)), c.printed) << c.command;
        EXPECT_EQ(f.host.log, std::vector<std::string>{c.logged}) << c.command;
        EXPECT_EQ(f.host.played, c.played ? std::vector<std::string>{c.played} : std::vector<std::string>{})
            << c.command;
        EXPECT_EQ(f.host.releases, c.releases) << c.command;
        DriverEvent event = MakeDriverEvent();
        EXPECT_EQ(ReadDriverEvent(f.device, event), c.event != 0) << c.command;
        if (c.event) {
            EXPECT_EQ(event.eventWord.get(), c.event) << c.command;
        }
    }
}

TEST(VirtualMouseService, APressForAProgramThatLeftIsDropped) {
    ServiceFixture f;
    ASSERT_EQ(f.link.OpenDriverDevice(), 1);
    f.WriteButton(4, 0x00D30006);
    ASSERT_EQ(f.link.CloseDriverDevice(), 1);
    EXPECT_EQ(f.Script({"press", "3"}),
              "control 3 (slot 4) holds 00D30006: no program registered, event 4000D300 dropped");
    EXPECT_EQ(f.host.releases, 0);
}

}  // namespace
