// zoruvu-view check DIR: every picture and mask of a folder, one line per problem.
#include "view/check_report.h"
#include "view/progress_line.h"
#include "view/view_commands.h"

namespace view {

int run_check(const CheckOptions& options, const CommandStreams& streams) {
  DisplaySession display;
  std::string error;
  // The display comes first: the pictures are loaded on it, and its largest surface may be needed
  // just below.
  if (!display.open(options.depth, &error)) {
    streams.err << "no display: " << error << '\n';
    return kExitUsage;
  }
  // A width of 0 stands for no size given, and the display's own limit is used.
  const CheckContext context{options.folder, options.depth,
                             options.largest.width ? options.largest : display.largest_surface()};
  const AssetList assets = options.pairs.empty()
                               ? list_assets(options.folder)
                               : list_assets_from_pairs(options.folder, options.pairs);
  ProgressLine progress(streams.err, streams.err_is_terminal, options.progress);
  const CheckSummary summary = check_assets(
      assets, context.largest, [&](size_t done, size_t total, const std::string& file) {
        progress.update(done, total, file);
      });
  // The callback runs before each picture, so its last call says one less than the total; this
  // brings the line to the full count.
  progress.finish(summary.pictures, summary.pictures);
  if (options.json) {
    write_check_json(streams.out, context, summary);
  } else {
    write_check_lines(streams.out, summary);
  }
  // Goes to the error stream, so that the output stream holds nothing but the report and the JSON
  // can be parsed as it is.
  streams.err << check_summary_line(context, summary) << '\n';
  // Problems from the listing count too: an unreadable folder alone gives kExitProblems.
  return summary.problems.empty() ? kExitClean : kExitProblems;
}

}  // namespace view
