// The XML reader against pugixml in one process: a generated 10 MB UTF-8
// document loaded, and loaded and walked element by element; and a 1 MB
// document of stray end tags under deep nesting against a well-formed one of
// the same size. Runs alternate between the two sides; medians are printed.
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "localization/XmlDocument.h"

namespace {

// A language-file-like document of about `size` bytes: nested sections,
// attributes, entity and character references, CDATA, comments and text in
// several scripts. The same every run.
std::string GenerateDocument(std::size_t size) {
    static const char* const kTexts[] = {
        "Apply the settings",
        "R\xC3\xA9glages appliqu\xC3\xA9s &amp; enregistr\xC3\xA9s",
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBD\xD1\x8F\xD1\x82\xD1\x8C &lt;OK&gt;",
        "\xE8\xA8\xAD\xE5\xAE\x9A\xE3\x82\x92\xE9\x81\xA9\xE7\x94\xA8 &#x4E2D;&#25991;",
        "Stra\xC3\x9F"
        "e &quot;Nr.&quot; &eacute;&Eacute; \xF0\x9F\x96\xB1",
    };
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- generated for the benchmark -->\n<language>\n";
    std::uint32_t state = 15;
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
    for (int section = 0; out.size() < size; ++section) {
        out += "  <config id=\"" + std::to_string(section) + "\" kind='strings'>\n";
        for (int group = 0; group < 8; ++group) {
            out += "    <group name=\"g" + std::to_string(group) + "\">\n";
            for (int key = 0; key < 6; ++key) {
                const unsigned pick = next();
                out += "      <str_" + std::to_string(pick % 997) + " lang=\"x\">";
                out += kTexts[pick % 5];
                out += "</str_" + std::to_string(pick % 997) + ">\n";
            }
            out += "      <note><![CDATA[raw <text> & more]]></note>\n";
            out += "      <!-- group " + std::to_string(group) + " -->\n";
            out += "      <empty flag=\"1\"/>\n";
            out += "    </group>\n";
        }
        out += "  </config>\n";
    }
    out += "</language>\n";
    return out;
}

// Deep nesting closed by end tags of one name: stray ones (`stray`) or
// matching ones, padded to the same size.
std::string NestedDocument(std::size_t size, bool stray) {
    const std::size_t depth = (size - 16) / 7;  // "<e>" + "</x>"
    std::string out = "<r>";
    for (std::size_t i = 0; i < depth; ++i) out += "<e>";
    for (std::size_t i = 0; i < depth; ++i) out += stray ? "</x>" : "</e>";
    out += "</r>";
    return out;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Pair {
    double ours;
    double reference;
};

// Alternating runs of the two, medians.
Pair Compare(int runs, const std::function<void()>& ours, const std::function<void()>& reference) {
    std::vector<double> a, b;
    ours();
    reference();  // warm up both
    for (int i = 0; i < runs; ++i) {
        a.push_back(Seconds(ours));
        b.push_back(Seconds(reference));
    }
    return {Median(a), Median(b)};
}

void Row(const char* what, Pair p, const char* reference, double goal) {
    const double ratio = p.ours / p.reference;
    std::printf("%-44s %9.2f ms vs %9.2f ms %-22s %5.2f x  (goal <= %.2f x) %s\n", what, p.ours * 1e3,
                p.reference * 1e3, reference, ratio, goal, ratio <= goal ? "met" : "NOT MET");
}

std::size_t WalkOurs(CXmlDocument& doc) {
    std::size_t count = 0;
    WalkElements(doc, [&] { ++count; });
    return count;
}

std::size_t WalkPugi(const pugi::xml_node& root) {
    std::size_t count = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) ++count;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root) node = node.parent();
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::string text = GenerateDocument(10u << 20);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());

    // Both sides must see the same elements.
    CXmlDocument check;
    if (!check.LoadFromMemory(bytes, text.size())) {
        std::fprintf(stderr, "generated document not well-formed: %zu\n", check.ResultText().size());
        return 1;
    }
    pugi::xml_document checkPugi;
    if (!checkPugi.load_buffer(text.data(), text.size())) return 1;
    const std::size_t oursCount = WalkOurs(check);
    const std::size_t pugiCount = WalkPugi(checkPugi.document_element());
    if (oursCount != pugiCount) {
        std::fprintf(stderr, "element counts differ: %zu vs %zu\n", oursCount, pugiCount);
        return 1;
    }
    std::printf("document: %.1f MB UTF-8, %zu elements below the root; %d runs each\n", text.size() / 1048576.0,
                oursCount, runs);

    std::size_t sink = 0;
    Row("CXmlDocument load (10 MB)",
        Compare(
            runs,
            [&] {
                CXmlDocument d;
                sink += d.LoadFromMemory(bytes, text.size());
            },
            [&] {
                pugi::xml_document d;
                sink += bool(d.load_buffer(text.data(), text.size()));
            }),
        "pugixml", 1.5);
    Row("CXmlDocument load + walk of every element",
        Compare(
            runs,
            [&] {
                CXmlDocument d;
                d.LoadFromMemory(bytes, text.size());
                sink += WalkOurs(d);
            },
            [&] {
                pugi::xml_document d;
                d.load_buffer(text.data(), text.size());
                sink += WalkPugi(d.document_element());
            }),
        "pugixml", 1.5);

    const std::string stray = NestedDocument(1u << 20, true);
    const std::string wellFormed = NestedDocument(1u << 20, false);
    Row("1 MB of stray end tags under deep nesting",
        Compare(
            runs,
            [&] {
                CXmlDocument d;
                sink += d.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(stray.data()), stray.size());
            },
            [&] {
                CXmlDocument d;
                sink += d.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(wellFormed.data()), wellFormed.size());
            }),
        "well-formed 1 MB", 2.0);
    return sink == 0xFFFFFFFF ? 1 : 0;
}
