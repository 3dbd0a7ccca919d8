// The text the reports are made of: JSON strings that stay valid for any file name, and the
// progress line that shows only where it should.
#include <gtest/gtest.h>

#include <sstream>

#include "view/json_text.h"
#include "view/progress_line.h"

namespace view_test {
namespace {

TEST(JsonText, StringsStayValidForAnyBytes) {
  struct Case {
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"plain/path.gif", "\"plain/path.gif\""},
      {"quote\" and \\ back", "\"quote\\\" and \\\\ back\""},
      {"tab\tnew\nline\r", "\"tab\\tnew\\nline\\r\""},
      {std::string("nul\0one\x1f", 8), "\"nul\\u0000one\\u001f\""},
      {"caf\xC3\xA9 \xE6\x98\x9F \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE6\x98\x9F \xF0\x9F\x98\x80\""},
      {"latin-1 \xE9t\xE9", "\"latin-1 \\ufffdt\\ufffd\""},               // not UTF-8
      {"cut \xE6\x98", "\"cut \\ufffd\\ufffd\""},                         // sequence cut short
      {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},               // overlong '/'
      {"surrogate \xED\xA0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},  // U+D800
      {"too high \xF4\x90\x80\x80", "\"too high \\ufffd\\ufffd\\ufffd\\ufffd\""},
  };
  for (const Case& c : cases) EXPECT_EQ(view::json_string(c.text), c.json) << c.json;
}

TEST(ProgressLine, ShowsOnlyWhereAskedOrOnATerminal) {
  {
    std::ostringstream out;
    view::ProgressLine quiet(out, false, false);
    for (size_t i = 0; i < 5; ++i) quiet.update(i, 5, "file");
    quiet.finish(5, 5);
    EXPECT_EQ(out.str(), "");  // no terminal, not asked: nothing, however long it takes
  }
  {
    std::ostringstream out;
    view::ProgressLine asked(out, false, true);
    asked.update(0, 3, "assets/a.gif");
    asked.update(1, 3, "assets/b.gif");  // within the second: not written
    asked.finish(3, 3);
    EXPECT_EQ(out.str(), "checking 1/3: assets/a.gif\nchecked 3/3\n");
  }
  {
    std::ostringstream out;
    view::ProgressLine terminal(out, true, true);
    terminal.update(0, 2, std::string(70, 'x') + ".gif");
    terminal.finish(2, 2);
    EXPECT_EQ(out.str(), "\r\x1b[Kchecking 1/2: ..." + std::string(53, 'x') + ".gif\r\x1b[K");
  }
  {
    std::ostringstream out;
    view::ProgressLine short_check(out, true, false);  // a terminal: only once it takes long
    short_check.update(0, 2, "a.gif");
    short_check.finish(2, 2);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace view_test
