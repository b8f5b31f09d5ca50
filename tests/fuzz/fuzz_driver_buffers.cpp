// The driver's buffers, both ways. The program's side: every event read fills
// the 60-byte event buffer with whatever the driver returns (kept for the next
// read), and every request succeeds, fails or loses the handle as the input
// says, through the event decoding and a whole write sequence. The driver's
// side: the simulated mouse given requests of any bytes, codes and sizes.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "device/DriverTransport.h"
#include "device/ProfileStore.h"
#include "device/WriteSequence.h"
#include "platform/fake/MemoryProfileFiles.h"
#include "platform/fake/MemoryRegistry.h"
#include "platform/fake/Recording.h"
#include "virtual-mouse/SimulatedMouse.h"

namespace {

class CScriptedDriver : public IDriverDevice {
public:
    explicit CScriptedDriver(CFuzzInput& input) : input_(input) {}
    bool Open() override { return open_ = (input_.Byte() & 0x0F) != 0x0F; }
    bool IsOpen() const override { return open_; }
    bool Control(std::uint32_t code, const void*, std::size_t, void* out, std::size_t outSize) override {
        if (!open_) return false;
        std::uint8_t answer = input_.Byte();
        if (code == IOCTL_READ_EVENT && out) input_.Take(out, std::min<std::size_t>(outSize, answer % 61));
        if (answer & 0x80) open_ = false;  // the handle is lost after this request
        return (answer & 0x40) == 0;
    }
    void Close() override { open_ = false; }
    bool IsDevicePresent(std::u16string_view) override { return true; }

private:
    CFuzzInput& input_;
    bool open_ = false;
};

void ProgramSide(CFuzzInput& input) {
    CScriptedDriver device(input);
    ProtocolLog log;
    CRecordingPauses pauses(log);
    CDriverLink link(device, pauses);
    link.OpenDriverDevice();

    auto settings = std::make_unique<DeviceSettings>();
    auto config = std::make_unique<ConfigInfo>();
    ResetToDefaults(*settings);
    std::memset(config.get(), 0, sizeof *config);

    DriverEvent buffer = MakeDriverEvent();
    for (int i = 0; i < 16 && ReadDriverEvent(device, buffer); ++i) {
        DeviceEventAction action = DecodeDeviceEvent(buffer.eventWord.get());
        if (action.isAction && action.button < unsigned(kButtonCount))
            (void)GetTextField(settings->bindings[action.button].data.action.targetPath);
    }

    CMemoryRegistry registry;
    CMemoryProfileFiles files;
    CProfileStore store(*settings, *config, registry, files, u"C:\\Q7T\\");
    store.SetCurrentProfile(0);
    CRecordingPointerSettings pointer;
    CRecordingProgress progress(log);
    CSettingsWriter writer(link, registry, pointer, progress, store);
    int result = writer.WriteSettingsToDevice((input.Byte() & 1) != 0);
    if (result != 0 && result != 1) __builtin_trap();
}

void DriverSide(CFuzzInput& input) {
    static const std::uint32_t kCodes[] = {IOCTL_READ_EVENT, IOCTL_SEND_REQUEST, IOCTL_SET_OPTION, 0};
    CSimulatedMouse mouse;
    mouse.SetPlugged(true);
    mouse.Open();
    while (!input.Empty()) {
        std::uint8_t how = input.Byte();
        std::uint32_t code = kCodes[how & 3];
        if ((how & 3) == 3) code = input.Word16() | 0x220000u;
        if (how & 0x04) mouse.QueueEvent(input.Word16() | std::uint32_t(input.Word16()) << 16);
        std::vector<std::uint8_t> in = input.Bytes(input.Word16() % 256);
        std::vector<std::uint8_t> out(input.Byte() % 72);
        mouse.Control(code, in.empty() ? nullptr : in.data(), in.size(), out.empty() ? nullptr : out.data(),
                      out.size());
        if (how & 0x08) mouse.SetPlugged((how & 0x10) != 0), mouse.Open();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput input(data, size);
    ProgramSide(input);
    DriverSide(input);
    return 0;
}
