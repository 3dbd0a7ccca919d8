// The facts of a picture as text: one line per fact, then the coverage histogram.
#pragma once

#include <ostream>
#include <string>

#include "view/display_session.h"
#include "view/edge_builder.h"
#include "view/picture_facts.h"
#include "view/picture_file.h"

namespace view {

struct InspectReport {
  std::string file;
  const PictureLoad* load = nullptr;
  bool keyed_at_load = false;
  uint32_t key_at_load = 0;          // the key the loader set (the top-left pixel)
  const EdgeBuild* edges = nullptr;  // null: no edges asked for
  const PictureFacts* facts = nullptr;
  SurfaceSize largest;
};

void write_facts(std::ostream& out, const InspectReport& report);

}  // namespace view
