// The handle owners against the real system: what they hold is closed when
// they go, once, and not when it was given away or moved on.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "platform/win/ScopedHandles.h"

namespace {

bool IsOpen(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

HANDLE NewEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

TEST(ScopedHandlesTest, AKernelHandleIsClosedWhenItsOwnerGoes) {
    HANDLE event = NewEvent();
    {
        CScopedHandle owner(event);
        EXPECT_TRUE(owner);
        EXPECT_TRUE(IsOpen(event));
    }
    EXPECT_FALSE(IsOpen(event));
}

TEST(ScopedHandlesTest, MovedHandlesHaveOneOwnerAndResetClosesTheOldOne) {
    HANDLE first = NewEvent();
    HANDLE second = NewEvent();
    CScopedHandle a(first);
    CScopedHandle b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), first);

    CScopedHandle c(second);
    c = std::move(b);  // the second event goes, the first moves on
    EXPECT_FALSE(IsOpen(second));
    EXPECT_TRUE(IsOpen(first));
    c.Reset();
    EXPECT_FALSE(IsOpen(first));
    EXPECT_FALSE(c);
}

TEST(ScopedHandlesTest, AReleasedHandleIsLeftOpenForItsNewOwner) {
    HANDLE event = NewEvent();
    HANDLE given = nullptr;
    {
        CScopedHandle owner(event);
        given = owner.Release();
        EXPECT_FALSE(owner);
    }
    EXPECT_EQ(given, event);
    EXPECT_TRUE(IsOpen(event));
    CloseHandle(given);
}

TEST(ScopedHandlesTest, AFileOwnerTakesInvalidHandleValueForNone) {
    CScopedFile none(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(none);
    CScopedFile file(CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    HANDLE raw = file.Get();
    file.Reset();
    EXPECT_FALSE(IsOpen(raw));
}

TEST(ScopedHandlesTest, ARegistryKeyIsClosedThroughOut) {
    CScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    HKEY raw = key.Get();
    DWORD subkeys = 0;
    EXPECT_EQ(RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // Out() on an owner that holds a key closes that key before the call fills it again.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    EXPECT_NE(RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
}

TEST(ScopedHandlesTest, AGdiObjectIsDeletedAndASelectionIsUndone) {
    CScopedDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    HGDIOBJ before = GetCurrentObject(dc.Get(), OBJ_BITMAP);
    HBITMAP raw = nullptr;
    {
        CScopedBitmap bitmap(CreateCompatibleBitmap(dc.Get(), 4, 4));
        raw = bitmap.Get();
        ASSERT_TRUE(bitmap);
        {
            CSelection selected(dc.Get(), bitmap.Get());
            EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), raw);
        }
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), before);
        EXPECT_EQ(GetObjectType(raw), DWORD(OBJ_BITMAP));
    }
    EXPECT_EQ(GetObjectType(raw), 0u);
}

}  // namespace
