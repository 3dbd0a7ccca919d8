// The report of a check: one line per problem ("FILE: KIND: MESSAGE"), or one JSON document
// for a build system.
#pragma once

#include <ostream>
#include <string>

#include "view/asset_check.h"

namespace view {

struct CheckContext {
  std::string folder;
  DisplayDepth depth = DisplayDepth::k16;
  SurfaceSize largest;
};

void write_check_lines(std::ostream& out, const CheckSummary& summary);
// {"folder": ..., "bits": ..., "largest_surface": [w, h], "pictures": n, "masks": n,
//  "skipped": n, "problems": [{"file": ..., "kind": ..., "message": ..., details...}]}
void write_check_json(std::ostream& out, const CheckContext& context, const CheckSummary& summary);
// "checked 12 pictures and 3 masks in assets: 2 problems"
std::string check_summary_line(const CheckContext& context, const CheckSummary& summary);

}  // namespace view
