// What a player sees of a game's window, read from the X server's screen (the root window's
// pixels, with whatever covers the window) by a connection of its own, as the game's own
// picture: one screen pixel sampled at the centre of each game pixel's block, the game
// filling the window as the platform shows it (the largest whole scale that fits, centred
// on borders). Then checked: each listed pixel within 8 of its colour in every channel, and
// some pure white pixel (text) in the given rectangle.
//
//   x_screen_check "window title" game_width game_height "x,y,r,g,b;..." "x0,y0,x1,y1" [out.bmp]
//
// The white rectangle may be empty. out.bmp receives the picture read (a 24-bit bitmap).
// Exits with 1 and says why while no viewable window has the title, the window is smaller
// than the game, or the picture is not as expected, so that a caller can wait by trying
// again; with 2 for wrong arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/bmp_builder.h"

namespace {

bool has_title(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return false;
  const bool same = std::strcmp(name, title) == 0;
  XFree(name);
  return same;
}

// The first viewable window with the title, searched depth first from `under`.
Window find_window(Display* display, Window under, const char* title) {
  XWindowAttributes attributes;
  if (has_title(display, under, title) && XGetWindowAttributes(display, under, &attributes) &&
      attributes.map_state == IsViewable)
    return under;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = find_window(display, children[i], title);
  if (children) XFree(children);
  return found;
}

int channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & (1ul << shift))) ++shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

// The picture read, as a 24-bit bitmap file for a look when the check fails.
bool write_bitmap(const char* path, int width, int height, const std::vector<uint32_t>& rgb) {
  std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[y].assign(rgb.begin() + static_cast<ptrdiff_t>(y) * width,
                   rgb.begin() + static_cast<ptrdiff_t>(y + 1) * width);
  const std::vector<uint8_t> file = bmp_test::make_bmp(width, height, 24, rows);
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && ok;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// The game's picture in the window, or an empty one (and why) when it cannot be read.
Picture read_game(const char* title, int game_width, int game_height, std::string* why) {
  Picture picture;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    *why = "no X display";
    return picture;
  }
  const Window root = DefaultRootWindow(display);
  const Window window = find_window(display, root, title);
  XWindowAttributes attributes;
  int x = 0, y = 0;
  Window child;
  XImage* image = nullptr;
  int scale = 0;
  if (!window || !XGetWindowAttributes(display, window, &attributes) ||
      !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
    *why = std::string("no window \"") + title + "\" on the screen";
  } else if ((scale = std::min(attributes.width / game_width, attributes.height / game_height)) < 1) {
    *why = "the window is smaller than the game";
  } else {
    image = XGetImage(display, root, x, y, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) *why = "the screen cannot be read";
  }
  if (image) {
    const int left = (attributes.width - scale * game_width) / 2;
    const int top = (attributes.height - scale * game_height) / 2;
    picture.width = game_width;
    picture.height = game_height;
    picture.rgb.resize(static_cast<size_t>(game_width) * game_height);
    for (int gy = 0; gy < game_height; ++gy)
      for (int gx = 0; gx < game_width; ++gx) {
        const unsigned long pixel = XGetPixel(image, left + gx * scale + scale / 2, top + gy * scale + scale / 2);
        picture.rgb[static_cast<size_t>(gy) * game_width + gx] =
            (channel(pixel, image->red_mask) << 16) | (channel(pixel, image->green_mask) << 8) |
            channel(pixel, image->blue_mask);
      }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return picture;
}

std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  for (std::string word; std::getline(in, word, ',');) out.push_back(std::atoi(word.c_str()));
  return out;
}

int distance(uint32_t a, uint32_t b, int shift) {
  return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
}

// Why the picture is not as expected; empty when it is.
std::string mismatch(const Picture& picture, const std::string& pixels, const std::string& white_in) {
  std::stringstream list(pixels);
  for (std::string entry; std::getline(list, entry, ';');) {
    const std::vector<int> p = numbers(entry);
    if (p.size() != 5 || p[0] < 0 || p[1] < 0 || p[0] >= picture.width || p[1] >= picture.height)
      return "a pixel to check is not x,y,r,g,b inside the game: " + entry;
    const uint32_t want = static_cast<uint32_t>((p[2] << 16) | (p[3] << 8) | p[4]);
    const uint32_t got = picture.at(p[0], p[1]);
    if (distance(got, want, 16) > 8 || distance(got, want, 8) > 8 || distance(got, want, 0) > 8) {
      char text[160];
      std::snprintf(text, sizeof text, "pixel (%d, %d) is (%u, %u, %u), not (%d, %d, %d)", p[0], p[1],
                    (got >> 16) & 0xFF, (got >> 8) & 0xFF, got & 0xFF, p[2], p[3], p[4]);
      return text;
    }
  }
  if (white_in.empty()) return "";
  const std::vector<int> box = numbers(white_in);
  if (box.size() != 4) return "the white rectangle is not x0,y0,x1,y1: " + white_in;
  for (int y = std::max(box[1], 0); y <= box[3] && y < picture.height; ++y)
    for (int x = std::max(box[0], 0); x <= box[2] && x < picture.width; ++x)
      if (picture.at(x, y) == 0xFFFFFF) return "";
  return "no white text pixel in " + white_in;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: %s \"window title\" game_width game_height \"x,y,r,g,b;...\" "
                 "\"x0,y0,x1,y1\" [out.bmp]\n", argv[0]);
    return 2;
  }
  const int game_width = std::atoi(argv[2]), game_height = std::atoi(argv[3]);
  if (game_width <= 0 || game_height <= 0) return 2;
  std::string why;
  const Picture picture = read_game(argv[1], game_width, game_height, &why);
  if (picture.rgb.empty()) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  if (argc == 7 && !write_bitmap(argv[6], picture.width, picture.height, picture.rgb)) return 2;
  why = mismatch(picture, argv[4], argv[5]);
  if (!why.empty()) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  return 0;
}
