// Full-screen exclusive mode: the back-buffer count it asks for.
#pragma once

#include <stdint.h>

namespace zoruvu {

// The back-buffer count of a flipping chain asked for with a negative count n: 1 + |n|
// frames of frame_bytes stay free for other surfaces, the rest of free_video_memory is
// shared out among back buffers, and the result is always 1 or 2.
uint32_t automatic_back_buffer_count(int n, uint64_t frame_bytes, uint64_t free_video_memory);

}  // namespace zoruvu
