// Frames of the extended animation: their allocation and how a layer is set from its type.
#pragma once

#include <stdint.h>

#include "zoruvu/animation.h"

namespace zoruvu {

// The block size of a frame of `layer_count` layers; 0 for more layers than any frame has.
size_t frame_block_size(uint32_t layer_count);

// A zero-filled frame of `layer_count` (at least 1) layers from the library's heap, with its
// LayerCount set; null when it cannot be allocated.
FrameNode* allocate_frame(uint32_t layer_count);

// Fills a layer with the routine of its type; for the translucent and crystal types the
// picture's runs are scanned now.
void set_layer(FrameLayer& layer, tag_vek_Picture* picture, int32_t offset_x, int32_t offset_y,
               uint32_t type, uint32_t draw_param, tag_vek_Picture* alpha_picture);

}  // namespace zoruvu
