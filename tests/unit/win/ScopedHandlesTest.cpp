// The handle owners against the real system: what they hold is closed when
// they go, once, and not when it was given away or moved on.
#include <windows.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <setupapi.h>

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
    const CScopedHandle newOwner(given);
    EXPECT_EQ(given, event);
    EXPECT_TRUE(IsOpen(event));
}

TEST(ScopedHandlesTest, AFileOwnerTakesInvalidHandleValueAndNullForNone) {
    for (HANDLE none : {INVALID_HANDLE_VALUE, HANDLE(nullptr)}) {
        CScopedFile owner(none);
        EXPECT_FALSE(owner);
    }
    CScopedFile file(CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    HANDLE raw = file.Get();
    file.Reset();
    EXPECT_FALSE(IsOpen(raw));
    EXPECT_FALSE(file);
}

bool KeyIsOpen(HKEY key) {
    DWORD subkeys = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
}

TEST(ScopedHandlesTest, ARegistryKeyIsClosedThroughOut) {
    CScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    HKEY raw = key.Get();
    EXPECT_TRUE(KeyIsOpen(raw));
    // Out() on an owner that holds a key closes that key before the call fills
    // it again: the old key is gone, or its freed value came back for the new one.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    EXPECT_TRUE(key.Get() == raw || !KeyIsOpen(raw));
    key.Reset();
    EXPECT_FALSE(KeyIsOpen(raw));
}

TEST(ScopedHandlesTest, AnIconIsDestroyedWhenItsOwnerGoes) {
    HICON raw = nullptr;
    {
        CScopedIcon icon(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
        ASSERT_TRUE(icon);
        raw = icon.Get();
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(raw, &info));
        const CScopedBitmap color(info.hbmColor), mask(info.hbmMask);  // copies, ours to delete
    }
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(raw, &info));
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

TEST(ScopedHandlesTest, AWindowDcIsGivenBackAndAMemoryDcDeleted) {
    HDC screen = nullptr, memory = nullptr;
    {
        CWindowDc window(nullptr);
        ASSERT_TRUE(window);
        screen = window.Get();
        CScopedDc dc(CreateCompatibleDC(screen));
        ASSERT_TRUE(dc);
        memory = dc.Get();
    }
    EXPECT_EQ(GetObjectType(memory), 0u);
    // A released window DC goes back to the cache: it is no longer ours to
    // release a second time.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
}

TEST(ScopedHandlesTest, ADeviceInformationSetTakesInvalidHandleValueForNoneAndCanBeGivenAway) {
    for (HDEVINFO none : {HDEVINFO(INVALID_HANDLE_VALUE), HDEVINFO(nullptr)}) {
        CScopedDeviceInfoSet owner(none);
        EXPECT_FALSE(owner);
    }
    CScopedDeviceInfoSet set(SetupDiCreateDeviceInfoList(nullptr, nullptr));
    ASSERT_TRUE(set);
    HDEVINFO given = set.Release();
    EXPECT_FALSE(set);
    // Still open after its owner gave it away (an empty set, not a bad handle):
    // the one it went to destroys it.
    SP_DEVINFO_DATA item{};
    item.cbSize = sizeof item;
    EXPECT_FALSE(SetupDiEnumDeviceInfo(given, 0, &item));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(given));
}

TEST(ScopedHandlesTest, LocalMemoryIsFreedWhenItsOwnerGoes) {
    // Movable memory lives in the system's handle table, so a freed handle
    // is known as one.
    HLOCAL raw = LocalAlloc(LMEM_MOVEABLE, 16);
    ASSERT_NE(raw, nullptr);
    {
        const CScopedLocal owner(raw);
        EXPECT_NE(LocalFlags(raw), UINT(LMEM_INVALID_HANDLE));
    }
    EXPECT_EQ(LocalFlags(raw), UINT(LMEM_INVALID_HANDLE));

    // Where Windows allocates for the caller, the owner takes it through Out().
    CScopedLocal text;
    ASSERT_NE(
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, ERROR_ACCESS_DENIED, 0, reinterpret_cast<wchar_t*>(text.Out()), 0, nullptr),
        0u);
    EXPECT_TRUE(text);
}

bool TaskMemoryIsAllocated(void* memory) {
    IMalloc* allocator = nullptr;
    if (FAILED(CoGetMalloc(1, &allocator))) return false;
    const bool allocated = allocator->DidAlloc(memory) == 1;
    allocator->Release();  // the process's allocator: this reference only
    return allocated;
}

TEST(ScopedHandlesTest, TaskMemoryIsFreedWhenItsOwnerGoes) {
    auto* raw = static_cast<wchar_t*>(CoTaskMemAlloc(64));
    ASSERT_NE(raw, nullptr);
    ASSERT_TRUE(TaskMemoryIsAllocated(raw));
    {
        const CScopedTaskMemory<wchar_t*> owner(raw);
        EXPECT_TRUE(owner);
    }
    EXPECT_FALSE(TaskMemoryIsAllocated(raw));
}

// A COM object that counts its references and is never deleted by them.
class CCountedObject final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 1;
};

TEST(ScopedHandlesTest, AComReferenceIsGivenBackOnceAndNotWhenGivenAway) {
    CCountedObject object;
    {
        CScopedCom<IUnknown> owner(&object);
        CScopedCom<IUnknown> moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved.Get(), &object);
        EXPECT_EQ(object.references, 1u);
    }
    EXPECT_EQ(object.references, 0u);

    object.references = 1;
    IUnknown* given = nullptr;
    {
        CScopedCom<IUnknown> owner(&object);
        given = owner.Release();
    }
    EXPECT_EQ(given, &object);
    EXPECT_EQ(object.references, 1u);
}

}  // namespace
