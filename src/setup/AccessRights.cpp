#include "setup/AccessRights.h"

#include <algorithm>

namespace {

std::uint16_t Get16(std::span<const std::uint8_t> b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

void Put16(SecurityBytes& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(SecurityBytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

struct Ace {
    std::size_t offset;  // in the ACL
    std::uint8_t type;
    std::uint8_t flags;
    std::size_t size;
};

// The entries of a well-formed ACL: the header's size fits the bytes, every
// entry lies inside it, and the entries fill exactly the header's count.
std::optional<std::vector<Ace>> ParseAcl(std::span<const std::uint8_t> acl) {
    if (acl.size() < kAclHeaderSize) return std::nullopt;
    const std::size_t size = Get16(acl, 2);
    const std::size_t count = Get16(acl, 4);
    if (size < kAclHeaderSize || size > acl.size()) return std::nullopt;
    std::vector<Ace> aces;
    std::size_t at = kAclHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (at + kAceHeaderSize > size) return std::nullopt;
        const std::size_t aceSize = Get16(acl, at + 2);
        if (aceSize < kAceHeaderSize || at + aceSize > size) return std::nullopt;
        aces.push_back({at, acl[at], acl[at + 1], aceSize});
        at += aceSize;
    }
    return aces;
}

// The SID of an allow or deny entry, or an empty span for entries of other kinds.
std::span<const std::uint8_t> AceSid(std::span<const std::uint8_t> acl, const Ace& ace) {
    if ((ace.type != kAccessAllowedAce && ace.type != kAccessDeniedAce) || ace.size < kAceSidOffset) return {};
    auto sid = acl.subspan(ace.offset + kAceSidOffset, ace.size - kAceSidOffset);
    if (!IsValidSid(sid)) return {};
    return sid.first(kSidHeaderSize + 4 * std::size_t(sid[1]));
}

bool SameSid(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return !a.empty() && std::equal(a.begin(), a.end(), b.begin(), b.end());
}

constexpr std::uint8_t kInheritance = kObjectInherit | kContainerInherit;

}  // namespace

SecurityBytes UsersGroupSid() {
    // Revision 1, two sub-authorities, NT authority (5), BUILTIN (32), Users (545).
    return {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x21, 0x02, 0, 0};
}

bool IsValidSid(std::span<const std::uint8_t> bytes) {
    // Windows allows at most 15 sub-authorities (SID_MAX_SUB_AUTHORITIES).
    return bytes.size() >= kSidHeaderSize && bytes[0] == 1 && bytes[1] <= 15 &&
           bytes.size() >= kSidHeaderSize + 4 * std::size_t(bytes[1]);
}

Grant ProfileFolderGrant() { return {UsersGroupSid(), kModifyFileRights, kObjectInherit | kContainerInherit}; }

Grant RegistryKeyGrant() { return {UsersGroupSid(), kModifyKeyRights, kContainerInherit}; }

std::optional<bool> Grants(std::span<const std::uint8_t> acl, const Grant& grant) {
    const auto aces = ParseAcl(acl);
    if (!aces) return std::nullopt;
    for (const Ace& ace : *aces) {
        if (ace.type != kAccessAllowedAce || (ace.flags & kInheritOnly)) continue;
        if (!SameSid(AceSid(acl, ace), grant.sid)) continue;
        const std::uint32_t mask = Get32(acl, ace.offset + kAceHeaderSize);
        const std::uint8_t wanted = grant.inheritance & kInheritance;
        if ((mask & grant.mask) == grant.mask && (ace.flags & wanted) == wanted) return true;
    }
    return false;
}

std::optional<SecurityBytes> WithGrant(std::span<const std::uint8_t> acl, const Grant& grant) {
    const auto aces = ParseAcl(acl);
    if (!aces || !IsValidSid(grant.sid)) return std::nullopt;
    const std::size_t size = Get16(acl, 2);
    SecurityBytes out(acl.begin(), acl.begin() + size);
    if (Grants(acl, grant).value_or(false)) return out;

    const std::uint8_t inheritance = grant.inheritance & kInheritance;
    for (const Ace& ace : *aces) {
        if (ace.type != kAccessAllowedAce || (ace.flags & (kInheritedAce | kInheritOnly))) continue;
        if ((ace.flags & kInheritance) != inheritance || !SameSid(AceSid(acl, ace), grant.sid)) continue;
        const std::size_t maskAt = ace.offset + kAceHeaderSize;
        Put32(out, maskAt, Get32(acl, maskAt) | grant.mask);
        return out;
    }

    // After the last explicit entry: inherited entries always come last. Unused
    // bytes after the entries (an ACL may be larger than they are) stay at the end.
    std::size_t insertAt = aces->empty() ? kAclHeaderSize : aces->back().offset + aces->back().size;
    for (const Ace& ace : *aces) {
        if (ace.flags & kInheritedAce) {
            insertAt = ace.offset;
            break;
        }
    }
    const std::size_t aceSize = kAceSidOffset + grant.sid.size();
    if (size + aceSize > 0xFFFF || aces->size() + 1 > 0xFFFF) return std::nullopt;
    SecurityBytes ace(aceSize);
    ace[0] = kAccessAllowedAce;
    ace[1] = inheritance;
    Put16(ace, 2, std::uint16_t(aceSize));
    Put32(ace, kAceHeaderSize, grant.mask);
    std::copy(grant.sid.begin(), grant.sid.end(), ace.begin() + kAceSidOffset);
    out.insert(out.begin() + insertAt, ace.begin(), ace.end());
    out[0] = std::max(out[0], kAclRevision);
    Put16(out, 2, std::uint16_t(size + aceSize));
    Put16(out, 4, std::uint16_t(aces->size() + 1));
    return out;
}
