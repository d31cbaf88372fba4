#pragma once
// The images in the content's images/NAME.png, decoded when they are first drawn (what lies
// outside the output is never asked for, so an image off screen is not decoded) and let go of
// when they have not been drawn for a while. An image that cannot be loaded is drawn as a magenta
// and black checker, and its file is logged once.
//
// The cache keeps each image at the size it is drawn (GetSized), for every renderer: the decoded
// source is only held while copies are being made from it and goes a few frames after, so a
// large picture drawn small costs its drawn size. A missing image's placeholder is drawn scaled
// from GetForSize, skeleton triangles from the full-size Get.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content.h"
#include "engine/sdl/sdl_handles.h"

namespace engine::sdl {

// The largest rectangle of a surface (ARGB8888) whose pixels all have alpha 255; empty when it has
// no opaque pixel. One pass over the rows, each row's run of opaque pixels above every column
// treated as a histogram.
SDL_Rect LargestOpaqueRect(const SDL_Surface& surface);

// A decoded image as ARGB8888, the format copies are made in. `surface` is the image; `pixels`,
// when set, is the surface that owns its pixels (held as long as `surface`, freed after it).
struct ArgbImage {
  SurfacePtr pixels;
  SurfacePtr surface;
};
// A PNG with alpha decodes as RGBA bytes: its red and blue are swapped in place and the same
// pixels are seen as ARGB8888, with no second image of its size; any other format is converted.
// The pixels are those of SDL_ConvertSurfaceFormat either way.
ArgbImage ToArgb8888(SurfacePtr loaded);

class ImageCache {
 public:
  ImageCache(SDL_Renderer* renderer, std::shared_ptr<const Content> content);

  // The texture of an image, or the placeholder when it is missing. Never null unless the
  // renderer cannot make textures at all.
  SDL_Texture* Get(const std::string& name);
  bool IsMissing(const std::string& name) const { return missing_.count(name) != 0; }
  // For the software renderer, which draws skeleton triangles from memory: the decoded image
  // (ARGB8888, the pixels of Get's texture), held while it is drawn. Null when the image is
  // missing, or not decoded yet while collecting.
  SDL_Surface* Pixels(const std::string& name) { return IsMissing(name) ? nullptr : Source(name); }
  // For copying at whole pixels (the software renderer's scaled and mirrored copies are slow, a
  // GPU's filtered samples cost more than plain texels): the image already at
  // this pixel size (and mirrored if asked), made once and kept while it is drawn. Null when the
  // image is missing or the size is empty.
  // `opaque`, when given, tells whether every pixel of the copy is opaque (then copying it without
  // blending gives the same pixels, faster). `cover`, when given, is the largest rectangle of the
  // copy (in its own pixels, empty when none) whose pixels are all opaque: what it hides when
  // drawn over something at full alpha.
  // `visible`, when given, is the part of the copy (in its own pixels) the output shows: when
  // that is well under half of it (a wide layer at a screen's edge), only that part, with a
  // margin, is kept, and `part` tells which part of the copy the texture holds (`cover` is then
  // in the texture's pixels). Without `visible`, or when the part kept is the whole, `part` is
  // the whole copy. A part is cut from the copy made whole, so its pixels are the whole copy's.
  SDL_Texture* GetSized(const std::string& name, int width, int height, bool mirrored, bool* opaque = nullptr,
                        SDL_Rect* cover = nullptr, const SDL_Rect* visible = nullptr, SDL_Rect* part = nullptr);
  // Pixels of margin kept around the visible part of a copy kept in part, so that a layer that
  // moves a little is not cut again at once.
  static constexpr int kPartMargin = 128;
  // Whether a copy at this size (and facing) is held already.
  bool HasSized(const std::string& name, int width, int height, bool mirrored) const;
  // For drawing scaled by SDL: the image for drawing at about this many pixels.
  // A source at least twice as large in both directions is halved until the next halving would be
  // smaller than drawn, and that copy is kept instead of the full size; otherwise as Get.
  SDL_Texture* GetForSize(const std::string& name, float drawnWidth, float drawnHeight);
  // The image's size in pixels, read from the file's header without decoding it; false when the
  // image is missing.
  bool Size(const std::string& name, int& width, int& height);
  // Forgets what was not drawn for a while (call once a frame): sources after kSourceFrames,
  // textures and sized copies after kKeepFrames.
  void EndFrame();
  static constexpr uint64_t kSourceFrames = 30;
  static constexpr uint64_t kKeepFrames = 300;
  // A low-memory warning: lets go of every image not drawn in the last frame (they load again
  // when next drawn); returns how many textures and copies went.
  size_t ReleaseUnused();
  // Textures, sized copies and decoded sources held now.
  size_t cachedImages() const { return textures_.size() + sized_.size() + sources_.size(); }
  // Whether anything of this image is held (a texture, a sized copy or its source).
  bool Holds(const std::string& name) const;
  // Bytes of pixels held, all kinds together.
  size_t bytesHeld() const;
  // Image files decoded so far.
  uint64_t decodes() const { return decodes_; }

  // Collecting: while on, an image that is not decoded yet is not decoded when asked for but
  // noted (and drawn as nothing), so that a frame listed once tells which images it needs.
  void StartCollecting() { wanted_.clear(), wantedSized_.clear(), collecting_ = true; }
  bool collecting() const { return collecting_; }
  // Ends collecting and decodes what was noted, several images at once on threads of their own,
  // then makes the drawn-size copies noted (GetSized) from them the same way.
  // An image that fails here, or whose header is refused, is left to the ordinary path, which
  // names its file when it is drawn.
  void DecodeCollected();
  SDL_Texture* placeholder() const { return placeholder_.get(); }

 private:
  SDL_Renderer* renderer_;
  // Decodes the image's file; on failure logs it once, with its file, and marks it missing.
  ArgbImage Decode(const std::string& name);
  SDL_Surface* Source(const std::string& name);
  // A drawn-size copy to make: planned and its texture locked on the renderer's thread, its pixels
  // made on any thread (MakeSized), then kept (FinishSized).
  struct SizedJob {
    std::string name, whole;  // the image, and the key of its whole copy
    int width = 0, height = 0;
    bool mirrored = false;
    SDL_Rect kept{};  // the part of the copy to keep
    SDL_Surface* source = nullptr;
    TexturePtr texture;
    void* pixels = nullptr;
    int pitch = 0;
    bool made = false, solid = false;
    SDL_Rect cover{};
  };
  struct Held;
  // The copy held that covers what shows, or null with a new copy planned in `job` (parts it
  // replaces retired; while collecting, only planned).
  Held* FindOrPlanSized(const std::string& name, int width, int height, bool mirrored, const SDL_Rect* visible,
                        SizedJob& job);
  bool StartSized(SizedJob& job);
  static void MakeSized(SizedJob& job);
  Held* FinishSized(SizedJob& job);
  // Makes the copies noted while collecting, several at once.
  void MakeWantedSized();
  // Drops from parts_ the parts whose copies went.
  void ForgetPartsGone();
  // Lets go of a sized copy that a larger part (or the whole) replaces: its texture is kept to
  // the end of the frame, as calls listed earlier in the frame still draw from it.
  void Retire(const std::string& key);

  std::shared_ptr<const Content> content_;
  TexturePtr placeholder_;
  struct Held {
    TexturePtr texture;
    uint64_t lastUsed = 0;
    bool opaque = false;
    int width = 0, height = 0;
    SDL_Rect cover{};  // the largest wholly opaque rectangle (sized copies)
    SDL_Rect part{};   // the part of the sized copy held: all of it unless it was cut
  };
  struct Decoded {
    ArgbImage image;
    uint64_t lastUsed = 0;
    SDL_Surface* surface() const { return image.surface.get(); }
  };
  std::unordered_map<std::string, Held> textures_;
  std::unordered_map<std::string, Decoded> sources_;  // what sized copies are made from
  std::unordered_map<std::string, Held> sized_;      // by "name|WxH" and "|m" when mirrored, "@x,y,w,h" a part
  // The parts held of copies kept in parts, by the whole copy's key.
  std::unordered_map<std::string, std::vector<SDL_Rect>> parts_;
  std::vector<TexturePtr> retired_;  // replaced this frame (Retire)
  std::unordered_map<std::string, std::pair<int, int>> sizes_;
  std::unordered_set<std::string> missing_;  // already logged
  uint64_t frame_ = 0;
  uint64_t decodes_ = 0;
  bool collecting_ = false;
  std::vector<std::string> wanted_;
  struct SizedWant {
    std::string name;
    int width, height;
    bool mirrored;
    SDL_Rect visible;
  };
  std::vector<SizedWant> wantedSized_;
};

}  // namespace engine::sdl
