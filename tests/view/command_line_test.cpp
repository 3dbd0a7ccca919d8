// The command line: what each option sets, and the lines that are refused (status 2, with
// the reason and the usage on standard error).
#include "view/command_line.h"

#include <gtest/gtest.h>

#include "view/view_fixture.h"

namespace view_test {
namespace {

// Parses a line that has to be accepted. EXPECT_TRUE does not stop the test: on a refusal the
// parser's reason is printed, and the command is returned as the parser left it.
view::CommandLine parsed(const std::vector<std::string>& arguments) {
  view::CommandLine command;
  std::string error;
  EXPECT_TRUE(view::parse_command_line(arguments, &command, &error)) << error;
  return command;
}

TEST(CommandLine, InspectOptions) {
  // One line covers both spellings of a value, joined (--bits=16-555) and separate (--zoom 4), and
  // puts the file name between options, so position must not matter.
  const view::CommandLine command = parsed(
      {"--bits=16-555", "sprite.gif", "--mask", "sprite_mask.gif", "--normal", "--out", "sheet.png",
       "--zoom", "4", "--colour", "#102030", "--angle", "-30", "--largest", "640x480", "--window"});
  // The checks below read command.inspect, so a wrong action stops the test here.
  ASSERT_EQ(command.action, view::CommandLine::Action::kInspect);
  const view::InspectOptions& o = command.inspect;
  EXPECT_EQ(o.file, "sprite.gif");
  EXPECT_EQ(o.depth, view::DisplayDepth::k16Rgb555);
  EXPECT_EQ(o.edges.builder, view::EdgeChoice::Builder::kMaskFile);
  EXPECT_EQ(o.edges.mask_path, "sprite_mask.gif");
  EXPECT_TRUE(o.edges.weighted);
  EXPECT_EQ(o.out, "sheet.png");
  EXPECT_TRUE(o.window);
  EXPECT_EQ(o.zoom, 4);
  EXPECT_EQ(o.style.colour, RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(o.style.turn_degrees, 330u);  // taken modulo 360, counter-clockwise
  EXPECT_EQ(o.largest.width, 640u);
  EXPECT_EQ(o.largest.height, 480u);

  // mute takes a value of its own, so --edges uses up two arguments here and one with amend.
  EXPECT_EQ(parsed({"a.bmp", "--edges", "mute", "3"}).inspect.edges.mute_width, 3u);
  EXPECT_EQ(parsed({"a.bmp", "--edges", "amend"}).inspect.edges.builder,
            view::EdgeChoice::Builder::kAmend);
  // mask-picture stores its file in the same field as --mask.
  EXPECT_EQ(parsed({"a.bmp", "--edges", "mask-picture", "m.bmp"}).inspect.edges.mask_path, "m.bmp");
  // After "--" an argument with leading dashes is a file name, not an unknown option.
  EXPECT_EQ(parsed({"--", "--odd-name.bmp"}).inspect.file, "--odd-name.bmp");
  // A bare check as the first word selects the other action, so a picture of that name needs a
  // path in front.
  EXPECT_EQ(parsed({"./check"}).inspect.file, "./check");
  // 725 - 2 * 360 = 5: more than one full turn is taken off, just as -30 above gains one to become
  // 330.
  EXPECT_EQ(parsed({"a.bmp", "--angle", "725"}).inspect.style.turn_degrees, 5u);
}

TEST(CommandLine, CheckOptions) {
  const view::CommandLine command =
      parsed({"check", "assets", "--json", "--progress", "--pairs", "pairs.txt", "--bits", "32"});
  ASSERT_EQ(command.action, view::CommandLine::Action::kCheck);
  EXPECT_EQ(command.check.folder, "assets");
  EXPECT_TRUE(command.check.json);
  EXPECT_TRUE(command.check.progress);
  EXPECT_EQ(command.check.pairs, "pairs.txt");
  EXPECT_EQ(command.check.depth, view::DisplayDepth::k32);
}

TEST_F(ViewTest, RefusedCommandLines) {
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  // Several cases sit just outside a limit: zoom 17 with a maximum of 16, band width 0 with a
  // minimum of 1, and five colour digits in place of six.
  const Case cases[] = {
      {{}, "no picture given"},
      {{"--bits", "15", "a.bmp"}, "--bits takes 16, 16-555, 24 or 32, not 15"},
      {{"a.bmp", "--bits"}, "--bits needs a value"},
      {{"a.bmp", "b.bmp"}, "one picture at a time: a.bmp and b.bmp"},
      {{"a.bmp", "--mask", "m.gif", "--edges", "amend"},
       "--mask and --edges choose the edges twice"},
      {{"a.bmp", "--edges", "blur"}, "--edges takes amend, mute N or mask-picture FILE, not blur"},
      {{"a.bmp", "--edges", "mute", "0"},
       "--edges mute takes a band width of 1 or more pixels, not 0"},
      {{"a.bmp", "--normal"}, "--normal goes with --mask or --edges mask-picture"},
      {{"a.bmp", "--zoom", "17"}, "--zoom takes 1 to 16, not 17"},
      {{"a.bmp", "--colour", "red"}, "--colour takes #RRGGBB, not red"},
      {{"a.bmp", "--colour", "#12345"}, "--colour takes #RRGGBB, not #12345"},
      {{"a.bmp", "--angle", "1.5"}, "--angle takes whole degrees, not 1.5"},
      {{"a.bmp", "--largest", "0x480"}, "--largest takes WIDTHxHEIGHT, not 0x480"},
      {{"a.bmp", "--largest", "640"}, "--largest takes WIDTHxHEIGHT, not 640"},
      {{"a.bmp", "--frobnicate"}, "unknown option --frobnicate"},
      {{"check"}, "check needs a folder"},
      {{"check", "a", "b"}, "one folder at a time: a and b"},
      {{"check", "a", "--out", "x.png"}, "unknown option --out"},
  };
  for (const Case& c : cases) {
    const ToolRun run = run_tool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.reason;
    // Only the first line is compared, but exactly. Without a newline, find gives npos and substr
    // returns the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("zoruvu-view: ") + c.reason);
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << c.reason;
    EXPECT_EQ(run.out, "") << c.reason;
  }
  // A sheet name the tool cannot write is refused before anything is loaded.
  const ToolRun gif_sheet = run_tool({"a.bmp", "--out", "sheet.gif"});
  EXPECT_EQ(gif_sheet.status, 2);
  // Compared whole: unlike the refusals in the table, this message has neither the tool's name in
  // front nor the usage after it.
  EXPECT_EQ(gif_sheet.err, "--out: the sheet is written as .png or .bmp, not sheet.gif\n");
}

TEST_F(ViewTest, HelpAndVersion) {
  const ToolRun help = run_tool({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the very start, so 0 means the output begins with the
  // text; otherwise it gives npos.
  EXPECT_EQ(help.out.rfind("usage:", 0), 0u);
  const ToolRun version = run_tool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zoruvu-view ", 0), 0u);
}

}  // namespace
}  // namespace view_test
