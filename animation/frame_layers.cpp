#include "animation/frame_layers.h"

#include "animation/draw_types.h"
#include "core/library_state.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// A frame of more layers than this could not be allocated in a 32-bit process (24 bytes of
// header and 24 per layer there, in less than 2 GiB), so no animation has one. The bound
// also keeps the block size from overflowing.
constexpr uint32_t kMostLayers = (0x7FFFFFFFu - 24u) / 24u;

size_t frame_block_size(uint32_t layer_count) {
  if (layer_count > kMostLayers) return 0;
  return sizeof(FrameNode) + static_cast<size_t>(layer_count) * sizeof(FrameLayer);
}

FrameNode* allocate_frame(uint32_t layer_count) {
  const size_t bytes = frame_block_size(layer_count);
  if (bytes == 0) return nullptr;
  auto* frame = static_cast<FrameNode*>(library_alloc(bytes));
  if (frame) frame->LayerCount = layer_count;
  return frame;
}

void set_layer(FrameLayer& layer, tag_vek_Picture* picture, int32_t offset_x, int32_t offset_y,
               uint32_t type, uint32_t draw_param, tag_vek_Picture* alpha_picture) {
  layer.OffsetX = offset_x;
  layer.OffsetY = offset_y;
  layer.MainPicture = picture;
  layer.AlphaPicture = alpha_picture;
  layer.DrawRoutine = layer_routine(type);
  layer.DrawParam = draw_param;
  if (picture && type_scans_picture(type)) picture->LineScan();
}

}  // namespace zoruvu
