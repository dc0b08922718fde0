// The tokenizer: events and their settings, syntax errors, attributes and references.

#include <gtest/gtest.h>

#include "vtk/src/xml/tokenize/text.hpp"
#include "vtk/src/xml/tokenize/tokenizer.hpp"

namespace skelda::xml {
namespace {

using namespace std::string_literals;

// The events of a whole input, one word each, or the syntax error that stopped them.
std::string events(std::string_view input) {
  // The reader works on this copy, which is declared before it and so outlives it.
  const std::string copy(input);
  Reader reader(copy);
  std::string out;
  for (;;) {
    auto e = reader.next();
    // Events read before the failure stay in the result, so a case pins both how far the reader
    // got and the message. An error or Eof is the only way out of the loop.
    if (!e) return out + "error: " + e.error().message;
    switch (e->kind) {
      // The bar parts the name from the attribute text, which is the raw slice after the name with
      // its leading space and quotes: `<a b='1'/>` gives `Start(a| b='1')`.
      case EventKind::Start: out += "Start(" + std::string(e->name) + "|" + std::string(e->attributes) + ") "; break;
      case EventKind::End: out += "End(" + std::string(e->name) + ") "; break;
      case EventKind::Text: out += "Text(" + std::string(e->text) + ") "; break;
      case EventKind::CData: out += "CData(" + std::string(e->text) + ") "; break;
      case EventKind::Eof: return out + "Eof";
    }
  }
}

TEST(XmlReader, Events) {
  struct Case {
    std::string input;
    std::string want;
  };
  // An empty-element tag yields a Start and an End. Text loses its leading white space but keeps
  // the trailing part, and text of white space alone yields no event; a form feed is not white
  // space here. Comments, processing instructions and the document type declaration yield nothing,
  // though a comment still splits the text around it. References stay as written, and elements
  // left open at the end of input are no error at this level.
  const Case cases[] = {
      {"", "Eof"},
      {"<a/>", "Start(a|) End(a) Eof"},
      {"<a b='1'/>", "Start(a| b='1') End(a) Eof"},
      {"<a>  x y  </a>", "Start(a|) Text(x y  ) End(a) Eof"},
      {"<a> \t\r\n </a>", "Start(a|) End(a) Eof"},
      {"<a>\f</a>", "Start(a|) Text(\f) End(a) Eof"},
      {"<a>x<!-- c -- d -->y</a>", "Start(a|) Text(x) Text(y) End(a) Eof"},
      {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ELEMENT a ANY>]><a><?pi x?><![CDATA[ <x>&amp; ]]></a>",
       "Start(a|) CData( <x>&amp; ) End(a) Eof"},
      {"<a b=\"x>y\" c='\"'></a \t\f\r\n>", "Start(a| b=\"x>y\" c='\"') End(a) Eof"},
      {"<v:a><v:b/></v:a>", "Start(v:a|) Start(v:b|) End(v:b) End(v:a) Eof"},
      {"<a>&bogus;</a>", "Start(a|) Text(&bogus;) End(a) Eof"},
      {"\xEF\xBB\xBF<a/>trailing", "Text(\xEF\xBB\xBF) Start(a|) End(a) Text(trailing) Eof"},
      {"<a><b>", "Start(a|) Start(b|) Eof"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(events(c.input), c.want);
  }
}

TEST(XmlReader, SyntaxErrors) {
  struct Case {
    std::string input;
    std::string want;
  };
  // The offset is where the faulty markup begins, not where scanning stopped. In `<a></a >x</a>`
  // the tags take 3 and 5 bytes and the text one, so the stray end tag is at byte 9. `<!-->` stays
  // unclosed because the dashes that open a comment cannot also close it.
  const Case cases[] = {
      {"<a></b>", "Start(a|) error: end tag `</b>` does not match the open element `<a>` at byte 3"},
      {"<a></a >x</a>", "Start(a|) End(a) Text(x) error: end tag `</a>` closes no open element at byte 9"},
      {"<a b=\"1>", "error: unclosed start tag at byte 0"},
      {"<a><!-- x -", "Start(a|) error: unclosed comment at byte 3"},
      {"<a><!-->", "Start(a|) error: unclosed comment at byte 3"},
      {"<a><![CDATA[x]]", "Start(a|) error: unclosed CDATA section at byte 3"},
      {"<a><!ELEMENT a>", "Start(a|) error: `<!` is not followed by a comment, a CDATA section or a document type "
                          "declaration at byte 3"},
      {"<?xml version='1.0'", "error: unclosed processing instruction at byte 0"},
      {"<!DOCTYPE a [<!ELEMENT a ANY>]", "error: unclosed document type declaration at byte 0"},
      {"<a></a", "Start(a|) error: unclosed end tag at byte 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(events(c.input), c.want);
  }
}

// The end of input inside any markup is an error, never a read past the end.
TEST(XmlReader, EndOfInputInsideMarkup) {
  for (const std::string markup : {"<a b='1' c=\"2\"/>", "</r>", "<!-- c -->", "<![CDATA[x]]>", "<?pi x?>",
                                   "<!DOCTYPE r [<!ELEMENT r ANY>]>"}) {
    // Cuts run from one byte to one short of the whole markup. A cut of zero would leave `<r>`,
    // which ends in a plain Eof, and the whole markup is well formed.
    for (std::size_t k = 1; k < markup.size(); ++k) {
      const std::string input = "<r>" + markup.substr(0, k);
      SCOPED_TRACE(input);
      EXPECT_NE(events(input).find("error: "), std::string::npos);
    }
  }
}

TEST(XmlReader, DeepNestingIsNoRecursion) {
  // Deep enough that a reader using a call frame for each open element would risk exhausting the
  // stack.
  constexpr std::size_t kDepth = 200000;
  std::string input;
  for (std::size_t i = 0; i < kDepth; ++i) input += "<x>";
  for (std::size_t i = 0; i < kDepth; ++i) input += "</x>";
  Reader reader(input);
  std::size_t max_depth = 0;
  for (;;) {
    auto e = reader.next();
    // The assertion leaves the test on an error, before the result is dereferenced below.
    ASSERT_TRUE(e.ok());
    if (e->kind == EventKind::Eof) break;
    // The largest depth must equal the number of nested elements, so the innermost one counts
    // itself.
    max_depth = std::max(max_depth, e->depth);
  }
  EXPECT_EQ(max_depth, kDepth);
}

TEST(XmlReader, Attributes) {
  struct Case {
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"", ""},
      {" a=\"1\" b='2'", "a=1 b=2 "},
      {"\n a \t= \r\n '1'", "a=1 "},
      {" a=\"1\" a=\"2\"", "a=1 a=2 "},
      {" v:a=\"x y\"", "v:a=x y "},
      {" a=1", "error: value of attribute `a` is not in quotes at byte 101"},
      {" a", "error: attribute `a` has no value at byte 101"},
      {" a b=\"1\"", "error: attribute `a` has no value at byte 101"},
      {" a\"b=\"1\"", "error: quote in an attribute name at byte 102"},
      {" =\"1\"", "error: attribute without a name at byte 101"},
      {" a=\"1\" b='2", "a=1 error: value of attribute `b` is not closed at byte 107"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The second argument is the offset of the text in its document, and errors add it to their
    // own position. In ` a="1" b='2` the name `b` is at index 7, hence byte 107. Repeated names
    // are handed out as they come, not rejected.
    Attributes attributes(c.text, 100);
    std::string got;
    for (;;) {
      auto a = attributes.next();
      if (!a) {
        got += "error: " + a.error().message;
        break;
      }
      // The outer result tells of a syntax error; an empty inner value means that the attributes
      // are used up.
      if (!*a) break;
      got += std::string((*a)->name) + "=" + std::string((*a)->value) + " ";
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST(XmlReader, RawDataRunsToTheLastEndTagBeforeTheRootEnd) {
  struct Case {
    std::string input;
    std::string want;
  };
  // Raw data may itself hold bytes that look like an end tag, so the last matching one before the
  // root's end tag counts: `<r><d>_x</d>y</d></r>` gives `_x</d>y`. White space before the data is
  // skipped, and end tags may have white space after the name. The `s` suffix keeps the zero byte,
  // at which a plain literal would be cut.
  const Case cases[] = {
      {"<r><d>\n  _a<b\0c</d></r>"s, "_a<b\0c"s},
      {"<r><d>_x</d>y</d></r>", "_x</d>y"},
      {"<r><d>_x</d >y</d\t></r >\n<!-- after -->", "_x</d >y"},
      {"<r><d>_x</d><e/></r></r>", "_x"},
      {"<r><p:d>_x</p:d></p:d></r>", "_x</p:d>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Reader reader(c.input);
    // Two start tags bring the reader just inside the block, where peek_raw expects the data to
    // begin.
    ASSERT_EQ(reader.next()->kind, EventKind::Start);
    ASSERT_EQ(reader.next()->kind, EventKind::Start);
    auto text = reader.peek_raw();
    ASSERT_TRUE(text.ok()) << text.error().message;
    EXPECT_EQ(text->kind, EventKind::Text);
    EXPECT_EQ(text->text, c.want);
    // Peeking does not consume the text: this call passes over it, and only the following one
    // reaches the end tag.
    ASSERT_TRUE(reader.next().ok());
    auto end = reader.next();
    ASSERT_TRUE(end.ok()) << end.error().message;
    EXPECT_EQ(end->kind, EventKind::End);
  }
  // Markup next is read as markup; a block without its end tag is an error.
  Reader markup("<r><d><e/>_x</d></r>");
  (void)markup.next(), (void)markup.next();
  EXPECT_EQ(markup.peek_raw()->kind, EventKind::Start);
  Reader unclosed("<r><d>_x</r>");
  (void)unclosed.next(), (void)unclosed.next();
  // The offset is the start of the data, after the six bytes of `<r><d>`.
  EXPECT_EQ(unclosed.peek_raw().error().message,
            "raw data of `<d>` has no end tag before the end of the root element at byte 6");
}

TEST(XmlText, Unescape) {
  struct Case {
    std::string raw;
    std::string want;
  };
  // The largest code point is 0x10FFFF, or 1114111, so 1114112 is the first out of range. Zero and
  // the surrogate 0xD800 are in range but are no valid characters. Very long digit runs must be
  // reported as out of range rather than wrap to a small number. The hexadecimal mark is a
  // lower-case `x` only.
  const Case cases[] = {
      {"plain", "plain"},
      {"a&amp;b", "a&b"},
      {"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
      {"&#65;&#x42;&#x1F600;&#x10FFFF;", "AB\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      {"&#0065;", "A"},
      {"&nbsp;", "error: unknown entity `&nbsp;`"},
      {"a&b", "error: a reference has no closing `;`"},
      {"&;", "error: unknown entity `&;`"},
      {"&#;", "error: character reference to no valid character `&#;`"},
      {"&#x;", "error: character reference to no valid character `&#x;`"},
      {"&#0;", "error: character reference to no valid character `&#0;`"},
      {"&#xD800;", "error: character reference to no valid character `&#xD800;`"},
      {"&#X41;", "error: invalid character reference `&#X41;`"},
      {"&#x110000;", "error: character reference out of range `&#x110000;`"},
      {"&#1114112;", "error: character reference out of range `&#1114112;`"},
      {"&#99999999999999999999999999;", "error: character reference out of range `&#99999999999999999999999999;`"},
      {"&#xFFFFFFFFFFFFFFFFFFFFFFFF0041;",
       "error: character reference out of range `&#xFFFFFFFFFFFFFFFFFFFFFFFF0041;`"},
      {"&#-1;", "error: invalid character reference `&#-1;`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    auto r = unescape(c.raw);
    EXPECT_EQ(r.ok() ? *r : "error: " + r.error().message, c.want);
  }
}

TEST(XmlText, WhiteSpaceNamesAndQuoting) {
  // The last three sequences are the UTF-8 forms of U+00A0, U+0085 and U+3000. Trimming goes by
  // whole characters.
  EXPECT_EQ(trim_end_unicode_space("1 2 \t\v\f\r\n\xC2\xA0\xC2\x85\xE3\x80\x80"), "1 2");
  EXPECT_EQ(trim_end_unicode_space("x\xC3\xA9"), "x\xC3\xA9");
  EXPECT_EQ(trim_end_unicode_space("  "), "");
  // The cut is at the first colon, so later ones stay in the local name.
  EXPECT_EQ(local_name("a:b:c"), "b:c");
  EXPECT_EQ(local_name("abc"), "abc");
  std::string quoted;
  common::write_quoted(quoted, "a\\b\"c\td\re\nf\x01g\x7f\xC2\x85h\xC3\xA9", common::QuoteMode::Characters);
  // Control characters without a short escape are written by code point, U+0085 included, while
  // the printable U+00E9 stays as its two bytes.
  EXPECT_EQ(quoted, "\"a\\\\b\\\"c\\td\\re\\nf\\u{1}g\\u{7f}\\u{85}h\xC3\xA9\"");
}

}  // namespace
}  // namespace skelda::xml
