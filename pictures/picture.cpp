// The picture record's life: made zeroed, freed with every table it owns.
#include "zoruvu/picture.h"

#include <new>

#include "core/library_state.h"
#include "pictures/editor_records.h"
#include "zoruvu/editor_picture.h"

tag_vek_Picture::tag_vek_Picture()
    : Surface(nullptr),
      Rect{0, 0, 0, 0},
      Region(nullptr),
      LineCount(0),
      Lines(nullptr),
      PixelRGB(nullptr),
      PixelCount(0),
      CrystalTable(nullptr),
      EdgeCount(0),
      Edges(nullptr),
      BlackScaleTable(nullptr),
      MultiplyTable(nullptr) {}

// Tables go back to the library's heap, then the region and the surface are released.
// Edge pixels are not put back first: the surface goes away with the picture.
tag_vek_Picture::~tag_vek_Picture() {
  using zoruvu::library_free;
  if (Lines) library_free(Lines);
  if (PixelRGB) library_free(PixelRGB);
  if (CrystalTable) library_free(CrystalTable);
  if (Edges) library_free(Edges);
  if (BlackScaleTable) library_free(BlackScaleTable);
  if (MultiplyTable) library_free(MultiplyTable);
  if (Region) DeleteObject(Region);
  if (Surface) Surface->Release();
}

extern "C" ZORUVU_API void VEKAPI vek_FreePicture(tag_vek_Picture** holder) {
  // A null holder is a caller's mistake the interface does not allow; ignore it rather
  // than crash.
  if (!holder || !*holder) return;
  // An editor picture is freed as one, so its source bytes and import list go with it.
  if (zoruvu::is_editor_record(*holder)) {
    delete static_cast<tag_vek_Picture_Editor*>(*holder);
  } else {
    delete *holder;
  }
  *holder = nullptr;
}
