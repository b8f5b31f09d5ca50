// The rights the installer adds so that a standard user can save: an
// access-allowed entry for the local Users group on the program's Profile
// folder and on its registry key, inherited by what is created below them.
// Worked on as the bytes Windows keeps a discretionary ACL in, so that the rule
// is tested on any machine; setup/win/SetupTool.cpp reads an object's ACL,
// passes it through WithGrant and sets the result.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

using SecurityBytes = std::vector<std::uint8_t>;

// ACE types and flags as Windows numbers them.
constexpr std::uint8_t kAccessAllowedAce = 0x00;
constexpr std::uint8_t kAccessDeniedAce = 0x01;
constexpr std::uint8_t kObjectInherit = 0x01;  // OBJECT_INHERIT_ACE: files below get it
constexpr std::uint8_t kContainerInherit = 0x02;  // CONTAINER_INHERIT_ACE: folders and subkeys below get it
constexpr std::uint8_t kInheritOnly = 0x08;  // INHERIT_ONLY_ACE: not for the object itself
constexpr std::uint8_t kInheritedAce = 0x10;  // INHERITED_ACE: came from the parent
constexpr std::uint8_t kAclRevision = 2;  // ACL_REVISION

// "Modify" as the folder properties show it: read, write, execute, delete.
constexpr std::uint32_t kModifyFileRights = 0x001301BF;
// KEY_READ | KEY_WRITE | DELETE: values and subkeys made and removed (a macro is a subkey).
constexpr std::uint32_t kModifyKeyRights = 0x0003001F;

// The byte layouts (little-endian), as Windows defines them.
// ACL header (8 bytes): 0 revision, 1 padding, 2 size of the whole ACL (u16),
// 4 number of entries (u16), 6 padding (u16); the entries follow.
constexpr std::size_t kAclHeaderSize = 8;
// Entry header (4 bytes): 0 type, 1 flags, 2 size of the whole entry (u16).
// An access-allowed or -denied entry: the header, 4 access mask (u32), 8 the SID.
constexpr std::size_t kAceHeaderSize = 4;
constexpr std::size_t kAceSidOffset = 8;
// SID: 0 revision (1), 1 number of sub-authorities, 2..7 authority (big-endian),
// 8.. the sub-authorities (u32 each).
constexpr std::size_t kSidHeaderSize = 8;

// S-1-5-32-545, the local Users group, in binary form.
SecurityBytes UsersGroupSid();

// Whether `bytes` is a SID whose length matches its count of sub-authorities.
bool IsValidSid(std::span<const std::uint8_t> bytes);

struct Grant {
    SecurityBytes sid;
    std::uint32_t mask = 0;
    std::uint8_t inheritance = 0;  // kObjectInherit and/or kContainerInherit
};

// What the installer grants on Profile\ (files and folders below inherit) and
// on the registry key (subkeys inherit).
Grant ProfileFolderGrant();
Grant RegistryKeyGrant();

// Whether the ACL holds one allow entry for the grant's SID, explicit or
// inherited, that applies to the object itself, holds every bit of the grant's
// mask and is handed on as the grant's inheritance asks. Deny entries are not
// weighed. nullopt when the bytes are not a well-formed ACL.
std::optional<bool> Grants(std::span<const std::uint8_t> acl, const Grant& grant);

// The ACL with the grant added. An explicit allow entry for the same SID with
// the same inheritance gains the grant's bits; otherwise a new entry goes after
// the explicit entries and before the inherited ones, the order Windows keeps
// (explicit denies still come first). An ACL that already grants it comes back
// unchanged, byte for byte, so running the installer again changes nothing.
// nullopt when the bytes are not a well-formed ACL, the SID is not valid, or
// the result would not fit an ACL's 16-bit size.
std::optional<SecurityBytes> WithGrant(std::span<const std::uint8_t> acl, const Grant& grant);
