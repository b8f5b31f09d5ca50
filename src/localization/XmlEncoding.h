// The encoding step of the XML reader: a file's bytes (or bytes in memory
// that stand for a file) read, their encoding found, and converted to UTF-16,
// with the notes that ResultText starts with. CXmlDocument reads through it
// before it builds the element index. Internal to the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "localization/UninitialisedAllocator.h"
#include "platform/BinaryFile.h"

class ICodePages;

namespace xml_reader {

// The text in UTF-16: written over in full as it is converted, never cleared
// beforehand.
using TextUnits = std::vector<char16_t, UninitialisedAllocator<char16_t>>;

// Where the bytes come from: a file, or bytes in memory that stand for one.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual bool Length(std::uint64_t& length) = 0;
    virtual bool Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) = 0;
    // The system's words for the last failure of Length or Read.
    virtual std::u16string ErrorText() const = 0;
    // All the bytes when they are in memory already, so that they need not
    // be read (copied); null when they must be read.
    virtual const std::uint8_t* Contents() const { return nullptr; }
};

class CFileSource : public IByteSource {
public:
    explicit CFileSource(const std::u16string& path) : file_(path) {}
    bool IsOpen() const { return file_.IsOpen(); }
    bool Length(std::uint64_t& length) override { return file_.Length(length); }
    bool Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) override;
    std::u16string ErrorText() const override;

private:
    CBinaryFile file_;
};

class CMemorySource : public IByteSource {
public:
    // Null data stands for no bytes at all.
    CMemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(data != nullptr ? size : 0) {}
    bool Length(std::uint64_t& length) override;
    bool Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) override;
    std::u16string ErrorText() const override { return {}; }  // memory cannot fail
    const std::uint8_t* Contents() const override { return data_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// What the encoding step leaves beside the text.
struct DecodedText {
    // False when a read failed: the text is empty, and the notes end with the
    // system's words for the failure.
    bool read = false;
    // kDocUtf8Bom, kDocUtf16LE or kDocUtf16BE after a byte-order mark; else 0.
    std::uint32_t flags = 0;
    // The encoding, then what reading and converting did: the start of
    // ResultText ("UTF-8 BOM + length 9 to 8 wide chars ", "ANSI 0 length ").
    std::u16string notes;
};

// Reads the source's bytes and converts them into `text`, replacing what it
// held. The encoding is a byte-order mark's; without one, the encoding that
// the first 1,024 bytes declare (an XML declaration, or the Content-Type meta
// element of an HTML head); else UTF-8 when the bytes start with '<' or look
// like UTF-8, and the system's ANSI code page when they do not. An unknown
// encoding name, or one that `codePages` cannot convert, is taken as the ANSI
// code page. Zero units (bytes, code points) are removed.
DecodedText DecodeText(IByteSource& source, const ICodePages& codePages, TextUnits& text);

// A system message as the notes hold it: its first line; empty when the
// message is 100 characters or longer.
std::u16string SystemNote(const std::u16string& message);

}  // namespace xml_reader
