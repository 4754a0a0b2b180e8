/*
 * Checks that property lists, in XML and binary form, are read into typed lookups, and that
 * malformed, too deeply nested or hugely expanding input is refused. Small builders assemble
 * binary lists byte by byte, which allows object graphs such as cycles and dangling references
 * that an ordinary encoder would not write. Several tests call the limit checks directly as well
 * as PropertyList::fromBytes, since a refusal by the latter alone would not tell which rule caused
 * it. The last test goes through real files, links and a device.
 */
#include "catalogue/property_list.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "catalogue/property_list_shape.hpp"
#include "support/catalogue_fixture.hpp"

namespace velmora {
namespace {

using testing::encodePlist;
using testing::PlistFormat;

// Takes the highest byte first by shifting down eight bits at a time. With value 0x0102 and width
// 4 the shifts are 24, 16, 8 and 0, giving 00 00 01 02. Bytes of the value above the width are
// dropped.
std::string bigEndian(std::uint64_t value, int width) {
    std::string bytes;
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
}

// A binary list from raw objects: each object's bytes as given, references 4 bytes wide.
std::string binaryList(const std::vector<std::string>& objects, std::uint64_t top = 0) {
    // The header is eight bytes long, so the first object lies at offset 8.
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    // Must be taken after the last object and before the first table entry, because the trailer
    // has to point at the start of the table.
    const std::uint64_t tableOffset = bytes.size();
    for (std::uint64_t offset : offsets) {
        bytes += bigEndian(offset, 4);
    }
    // From here on comes the trailer that a binary list ends with: 6 zero bytes, 2 width bytes and
    // three 8-byte numbers, 32 in all. The two widths must agree with the 4-byte offsets written
    // above and the 4-byte references written by arrayObject.
    bytes += std::string(6, '\0');
    bytes += '\x04';  // offset width
    bytes += '\x04';  // reference width
    // The order is fixed by the format: object count, index of the top object, offset of the
    // table.
    bytes += bigEndian(objects.size(), 8) + bigEndian(top, 8) + bigEndian(tableOffset, 8);
    return bytes;
}

// An array object holding the given references.
std::string arrayObject(const std::vector<std::uint32_t>& references) {
    std::string bytes;
    // The low four bits of the marker hold the count, so two references give A2. The value 15 is
    // reserved to say that the count follows as an integer object, here 0x12 for a 4-byte integer;
    // hence 15 references already need the long form.
    if (references.size() < 15) {
        bytes += static_cast<char>(0xA0 | references.size());
    } else {
        bytes += '\xAF';
        bytes += '\x12';
        bytes += bigEndian(references.size(), 4);
    }
    for (std::uint32_t reference : references) {
        bytes += bigEndian(reference, 4);
    }
    return bytes;
}

TEST(PropertyList, ReadsXmlAndBinaryDictionariesWithTypedLookups) {
    const testing::PlistDictionary dictionary = {
        {"Name", std::string("Painter")},
        {"Count", std::int64_t{3}},
        {"List", std::vector<std::string>{"a", "b"}},
        {"Empty", std::vector<std::string>{}},
    };
    // Both encodings must give the same answers, so one set of expectations serves for the two.
    for (PlistFormat format : {PlistFormat::xml, PlistFormat::binary}) {
        const auto list = PropertyList::fromBytes(encodePlist(dictionary, format));
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->string("Name"), "Painter");
        EXPECT_FALSE(list->string("Count").has_value()) << "a number is not a string";
        EXPECT_FALSE(list->string("List").has_value());
        EXPECT_FALSE(list->string("Missing").has_value());
        EXPECT_EQ(list->strings("List"), (std::vector<std::string>{"a", "b"}));
        // An empty array is present as an empty list, which differs from the absent result for a
        // key of another type.
        EXPECT_EQ(list->strings("Empty"), std::vector<std::string>{});
        EXPECT_FALSE(list->strings("Name").has_value());
    }
}

TEST(PropertyList, AnArrayWithOneNonStringIsNotAListOfStrings) {
    const std::string xml =
        "<plist><dict><key>L</key><array><string>a</string><integer>1</integer></array>"
        "</dict></plist>";
    const auto list = PropertyList::fromBytes(xml);
    ASSERT_TRUE(list.has_value());
    // One integer makes the whole lookup absent; the caller does not get a shortened list holding
    // just "a".
    EXPECT_FALSE(list->strings("L").has_value());
}

TEST(PropertyList, BrokenOrNonDictionaryFilesAreAbsent) {
    // The last entry is a well-formed binary list whose top object is an empty array, so it is
    // refused for its kind and not for damage.
    const std::string cases[] = {
        "",
        "not a property list",
        "<plist><dict><key>a</key><string>b</string>",
        "<plist><array><string>a</string></array></plist>",
        "<plist><string>a</string></plist>",
        "bplist00 truncated",
        binaryList({arrayObject({})}),
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(PropertyList::fromBytes(bytes).has_value()) << bytes;
    }
}

TEST(PropertyList, CommentsAndCharacterDataDoNotCountAsNesting) {
    // The comment holds two closing tags and an opening one, and the character data an unmatched
    // pair. A scan that counted them would get the depth wrong, although the real nesting is
    // balanced.
    const std::string xml =
        "<?xml version=\"1.0\"?><!-- </dict></dict> <array> --><plist><dict>"
        "<key>a</key><string><![CDATA[<dict></array>]]></string></dict></plist>";
    const auto list = PropertyList::fromBytes(xml);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->string("a"), "<dict></array>");
}

TEST(PropertyList, DeepNestingIsRefusedBeforeParsing) {
    constexpr int depth = 50'000;
    std::string deepXml = "<plist><dict><key>a</key>";
    for (int i = 0; i < depth; ++i) {
        deepXml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        deepXml += "</array>";
    }
    deepXml += "</dict></plist>";
    EXPECT_FALSE(PropertyList::fromBytes(deepXml).has_value());

    // Object i refers only to object i + 1 and the last is an empty array, which makes 50,000
    // levels from 50,000 small objects.
    std::vector<std::string> chain;
    for (std::uint32_t i = 0; i + 1 < depth; ++i) {
        chain.push_back(arrayObject({i + 1}));
    }
    chain.push_back(arrayObject({}));
    // This direct call is what shows the depth rule at work: the top object is an array, which
    // fromBytes refuses at any depth.
    EXPECT_FALSE(detail::binaryPropertyListWithinLimits(binaryList(chain)));
    EXPECT_FALSE(PropertyList::fromBytes(binaryList(chain)).has_value());
}

TEST(PropertyList, MarkupThatHidesNestingFromAScanIsReadAsTheParserReadsIt) {
    // Each prefix makes a scan that ends every tag at its first ">" see a comment or character
    // data opened, and the suffix closes it again, so such a scan counts no nesting at all while
    // the parser reads every array.
    constexpr int depth = 250'000;
    std::string nested;
    for (int i = 0; i < depth; ++i) {
        nested += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        nested += "</array>";
    }
    const std::string body = "<dict><key>a</key>" + nested + "</dict></plist>";
    struct Case {
        const char* what;
        std::string document;
    };
    // In the first row such a scan ends the instruction at the quoted ">", takes the quoted "<!--"
    // for a comment and skips everything up to the final "-->". The parser sees a complete
    // instruction and then 250,000 nested arrays.
    const Case cases[] = {
        {"processing instruction", "<?xml a=\"> <!--\" ?><plist version=\"1.0\">" + body + "-->"},
        {"internal subset", "<!DOCTYPE plist [ > <!-- ]><plist version=\"1.0\">" + body + "-->"},
        {"quoted version", "<plist version=\"> <!--\">" + body + "-->"},
        {"character data opener",
         "<?xml a=\"> <![CDATA[\" ?><plist version=\"1.0\">" + body + "]]>"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(detail::xmlPropertyListWithinLimits(c.document)) << c.what;
        EXPECT_FALSE(PropertyList::fromBytes(c.document).has_value()) << c.what;
    }
}

TEST(PropertyList, QuotesAndAnInternalSubsetReadAsTheParserReadsThem) {
    struct Case {
        const char* what;
        std::string document;
        bool read;
    };
    const std::string body = "<dict><key>a</key><array><string>b</string></array></dict></plist>";
    // The rows marked false include forms that are merely unusual, such as a "[" inside a quoted
    // value: the check accepts only markup whose structure it can follow, and refuses the rest.
    const Case cases[] = {
        {"usual heading",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
         "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">" +
             body,
         true},
        {"internal subset", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]><plist>" + body, true},
        {"instruction ended only outside quotes", "<?pi a=\"?\" ?><plist>" + body, true},
        {"empty arrays", "<plist><dict><key>a</key><array/><key>b</key><array /></dict></plist>",
         true},
        {"angle bracket in a quoted value", "<plist version=\"<\">" + body, false},
        {"bracket in a quoted value", "<!DOCTYPE plist \"[\" ><plist>" + body, false},
        {"unclosed quote", "<plist version=\"1.0>" + body, false},
        {"unknown element", "<plist><dict><key>a</key><arrays></arrays></dict></plist>", false},
        {"unknown declaration", "<!ELEMENT plist ANY><plist>" + body, false},
        {"tag with a stray angle bracket", "<plist><dict <key>a</key></dict></plist>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::xmlPropertyListWithinLimits(c.document), c.read) << c.what;
        // Refused rows are tested against the limit check alone; accepted ones must also get
        // through the real parser.
        if (c.read) {
            EXPECT_TRUE(PropertyList::fromBytes(c.document).has_value()) << c.what;
        }
    }
}

TEST(PropertyList, SharedBinaryObjectsThatExpandBeyondReasonAreRefused) {
    // Each array holds the next one twice: 40 objects expand to 2^40 nodes.
    std::vector<std::string> objects;
    // The nesting is just 40 levels, fewer than the 50 accepted in a later test, so the refusal
    // must come from the expanded node count. Level i stands for 2^i copies: 1, 2, 4 and so on.
    for (std::uint32_t i = 0; i + 1 < 40; ++i) {
        objects.push_back(arrayObject({i + 1, i + 1}));
    }
    objects.push_back(arrayObject({}));
    EXPECT_FALSE(detail::binaryPropertyListWithinLimits(binaryList(objects)));
}

TEST(PropertyList, BinaryCyclesAndOutOfRangeReferencesAreRefused) {
    // Object 0 holds object 1, which holds object 0 again, so following the references would never
    // end.
    EXPECT_FALSE(
        detail::binaryPropertyListWithinLimits(binaryList({arrayObject({1}), arrayObject({0})})));
    // Reference 7 points past a list of one object. The next check does the same with the top
    // index, 3.
    EXPECT_FALSE(detail::binaryPropertyListWithinLimits(binaryList({arrayObject({7})})));
    EXPECT_FALSE(detail::binaryPropertyListWithinLimits(binaryList({arrayObject({})}, 3)));
}

TEST(PropertyList, ModerateNestingAndSharedKeysAreRead) {
    // Fifty levels must pass while 50,000 must not, so a change to the depth limit has to stay
    // between these.
    std::vector<std::string> objects;
    for (std::uint32_t i = 0; i + 1 < 50; ++i) {
        objects.push_back(arrayObject({i + 1}));
    }
    objects.push_back(arrayObject({}));
    EXPECT_TRUE(detail::binaryPropertyListWithinLimits(binaryList(objects)));

    std::string xml = "<plist><dict><key>a</key>";
    for (int i = 0; i < 50; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < 50; ++i) {
        xml += "</array>";
    }
    // The key after the arrays shows that reading goes on correctly once the nested value is
    // closed.
    xml += "<key>b</key><string>kept</string></dict></plist>";
    const auto list = PropertyList::fromBytes(xml);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->string("b"), "kept");
}

TEST(PropertyList, FilesAreReadWithinTheSizeCap) {
    testing::TemporaryFolder folder;
    const std::string good = folder.path() + "/Info.plist";
    testing::writeFile(good, encodePlist({{"A", std::string("b")}}, PlistFormat::binary));
    EXPECT_EQ(PropertyList::readDictionary(good)->string("A"), "b");

    const std::string large = folder.path() + "/Large.plist";
    testing::writeFile(large, encodePlist({{"A", std::string("b")}}, PlistFormat::xml));
    // Lengthening the file with truncate puts it one byte over the cap without writing that much
    // data; the added part reads as zeros.
    ASSERT_EQ(::truncate(large.c_str(), PropertyList::maxFileBytes + 1), 0);
    EXPECT_FALSE(PropertyList::readDictionary(large).has_value());
    EXPECT_FALSE(PropertyList::readDictionary(folder.path() + "/Missing.plist").has_value());
    // A link to a regular file is followed. What matters is the kind of its target, as the device
    // link below shows.
    testing::makeLink(good, folder.path() + "/Linked.plist");
    EXPECT_EQ(PropertyList::readDictionary(folder.path() + "/Linked.plist")->string("A"), "b");
    // Reading /dev/zero never reaches an end, so a reader that waited for one would hang here.
    testing::makeLink("/dev/zero", folder.path() + "/Device.plist");
    EXPECT_FALSE(PropertyList::readDictionary(folder.path() + "/Device.plist").has_value());
    EXPECT_FALSE(PropertyList::readDictionary(folder.path()).has_value());
}

}  // namespace
}  // namespace velmora
