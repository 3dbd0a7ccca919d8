// Which live records are editor pictures. tag_vek_Picture has no virtual destructor (its
// layout is the interface's), so vek_FreePicture looks a record up here to free an editor
// picture whole, its source bytes and import list included, whichever pointer it is given.
#pragma once

#include "zoruvu/picture.h"

namespace zoruvu {

// Notes a new editor record; false when the note cannot be kept (no memory).
bool note_editor_record(const tag_vek_Picture* record);
// Forgets a record; nothing happens when it was never noted.
void forget_editor_record(const tag_vek_Picture* record);
bool is_editor_record(const tag_vek_Picture* record);

}  // namespace zoruvu
