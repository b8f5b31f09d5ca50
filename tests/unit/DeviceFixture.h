// A main window's worth of device state on the fakes: the driver link over a
// recording device, an in-memory registry and profile files, the profile
// store and the settings writer. Everything the link does lands in `log`.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/ProfileStore.h"
#include "device/ProtocolTrace.h"
#include "device/WriteSequence.h"
#include "platform/fake/FakeDriverDevice.h"
#include "platform/fake/MemoryProfileFiles.h"
#include "platform/fake/MemoryRegistry.h"
#include "platform/fake/Recording.h"

struct DeviceFixture {
    explicit DeviceFixture(IDriverDevice* backend = nullptr) : device(log, backend) {
        std::memset(&*settings, 0, sizeof *settings);
        std::memset(&*config, 0, sizeof *config);
    }

    // Default settings as profile 1, current, with its file present.
    void UseDefaultProfile() {
        ResetToDefaults(*settings);
        for (int i = 0; i < kProfileCount; ++i) {
            config->profiles[i].magic = kProfileEntryMagic;
            SetTextField(config->profiles[i].profileFile, store.ProfilePath(i));
        }
        config->profiles[0].active = 1;
        store.SetCurrentProfile(0);
        files.files[store.ProfilePath(0)] = std::vector<std::uint8_t>(kProfileFileSize, 0);
    }
    void OpenLink() {
        ASSERT_EQ(link.OpenDriverDevice(), 1);
        log.clear();
    }
    std::vector<std::string> Lines() const { return DescribeLog(log); }

    ProtocolLog log;
    CFakeDriverDevice device;
    CRecordingPauses pauses{log};
    CDriverLink link{device, pauses};
    CMemoryRegistry registry;
    CMemoryProfileFiles files;
    ProfileNotices notices;
    std::unique_ptr<DeviceSettings> settings = std::make_unique<DeviceSettings>();
    std::unique_ptr<ConfigInfo> config = std::make_unique<ConfigInfo>();
    CProfileStore store{*settings, *config, registry, files, u"C:\\Q7T\\"};
    CRecordingPointerSettings pointer;
    CRecordingProgress progress{log};
    CSettingsWriter writer{link, registry, pointer, progress, store};
};
