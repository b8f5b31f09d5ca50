#include "platform/win/HookTap.h"

HookTapEntries& HookTap() {
    static HookTapEntries entries;
    return entries;
}
