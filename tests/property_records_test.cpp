// The three property records (the window's, the button's and the label's),
// byte for byte against their entries written out in tests/RecordTables.h,
// and the string-constant form that carries them and every other text of
// the window.

#include "framework/runtime/Exception.h"
#include "framework/runtime/StringConstant.h"
#include "tests/RecordTables.h"
#include "window/PropertyRecords.h"
#include "window/Texts.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

using namespace std::literals;

namespace {

using records_tables::Entry;
using Bytes = std::vector<std::uint8_t>;

template <std::size_t N>
Bytes imageOf(const fw::StringConstant<N>& c) {
    return Bytes(c.image().begin(), c.image().end());
}

template <std::size_t N>
std::string textOf(const fw::StringConstant<N>& c) {
    return std::string(c.text().bytes());
}

// Reads a little-endian 32-bit value at offset at; for example, bytes 14 00 00 00 give 20. The top
// byte is cast before its 24-bit shift because a uint8_t promotes to int, and shifting a byte of
// 0x80 or more into bit 31 would overflow int.
std::uint32_t field(const Bytes& image, std::size_t at) {
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
           static_cast<std::uint32_t>(image[at + 3]) << 24;
}

// Renders bytes as upper-case two-digit hex separated by single spaces, for example {0x01, 0x4D}
// gives "01 4D" and empty input gives "". A failing comparison then shows readable byte values
// instead of raw control bytes.
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned char so that b >> 4 stays within 0..15 for bytes of 0x80 and above, where
    // plain char may be signed.
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// One row per property record, pairing its built bytes and image with the table they must match.
struct RecordCase {
    const char* name;
    std::string bytes;               // the record as built
    const std::vector<Entry>* table; // its entries, key, value and order, from RecordTables.h
    // How many entries the table must hold, asserted before anything is encoded from it.
    std::size_t entries;
    std::size_t length; // the record's length in bytes; 0: not checked
    Bytes image;        // the string constant
};

// The window's length is 0, so only its bytes, not their count, are checked against its table.
std::vector<RecordCase> recordCases() {
    using namespace Window1::records;
    return {
        {"window", textOf(kWindow), &records_tables::window(), 21, 0, imageOf(kWindow)},
        {"button", textOf(kButton), &records_tables::button(), 22, 282, imageOf(kButton)},
        {"label", textOf(kLabel), &records_tables::label(), 29, 385, imageOf(kLabel)},
    };
}

TEST(PropertyRecords, EachRecordIsItsTableEncodedEntryAfterEntry) {
    for (const RecordCase& r : recordCases()) {
        SCOPED_TRACE(r.name);
        // ASSERT ends this record's case if the entry count is off, and SCOPED_TRACE names the
        // record in every failure.
        ASSERT_EQ(r.table->size(), r.entries);
        std::string expected;
        for (const Entry& e : *r.table)
            expected += records_tables::encode(e);
        // Both sides go through hex() so that a mismatch reads as byte values.
        EXPECT_EQ(hex(r.bytes), hex(expected));
        if (r.length) {
            EXPECT_EQ(r.bytes.size(), r.length);
        }
    }
}

// Sample bytes of each record (an Int32, a Boolean, a colour, a String, the
// least Int32), written out by hand, independent of any encoder.
TEST(PropertyRecords, HoldTheSampleBytesOfTheDesign) {
    using namespace Window1::records;
    const std::string window = textOf(kWindow);
    EXPECT_NE(window.find("\x57\x69\x64\x74\x68\x20\x00\x00\x01\x4D"sv), std::string::npos) << "Width 333";
    EXPECT_NE(window.find("MaxWidth \x00\x00\x7D\x00"sv), std::string::npos);
    EXPECT_NE(window.find("BackColor \xFF\xFF\xFF"sv), std::string::npos);
    EXPECT_TRUE(window.ends_with("MacProcID \x00\x00\x00\x00"sv)) << "the record ends with its last Int32";

    const std::string label = textOf(kLabel);
    // The literal is split because a hex escape swallows every hex digit that follows, and
    // "buttontext" begins with one.
    EXPECT_TRUE(label.starts_with("\x4E\x61\x6D\x65\x20\x00\x00\x00\x0A"
                                  "buttontext"sv));
    EXPECT_NE(label.find("Index \x80\x00\x00\x00"sv), std::string::npos) << "the least Int32";
    EXPECT_NE(label.find("Text \x00\x00\x00\x15"sv), std::string::npos) << "7 Tamil characters, 21 bytes";
    EXPECT_NE(label.find("Multiline \x00"sv), std::string::npos);
    EXPECT_TRUE(label.ends_with("InitialParent \x00\x00\x00\x0FRoundRectangle1"sv)) << "ends with a String";

    const std::string button = textOf(kButton);
    // Split for the same reason: the next key begins with a hex digit, which would otherwise join
    // the last escape.
    EXPECT_NE(button.find("HelpTag \x00\x00\x00\x00"
                          "AutoDeactivate \x01"sv),
              std::string::npos)
        << "an empty String is four zero bytes, and the next key follows at once";
    EXPECT_NE(button.find("FillColor \xD4\xFF\xDD"sv), std::string::npos);
    EXPECT_TRUE(button.ends_with("InitialParent \x00\x00\x00\x00"sv));
}

// The image is five little-endian 32-bit fields at offsets 0, 4, 8, 12 and 16, a length byte at
// 20, the text from 21, then four zero bytes; for the label, n = 385 gives an image of 20 + 1 +
// 385 + 4 = 410 bytes and a storage size of 390.
TEST(StringConstant, FieldsOfEachRecordDescribeItsStorage) {
    for (const RecordCase& r : recordCases()) {
        SCOPED_TRACE(r.name);
        const Bytes& image = r.image;
        const std::size_t n = r.bytes.size();
        ASSERT_EQ(image.size(), 20 + 1 + n + 4);
        EXPECT_EQ(field(image, 0), 1u) << "reference count";
        EXPECT_EQ(field(image, 4), 20u) << "storage: the offset of its length byte";
        EXPECT_EQ(field(image, 8), n + 5) << "storage size";
        EXPECT_EQ(field(image, 12), n) << "byte length";
        EXPECT_EQ(field(image, 16), 0x08000100u) << "UTF-8";
        // Every record is longer than 255 bytes, so its length byte is pinned at 255 and only the
        // field at 12 holds the true length.
        EXPECT_GT(n, 255u);
        EXPECT_EQ(image[20], 255) << "length byte of a text of 255 bytes or more";
        EXPECT_EQ(Bytes(image.begin() + 21, image.end() - 4), Bytes(r.bytes.begin(), r.bytes.end()));
        EXPECT_EQ(Bytes(image.end() - 4, image.end()), Bytes(4, 0));
    }
}

// Below 255 the length byte equals the length: "a\0b" gives 3 with its inner zero kept, 254 gives
// 254, and 255 is where the pinned value begins.
TEST(StringConstant, AShortTextKeepsItsLengthByteAndEveryByte) {
    constexpr fw::StringConstant withZero(fw::LiteralBytes("a\0b"), fw::Encoding::UTF8);
    const Bytes image = imageOf(withZero);
    EXPECT_EQ(image[20], 3);
    EXPECT_EQ(field(image, 12), 3u);
    const fw::String text = withZero.text();
    EXPECT_EQ(text.bytes(), "a\0b"sv);
    EXPECT_EQ(text.encoding(), fw::Encoding::UTF8);

    constexpr fw::StringConstant at255(fw::ConstantBytes<255>{}, fw::Encoding::UTF8);
    EXPECT_EQ(imageOf(at255)[20], 255);
    EXPECT_EQ(at255.text().size(), 255u);
    constexpr fw::StringConstant at254(fw::ConstantBytes<254>{}, fw::Encoding::UTF8);
    EXPECT_EQ(imageOf(at254)[20], 254);
}

// The two handler signatures are the window's only ASCII texts.
TEST(StringConstant, OnlyTheHandlerSignaturesAreTaggedAscii) {
    using namespace Window1::texts;
    // Each text is paired with the encoding it must carry; SCOPED_TRACE prints the text itself so
    // a failure names it.
    const std::vector<std::pair<fw::String, fw::Encoding>> texts = {
        {kButtonName.text(), fw::Encoding::UTF8},          {kLabelName.text(), fw::Encoding::UTF8},
        {kPictureFile.text(), fw::Encoding::UTF8},         {kLibrary.text(), fw::Encoding::UTF8},
        {kKeyboardLayouts.text(), fw::Encoding::UTF8},     {kKeyboardBundle.text(), fw::Encoding::UTF8},
        {kRemoveWord.text(), fw::Encoding::UTF8},          {kInstallWord.text(), fw::Encoding::UTF8},
        {kMouseDownSignature.text(), fw::Encoding::ASCII}, {kMouseEnterSignature.text(), fw::Encoding::ASCII},
    };
    for (const auto& [text, encoding] : texts) {
        SCOPED_TRACE(text.str());
        EXPECT_EQ(text.encoding(), encoding);
    }
    // The encoding tag is the field at offset 16, read here from the raw image rather than through
    // text().
    EXPECT_EQ(field(imageOf(kMouseEnterSignature), 16), 0x600u);
    EXPECT_EQ(kMouseDownSignature.text().str(), "( RoundRectangle, Int32, Int32 ) as Boolean");
    EXPECT_EQ(kRemoveWord.text().size(), 21u);
    EXPECT_EQ(kInstallWord.text().size(), 21u);
}

// A constant whose fields disagree is refused, whatever field is off.
TEST(StringConstant, AMalformedConstantIsRefusedNotRead) {
    // The unspoilt image of one known constant; each case below spoils its own copy.
    const Bytes good = imageOf(Window1::texts::kButtonName);
    const std::size_t length = field(good, 12);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // Writes v little-endian, mirroring field(), so a case can replace exactly one header field.
    const auto setField = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Each case breaks one rule: resize(19) leaves fewer than the 20 header bytes, offset 4 points
    // inside the header, and length + 6 misses the required length + 5.
    const Case cases[] = {
        {"shorter than its fields", [](Bytes& b) { b.resize(19); }},
        {"no reference", [&](Bytes& b) { setField(b, 0, 0); }},
        {"storage before the fields", [&](Bytes& b) { setField(b, 4, 4); }},
        {"storage past the end", [&](Bytes& b) { setField(b, 4, 0xFFFFFFF0u); }},
        {"storage size not length + 5",
         [&](Bytes& b) { setField(b, 8, static_cast<std::uint32_t>(length + 6)); }},
        {"byte length past the storage", [&](Bytes& b) { setField(b, 12, 0xFFFFFFFFu); }},
        {"unknown encoding", [&](Bytes& b) { setField(b, 16, 0x1234); }},
        {"wrong length byte", [](Bytes& b) { b[20] = 3; }},
        {"no zero bytes after the text", [](Bytes& b) { b.back() = 'x'; }},
        {"cut short", [](Bytes& b) { b.pop_back(); }},
    };
    // The unspoilt image must read back first, so that each throw below comes from its spoiling
    // alone.
    EXPECT_EQ(fw::StringFromConstant(good).str(), "RoundRectangle1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one spoiling from leaking into the next.
        Bytes spoilt = good;
        c.spoil(spoilt);
        EXPECT_THROW(fw::StringFromConstant(spoilt), fw::RaisedException);
    }
}

} // namespace
