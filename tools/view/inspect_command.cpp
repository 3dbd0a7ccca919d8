// zoruvu-view FILE: load the picture as a game would, give it its edges, tell its facts and
// draw its sheet.
#include "view/facts_report.h"
#include "view/pointer_report.h"
#include "view/sheet_image.h"
#include "view/sheet_painter.h"
#include "view/sheet_viewer.h"
#include "view/view_commands.h"

namespace view {
namespace {

// A width of 0 means that no limit was asked for; parse_surface_size never yields one.
SurfaceSize largest_of(const SurfaceSize& asked, const DisplaySession& display) {
  return asked.width ? asked : display.largest_surface();
}

// Draws the sheet, writes it and shows it as asked; false when any of it failed.
bool draw_sheet(const InspectOptions& options, tag_vek_Picture* picture, const PictureFacts& facts,
                const CommandStreams& streams) {
  const SheetLayout layout = lay_out_sheet(facts.width, facts.height, options.style);
  SheetSurface sheet;
  std::string error;
  if (!sheet.create(layout.width, layout.height, &error)) {
    streams.err << options.file << ": " << error << '\n';
    return false;
  }
  paint_sheet(sheet.get(), picture, layout, options.style, facts);
  // A failed write does not return early, so the window asked for still opens; either failure
  // makes the result false.
  bool ok = true;
  if (!options.out.empty()) {
    if (write_surface_image(sheet.get(), options.out, &error)) {
      streams.out << "  sheet: " << options.out << " (" << layout.width << " x " << layout.height
                  << ", " << layout.panels.size() << " panels)\n";
    } else {
      streams.err << error << '\n';
      ok = false;
    }
  }
  if (options.window) {
    const SheetPointer pointer(sheet.get(), picture, layout, facts);
    SheetViewer viewer(sheet.get(), layout, pointer, "zoruvu-view " + options.file);
    if (viewer.open(options.zoom, true, &error)) {
      viewer.run();
    } else {
      streams.err << "--window: " << error << '\n';
      ok = false;
    }
  }
  return ok;
}

}  // namespace

// The order of steps matters. The display is opened before loading, because surfaces take its
// pixel format, and the edges are built before the facts are gathered, so that the facts include
// them. The display is also declared before the picture and the mask, and so is destroyed after
// them.
int run_inspect(const InspectOptions& options, const CommandStreams& streams) {
  if (!options.out.empty() && !is_sheet_image_name(options.out)) {
    streams.err << "--out: the sheet is written as .png or .bmp, not " << options.out << '\n';
    return kExitUsage;
  }
  DisplaySession display;
  std::string error;
  if (!display.open(options.depth, &error)) {
    streams.err << "no display: " << error << '\n';
    return kExitUsage;
  }
  PictureLoad load = load_picture_file(options.file);
  // A picture that will not load is a finding about the file, so it goes to the normal output with
  // kExitProblems, unlike the two failures above.
  if (!load.loaded()) {
    streams.out << options.file << ": cannot load: " << describe_load_failure(load) << '\n';
    return kExitProblems;
  }
  tag_vek_Picture* picture = load.picture.get();
  InspectReport report{
      options.file, &load, false, 0, nullptr, nullptr, largest_of(options.largest, display)};
  // Read before any builder runs, so that the report can tell whether the key changed afterwards.
  report.keyed_at_load = picture_key(picture, &report.key_at_load);
  EdgeBuild edges;
  if (options.edges.builder != EdgeChoice::Builder::kNone) {
    edges = build_edges(picture, options.edges);
    report.edges = &edges;
  }
  const PictureFacts facts = gather_facts(picture);
  report.facts = &facts;
  write_facts(streams.out, report);
  // Failed edges do not stop the report or the sheet; they only change the exit code.
  const bool edges_ok = !report.edges || edges.built;
  // With neither --out nor --window the sheet is not even laid out, and this counts as success.
  const bool drawn =
      (options.out.empty() && !options.window) || draw_sheet(options, picture, facts, streams);
  return edges_ok && drawn ? kExitClean : kExitProblems;
}

}  // namespace view
