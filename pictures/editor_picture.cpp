// The editor picture record's life: made zeroed and noted as an editor record, freed with
// its source bytes and import list and then as a picture.
#include "zoruvu/editor_picture.h"

#include <cstddef>

#include "core/library_state.h"
#include "pictures/editor_records.h"

// The fields that follow the picture part, in the interface's order, pointer-wide where they
// are pointers.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
static_assert(offsetof(tag_vek_Picture_Editor, SourceSize) == sizeof(tag_vek_Picture),
              "the editor fields follow the whole picture record");
static_assert(offsetof(tag_vek_Picture_Editor, SourceData) > offsetof(tag_vek_Picture_Editor, SourceSize) &&
                  offsetof(tag_vek_Picture_Editor, ImportCount) > offsetof(tag_vek_Picture_Editor, SourceData) &&
                  offsetof(tag_vek_Picture_Editor, ImportPoints) > offsetof(tag_vek_Picture_Editor, ImportCount) &&
                  offsetof(tag_vek_Picture_Editor, ImportAlpha) > offsetof(tag_vek_Picture_Editor, ImportPoints),
              "editor fields in order");
static_assert(sizeof(void*) != 4 || (sizeof(tag_vek_Picture) == 60 && sizeof(tag_vek_Picture_Editor) == 80),
              "the 32-bit layout: five 4-byte fields after the 60-byte picture");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

tag_vek_Picture_Editor::tag_vek_Picture_Editor()
    : SourceSize(0), SourceData(nullptr), ImportCount(0), ImportPoints(nullptr), ImportAlpha(nullptr) {
  // A record that cannot be noted is still sound to free as an editor picture; the loaders
  // refuse to hand one out (see new_editor_picture).
  zoruvu::note_editor_record(this);
}

tag_vek_Picture_Editor::~tag_vek_Picture_Editor() {
  using zoruvu::library_free;
  if (SourceData) library_free(SourceData);
  if (ImportPoints) library_free(ImportPoints);
  if (ImportAlpha) library_free(ImportAlpha);
  zoruvu::forget_editor_record(this);
}

extern "C" ZORUVU_API void VEKAPI vek_FreePicture_Editor(tag_vek_Picture_Editor** holder) {
  if (!holder || !*holder) return;
  delete *holder;
  *holder = nullptr;
}
