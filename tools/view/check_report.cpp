/*
 * Formats a finished CheckSummary as text lines, as one JSON document or as a closing one-line
 * summary. The functions only read what they are given and keep the order of the problems.
 */
#include "view/check_report.h"

#include "view/formatted.h"
#include "view/json_text.h"

namespace view {

void write_check_lines(std::ostream& out, const CheckSummary& summary) {
  for (const CheckProblem& problem : summary.problems) {
    out << problem.file << ": " << problem.kind << ": " << problem.message << '\n';
  }
}

void write_check_json(std::ostream& out, const CheckContext& context, const CheckSummary& summary) {
  out << "{\n  \"folder\": " << json_string(context.folder)
      << ",\n  \"bits\": " << json_string(display_depth_name(context.depth))
      << formatted(",\n  \"largest_surface\": [%lu, %lu]",
                   static_cast<unsigned long>(context.largest.width),
                   static_cast<unsigned long>(context.largest.height))
      << formatted(",\n  \"pictures\": %zu,\n  \"masks\": %zu,\n  \"skipped\": %zu",
                   summary.pictures, summary.masks, summary.skipped)
      << ",\n  \"problems\": [";
  // Written before each entry and changed after the first, so there is no comma after the last
  // one.
  const char* separator = "\n";
  for (const CheckProblem& problem : summary.problems) {
    out << separator << "    {\"file\": " << json_string(problem.file)
        << ", \"kind\": " << json_string(problem.kind)
        << ", \"message\": " << json_string(problem.message);
    // The value goes out without quoting because it is already JSON text, such as "[64, 32]". A
    // detail that is a string must have passed through json_string when it was added.
    for (const auto& [name, value] : problem.details)
      out << ", " << json_string(name) << ": " << value;
    out << '}';
    separator = ",\n";
  }
  // With no problems the list closes on the same line as "[]".
  out << (summary.problems.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

std::string check_summary_line(const CheckContext& context, const CheckSummary& summary) {
  const size_t count = summary.problems.size();
  // The temporary string behind c_str() lives until the end of the whole expression, so the
  // pointer is still valid while the outer call formats it.
  return formatted("checked %zu picture(s) and %zu mask(s) in %s at %s bpp: %s", summary.pictures,
                   summary.masks, context.folder.c_str(), display_depth_name(context.depth),
                   count == 0 ? "no problems" : formatted("%zu problem(s)", count).c_str());
}

}  // namespace view
